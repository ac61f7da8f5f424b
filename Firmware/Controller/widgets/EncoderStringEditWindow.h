#ifndef CONTROLLER_ENCODERSTRINGEDITWINDOW_H
#define CONTROLLER_ENCODERSTRINGEDITWINDOW_H

#include <string>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "widgets/StringEditWindow.h"

// The text editor of the front panel, driven by the encoder, the Select key
// (press and hold) and the Back key: overwrite, insert and delete, and an
// edit menu (Select held) that clears from the cursor to the end and
// chooses the edit mode. It takes no lock of its own: each base operation
// takes the base's mutex, and its callers hold the controller's state mutex.
class EncoderStringEditWindow : public StringEditWindow {
public:
    enum CursorMode : int { CURSOR_MODE_TOGGLE = 1, CURSOR_MODE_PRESS_TO_MOVE = 2 };
    enum { EDIT_OVERWRITE = 1, EDIT_INSERT = 2, EDIT_DELETE = 3 };
    enum { ROTATE_MOVES_CURSOR = 0, ROTATE_MODIFIES_CHARACTER = 1 };
    enum { MENU_ITEM_ACTION = 1, MENU_ITEM_OPTIONS = 2 };

    struct MenuItem {
        std::string label;
        int kind = MENU_ITEM_ACTION;
        int chosen = 0;
        std::vector<std::pair<std::string, int>> options;
    };

    static const char* const rotateMoveString;
    static const char* const rotateModifyString;
    static const char* const pressMoveString;
    static const char* const pressToggleString;
    static const char* const pressInsertString;
    static const char* const pressDeleteString;
    static const char* const holdMenuString;

    EncoderStringEditWindow(display_i& d, unsigned int maximum, bool menuEnabled);

    void SetCursorMode(CursorMode mode);
    void SetString(std::string const& s) override;
    void Reset(bool resetCursor);
    void OnEncoderChanged(int delta);
    void OnSelect();
    void OnSelectHold();
    // True when the editor used the key (it closed the menu).
    bool OnBack();
    void OnPaint() override;

    int GetEditMode() const { return m_editMode; }
    int GetRotateMode() const { return m_rotateMode; }
    bool IsMenuOpen() const { return m_menuOpen; }
    std::vector<MenuItem> const& GetMenuItems() const { return m_menuItems; }
    int GetMenuSelection() const { return m_menuSelection; }
    bool IsEditingOption() const { return m_editingOption; }

private:
    void CreateMenu();
    void DrawMenu();
    void MenuEncoder(int delta);
    void MenuSelect();
    bool MenuActive() const { return m_menuOpen && m_menuEnabled; }

    int m_rotateMode = ROTATE_MOVES_CURSOR;
    CursorMode m_cursorMode = CURSOR_MODE_TOGGLE;
    int m_editMode = EDIT_OVERWRITE;
    bool m_menuOpen = false;
    bool m_menuEnabled;
    std::vector<MenuItem> m_menuItems;
    point m_menuOrigin{1, 33};
    int m_optionColumn = 88;
    int m_menuSelection = 0;
    bool m_editingOption = false;
};

#endif
