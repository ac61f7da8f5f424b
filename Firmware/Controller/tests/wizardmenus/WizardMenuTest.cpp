// The wizard menu and the wizard screen: the tree initialize builds, the
// run items' writes and their order, the option rows and choosers, OnEntry
// copying the model's values unclamped, reconfig leaving an open wizard
// alone, the lists opening a wizard that starts, and the wizard screen's
// entry and held Wizard key.
#include <gtest/gtest.h>

#include <any>
#include <mutex>
#include <string>
#include <vector>

#include "menus/wizard/CurrentWizardItem.h"
#include "menus/wizard/WizardEditor.h"
#include "menus/wizard/WizardMenu.h"
#include "menus/wizard/WizardMenuEditor.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardMenuType.h"
#include "menus/wizard/WizardOptionTexts.h"
#include "modes/StateMutex.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/wizardmenus/WizardTestRig.h"

using WizardTest::SetLine;
using WizardTest::WizardPath;
using WizardTest::WizardRig;

namespace {

using MenuGuard = std::lock_guard<std::recursive_mutex>;
using MenuLines = std::vector<std::string>;

// Calls each item's text at this moment, so rows that show a parameter give its current value; the
// callers hold the state mutex meanwhile. The count is trusted as given and must not exceed the
// array.
std::vector<std::string> TextsOf(sMenuItem const* items, int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(items[i].text());
    return texts;
}

TEST(WizardMenuTest, InitializeBuildsTheTree)
{
    WizardRig rig;
    // Declared after the rig, so the mutex is released before the rig's destructor runs; the other
    // tests here keep the same order.
    MenuGuard guard(getStateMutex());
    EXPECT_EQ(1u, _WizardMenu.EditorCount());
    // The cast gives null when the top page is of another type, and the assertion then ends the
    // test before the pointer is used.
    auto* root = dynamic_cast<WizardMenuEditor*>(_WizardMenu.TopEditor());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(0, root->Current());
    EXPECT_EQ(&MenuWizard, _WizardMenu.GetRootMenu());
    EXPECT_EQ("WIZARD MENU", MenuWizard.text());
    EXPECT_EQ((MenuLines{"RUN ALL WIZARDS", "RUN SETUP WIZARD", "RUN Tunora/LEVEL ASSIST", "RUN FENRIX WIZARD",
                         "WIZARD OPTIONS"}),
              TextsOf(MenuWizardItems, 5));
    EXPECT_EQ((MenuLines{"RUN ALL SETUP", "RUN INPUT SETUP", "RUN GEQ SETUP", "RUN SPEAKER/AMP SETUP"}),
              TextsOf(MenuRunSetupItems, 4));
    EXPECT_EQ("CURRENT WIZARD", MenuCurrentWizard.text());
    // The same values that InitializeWizardMenuParams sets, so building the menu has to set up the
    // parameters as well.
    EXPECT_EQ(4u, CrossoverConfig.value);
    EXPECT_EQ(1, static_cast<int>(TunoraChoice.value));
    EXPECT_EQ(1, FenrixSelectedBand.value);
}

TEST(WizardMenuTest, OptionRowsShowTheModelsValues)
{
    WizardRig rig;
    // The model reports a choice by its name, not its index; the row shows that name in capitals
    // after the label and a colon.
    rig.proxies.fake.pushChange(WizardPath("MicResponse"), "Diffuse Field");
    rig.proxies.fake.pushChange(WizardPath("TargetCurve"), "Rock");
    ASSERT_TRUE(rig.WaitForText([] { return MenuWizardOptionsItems[2].text(); }, "MIC RESPONSE : DIFFUSE FIELD"));
    ASSERT_TRUE(rig.WaitForText([] { return MenuWizardOptionsItems[0].text(); }, "Tunora TARGET : ROCK"));
    // Asks for the third name of the curve list, which shows that the list itself has arrived and
    // not just the current value.
    ASSERT_TRUE(rig.WaitForText([] { return StaticTargetCurveGenerator(2); }, "SPEECH"));
    MenuGuard guard(getStateMutex());
    // All four rows are read under one guard, so a change from the model cannot fall between them.
    // The two rows that were not pushed show the rig's own values.
    EXPECT_EQ((MenuLines{"Tunora TARGET : ROCK", "LEVEL ASSIST AUTO TRIM : NO", "MIC RESPONSE : DIFFUSE FIELD",
                         "SETUP AUTO NAMING : NO"}),
              TextsOf(MenuWizardOptionsItems, 4));
    EXPECT_EQ("FLAT", StaticMicResponseGenerator(0));
    // The microphone list has two names, at 0 and 1, so 2 is the first index past it.
    EXPECT_EQ("EMPTY", StaticMicResponseGenerator(2));
}

// Opens the item at the given positions from the root (encoder steps to
// the row, SELECT), then waits for the last of the state writes.
struct RunCase {
    // One row for each menu level, counted in encoder steps from the first row, which is where a
    // newly opened list stands.
    std::vector<int> path;
    // The exact set lines expected, in order. The last one also serves as the signal that the rest
    // have arrived, so the list must not be empty.
    MenuLines writes;
};

TEST(WizardMenuTest, RunItemsWriteTheStartInOrder)
{
    // Path {1, 0} steps to RUN SETUP WIZARD, selects it, and selects the first row there:
    // WizardRunAll becomes 1, then WizardState 2. The run-all value has to go out before the state
    // that starts the wizard; single wizards write the state alone.
    const RunCase cases[] = {
        {{0}, {SetLine(WizardPath("WizardRunAll"), "2"), SetLine(WizardPath("WizardState"), "2")}},
        {{1, 0}, {SetLine(WizardPath("WizardRunAll"), "1"), SetLine(WizardPath("WizardState"), "2")}},
        {{1, 1}, {SetLine(WizardPath("WizardState"), "6")}},
        {{1, 2}, {SetLine(WizardPath("WizardState"), "8")}},
        {{1, 3}, {SetLine(WizardPath("WizardState"), "12")}},
        {{2}, {SetLine(WizardPath("WizardState"), "43")}},
        {{3}, {SetLine(WizardPath("WizardState"), "87")}},
    };
    for (RunCase const& c : cases) {
        // A new rig for each case, so an editor or a line left by one run cannot count in the
        // next.
        WizardRig rig;
        // Drops what the console received while the rig was starting up; only the run item's own
        // traffic is compared.
        rig.proxies.fake.clearLines();
        {
            MenuGuard guard(getStateMutex());
            _WizardMenu.OnEntry();
            for (int row : c.path) {
                _WizardMenu.OnMainEncoder(row, 0);
                _WizardMenu.OnSelectKeyPressed();
            }
            EXPECT_NE(nullptr, dynamic_cast<WizardEditor*>(_WizardMenu.TopEditor())) << c.writes.back();
            // The root plus one editor for each selection: path {0} gives 2, path {1, 0} gives 3
            // with the set-up list in between.
            EXPECT_EQ(c.path.size() + 1, _WizardMenu.EditorCount());
        }
        ASSERT_TRUE(rig.proxies.fake.waitForLine(c.writes.back()));
        MenuLines writes;
        // Keeps only lines that begin with "set ", so other requests to the console do not disturb
        // the comparison, while an extra write before the last one makes it fail.
        for (std::string const& line : rig.proxies.fake.lines())
            if (line.rfind("set ", 0) == 0)
                writes.push_back(line);
        EXPECT_EQ(c.writes, writes);
    }
}

TEST(WizardMenuTest, AnOptionChooserBumpsTheModel)
{
    WizardRig rig;
    {
        MenuGuard guard(getStateMutex());
        _WizardMenu.OnEntry();
        // Row 4 of the root is WIZARD OPTIONS, and row 2 of that list is MIC RESPONSE.
        _WizardMenu.OnMainEncoder(4, 0);
        _WizardMenu.OnSelectKeyPressed();
        _WizardMenu.OnMainEncoder(2, 0);
        _WizardMenu.OnSelectKeyPressed();
        EXPECT_EQ(3u, _WizardMenu.EditorCount()) << "root, options list, chooser";
        // The encoder step itself sends the bump; the model is changed before SELECT is pressed.
        _WizardMenu.OnMainEncoder(1, 0);
    }
    EXPECT_TRUE(rig.proxies.fake.waitForLine("bump \"" + WizardPath("MicResponse") + "\\f\" \"1\"\n"));
    MenuGuard guard(getStateMutex());
    EXPECT_EQ(0, _WizardMenu.OnSelectKeyPressed());
    EXPECT_EQ(2u, _WizardMenu.EditorCount()) << "SELECT closes the chooser; the value is already the model's";
}

TEST(WizardMenuTest, OnEntryCopiesTheModelsValuesUnclamped)
{
    WizardRig rig;
    rig.proxies.fake.pushChange(WizardPath("WizardState"), "7");
    rig.proxies.fake.pushChange(WizardPath("TunoraMeasurements"), "2");
    ASSERT_TRUE(rig.WaitForState(7));
    ASSERT_TRUE(rig.WaitForText([] { return std::to_string(TunoraMeasurements.GetValue()); }, "2"));
    MenuGuard guard(getStateMutex());
    // Neither 0 here nor the 2 and 5 below match the model or the table, so a copy, a reset and an
    // untouched field can each be recognised.
    WizardState.value = 0;
    CrossoverConfig.value = 2;
    FenrixSelectedBand.value = 5;
    // The qualified name calls CWizardMenu's own version and bypasses an override, so only the
    // copying is tested and not what the wizard screen adds on entry.
    _WizardMenu.CWizardMenu::OnEntry();
    EXPECT_EQ(7u, WizardState.value) << "above its maximum 1, and kept";
    EXPECT_EQ(2, static_cast<int>(TunoraMeasurements.value));
    EXPECT_EQ(2u, CrossoverConfig.value) << "configuration and local values are not touched";
    EXPECT_EQ(5, FenrixSelectedBand.value);
}

TEST(WizardMenuTest, AListOpensAWizardThatStartsOnce)
{
    WizardRig rig;
    MenuGuard guard(getStateMutex());
    _WizardMenu.OnEntry();
    // The events are handed in directly, so no wait is needed. The state travels as an unsigned
    // int; std::any needs the exact type when it is read, so a plain 12 would not do.
    EXPECT_EQ(0, _WizardMenu.OnEvent(0, std::any(0u)));
    EXPECT_EQ(1u, _WizardMenu.EditorCount()) << "state 0 leaves the list";
    EXPECT_EQ(0, _WizardMenu.OnEvent(0, std::any(12u)));
    EXPECT_EQ(2u, _WizardMenu.EditorCount());
    EXPECT_NE(nullptr, dynamic_cast<WizardEditor*>(_WizardMenu.TopEditor()));
    EXPECT_EQ(0, _WizardMenu.OnEvent(0, std::any(13u)));
    EXPECT_EQ(2u, _WizardMenu.EditorCount()) << "the second state goes to the flow editor";
    _WizardMenu.reconfig(nullptr);
    EXPECT_EQ(2u, _WizardMenu.EditorCount()) << "reconfig leaves an open wizard on top";
    EXPECT_NE(nullptr, dynamic_cast<WizardEditor*>(_WizardMenu.TopEditor()));
    // State 0 means something different by what is on top: a list ignores it, an open flow editor
    // is closed by it.
    EXPECT_EQ(0, _WizardMenu.OnEvent(0, std::any(0u))) << "the wizard is over: its editor closes";
    EXPECT_EQ(1u, _WizardMenu.EditorCount());
}

TEST(WizardMenuTest, TheWizardScreenOpensARunningWizardOnEntry)
{
    // State 0 must leave the root alone, and 43 must put the flow editor on top of it without an
    // event.
    for (unsigned int state : {0u, 43u}) {
        WizardRig rig(state);
        // Entry decides by the state the parameter reads, so the model's value has to be there
        // before OnEntry is called.
        ASSERT_TRUE(rig.WaitForState(state));
        MenuGuard guard(getStateMutex());
        _WizardMenu.OnEntry();
        EXPECT_EQ(state == 0 ? 1u : 2u, _WizardMenu.EditorCount()) << state;
        EXPECT_EQ(state != 0, dynamic_cast<WizardEditor*>(_WizardMenu.TopEditor()) != nullptr) << state;
        _WizardMenu.OnExit();
    }
}

TEST(WizardMenuTest, TheHeldWizardKeyClosesWithoutTheNextItem)
{
    WizardRig rig;
    MenuGuard guard(getStateMutex());
    _WizardMenu.OnEntry();
    // This pointer is used through the whole test; it stays valid because the root page is not
    // popped in any of the steps.
    auto* root = dynamic_cast<WizardMenuEditor*>(_WizardMenu.TopEditor());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(1, _WizardMenu.OnMenuKeyHeld()) << "the only page asks to close: the screen is left";
    EXPECT_EQ(1u, _WizardMenu.EditorCount()) << "and the page stays";

    // The result the top editor gives for the key, the result the menu should return, and the
    // number of editors left afterwards.
    struct HeldCase {
        int rc;
        int expected;
        std::size_t left;
    };
    // Results 4 and 2 close the top editor and leave the root; 0 and 5 keep it open. The menu
    // returns 0 in all four cases, since there is a page below and the screen is not left.
    for (HeldCase const& c : {HeldCase{4, 0, 1}, HeldCase{2, 0, 1}, HeldCase{0, 0, 2}, HeldCase{5, 0, 2}}) {
        auto journal = std::make_shared<MenuTest::Journal>();
        _WizardMenu.OnEditorCreated(new MenuTest::RecordingEditor(&_WizardMenu, journal, "top", c.rc));
        EXPECT_EQ(c.expected, _WizardMenu.OnMenuKeyHeld()) << c.rc;
        EXPECT_EQ(c.left, _WizardMenu.EditorCount()) << c.rc;
        // A closed page could make the list below step on to its next row; its position staying at
        // 0 shows that it does not.
        EXPECT_EQ(0, root->Current()) << "no key reaches the page below, result " << c.rc;
        // Takes away the editor that results 0 and 5 leave open. Otherwise the case after result 0
        // would start with two editors and count three.
        if (_WizardMenu.EditorCount() == 2)
            _WizardMenu.PopEditor();
    }

    WizardMenuType fresh;
    EXPECT_EQ(0, fresh.OnMenuKeyHeld()) << "an empty stack";
}

} // namespace
