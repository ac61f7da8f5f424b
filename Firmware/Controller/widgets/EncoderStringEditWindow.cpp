/*
 * Lets one encoder with a push button edit a string. Turns, presses and holds go to the menu while
 * it is active, and otherwise act according to the edit mode and, in overwrite mode, the cursor
 * mode. The menu changes the edit mode, and Reset then brings the rotate mode and the three
 * instruction lines into step with it. Code that changes m_editMode or m_cursorMode must therefore
 * see that Reset runs afterwards.
 */
#include "widgets/EncoderStringEditWindow.h"

#include <algorithm>

#include "fonts/Fonts.h"

const char* const EncoderStringEditWindow::rotateMoveString = "<ROTATE> - MOVE CURSOR";
const char* const EncoderStringEditWindow::rotateModifyString = "<ROTATE> - MODIFY CHARACTER";
const char* const EncoderStringEditWindow::pressMoveString = "<PRESS> - MOVE CURSOR";
const char* const EncoderStringEditWindow::pressToggleString = "<PRESS> - TOGGLE MODE";
const char* const EncoderStringEditWindow::pressInsertString = "<PRESS> - INSERT SPACE";
const char* const EncoderStringEditWindow::pressDeleteString = "<PRESS> - DELETE CHARACTER";
const char* const EncoderStringEditWindow::holdMenuString = "<HOLD> - EDIT MENU";

namespace {

// value + delta limited to 0 .. count - 1 (-1 when there is nothing).
int Stepped(int value, int delta, std::size_t count)
{
    // The sum is made in long long so that a large delta cannot overflow int. The lower limit
    // comes last, so an empty list gives -1. With 3 entries, 1 + 5 gives 2.
    long long next = static_cast<long long>(value) + delta;
    next = std::min<long long>(next, static_cast<long long>(count) - 1);
    next = std::max<long long>(next, count == 0 ? -1 : 0);
    return static_cast<int>(next);
}

} // namespace

EncoderStringEditWindow::EncoderStringEditWindow(display_i& d, unsigned int maximum, bool menuEnabled)
    : StringEditWindow(d, maximum), m_menuEnabled(menuEnabled)
{
    Reset(true);
    CreateMenu();
}

void EncoderStringEditWindow::SetCursorMode(CursorMode mode)
{
    // A change of cursor mode also sends the cursor back to the start.
    m_cursorMode = mode;
    Reset(true);
}

void EncoderStringEditWindow::SetString(std::string const& s)
{
    StringEditWindow::SetString(s);
    // A new string starts afresh: the menu is closed and overwrite mode restored before Reset,
    // which reads the edit mode. The menu is then rebuilt so that its option row does not keep the
    // earlier choice.
    m_menuOpen = false;
    m_editMode = EDIT_OVERWRITE;
    Reset(true);
    CreateMenu();
}

// Derives the instructions from the two modes. Insert and delete leave m_rotateMode as it was,
// which does no harm because turning does not consult it in those modes; a return to overwrite
// sets it again. Pass false to keep the cursor where the user left it.
void EncoderStringEditWindow::Reset(bool resetCursor)
{
    if (m_editMode == EDIT_OVERWRITE && m_cursorMode == CURSOR_MODE_TOGGLE) {
        m_rotateMode = ROTATE_MOVES_CURSOR;
        SetInstructions1String(rotateMoveString);
        SetInstructions2String(pressToggleString);
    } else if (m_editMode == EDIT_OVERWRITE && m_cursorMode == CURSOR_MODE_PRESS_TO_MOVE) {
        m_rotateMode = ROTATE_MODIFIES_CHARACTER;
        SetInstructions1String(rotateModifyString);
        SetInstructions2String(pressMoveString);
    } else if (m_editMode == EDIT_INSERT) {
        SetInstructions1String(rotateMoveString);
        SetInstructions2String(pressInsertString);
    } else if (m_editMode == EDIT_DELETE) {
        SetInstructions1String(rotateMoveString);
        SetInstructions2String(pressDeleteString);
    }
    SetInstructions3String(m_menuEnabled ? holdMenuString : "");
    if (resetCursor) {
        SetCursorPos(0);
    }
}

void EncoderStringEditWindow::OnEncoderChanged(int delta)
{
    if (MenuActive()) {
        MenuEncoder(delta);
        return;
    }
    switch (m_editMode) {
    case EDIT_OVERWRITE:
        if (m_rotateMode == ROTATE_MOVES_CURSOR) {
            BumpCursorPos(delta);
        } else if (m_rotateMode == ROTATE_MODIFIES_CHARACTER) {
            BumpCurrentChar(delta);
        }
        break;
    case EDIT_INSERT:
    // Turning only moves the cursor in these modes; the text changes on a press.
    case EDIT_DELETE: BumpCursorPos(delta); break;
    default: break;
    }
}

void EncoderStringEditWindow::OnSelect()
{
    if (MenuActive()) {
        MenuSelect();
        return;
    }
    if (m_editMode == EDIT_INSERT) {
        InsertChar();
    } else if (m_editMode == EDIT_DELETE) {
        DeleteCurrentChar();
    } else if (m_editMode == EDIT_OVERWRITE && m_cursorMode == CURSOR_MODE_TOGGLE) {
        if (m_rotateMode == ROTATE_MOVES_CURSOR) {
            m_rotateMode = ROTATE_MODIFIES_CHARACTER;
            // Only the first line changes, since a press still toggles in both states.
            SetInstructions1String(rotateModifyString);
        } else {
            m_rotateMode = ROTATE_MOVES_CURSOR;
            SetInstructions1String(rotateMoveString);
        }
    } else if (m_editMode == EDIT_OVERWRITE && m_cursorMode == CURSOR_MODE_PRESS_TO_MOVE) {
        // A cursor that did not move has reached its end, so the press wraps it to the first
        // character.
        int before = GetCursorPos();
        BumpCursorPos(1);
        if (GetCursorPos() == before) {
            SetCursorPos(0);
        }
    }
}

void EncoderStringEditWindow::OnSelectHold()
{
    // A hold while the menu is open is ignored, so it does not lose the selected row.
    if (!m_menuEnabled || m_menuOpen) {
        return;
    }
    m_menuOpen = true;
    // The instructions are blanked while the menu is open; Reset writes them again when it closes.
    SetInstructions1String("");
    SetInstructions2String("");
    SetInstructions3String("");
    m_menuSelection = 0;
    m_editingOption = false;
}

bool EncoderStringEditWindow::OnBack()
{
    // False tells the caller that the key was not used here. Closing the menu this way does not
    // undo an edit mode already chosen, because MenuEncoder applies it at once.
    if (!MenuActive()) {
        return false;
    }
    m_menuOpen = false;
    Reset(false);
    return true;
}

void EncoderStringEditWindow::CreateMenu()
{
    m_menuItems.clear();
    m_menuOrigin = point(1, 33);
    m_optionColumn = 88;
    m_menuSelection = 0;
    m_editingOption = false;

    // The order of the items matters: MenuSelect takes row 0 as the clear action and MenuEncoder
    // takes row 1 as the edit mode. An item put in front would shift both.
    MenuItem clear;
    clear.label = "CLEAR FROM CURSOR TO END";
    clear.kind = MENU_ITEM_ACTION;
    m_menuItems.push_back(clear);

    MenuItem mode;
    mode.label = "EDIT MODE";
    mode.kind = MENU_ITEM_OPTIONS;
    mode.options = {{"OVERWRITE", EDIT_OVERWRITE}, {"INSERT", EDIT_INSERT}, {"DELETE", EDIT_DELETE}};
    m_menuItems.push_back(mode);
}

void EncoderStringEditWindow::MenuEncoder(int delta)
{
    // A turn either moves between rows or, while an option is being edited, steps through that
    // row's choices. Both stop at the ends and do not wrap.
    if (!m_editingOption) {
        m_menuSelection = Stepped(m_menuSelection, delta, m_menuItems.size());
        return;
    }
    if (m_menuSelection < 0 || m_menuSelection >= static_cast<int>(m_menuItems.size())) {
        return;
    }
    MenuItem& item = m_menuItems[static_cast<std::size_t>(m_menuSelection)];
    item.chosen = Stepped(item.chosen, delta, item.options.size());
    // The mode takes effect with each step of the encoder, without a confirming press. An item
    // without options has a choice of -1 and is kept from indexing its list.
    if (m_menuSelection == 1 && item.chosen >= 0) {
        m_editMode = item.options[static_cast<std::size_t>(item.chosen)].second;
    }
}

void EncoderStringEditWindow::MenuSelect()
{
    if (m_menuSelection < 0 || m_menuSelection >= static_cast<int>(m_menuItems.size())) {
        return;
    }
    if (m_menuItems[static_cast<std::size_t>(m_menuSelection)].kind == MENU_ITEM_ACTION) {
        if (m_menuSelection == 0) {
            ClearToEnd();
        }
        // An action closes the menu and keeps the cursor position, whereas a press on an options
        // row only starts or ends its editing and leaves the menu open.
        if (MenuActive()) {
            m_menuOpen = false;
            Reset(false);
        }
    } else {
        m_editingOption = !m_editingOption;
    }
}

void EncoderStringEditWindow::OnPaint()
{
    // The base class paints first, so the menu lies on top of the text and is not painted over.
    StringEditWindow::OnPaint();
    if (MenuActive()) {
        DrawMenu();
    }
}

void EncoderStringEditWindow::DrawMenu()
{
    SetFont(Font3x5Font);
    int y = m_menuOrigin.y;
    for (std::size_t row = 0; row < m_menuItems.size(); ++row) {
        MenuItem const& item = m_menuItems[row];
        bool selected = static_cast<int>(row) == m_menuSelection;
        unsigned w = 0, h = 0;
        MeasureString(w, h, item.label.c_str(), 0);
        // The bottom row is inclusive: text 5 high starting at 33 ends at 37, and the next item
        // starts at 39, leaving one free row between them.
        int bottom = y + static_cast<int>(h) - 1;
        // Only one bar is shown at a time: on the label while choosing a row, on the option while
        // editing it. The colours are swapped after the fill so that the text stands out from the
        // bar.
        if (!m_editingOption && selected) {
            foreground = 0;
            background = 1;
            // The bar reaches at least to 88 - 3 = 85, just short of the option's bar at 87, and
            // further when the label is wider.
            Fill(rectangle(0, y, std::max(m_optionColumn - 3, static_cast<int>(w) + 1), bottom), DRAW_NORMAL);
            foreground = 1;
            background = 0;
        } else {
            foreground = 0;
            background = 1;
        }
        PutString(static_cast<unsigned>(m_menuOrigin.x), static_cast<unsigned>(y), item.label.c_str(), JUSTIFY_LEFT, 0,
                  DRAW_NORMAL);
        // A choice outside the list, such as the -1 of an empty one, draws the label alone.
        if (item.kind == MENU_ITEM_OPTIONS && item.chosen >= 0 &&
            item.chosen < static_cast<int>(item.options.size())) {
            std::string const& text = item.options[static_cast<std::size_t>(item.chosen)].first;
            if (m_editingOption && selected) {
                foreground = 0;
                background = 1;
                Fill(rectangle(m_optionColumn - 1, y, 127, bottom), DRAW_NORMAL);
                foreground = 1;
                background = 0;
            } else {
                foreground = 0;
                background = 1;
            }
            PutString(static_cast<unsigned>(m_optionColumn), static_cast<unsigned>(y), text.c_str(), JUSTIFY_LEFT, 0,
                      DRAW_NORMAL);
        }
        y += static_cast<int>(h) + 1;
    }
}
