#ifndef CONTROLLER_MENUS_WIZARD_GENERICWIZARDSELECTIONEDITOR_H
#define CONTROLLER_MENUS_WIZARD_GENERICWIZARDSELECTIONEDITOR_H

#include <list>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/framework/Editor.h"
#include "window/window.h"

// A wizard page with one question and two or three answers: the wrapped
// title above the answers, one highlighted. The encoder and the Wizard key
// move the highlight (no wrap); SELECT records the answer's index under
// "LastSelection" in the host's scratch store and answers Next, BACK
// answers Previous. Nothing here draws on a key: the host redraws.
class GenericWizardSelectionEditor : public Editor {
public:
    GenericWizardSelectionEditor(IEditorHost* host, std::string title, std::string first, std::string second);
    GenericWizardSelectionEditor(IEditorHost* host, std::string title, std::string first, std::string second,
                                 std::string third);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override;
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override { return eEditorRcClose; }
    int MainEncoder(int steps, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;

    int Selection() const { return selection; }
    std::vector<std::string> const& TitleLines() const { return titleLines; }
    window& Window() { return m_window; }

    static sFont const& text_font;
    static sFont const& item_font;

private:
    std::string title;
    std::list<std::string> choices;
    std::vector<std::string> titleLines;
    int selection = 0;
    window m_window;
};

#endif
