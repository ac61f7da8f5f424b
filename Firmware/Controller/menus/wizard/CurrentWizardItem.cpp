/*
 * Ties the wizard's transition table to a menu item's editor factory, and opens that editor from
 * code.
 */
#include "menus/wizard/CurrentWizardItem.h"

#include <functional>
#include <memory>

#include "menus/framework/EditorNew.h"
#include "menus/utility/Name.h"
#include "menus/wizard/WizardEditor.h"
#include "menus/wizard/WizardTransitionTable.h"

sMenuItem MenuCurrentWizard{Name("CURRENT WIZARD"),
                            std::bind(EditorNew3<WizardEditor, WizardEditor::Transition const*, int>,
                                      std::placeholders::_1, GetWizardTransitionTable(),
                                      GetWizardTransitionTableSize())};

void OpenCurrentWizard(IEditor::IEditorHost* host)
{
    std::unique_ptr<IEditor> wizard(MenuCurrentWizard.factory(host));
    IEditor* const shown = wizard.get();
    // Not leaked when the push fails.
    host->OnEditorCreated(shown);
    // The hand-over has returned, so ownership now lies with the host and this pointer must let go
    // before the scope ends.
    wizard.release();
    shown->Activate();
}
