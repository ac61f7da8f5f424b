#ifndef CONTROLLER_MENUS_WIZARD_WIZARDMENU_H
#define CONTROLLER_MENUS_WIZARD_WIZARDMENU_H

#include "menus/blocks/BlockMenuHost.h"

class IModeEventHandler;

// The screen behind the Wizard key, "WIZARD MENU": start all wizards, the
// setup part or one step, and set the four wizard options. A run item
// builds a flow editor that writes the start to the model and then follows
// the model's "WizardState" page by page. initialize fills the wizard
// parameters and builds the root list; reconfig binds the 27 model
// parameters ("Node"/"Wizard" and "Node"/"SetupWizardCurrentChoices") to
// the mode's change handlers; OnEntry copies the model's values in and
// shows the top page. The tree is the same in every processing
// configuration.
class CWizardMenu : public BlockMenuHost {
public:
    void initialize(IModeEventHandler* handler);
    // The handler stored by initialize receives the reports.
    void reconfig(IModeEventHandler* handler);
    void OnEntry() override;
    sMenuItem* GetRootMenu() override;
};

// The root item "WIZARD MENU" and its lists.
extern sMenuItem MenuWizard;
extern sMenuItem MenuWizardItems[5];
extern sMenuItem MenuRunSetupItems[4];
extern sMenuItem MenuWizardOptionsItems[4];

namespace WizardMenu {
sMenuItem* GetRootMenu();
}

#endif
