#ifndef CONTROLLER_MENUS_UTILITYMENU_H
#define CONTROLLER_MENUS_UTILITYMENU_H

#include "menus/framework/EditorHost.h"
#include "menus/framework/EditorStack.h"
#include "menus/framework/Variables.h"
#include "menus/framework/sMenuItem.h"

class IModeEventHandler;

// The host of the utility menu, driven by the main mode's Utility state: the
// list of the seven utility items and the pages they open. It also binds the
// six output-mute proxies to the model. Before the first initialize every
// operation does nothing (the stack is empty).
class CUtilityMenu : public EditorHost {
public:
    // Puts the utility settings to their defaults and opens the list. The
    // main mode loads its settings file after this, so loaded values stay.
    void initialize(IModeEventHandler* mode);
    // Binds the output-mute proxies to the model, their changes reported to
    // the mode stored by initialize.
    void reconfig(IModeEventHandler* mode);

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
    std::size_t Depth() const { return stack.Size(); }

private:
    EditorStack stack;
    Variables variables;
    IModeEventHandler* mode = nullptr;
};

namespace UtilityMenu {
sMenuItem& GetRootMenu();
}

extern sMenuItem MenuUtility;
extern sMenuItem MenuSystemInfo;
extern sMenuItem MenuLCDContrast;
extern sMenuItem MenuHomeTimeOut;
extern sMenuItem MenuMutesPowerup;
extern sMenuItem MenuSecurity;
extern sMenuItem MenuDeviceName;
extern sMenuItem MenuSalesBanner;
extern sMenuItem MenuUtilityItems[7];
extern CUtilityMenu _UtilityMenu;

#endif
