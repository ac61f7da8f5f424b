#ifndef CONTROLLER_MENUS_PRESETRECALLEDITOR_H
#define CONTROLLER_MENUS_PRESETRECALLEDITOR_H

#include <string>

#include "menus/framework/Editor.h"
#include "widgets/VerticalScrollBar.h"
#include "window/window.h"

// The recall screen: the presets 1 to 100 by number and name, starting at
// the current preset; RECALL (or SELECT, when the creator asks for it) asks
// the model to recall the highlighted one and closes the screen.
class PresetRecallEditor : public Editor {
public:
    static constexpr int kPresets = 100;
    static constexpr int kRows = 6;

    PresetRecallEditor(IEditorHost* host, std::string title, bool selectRecalls);

    eEditorRc BackKeyPressed() override { return eEditorRcCancel; }
    eEditorRc SelectKeyPressed() override;
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override { return eEditorRcNone; }
    int MainEncoder(int steps, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;
    void ActivateEditor() override;
    void DeactivateEditor() override {}

    void rangeCheck();
    bool isInView(int index) const { return firstVisible <= index && index <= firstVisible + kRows - 1; }
    void onPresetRecall(unsigned int) {}
    void onPresetNameChange(unsigned int, std::string const&) {}

    int Selected() const { return selected; }
    int FirstVisible() const { return firstVisible; }
    window& Window() { return m_window; }

private:
    void Recall();

    int selected = 0;
    int firstVisible = 0;
    std::string title;
    int selectRecalls;
    window m_window;
    VerticalScrollBar scrollBar;
};

#endif
