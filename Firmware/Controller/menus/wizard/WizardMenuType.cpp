/*
 * Adds two behaviours to the wizard menu: entry puts the page of a running wizard on the editor
 * stack, and the held key closes pages one at a time. Both hold the state mutex throughout, so the
 * stack and the wizard state cannot change halfway under that lock.
 */
#include "menus/wizard/WizardMenuType.h"

#include <memory>
#include <mutex>

#include "menus/wizard/CurrentWizardItem.h"
#include "menus/wizard/WizardMenuParams.h"
#include "modes/StateMutex.h"

WizardMenuType _WizardMenu;

void WizardMenuType::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    if (WizardState.GetValue() != 0) {
        // The unique_ptr frees the page if OnEditorCreated throws; release gives up ownership only
        // after the page has been handed over. The base entry runs last, with the page already in
        // place.
        std::unique_ptr<IEditor> wizard(MenuCurrentWizard.factory(this));
        OnEditorCreated(wizard.get());
        wizard.release();
    }
    CWizardMenu::OnEntry();
}

int WizardMenuType::OnMenuKeyHeld()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    IEditor* const top = TopEditor();
    if (top == nullptr)
        return 0;
    const int rc = top->MenuKeyHeld();
    // Only results from eEditorRcClose to eEditorRcNext close a page; anything else leaves the
    // stack alone.
    if (rc < IEditor::eEditorRcClose || rc > IEditor::eEditorRcNext)
        return 0;
    // The last page is not popped: the caller learns from the 1 that the whole screen is to be
    // left.
    if (EditorCount() == 1)
        return 1;
    PopEditor();
    return 0;
}
