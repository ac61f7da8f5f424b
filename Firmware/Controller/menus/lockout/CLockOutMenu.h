#ifndef CONTROLLER_MENUS_LOCKOUT_CLOCKOUTMENU_H
#define CONTROLLER_MENUS_LOCKOUT_CLOCKOUTMENU_H

#include <any>

#include "menus/framework/EditorHost.h"
#include "menus/framework/EditorStack.h"
#include "menus/framework/Variables.h"
#include "menus/framework/sMenuItem.h"

class IModeEventHandler;

// The lock-out screen's host: one editor, the level chooser, made new by
// every initialize (so each entry starts on the choosing page with the
// current level highlighted). Callers hold the state mutex.
class CLockOutMenu : public EditorHost {
public:
    // Stores the mode, resets the level's record (value 0: the caller loads
    // the saved level next), empties the stack and pushes a new chooser.
    void initialize(IModeEventHandler* mode);
    // Nothing depends on the model's configuration.
    void reconfig(IModeEventHandler*) {}

    // Activates and draws the chooser; copies nothing from the model.
    void OnEntry() override;
    void OnExit() override { stack.Deactivate(); }
    void OnDraw() override { stack.Draw(); }
    int OnBackKeyPressed() override { return stack.BackKeyPressed(); }
    int OnSelectKeyPressed() override { return stack.SelectKeyPressed(); }
    int OnSelectKeyHeld() override { return stack.SelectKeyHeld(); }
    // 1 once SELECT has confirmed a level, else 0.
    int OnMenuKeyPressed() override { return stack.MenuKeyPressed(); }
    int OnMenuKeyHeld() override { return stack.MenuKeyHeld(); }
    int OnMainEncoder(int steps, unsigned long ms) override { return stack.MainEncoder(steps, ms); }
    int OnEvent(unsigned int event, std::any const& data) override { return stack.Event(event, data); }
    void OnEditorCreated(IEditor* editor) override { stack.Push(editor); }
    void OnDrawEditor(IEditor* editor) override { stack.DrawIfTop(editor); }
    Variables* GetVariables() override { return &variables; }

    // The top editor; null before the first initialize.
    IEditor* Top() const { return stack.Top(); }

private:
    EditorStack stack;
    Variables variables;
    IModeEventHandler* mode = nullptr;
};

namespace LockOutMenu {
// The menu's one item: the level chooser.
sMenuItem& GetRootMenu();
}

extern sMenuItem MenuFrontPanelLockout;
extern CLockOutMenu _LockOutMenu;

// "FRONT PANEL LOCKOUT : " and the current level's text.
std::string FrontPanelLockoutGenerator(std::string label);

#endif
