/*
 * Extends the generic menu list so that a nonzero wizard state opens the running wizard on the
 * list's host.
 */
#include "menus/wizard/WizardMenuEditor.h"

#include <utility>

#include "menus/wizard/CurrentWizardItem.h"

WizardMenuEditor::WizardMenuEditor(IEditorHost* editorHost, std::string listTitle, sMenuItem* listItems,
                                   unsigned int itemCount, unsigned char rows, unsigned char windowTop)
    : GenericMenuEditor(editorHost, std::move(listTitle), listItems, itemCount, rows, windowTop)
{
}

IEditor::eEditorRc WizardMenuEditor::Event(unsigned int event, std::any const& data)
{
    // The event number is tested first, because any_cast throws when data holds another type.
    if (event == 0 && std::any_cast<unsigned int>(data) != 0)
        OpenCurrentWizard(host);
    return eEditorRcNone;
}
