// The crossover and delay menus' hosts without a model: the roots and
// configurations of every crossover layout (and one past them), what
// initialize fills and opens, reconfig without a model (unbound records
// that read 0 and drop edits), and OnEntry's copies of the held values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/blocks/CrossoverEditor.h"
#include "menus/blocks/DelayEditor.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "menus/wizard/WizardConfigParams.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/xoverdelaymenu/XoverDelayRig.h"

using XoverDelayTest::StateGuard;

namespace {

// Reads exactly count entries and cannot check the array's real length, so each caller must pass
// the list's true size: 3 for a three-band list, 4 for the full delay list.
std::vector<std::string> XoverItemTexts(sMenuItem* items, unsigned int count)
{
    std::vector<std::string> texts;
    for (unsigned int i = 0; i < count; ++i)
        texts.push_back(items[i].text());
    return texts;
}

// The two menus and all their records are globals that outlive a test. Unbinding them both before
// and after each test keeps a value or binding left by one test from deciding the result of the
// next.
class XoverDelayHostTest : public ::testing::Test {
protected:
    void SetUp() override { XoverDelayTest::UnbindXoverDelayMenus(); }
    void TearDown() override { XoverDelayTest::UnbindXoverDelayMenus(); }

    // Declared ahead of the two drivers because their initializers take it: members are built in
    // declaration order and destroyed in reverse, so the handler exists for the drivers' whole
    // life.
    XoverDelayTest::XoverDelayStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CCrossoverMenu> xover{_CrossoverMenu, handler};
    BlockMenuTest::BlockMenuDriver<CDelayMenu> delay{_DelayMenu, handler};
};

// Layout c of the chain (the mode's CrossoverConfig, 0 "2X2" ...
// 4 "2X6") gives both menus' configurations and roots; 5 keeps both, and
// reconfig still rebuilds each stack from its root.
TEST_F(XoverDelayHostTest, EachLayoutGivesItsRootsAndAnUnknownOneKeepsThem)
{
    // One step of a sequence rather than an independent case: a row with an unknown layout expects
    // whatever the row before it left behind, so the order of the table matters.
    struct XoverLayoutCase {
        unsigned int layout;
        int xoverConfig;
        sMenuItem* xoverRoot;
        std::vector<std::string> bands; // the list's items; none for the page alone
        int delayConfig;
        sMenuItem* delayRoot;
        std::vector<std::string> delays;
    };
    const std::vector<std::string> all = {"INPUT DELAY MENU", "HIGH OUTPUT DELAY MENU", "MID OUTPUT DELAY MENU",
                                          "LOW OUTPUT DELAY MENU"};
    const std::vector<std::string> highLow = {"INPUT DELAY MENU", "HIGH OUTPUT DELAY MENU", "LOW OUTPUT DELAY MENU"};
    const std::vector<std::string> high = {"INPUT DELAY MENU", "HIGH OUTPUT DELAY MENU"};
    // The known layouts count against the crossover configuration (layout 1 gives 3, layout 3
    // gives 1), while the delay configuration depends only on the outputs: 2 for the high alone, 1
    // for high and low, 0 for all three. Unknown layouts follow both layout 4 and layout 0, which
    // shows that the previous configuration is kept and not replaced by a fixed fallback.
    // 4294967295 is the largest 32-bit unsigned value and would turn into -1 if it were handled as
    // a signed int.
    const XoverLayoutCase layouts[] = {
        {0, 4, &MenuHighBand, {}, 2, &MenuDelayH, high},
        {1, 3, &MenuCrossoverHS, {"HIGH BAND MENU", "MONO SUB MENU"}, 1, &MenuDelayHL, highLow},
        {2, 2, &MenuCrossoverHL, {"HIGH BAND MENU", "LOW BAND MENU"}, 1, &MenuDelayHL, highLow},
        {3, 1, &MenuCrossoverHMS, {"HIGH BAND MENU", "MID BAND MENU", "MONO SUB MENU"}, 0, &MenuDelayHML, all},
        {4, 0, &MenuCrossoverHML, {"HIGH BAND MENU", "MID BAND MENU", "LOW BAND MENU"}, 0, &MenuDelayHML, all},
        // Beyond the layouts: the configurations of layout 4 stay.
        {5, 0, &MenuCrossoverHML, {"HIGH BAND MENU", "MID BAND MENU", "LOW BAND MENU"}, 0, &MenuDelayHML, all},
        {4294967295u,
         0,
         &MenuCrossoverHML,
         {"HIGH BAND MENU", "MID BAND MENU", "LOW BAND MENU"},
         0,
         &MenuDelayHML,
         all},
        {0, 4, &MenuHighBand, {}, 2, &MenuDelayH, high},
        {7, 4, &MenuHighBand, {}, 2, &MenuDelayH, high},
    };
    xover.ConfigurationDone();
    delay.ConfigurationDone();
    for (XoverLayoutCase const& c : layouts) {
        SCOPED_TRACE(c.layout);
        // A page open on each menu before the configuration done.
        xover.Select();
        // Where the previous row left a list as root, this puts a page on top of it, so the count
        // of one editor checked below can only come from reconfig rebuilding the stack.
        delay.Select();
        {
            StateGuard guard(getStateMutex());
            // The mode's record of the chain's layout.
            CrossoverConfig.value = c.layout;
            // Mapping has to come before reconfig: it turns the layout into the two menu
            // configurations, and reconfig takes the root from those. In the other order each
            // stack would be built from the previous row's root.
            CrossoverMenu::MapCrossoverConfig();
            DelayMenu::MapCrossoverConfig();
            _CrossoverMenu.reconfig(&handler);
            _DelayMenu.reconfig(&handler);
        }
        // Held to the end of the iteration, so the configuration, the root and the top editor are
        // all read from one unchanging state.
        StateGuard guard(getStateMutex());
        EXPECT_EQ(c.xoverConfig, static_cast<int>(CrossoverMenuConfig.value));
        // The root is asked for both through CrossoverMenu and on the host itself, so that a host
        // still holding an earlier root would be noticed.
        EXPECT_EQ(c.xoverRoot, CrossoverMenu::GetRootMenu());
        EXPECT_EQ(c.xoverRoot, _CrossoverMenu.GetRootMenu());
        // An assertion that ends the test, since the lines below look at the top editor and need
        // exactly one to be there.
        ASSERT_EQ(1u, _CrossoverMenu.EditorCount());
        // With only the high band there is nothing to choose from, so the root is the band's page
        // itself; any other layout has a list as its root.
        if (c.bands.empty()) {
            CrossoverEditor* page = dynamic_cast<CrossoverEditor*>(_CrossoverMenu.TopEditor());
            ASSERT_NE(nullptr, page);
            EXPECT_EQ("HIGH", page->TabTitle());
            EXPECT_EQ(MenuHighBandParamList, page->List());
        } else {
            EXPECT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(_CrossoverMenu.TopEditor()));
        }
        EXPECT_EQ(c.delayConfig, static_cast<int>(DelayMenuConfig.value));
        EXPECT_EQ(c.delayRoot, DelayMenu::GetRootMenu());
        EXPECT_EQ(c.delayRoot, _DelayMenu.GetRootMenu());
        ASSERT_EQ(1u, _DelayMenu.EditorCount());
        // No special case is needed here: even the one-way layout has two delays, the input and
        // the high output, so the delay root is a list in every row.
        EXPECT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(_DelayMenu.TopEditor()));
    }
    // The lists' items.
    EXPECT_EQ(std::vector<std::string>({"HIGH BAND MENU", "MID BAND MENU", "LOW BAND MENU"}),
              XoverItemTexts(MenuCrossoverHMLItems, 3));
    EXPECT_EQ(std::vector<std::string>({"HIGH BAND MENU", "MID BAND MENU", "MONO SUB MENU"}),
              XoverItemTexts(MenuCrossoverHMSItems, 3));
    EXPECT_EQ(std::vector<std::string>({"HIGH BAND MENU", "LOW BAND MENU"}), XoverItemTexts(MenuCrossoverHLItems, 2));
    EXPECT_EQ(std::vector<std::string>({"HIGH BAND MENU", "MONO SUB MENU"}), XoverItemTexts(MenuCrossoverHSItems, 2));
    // Every delay list starts with the input, so it is one longer than the layout's number of
    // outputs: 4, 3 and 2 items.
    EXPECT_EQ(all, XoverItemTexts(MenuDelayHMLItems, 4));
    EXPECT_EQ(highLow, XoverItemTexts(MenuDelayHLItems, 3));
    EXPECT_EQ(high, XoverItemTexts(MenuDelayHItems, 2));
}

// Out-of-range configurations (the records' limits never let one through)
// still find a root.
TEST_F(XoverDelayHostTest, AConfigurationOutsideTheRangeStillFindsARoot)
{
    StateGuard guard(getStateMutex());
    // Written straight to the value because SetValue would hold it within the limits. One record
    // goes above its range (9, where the maximum is 4) and the other below it (-3).
    CrossoverMenuConfig.value = static_cast<eCrossoverMenuConfig>(9);
    DelayMenuConfig.value = static_cast<eDelayMenuConfig>(-3);
    // Too high and too low end alike, at the root of the last configuration: 4 for the crossover,
    // 2 for the delays.
    EXPECT_EQ(&MenuHighBand, CrossoverMenu::GetRootMenu());
    EXPECT_EQ(&MenuDelayH, DelayMenu::GetRootMenu());
}

// Each band item opens its own section's page with its graph band bold;
// the mid band and the two-band layout's low band share section 2.
TEST_F(XoverDelayHostTest, BandAndDelayItemsOpenTheirOwnPages)
{
    struct XoverItemCase {
        sMenuItem* item;
        const char* title;
        void** list;
        int graphBand;
        CrossoverFloatRecord* firstRow;
    };
    const XoverItemCase bands[] = {
        {&MenuHighBand, "HIGH", MenuHighBandParamList, 0, &Band1HighPassFreq},
        {&MenuMidBand, "MID", MenuMidBandParamList, 1, &Band2HighPassFreq},
        {&MenuLowBand2, "LOW", MenuLowBand2ParamList, 2, &Band2HighPassFreq},
        {&MenuLowBand3, "LOW", MenuLowBand3ParamList, 2, &Band3HighPassFreq},
        {&MenuMonoSub, "SUB", MenuMonoSubParamList, 2, &SubHighPassFreq},
    };
    StateGuard guard(getStateMutex());
    for (XoverItemCase const& c : bands) {
        SCOPED_TRACE(c.title);
        // The test owns the page made by the factory and destroys it at the end of each iteration.
        std::unique_ptr<IEditor> editor(c.item->factory(&_CrossoverMenu));
        CrossoverEditor* page = dynamic_cast<CrossoverEditor*>(editor.get());
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(c.title, page->TabTitle());
        EXPECT_EQ(c.list, page->List());
        // The list stores untyped pointers, so the record is first converted to its
        // CCrossoverMenuParam<float> base. A direct cast to void* could give a different address
        // if that base does not lie at the start of the record.
        EXPECT_EQ(static_cast<void*>(static_cast<CCrossoverMenuParam<float>*>(c.firstRow)), c.list[0]);
        EXPECT_EQ(c.graphBand, page->Graph().GetSelectedBand());
        EXPECT_EQ(6, page->RowCount());
        // Without a "DONE" row, row r edits list entry r; with one, all entries would move down by
        // a row.
        EXPECT_FALSE(page->WithDone());
    }
    struct DelayItemCase {
        sMenuItem* item;
        const char* title;
        void** list;
        DelayGraph::Band marked;
    };
    // The input delay belongs to no single output, so its page marks none of the graph's bands.
    const DelayItemCase delays[] = {
        {&MenuPreDelay, "INPUT", MenuPreDelayParamList, DelayGraph::BAND_NONE},
        {&MenuHighDelay, "HIGH", MenuHighDelayParamList, DelayGraph::BAND_HIGH},
        {&MenuMidDelay, "MID", MenuMidDelayParamList, DelayGraph::BAND_MID},
        {&MenuLowDelay, "LOW", MenuLowDelayParamList, DelayGraph::BAND_LOW},
    };
    for (DelayItemCase const& c : delays) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<IEditor> editor(c.item->factory(&_DelayMenu));
        DelayEditor* page = dynamic_cast<DelayEditor*>(editor.get());
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(c.title, page->TabTitle());
        EXPECT_EQ(c.list, page->List());
        EXPECT_EQ(2, page->RowCount());
        EXPECT_FALSE(page->WithDone());
        // The marked band is read after a draw, unlike in the crossover loop, which reads it from
        // a page that has just been made.
        page->Draw();
        EXPECT_EQ(c.marked, page->Graph().GetSelectedBand());
    }
}

TEST_F(XoverDelayHostTest, InitializeFillsTheRecordsAndOpensTheWidestList)
{
    StateGuard guard(getStateMutex());
    // Both start at their highest value, away from 0, so the zeros expected below prove that
    // initialize wrote them.
    CrossoverMenuConfig.value = static_cast<eCrossoverMenuConfig>(4);
    DelayMenuConfig.value = static_cast<eDelayMenuConfig>(2);
    _CrossoverMenu.initialize(&handler);
    _DelayMenu.initialize(&handler);

    EXPECT_EQ(&handler, _CrossoverMenu.ModeHandler());
    EXPECT_EQ(&handler, _DelayMenu.ModeHandler());
    EXPECT_EQ(0, static_cast<int>(CrossoverMenuConfig.value));
    EXPECT_EQ(4, static_cast<int>(CrossoverMenuConfig.max));
    EXPECT_EQ("MenuConfig", CrossoverMenuConfig.label);
    EXPECT_EQ("%d", CrossoverMenuConfig.format);
    EXPECT_EQ(0, static_cast<int>(DelayMenuConfig.value));
    EXPECT_EQ(2, static_cast<int>(DelayMenuConfig.max));
    ASSERT_EQ(1u, _CrossoverMenu.EditorCount());
    ASSERT_EQ(1u, _DelayMenu.EditorCount());
    EXPECT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(_CrossoverMenu.TopEditor()));
    EXPECT_EQ(&MenuCrossoverHML, _CrossoverMenu.GetRootMenu());
    EXPECT_EQ(&MenuDelayHML, _DelayMenu.GetRootMenu());

    EXPECT_EQ(2400.0f, Band1HighPassFreq.value);
    EXPECT_EQ(20000.0f, Band1LowPassFreq.value);
    for (CrossoverSection const& section : kCrossoverSections) {
        SCOPED_TRACE(section.prefix);
        // Band 1 is the only section with its own starting range, 2400 to 20000 Hz; the others all
        // start at 20 to 160 Hz. Exact float comparison works because the values are stored, not
        // calculated.
        const bool high = section.highPassFreq == &Band1HighPassFreq;
        EXPECT_EQ(high ? 2400.0f : 20.0f, section.highPassFreq->value);
        EXPECT_EQ(section.highPassFreq->value, section.highPassFreq->defaultValue);
        EXPECT_EQ(high ? 20000.0f : 160.0f, section.lowPassFreq->value);
        EXPECT_EQ(20000.0f, section.highPassFreq->max);
        EXPECT_EQ(20.0f, section.lowPassFreq->min);
        EXPECT_EQ("HP FREQUENCY", section.highPassFreq->label);
        EXPECT_EQ("%s", section.highPassFreq->format);
        EXPECT_EQ("HP TYPE", section.highPassType->label);
        EXPECT_EQ(11, static_cast<int>(section.highPassType->max));
        EXPECT_EQ("GAIN", section.gain->label);
        EXPECT_EQ("%0.1f", section.gain->format);
        EXPECT_EQ(20.0f, section.gain->max);
        EXPECT_EQ(-60.0f, section.gain->min);
        EXPECT_EQ("LP FREQUENCY", section.lowPassFreq->label);
        EXPECT_EQ("LP TYPE", section.lowPassType->label);
        EXPECT_EQ(11, static_cast<int>(section.lowPassType->max));
        EXPECT_EQ("POLARITY", section.polarity->label);
        EXPECT_EQ(1, static_cast<int>(section.polarity->max));
    }
    for (DelayChannel const& channel : kDelayChannels) {
        SCOPED_TRACE(channel.object);
        EXPECT_EQ("DELAY", channel.enable->label);
        EXPECT_EQ(1, channel.enable->max);
        EXPECT_EQ("LENGTH", channel.length->label);
        EXPECT_EQ("%s", channel.length->format);
        // The input delay may be ten times as long as an output's: 100 against 10.
        EXPECT_EQ(channel.length == &DelayLengthPre ? 100 : 10, channel.length->max);
        EXPECT_EQ(0, channel.length->value);
    }
}

// Without a model every record is unbound: it reads 0, names no value,
// drops sets and bumps, and the menus still open their pages.
TEST_F(XoverDelayHostTest, WithoutAModelTheRecordsReadZeroAndThePagesStillOpen)
{
    xover.ConfigurationDone();
    delay.ConfigurationDone();
    xover.Enter();
    delay.Enter();
    StateGuard guard(getStateMutex());
    // Two different ways of editing, neither of which may leave a trace: a set or a bump that got
    // through would move the gain away from 0.
    Band2Gain.SetValue(-3.0f, Junctra::SV_ASPECT_UNITS);
    Band2Gain.BumpValue(1.0f, Junctra::SV_ASPECT_STEP);
    EXPECT_EQ(0.0f, Band2Gain.GetValue());
    // This is the record's held copy, not a read through the binding. Initialize fills it with
    // 2400, so 0 shows that entering the menu overwrote it.
    EXPECT_EQ(0.0f, Band1HighPassFreq.value) << "OnEntry copied the unbound value";
    EXPECT_EQ(0, static_cast<int>(Band1HighPassType.GetValue()));
    EXPECT_EQ(0, DelayLengthHigh.GetValue());
    EXPECT_EQ(0, DelayEnablePre.value);
    // The display names come from the model, so even an index that has a name when connected (3 is
    // "BW 24" in the page tests) gives the placeholder here.
    EXPECT_EQ("EMPTY", Band1HighPassType.Display(static_cast<eCrossoverFilterType>(3)));
    EXPECT_EQ(0, _CrossoverMenu.OnSelectKeyPressed());
    // The root list stays below the page that select opened, hence two editors.
    EXPECT_EQ(2u, _CrossoverMenu.EditorCount());
    EXPECT_EQ(0, _DelayMenu.OnSelectKeyPressed());
    EXPECT_EQ(2u, _DelayMenu.EditorCount());
}

// The configuration records step without wrapping.
TEST_F(XoverDelayHostTest, TheConfigurationRecordsStopAtTheirLimits)
{
    xover.ConfigurationDone();
    delay.ConfigurationDone();
    StateGuard guard(getStateMutex());
    // Unlike the band records, the configuration records keep what is set without a model. From
    // the maximum of 4 a bump of 1 stays at 4 and does not wrap to 0; the same holds downwards
    // from 0.
    CrossoverMenuConfig.SetValue(static_cast<eCrossoverMenuConfig>(4), Junctra::SV_ASPECT_UNITS);
    CrossoverMenuConfig.BumpValue(static_cast<eCrossoverMenuConfig>(1), Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(4, static_cast<int>(CrossoverMenuConfig.value));
    CrossoverMenuConfig.SetValue(static_cast<eCrossoverMenuConfig>(0), Junctra::SV_ASPECT_UNITS);
    CrossoverMenuConfig.BumpValue(static_cast<eCrossoverMenuConfig>(-1), Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(0, static_cast<int>(CrossoverMenuConfig.value));
    // A set beyond the limit is neither stored as it is nor dropped: 7 becomes the maximum, 2.
    DelayMenuConfig.SetValue(static_cast<eDelayMenuConfig>(7), Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(2, static_cast<int>(DelayMenuConfig.value));
}

} // namespace
