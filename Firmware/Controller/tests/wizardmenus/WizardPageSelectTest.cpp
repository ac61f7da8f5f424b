// The wizard's selection page and next-state selectors: the highlight
// clamped at both ends, SELECT recording the answer, the drawn layout, and
// a table of the selectors' decisions over the scratch store's contents.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/wizard/GenericWizardSelectionEditor.h"
#include "menus/wizard/WizardPageSelect.h"
#include "modes/StateMutex.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"

namespace {

using SelectGuard = std::lock_guard<std::recursive_mutex>;

// The page ignores a stored answer when it is made: the host holds 2, yet the highlight starts on
// 0. From there the test turns the encoder, presses each key and checks what reaches the host.
TEST(WizardSelectionPageTest, TheHighlightStaysInTheListAndSelectRecordsIt)
{
    MenuTest::TestHost host;
    host.variables["LastSelection"] = 2.0f;
    SelectGuard guard(getStateMutex());
    std::unique_ptr<IEditor> page(WizardSelectPage("Run the setup?", "YES", "NO", "LATER")(&host));
    auto& selection = dynamic_cast<GenericWizardSelectionEditor&>(*page);
    EXPECT_EQ(0, selection.Selection()) << "a new page starts on the first answer";

    // The cases run on one page, so each starts where the one before it ended: 0 + 1 gives 1, then
    // 0, 2, 0, 2, and the last turn of 1 leaves it at 2. The extreme int values must clamp like
    // small ones.
    struct StepCase {
        int steps;
        int selected;
    };
    for (StepCase const& c : {StepCase{1, 1}, StepCase{-5, 0}, StepCase{2147483647, 2}, StepCase{-2147483647 - 1, 0},
                              StepCase{2, 2}, StepCase{1, 2}})
        EXPECT_EQ(0, page->MainEncoder(c.steps, 0)) << c.steps;
    EXPECT_EQ(2, selection.Selection());
    // A Wizard key press must keep both the highlight and the page: it returns 0 and the last
    // answer stays highlighted.
    EXPECT_EQ(0, page->MenuKeyPressed());
    EXPECT_EQ(2, selection.Selection()) << "no wrap from the last answer";
    // Moves the highlight from 2 to 1, so that the value stored later differs from both the first
    // answer and the 2 put in at the start.
    page->MainEncoder(-1, 0);

    // With the variable removed, any write by the held Wizard key shows up as a new entry.
    host.variables.erase("LastSelection");
    EXPECT_EQ(1, page->MenuKeyHeld());
    EXPECT_EQ(0u, host.variables.count("LastSelection")) << "a held Wizard key stores nothing";
    EXPECT_EQ(2, page->BackKeyPressed());
    EXPECT_EQ(0, page->Event(0, std::any(5u)));
    EXPECT_EQ(1, page->SelectKeyPressed());
    EXPECT_EQ(1.0f, host.variables["LastSelection"]);

    // The clamp follows the number of answers given: with two of them a turn of 9 ends on index 1,
    // not 2.
    std::unique_ptr<IEditor> two(WizardSelectPage("Q", "A", "B")(&host));
    two->MainEncoder(9, 0);
    EXPECT_EQ(1, dynamic_cast<GenericWizardSelectionEditor&>(*two).Selection()) << "two answers";
}

// Expected rows are worked out from measured font heights, so only the spacing is fixed here: two
// rows after a title line, two more before the list, one between answers.
TEST(WizardSelectionPageTest, TheAnswersStandBelowTheTitle)
{
    ControllerTest::LcdSingletonRig& lcd = ControllerTest::LcdSingletonRig::Get();
    MenuTest::TestHost host;
    // The guard lasts for the whole test because the page is built, turned and drawn here
    // directly. The mutex is recursive, so code below may lock it again on this thread.
    SelectGuard guard(getStateMutex());
    GenericWizardSelectionEditor page(&host, "Is the main speaker a full range box?", "FIRST", "SECOND", "THIRD");
    const int titleLines = static_cast<int>(page.TitleLines().size());
    ASSERT_GE(titleLines, 2) << "a title wider than the screen wraps";
    // Highlights the second answer, so the inverted row can be told from the default one.
    page.MainEncoder(1, 0);
    page.Draw();
    page.Window().InvalidateAndFlush();
    const ControllerTest::LcdTextReader reader(lcd.LastFrame());
    unsigned w = 0;
    unsigned h = 0;
    // Measuring changes the page window's font. That is harmless here, as the frame was already
    // taken.
    page.Window().SetFont(Font7x13Font);
    page.Window().MeasureString(w, h, page.TitleLines().front().c_str());
    // For two title lines of 13 rows this is 2 * 15 + 2 = 32.
    const int listY = titleLines * static_cast<int>(h + 2) + 2;
    unsigned itemHeight = 0;
    page.Window().SetFont(Font5x8Font);
    page.Window().MeasureString(w, itemHeight, "FIRST");
    const int step = static_cast<int>(itemHeight) + 1;
    EXPECT_EQ("FIRST", reader.ReadAt(2, listY, Font5x8Font).text);
    const auto second = reader.ReadAt(2, listY + step, Font5x8Font);
    EXPECT_EQ("SECOND", second.text);
    EXPECT_TRUE(second.AllInverted());
    EXPECT_EQ("THIRD", reader.ReadAt(2, listY + 2 * step, Font5x8Font).text);
}

struct SelectorCase {
    const char* name;
    WizardStateSelector selector;
    // An empty optional means that the variable is absent, which is a different case from 0.
    std::optional<float> lastSelection;
    bool runWhole;
    bool runSetup;
    int expected;
    std::optional<float> after; // "LastSelection" afterwards
};

TEST(WizardPageSelectorTest, DecisionsFollowTheScratchStore)
{
    // The plain two- and three-way selectors leave -1 behind in every row here, even when nothing
    // was stored, while the others leave the store as it was. Fractions are cut off, so 1.9 picks
    // the second state. Values outside the choices, 1e20 included, pick the first.
    const std::vector<SelectorCase> cases = {
        {"one state", Select(7), std::nullopt, false, false, 7, std::nullopt},
        {"sub, empty", SelectOrEndSubWizard(9), std::nullopt, false, false, -1, std::nullopt},
        {"sub, whole run", SelectOrEndSubWizard(9), std::nullopt, true, false, 9, std::nullopt},
        {"sub, setup only", SelectOrEndSubWizard(9), std::nullopt, false, true, -1, std::nullopt},
        {"setup, empty", SelectOrEndSetupWizard(9), std::nullopt, false, false, -1, std::nullopt},
        {"setup, setup run", SelectOrEndSetupWizard(9), std::nullopt, false, true, 9, std::nullopt},
        {"setup, whole run", SelectOrEndSetupWizard(9), std::nullopt, true, false, 9, std::nullopt},
        {"if done, empty", SelectOrEndSubWizardIfDone(3, 4), std::nullopt, false, false, 3, std::nullopt},
        {"if done, first", SelectOrEndSubWizardIfDone(3, 4), 0.0f, false, false, 3, 0.0f},
        {"if done, second alone", SelectOrEndSubWizardIfDone(3, 4), 1.9f, false, false, -1, 1.9f},
        {"if done, second in a run", SelectOrEndSubWizardIfDone(3, 4), 1.0f, true, false, 4, 1.0f},
        {"if done, consumed", SelectOrEndSubWizardIfDone(3, 4), -1.0f, false, false, 3, -1.0f},
        {"two, empty", Select(5, 6), std::nullopt, false, false, 5, -1.0f},
        {"two, second", Select(5, 6), 1.9f, false, false, 6, -1.0f},
        {"two, consumed", Select(5, 6), -1.0f, false, false, 5, -1.0f},
        {"two, past the choices", Select(5, 6), 2.0f, false, false, 5, -1.0f},
        {"three, third", Select(5, 6, 7), 2.0f, false, false, 7, -1.0f},
        {"three, second", Select(5, 6, 7), 1.0f, false, false, 6, -1.0f},
        {"three, past the choices", Select(5, 6, 7), 3.0f, false, false, 5, -1.0f},
        {"three, huge", Select(5, 6, 7), 1e20f, false, false, 5, -1.0f},
    };
    for (SelectorCase const& c : cases) {
        // A new host for each row keeps one selector's write out of the next decision.
        MenuTest::TestHost host;
        if (c.lastSelection)
            host.variables["LastSelection"] = *c.lastSelection;
        // The run flags are stored as 0, so a selector passes only if it looks at their presence
        // and not at their value.
        if (c.runWhole)
            host.variables["RunWholeWizard"] = 0.0f;
        if (c.runSetup)
            host.variables["RunSetupWizard"] = 0.0f;
        EXPECT_EQ(c.expected, c.selector(&host)) << c.name;
        float after = 0;
        const bool present = host.variables.Get("LastSelection", after);
        EXPECT_EQ(c.after.has_value(), present) << c.name;
        // Compares only when both sides hold a value. A mismatch in presence was already reported
        // above, and an empty optional must not be dereferenced.
        if (c.after && present) {
            EXPECT_EQ(*c.after, after) << c.name;
        }
    }
}

} // namespace
