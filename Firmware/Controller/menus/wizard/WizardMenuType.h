#ifndef CONTROLLER_MENUS_WIZARD_WIZARDMENUTYPE_H
#define CONTROLLER_MENUS_WIZARD_WIZARDMENUTYPE_H

#include "menus/wizard/WizardMenu.h"

// The wizard screen: the wizard menu, except that entering it while the
// model runs a wizard shows that wizard at once, and the held Wizard key
// closes the top page without opening the next item of the list below.
class WizardMenuType : public CWizardMenu {
public:
    void OnEntry() override;
    // 1 when the only page asked to close (the screen is left, the page
    // stays), else 0.
    int OnMenuKeyHeld() override;
};

extern WizardMenuType _WizardMenu;

#endif
