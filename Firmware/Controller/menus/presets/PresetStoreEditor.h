#ifndef CONTROLLER_MENUS_PRESETSTOREEDITOR_H
#define CONTROLLER_MENUS_PRESETSTOREEDITOR_H

#include <string>

#include "menus/framework/Editor.h"
#include "widgets/EncoderStringEditWindow.h"
#include "widgets/VerticalScrollBar.h"
#include "window/window.h"

// The store screen: the operator first edits a preset name (naming), then
// chooses one of the presets 1 to 75 (choosing) with the selected row
// previewing the new name, and STORE (or SELECT, when the creator asks for
// it) sends the name, then the store request. Every entry starts over at
// the current preset with its stored name.
class PresetStoreEditor : public Editor {
public:
    static constexpr int kPresets = 75;
    static constexpr int kRows = 6;

    PresetStoreEditor(IEditorHost* host, bool selectStores);

    eEditorRc BackKeyPressed() override;
    eEditorRc SelectKeyPressed() override;
    eEditorRc SelectKeyHeld() override;
    eEditorRc MenuKeyPressed() override;
    eEditorRc MenuKeyHeld() override { return eEditorRcNone; }
    int MainEncoder(int steps, unsigned long ms) override;
    eEditorRc Event(unsigned int, std::any const&) override { return eEditorRcNone; }
    void Draw() override;
    void ActivateEditor() override;
    void DeactivateEditor() override {}

    void InitNamingWindow();
    void rangeCheck();
    bool isInView(int index) const { return firstVisible <= index && index <= firstVisible + kRows - 1; }
    void SetName(std::string const& name);
    // Not connected to the main mode's preset notifications.
    void onPresetNameChange(unsigned int preset, std::string const& name);
    void onPresetRecall(unsigned int preset);

    int Selected() const { return selected; }
    int FirstVisible() const { return firstVisible; }
    bool IsNaming() const { return namingDone == 0; }
    std::string const& NewName() const { return newName; }
    EncoderStringEditWindow& NamingWindow() { return namingWindow; }
    window& ListWindow() { return listWindow; }

private:
    // Reloads the selection and name from the main mode (current preset).
    void LoadCurrent();
    // Sends the name, then the store request; false when the name could
    // not be sent (then nothing is stored).
    bool Store();

    int selected = 0;
    int firstVisible = 0;
    EncoderStringEditWindow namingWindow;
    window listWindow;
    int namingDone = 0;
    std::string title;
    int selectStores;
    std::string newName;
    VerticalScrollBar scrollBar;
};

#endif
