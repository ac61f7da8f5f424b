/*
 * Decides which wizard state follows a page by reading the host's scratch store when the page is
 * left, and builds the pages that ask the questions. The selectors bind their target states when
 * they are made, but look up the answer and the run flags only when called with a host. The two-
 * and three-way choices reset the stored answer after reading it, while the others leave the store
 * as it is.
 */
#include "menus/wizard/WizardPageSelect.h"

#include <cmath>
#include <utility>

#include "menus/framework/EditorNew.h"
#include "menus/framework/Variables.h"
#include "menus/wizard/GenericWizardSelectionEditor.h"

using std::placeholders::_1;

namespace {

// Only whether the key is found counts: a flag stored as 0 is still present.
bool Present(IEditor::IEditorHost* host, const char* key)
{
    float ignored = 0;
    return host->GetVariables()->Get(key, ignored);
}

// The stored answer as a choice index (cut toward zero); -1 when none was
// stored or it names no whole number in range.
int StoredAnswer(IEditor::IEditorHost* host)
{
    float value = 0;
    // The range is tested before the cast, because converting NaN or an out-of-range float to int
    // is undefined. 1.9 gives 1 and -0.5 gives 0, while -1 is refused.
    if (!host->GetVariables()->Get("LastSelection", value) || std::isnan(value) || value <= -1.0f ||
        value >= 2147483648.0f)
        return -1;
    return static_cast<int>(value);
}

} // namespace

int Select1(int state) { return state; }

int SelectOrEnd(IEditor::IEditorHost* host, int next) { return Present(host, "RunWholeWizard") ? next : -1; }

int SelectOrEndSetup(IEditor::IEditorHost* host, int next)
{
    return Present(host, "RunWholeWizard") || Present(host, "RunSetupWizard") ? next : -1;
}

int SelectOrEndIfDone(IEditor::IEditorHost* host, int first, int second)
{
    // Only answer 1 counts as done; 0, 2 or no answer leads to first. The answer is not consumed
    // here, so a later selector can still read it.
    const int answer = StoredAnswer(host);
    if (answer != 1)
        return first;
    return Present(host, "RunWholeWizard") ? second : -1;
}

int Select2(IEditor::IEditorHost* host, int first, int second)
{
    // Read before the reset below, which would otherwise hide the answer.
    const int answer = StoredAnswer(host);
    (*host->GetVariables())["LastSelection"] = -1.0f;
    return answer == 1 ? second : first;
}

int Select3(IEditor::IEditorHost* host, int first, int second, int third)
{
    const int answer = StoredAnswer(host);
    (*host->GetVariables())["LastSelection"] = -1.0f;
    return answer == 1 ? second : answer == 2 ? third : first;
}

WizardStateSelector Select(int state)
{
    return [state](IEditor::IEditorHost*) { return Select1(state); };
}
WizardStateSelector SelectOrEndSubWizard(int next) { return std::bind(SelectOrEnd, _1, next); }
WizardStateSelector SelectOrEndSetupWizard(int next) { return std::bind(SelectOrEndSetup, _1, next); }
WizardStateSelector SelectOrEndSubWizardIfDone(int first, int second)
{
    return std::bind(SelectOrEndIfDone, _1, first, second);
}
WizardStateSelector Select(int first, int second) { return std::bind(Select2, _1, first, second); }
WizardStateSelector Select(int first, int second, int third) { return std::bind(Select3, _1, first, second, third); }

WizardPageFactory WizardSelectPage(std::string title, std::string first, std::string second)
{
    // The bound strings stay in the factory, so it can be called again for a new page.
    return std::bind(EditorNew4<GenericWizardSelectionEditor, std::string, std::string, std::string>, _1,
                     std::move(title), std::move(first), std::move(second));
}

WizardPageFactory WizardSelectPage(std::string title, std::string first, std::string second, std::string third)
{
    return std::bind(EditorNew5<GenericWizardSelectionEditor, std::string, std::string, std::string, std::string>, _1,
                     std::move(title), std::move(first), std::move(second), std::move(third));
}
