/*
 * Runs a question page whose whole state is one highlight index. The constructors fill the answer
 * list and wrap the title, the keys and the encoder move the index, and drawing reads all three.
 * Confirming stores the index in the host's variables and returns the close code, so a caller
 * learns the choice from the store and not from the return value.
 */
#include "menus/wizard/GenericWizardSelectionEditor.h"

#include <utility>

#include "lcd/LcdDisplay.h"
#include "menus/framework/Variables.h"

sFont const& GenericWizardSelectionEditor::text_font = Font7x13Font;
sFont const& GenericWizardSelectionEditor::item_font = Font5x8Font;

GenericWizardSelectionEditor::GenericWizardSelectionEditor(IEditorHost* editorHost, std::string pageTitle,
                                                           std::string first, std::string second)
    : Editor(editorHost), title(std::move(pageTitle)),
      m_window(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false)
{
    rectangle client;
    m_window.GetClientRect(client);
    // Wrapped once against the client area; drawing reuses these lines, so a later change to title
    // would not show.
    titleLines = m_window.BreakIntoLines(title, &Font7x13Font, client);
    choices.push_back(std::move(first));
    choices.push_back(std::move(second));
}

GenericWizardSelectionEditor::GenericWizardSelectionEditor(IEditorHost* editorHost, std::string pageTitle,
                                                           std::string first, std::string second, std::string third)
    : GenericWizardSelectionEditor(editorHost, std::move(pageTitle), std::move(first), std::move(second))
{
    // Appended after the delegated constructor has added two, so this answer gets index 2.
    choices.push_back(std::move(third));
}

IEditor::eEditorRc GenericWizardSelectionEditor::SelectKeyPressed()
{
    (*host->GetVariables())["LastSelection"] = static_cast<float>(selection);
    return eEditorRcClose;
}

IEditor::eEditorRc GenericWizardSelectionEditor::MenuKeyPressed()
{
    // Shares the encoder's clamp: on the last answer the key leaves the highlight where it is.
    MainEncoder(1, 0);
    return eEditorRcNone;
}

int GenericWizardSelectionEditor::MainEncoder(int steps, unsigned long)
{
    // Wide, so no step count overflows on its way to an end.
    const long long last = static_cast<long long>(choices.size()) - 1;
    long long next = static_cast<long long>(selection) + steps;
    if (next < 0)
        next = 0;
    // With three answers and index 1, 5 steps give 6, cut to 2; -4 steps give -3, cut to 0.
    if (next > last)
        next = last;
    selection = static_cast<int>(next);
    return eEditorRcNone;
}

void GenericWizardSelectionEditor::Draw()
{
    m_window.foreground = 0;
    m_window.background = 1;
    m_window.SetFont(Font7x13Font);
    m_window.Clear(window::DRAW_NORMAL);
    unsigned width = 0;
    unsigned lineHeight = 0;
    if (!titleLines.empty())
        m_window.MeasureString(width, lineHeight, titleLines.front().c_str());
    unsigned y = 0;
    for (std::string const& line : titleLines) {
        m_window.PutString(0, y, line.c_str(), window::JUSTIFY_LEFT);
        y += lineHeight + 2;
    }
    // Without title lines y is still 0 here, so the answers start at 2.
    y += 2;
    m_window.SetFont(Font5x8Font);
    int index = 0;
    for (std::string const& choice : choices) {
        unsigned textHeight = 0;
        m_window.MeasureString(width, textHeight, choice.c_str());
        if (index == selection) {
            // The bar starts one pixel above the text and ends on its last row: y 30 and height 8
            // fill 29 to 37, and the next answer starts at 39.
            m_window.Fill(rectangle(0, static_cast<int>(y) - 1, 127, static_cast<int>(y + textHeight) - 1));
            m_window.foreground = 1;
            m_window.background = 0;
            m_window.PutString(2, y, choice.c_str(), window::JUSTIFY_LEFT);
            m_window.foreground = 0;
            m_window.background = 1;
        } else {
            m_window.PutString(2, y, choice.c_str(), window::JUSTIFY_LEFT);
        }
        y += textHeight + 1;
        ++index;
    }
    m_window.Invalidate();
}
