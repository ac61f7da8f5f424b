#ifndef CONTROLLER_MENUS_PRESETRECALLMENU_H
#define CONTROLLER_MENUS_PRESETRECALLMENU_H

#include "menus/framework/EditorHost.h"
#include "menus/framework/EditorStack.h"
#include "menus/framework/Variables.h"
#include "menus/framework/sMenuItem.h"

class IModeEventHandler;

// The host of the recall screen, driven by the main mode's Recall state. Its
// one editor lives from initialize to the next initialize; before the first
// initialize every operation does nothing.
class CPresetRecallMenu : public EditorHost {
public:
    void initialize(IModeEventHandler* mode);
    void reconfig(IModeEventHandler*) {}

    void OnEntry() override;
    void OnExit() override;
    void OnDraw() override;
    int OnBackKeyPressed() override;
    int OnSelectKeyPressed() override;
    int OnSelectKeyHeld() override;
    int OnMenuKeyPressed() override;
    int OnMenuKeyHeld() override;
    int OnMainEncoder(int steps, unsigned long ms) override;
    int OnEvent(unsigned int event, std::any const& data) override;
    void OnEditorCreated(IEditor* editor) override;
    void OnDrawEditor(IEditor* editor) override;
    Variables* GetVariables() override;

    IEditor* Top() const { return stack.Top(); }

private:
    EditorStack stack;
    Variables variables;
    IModeEventHandler* mode = nullptr;
};

namespace PresetRecallMenu {
sMenuItem& GetRootMenu();
}

extern sMenuItem MenuPresetRecall;
extern CPresetRecallMenu _PresetRecallMenu;

#endif
