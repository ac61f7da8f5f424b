#ifndef CONTROLLER_MENUS_WIZARD_WIZARDPAGESELECT_H
#define CONTROLLER_MENUS_WIZARD_WIZARDPAGESELECT_H

#include <functional>
#include <string>

#include "menus/framework/IEditor.h"

// Wizard pages that pick the next wizard state on the front panel: next-state
// selectors, given the page's host (the flow editor), give the next state
// or -1 where the wizard ends, from the host's scratch store
// ("LastSelection" the answer of the last selection page, "RunWholeWizard"
// and "RunSetupWizard" present while such a run goes on); selection pages
// ask the question whose answer they read.

using WizardStateSelector = std::function<int(IEditor::IEditorHost*)>;
using WizardPageFactory = std::function<IEditor*(IEditor::IEditorHost*)>;

int Select1(int state);
int SelectOrEnd(IEditor::IEditorHost* host, int next);
int SelectOrEndSetup(IEditor::IEditorHost* host, int next);
int SelectOrEndIfDone(IEditor::IEditorHost* host, int first, int second);
// The answer picks the state and is then consumed ("LastSelection" -1). An
// answer outside the choices (none made, or consumed) gives the first.
int Select2(IEditor::IEditorHost* host, int first, int second);
int Select3(IEditor::IEditorHost* host, int first, int second, int third);

WizardStateSelector Select(int state);
WizardStateSelector SelectOrEndSubWizard(int next);
WizardStateSelector SelectOrEndSetupWizard(int next);
WizardStateSelector SelectOrEndSubWizardIfDone(int first, int second);
WizardStateSelector Select(int first, int second);
WizardStateSelector Select(int first, int second, int third);

// A selection page with two or three answers.
WizardPageFactory WizardSelectPage(std::string title, std::string first, std::string second);
WizardPageFactory WizardSelectPage(std::string title, std::string first, std::string second, std::string third);

#endif
