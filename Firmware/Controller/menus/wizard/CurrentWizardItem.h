#ifndef CONTROLLER_MENUS_WIZARD_CURRENTWIZARDITEM_H
#define CONTROLLER_MENUS_WIZARD_CURRENTWIZARDITEM_H

#include "menus/framework/sMenuItem.h"

// "CURRENT WIZARD": the item whose editor is a flow editor on the wizard
// the model is running. It stands in no list; the wizard screen, its lists
// and its option choosers open it when a wizard runs or starts.
extern sMenuItem MenuCurrentWizard;

// Builds MenuCurrentWizard's editor on the host, hands it over (the host
// pushes it) and activates it.
void OpenCurrentWizard(IEditor::IEditorHost* host);

#endif
