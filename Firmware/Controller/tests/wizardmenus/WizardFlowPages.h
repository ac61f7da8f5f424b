#ifndef CONTROLLER_TESTS_WIZARDMENUS_WIZARDFLOWPAGES_H
#define CONTROLLER_TESTS_WIZARDMENUS_WIZARDFLOWPAGES_H

#include <memory>
#include <string>
#include <vector>

#include "menus/wizard/WizardEditor.h"
#include "tests/menus/MenuTestRig.h"

namespace WizardTest {

// A small page table of recording pages: each page is named
// "<state>/<n>" (the n-th page built), journals its calls and answers
// every key with the result held in result when it was built.
struct FlowPages {
    std::shared_ptr<MenuTest::Journal> journal = std::make_shared<MenuTest::Journal>();
    std::shared_ptr<int> built = std::make_shared<int>(0);
    std::shared_ptr<int> result = std::make_shared<int>(0);
    std::vector<WizardEditor::Transition> rows;

    explicit FlowPages(std::vector<int> const& states = {2, 6, 8, 12, 43, 44, 87, 88})
    {
        for (int state : states)
            rows.push_back(WizardEditor::Transition{state, Factory(state)});
    }
    std::function<IEditor*(IEditor::IEditorHost*)> Factory(int state)
    {
        auto log = journal;
        auto count = built;
        auto rc = result;
        return [log, count, rc, state](IEditor::IEditorHost* host) -> IEditor* {
            return new MenuTest::RecordingEditor(host, log, std::to_string(state) + "/" + std::to_string(++*count),
                                                 *rc);
        };
    }
    WizardEditor::Transition const* Table() const { return rows.data(); }
    int Size() const { return static_cast<int>(rows.size()); }
    // The journal since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken = *journal;
        journal->clear();
        return taken;
    }
};

} // namespace WizardTest

#endif
