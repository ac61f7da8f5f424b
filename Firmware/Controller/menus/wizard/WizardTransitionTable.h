#ifndef CONTROLLER_MENUS_WIZARD_WIZARDTRANSITIONTABLE_H
#define CONTROLLER_MENUS_WIZARD_WIZARDTRANSITIONTABLE_H

#include "menus/wizard/WizardEditor.h"

// The wizard's page table: one row per wizard state, its page factory. The
// wizard menu's flow editors are built on it.
WizardEditor::Transition const* GetWizardTransitionTable();
int GetWizardTransitionTableSize();

#endif
