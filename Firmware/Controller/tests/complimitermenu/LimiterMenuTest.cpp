// The limiter menu against the recording fake model console: the records
// after initialize, the root of each shape, the bindings of the three
// bands, the gain-reduction readings bound only while the menu is shown,
// the band page's keys, encoder rules, "DONE" row, title tab and panel.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "menus/blocks/LimiterEditor.h"
#include "menus/blocks/LimiterMenu.h"
#include "menus/blocks/LimiterMenuParams.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/complimitermenu/DynamicsMenuRig.h"
#include "tests/menus/ProxyTestRig.h"

using BlockMenuTest::BlockMenuDriver;
using ControllerTest::eventually;
using DynamicsMenuTest::DynamicsRecordHandler;
using DynamicsMenuTest::ThreeRows;
using MenuTest::ProxyRig;

namespace {

// Mid and Threshold give \\Preset\Mid Outputs Limiter\SV\Threshold. With an empty sv the result is
// the band's common prefix, which is used to pick out that band's lines.
std::string LimiterPath(const char* band, const char* sv)
{
    return std::string("\\\\Preset\\") + band + " Outputs Limiter\\SV\\" + sv;
}

// Mid differs from the other two bands in every setting: Off, -12.5 and 3 against On, -6 and 1. A
// binding that mixed up Mid with a neighbour would therefore show in the values.
void AddLimiterVariables(ControllerTest::FakeModelConsole& fake)
{
    for (const char* band : {"Low", "Mid", "High"}) {
        // Compared as a string, because comparing the two char pointers would compare addresses
        // and not text.
        const bool mid = std::string(band) == "Mid";
        fake.addVariable(LimiterPath(band, "Limiter"),
                         {mid ? "Off" : "On", mid ? 0.0 : 1.0, mid ? 0.0 : 100.0, mid ? "0" : "1", {"Off", "On"}});
        fake.addVariable(LimiterPath(band, "Threshold"), {mid ? "-12.5 dBu" : "-6.0 dBu", mid ? -12.5 : -6.0, 50,
                                                          mid ? "-12.5" : "-6", {}});
        fake.addVariable(LimiterPath(band, "Glidek"), {mid ? "3" : "1", mid ? 3.0 : 1.0, 10, mid ? "3" : "1",
                                                       {"Off", "1", "2", "3"}});
        fake.addVariable(LimiterPath(band, "GainReductionMeter"), {"-7.0", -7, 40, "-7", {}});
    }
}

// Drops what the global menu and proxies keep from one test to the next: bindings, open editors
// and the shape. The other record values stay as they are, and initialize fills them again.
void ResetLimiterMenu()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (auto* proxy : {&svLowLimiterEnable, &svMidLimiterEnable, &svHighLimiterEnable})
        proxy->registration.destroy();
    for (auto* proxy : {&svLowLimiterThreshold, &svMidLimiterThreshold, &svHighLimiterThreshold,
                        &svLowLimiterGainReductionMeter, &svMidLimiterGainReductionMeter,
                        &svHighLimiterGainReductionMeter})
        proxy->registration.destroy();
    for (auto* proxy : {&svLowLimiterGlidek, &svMidLimiterGlidek, &svHighLimiterGlidek})
        proxy->registration.destroy();
    _LimiterMenu.ClearEditorList();
    // Shape 0 is the three-band list, the same value that initialize sets.
    LimiterMenuConfig.value = static_cast<eLimiterMenuConfig>(0);
}

class LimiterMenuTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLimiterMenu(); }
    void TearDown() override { ResetLimiterMenu(); }
    // Null while a list of bands is on top, which the tests use to tell the two kinds of root
    // apart.
    static LimiterEditor* BandPage() { return dynamic_cast<LimiterEditor*>(_LimiterMenu.TopEditor()); }
    // The variables must exist in the fake before the configuration binds to them. Values then
    // arrive on another thread, so the wait checks a setting from each band, with the mutex locked
    // afresh for each look so that reports can be stored in between.
    void BindTo(ProxyRig& rig)
    {
        AddLimiterVariables(rig.fake);
        driver.ConfigurationDone();
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return MidLimiterThreshold.GetValue() == -12.5f && HighLimiterGlidek.GetValue() == 1 &&
                   LowLimiterEnable.GetValue() && HighLimiterThreshold.Display() == "-6.0 dBu";
        }));
    }
    // A band page of the High band by itself, as crossover layout 0 shows it.
    // The mode sets the shape after initialize, before each reconfig.
    void HighPageOnly()
    {
        // The first pass initializes the menu and thereby sets the shape to 0; a shape chosen
        // earlier would be lost. The second pass rebuilds the root from shape 2, which is the High
        // page alone.
        driver.ConfigurationDone();
        DynamicsMenuTest::SetLimiterShapeForCrossover(0);
        driver.ConfigurationDone();
        ASSERT_NE(nullptr, BandPage());
    }

    DynamicsRecordHandler handler;
    BlockMenuDriver<CLimiterMenu> driver{_LimiterMenu, handler};
};

// Checks the state right after initialize, with no model bound: one list editor open, and the same
// defaults, ranges and labels in the records of all three bands.
TEST_F(LimiterMenuTest, InitializeFillsTheRecordsAndOpensTheThreeBandList)
{
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Set to another valid shape first, so that finding 0 afterwards proves that initialize
        // wrote it.
        LimiterMenuConfig.value = static_cast<eLimiterMenuConfig>(2);
        _LimiterMenu.initialize(&handler);
        EXPECT_EQ(&handler, _LimiterMenu.ModeHandler());
        ASSERT_EQ(1u, _LimiterMenu.EditorCount());
        EXPECT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(_LimiterMenu.TopEditor()));
        EXPECT_EQ(static_cast<eLimiterMenuConfig>(0), LimiterMenuConfig.value);
        EXPECT_EQ(static_cast<eLimiterMenuConfig>(2), LimiterMenuConfig.max);
        EXPECT_EQ(static_cast<eLimiterMenuConfig>(0), LimiterMenuConfig.min);
        EXPECT_EQ("MenuConfig", LimiterMenuConfig.label);
    }
    struct BandRecords {
        const char* band;
        CLimiterMenuParam<bool>& enable;
        CLimiterMenuParam<float>& threshold;
        CLimiterMenuParam<int>& glidek;
        CLimiterMenuParam<eLimiterThresholdMeter>& meter;
        CLimiterMenuParam<float>& reduction;
        void** list;
    };
    const BandRecords bands[] = {
        {"Low", LowLimiterEnable, LowLimiterThreshold, LowLimiterGlidek, LowLimiterThresholdMeter,
         LowLimiterGainReductionMeter, MenuLowLimiterParamList},
        {"Mid", MidLimiterEnable, MidLimiterThreshold, MidLimiterGlidek, MidLimiterThresholdMeter,
         MidLimiterGainReductionMeter, MenuMidLimiterParamList},
        {"High", HighLimiterEnable, HighLimiterThreshold, HighLimiterGlidek, HighLimiterThresholdMeter,
         HighLimiterGainReductionMeter, MenuHighLimiterParamList},
    };
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    for (const BandRecords& b : bands) {
        EXPECT_TRUE(b.enable.value) << b.band;
        EXPECT_EQ("LIMITER", b.enable.label);
        EXPECT_EQ(0.0f, b.threshold.value);
        EXPECT_EQ(0.0f, b.threshold.max);
        EXPECT_EQ(-60.0f, b.threshold.min);
        EXPECT_EQ(1.0f, b.threshold.step);
        EXPECT_EQ("THRESHOLD", b.threshold.label);
        EXPECT_EQ("%0.1f dBu", b.threshold.format);
        EXPECT_EQ(10, b.glidek.max);
        EXPECT_EQ("GLIDEK", b.glidek.label);
        EXPECT_EQ(static_cast<eLimiterThresholdMeter>(2), b.meter.max);
        EXPECT_EQ("THRESHOLDMETER", b.meter.label);
        EXPECT_EQ(-50.0f, b.reduction.value);
        EXPECT_EQ(0.0f, b.reduction.max);
        EXPECT_EQ(-50.0f, b.reduction.min);
        EXPECT_EQ("GAINREDUCTIONMETER", b.reduction.label);
        // The list holds untyped pointers, so position alone tells which record is which. A band
        // page with three rows shows the first three entries, LIMITER, THRESHOLD and GLIDEK; the
        // two meters after them get no row.
        const void* order[] = {&b.enable, &b.threshold, &b.glidek, &b.meter, &b.reduction};
        for (int i = 0; i < kLimiterParamListSize; ++i)
            EXPECT_EQ(order[i], b.list[i]) << b.band << " " << i;
    }
}

// Runs the layouts through the same mapping that the configuration hook uses and checks the shape,
// the root menu and the single editor built from it.
TEST_F(LimiterMenuTest, TheRootFollowsTheShape)
{
    struct Case {
        int crossover;
        int config;
        sMenuItem* root;
        std::vector<std::string> items;
    };
    // The order matters for the last case: layout 5 sets no shape, so its expected 0 is what
    // layout 4 left behind.
    const Case cases[] = {
        {0, 2, &MenuHighLimiter, {}},
        {1, 1, &MenuLimiterHL, {"HIGH OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
        {2, 1, &MenuLimiterHL, {"HIGH OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
        {3, 0, &MenuLimiterHML, {"HIGH OUTPUT LIMITER MENU", "MID OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
        {4, 0, &MenuLimiterHML, {"HIGH OUTPUT LIMITER MENU", "MID OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
        // No shape for layout 5: the last one stays and reconfig rebuilds it.
        {5, 0, &MenuLimiterHML, {"HIGH OUTPUT LIMITER MENU", "MID OUTPUT LIMITER MENU", "LOW OUTPUT LIMITER MENU"}},
    };
    // Initializes the menu once up front; otherwise the first pass in the loop would do it and
    // overwrite the shape just set.
    driver.ConfigurationDone();
    for (const Case& c : cases) {
        DynamicsMenuTest::SetLimiterShapeForCrossover(c.crossover);
        driver.ConfigurationDone();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(c.config, static_cast<int>(LimiterMenuConfig.value)) << c.crossover;
        EXPECT_EQ(c.root, LimiterMenu::GetRootMenu()) << c.crossover;
        // Still one editor after repeated passes: reconfig replaces the root and does not stack a
        // new one on top.
        ASSERT_EQ(1u, _LimiterMenu.EditorCount()) << c.crossover;
        if (c.items.empty()) {
            ASSERT_NE(nullptr, BandPage());
            EXPECT_EQ("HIGH", BandPage()->BandTitle());
            EXPECT_EQ(MenuHighLimiterParamList, BandPage()->Params());
            EXPECT_EQ(3, BandPage()->RowCount());
        } else {
            EXPECT_NE(nullptr, dynamic_cast<GenericMenuEditorDrawChild*>(_LimiterMenu.TopEditor()));
            // Two names mean the High and Low list, three the full one; the names are compared in
            // the order in which the list shows them.
            sMenuItem* items = c.items.size() == 2 ? MenuLimiterHLItems : MenuLimiterHMLItems;
            for (std::size_t i = 0; i < c.items.size(); ++i)
                EXPECT_EQ(c.items[i], items[i].text()) << c.crossover;
        }
    }
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    LimiterMenuConfig.value = static_cast<eLimiterMenuConfig>(7);
    EXPECT_EQ(&MenuLimiterHML, LimiterMenu::GetRootMenu()) << "an unknown shape lists every band";
    EXPECT_EQ("2x5,2x6 MENU", MenuLimiterHML.text());
    EXPECT_EQ("2x3,2x4 MENU", MenuLimiterHL.text());
    // Each band item opens its own band's page.
    const struct {
        sMenuItem* item;
        const char* title;
        void** list;
    } pages[] = {{&MenuLowLimiter, "LOW", MenuLowLimiterParamList},
                 {&MenuMidLimiter, "MID", MenuMidLimiterParamList},
                 {&MenuHighLimiter, "HIGH", MenuHighLimiterParamList}};
    for (const auto& p : pages) {
        // The factory's page is owned by the test here and freed at the end of the pass; it is not
        // put on the menu's editor list, so the menu's own root stays as it was.
        std::unique_ptr<IEditor> editor(p.item->factory(&_LimiterMenu));
        auto* page = dynamic_cast<LimiterEditor*>(editor.get());
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(p.title, page->BandTitle());
        EXPECT_EQ(p.list, page->Params());
        EXPECT_FALSE(page->WithDone());
    }
}

// With the High page as the root there is no list to go back to, so BACK returns 1, the result
// that leaves the menu.
TEST_F(LimiterMenuTest, OnlyTheHighPageLeavesTheMenuOnBack)
{
    HighPageOnly();
    driver.Enter();
    EXPECT_EQ(1, driver.Back());
    const ControllerTest::LcdFrame frame = driver.Draw();
    const ControllerTest::LcdTextReader reader(frame);
    EXPECT_EQ("LIMITER MENU", reader.ReadAt(0, 0, Font5x8Font).text);
    // No model is bound, so each value reads 0, even LIMITER, whose record initialize sets to
    // true. The brackets mark the selected first row.
    EXPECT_EQ((std::vector<std::string>{"[LIMITER]|0", "THRESHOLD|0", "GLIDEK|0"}), ThreeRows(frame));
}

// A change pushed for one band has to come back with that band's number, since the handler uses
// the number to choose the record: 0 Low, 1 Mid, 2 High.
TEST_F(LimiterMenuTest, ReconfigBindsEachBandsSettingsAndReportsCarryTheBand)
{
    ProxyRig rig;
    BindTo(rig);
    struct Case {
        const char* band;
        unsigned int number;
        CLimiterMenuParam<float>& threshold;
    };
    const Case cases[] = {{"Low", 0, LowLimiterThreshold}, {"Mid", 1, MidLimiterThreshold},
                          {"High", 2, HighLimiterThreshold}};
    for (const Case& c : cases) {
        // -30 differs from the starting -6 and -12.5, so finding it in the record proves that this
        // report arrived.
        rig.fake.pushChange(LimiterPath(c.band, "Threshold"), "-30");
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return c.threshold.value == -30.0f;
        })) << c.band;
    }
    // Locked only after the waits above; the handler needs the mutex to store a report, so holding
    // it earlier would keep the values from arriving.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // One setting from each band, and each a different one, stands for the nine bindings.
    for (Junctra::GuiSVCallback* r :
         {&svLowLimiterEnable.registration, &svMidLimiterThreshold.registration, &svHighLimiterGlidek.registration}) {
        ASSERT_NE(nullptr, r->getSV());
        EXPECT_TRUE(r->isSubscribed(Junctra::SV_ASPECT_ENUMS));
        EXPECT_TRUE(r->isSubscribed(Junctra::SV_ASPECT_UNITS));
        EXPECT_TRUE(r->isSubscribed(Junctra::SV_ASPECT_TEXT));
    }
    // The menu has not been entered, so the gain-reduction readings must still be unbound although
    // the settings are.
    for (Junctra::GuiSVCallback* r : {&svLowLimiterGainReductionMeter.registration,
                                      &svMidLimiterGainReductionMeter.registration,
                                      &svHighLimiterGainReductionMeter.registration})
        EXPECT_EQ(nullptr, r->getSV());
    EXPECT_EQ("EMPTY", MidLimiterThreshold.Display(2.0f)) << "no list";
    EXPECT_EQ("EMPTY", LowLimiterGlidek.Display(-1)) << "a negative index is past every list";
    // The fake's Glidek list is Off, 1, 2, 3, so index 3 is its last entry.
    EXPECT_EQ("3", LowLimiterGlidek.Display(3));
}

// Follows the gain-reduction readings through a whole visit: bound on entry, reported while shown,
// released on exit. The band settings stay bound afterwards.
TEST_F(LimiterMenuTest, OnEntryCopiesTheBandsAndBindsTheReadingsUntilExit)
{
    HighPageOnly();
    ProxyRig rig;
    BindTo(rig);
    driver.Enter();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Off, -12.5 and 3 come from the fake and not from initialize, which sets the Mid band to
        // true and 0, so they show that the records took over the model's values.
        EXPECT_FALSE(MidLimiterEnable.value);
        EXPECT_EQ(-12.5f, MidLimiterThreshold.value);
        EXPECT_EQ(3, MidLimiterGlidek.value);
        EXPECT_TRUE(HighLimiterEnable.value);
        for (Junctra::GuiSVCallback* r : {&svLowLimiterGainReductionMeter.registration,
                                          &svMidLimiterGainReductionMeter.registration,
                                          &svHighLimiterGainReductionMeter.registration}) {
            ASSERT_NE(nullptr, r->getSV());
            // Walks through every aspect and expects a subscription for UNITS and for no other; a
            // reading needs its number but neither text nor list.
            for (unsigned a = 0; a < Junctra::SV_ASPECT_COUNT; ++a)
                EXPECT_EQ(a == Junctra::SV_ASPECT_UNITS, r->isSubscribed(static_cast<Junctra::SV_ASPECT_TYPE>(a)));
        }
    }
    rig.fake.pushChange(LimiterPath("Mid", "GainReductionMeter"), "-15");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return MidLimiterGainReductionMeter.value == -15.0f;
    }));
    driver.Exit();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(nullptr, svMidLimiterGainReductionMeter.registration.getSV());
        // GetValue answers from the binding and gives 0 once that is gone, while the record's own
        // value keeps the last report, -15.
        EXPECT_EQ(0.0f, MidLimiterGainReductionMeter.GetValue());
        EXPECT_EQ(-15.0f, MidLimiterGainReductionMeter.value);
    }
    // Counted after leaving, so that a meter report from the time the page was shown cannot spoil
    // the comparison.
    const int meters = handler.meterReports.load();
    rig.fake.pushChange(LimiterPath("Mid", "GainReductionMeter"), "-25");
    // Serves as a marker: it is pushed after the meter change and its variable is still bound.
    // Once -40 has arrived, an unchanged meter count shows that the -25 was not reported.
    rig.fake.pushChange(LimiterPath("Low", "Threshold"), "-40");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return LowLimiterThreshold.value == -40.0f;
    }));
    EXPECT_EQ(meters, handler.meterReports.load());
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(-15.0f, MidLimiterGainReductionMeter.value);
}

// Each key is tried on a fresh page, browsing or editing, with and without the DONE row. BACK and
// SELECT end an edit with result 0, while holding the menu key returns 4 and leaves the mode
// alone.
TEST_F(LimiterMenuTest, TheBandPageAnswersKeysByMode)
{
    struct Case {
        bool withDone;
        const char* key;
        bool editing;
        int result;
        int modeAfter;
    };
    // BACK while browsing returns 1 on a page without DONE and 2 on a page with it. Result 0 means
    // that the page stays open.
    const Case cases[] = {
        {false, "back", false, 1, BlockRowListPage::Browsing},  {false, "back", true, 0, BlockRowListPage::Browsing},
        {false, "select", false, 0, BlockRowListPage::Editing}, {false, "select", true, 0, BlockRowListPage::Browsing},
        {false, "hold", false, 4, BlockRowListPage::Browsing},  {false, "hold", true, 4, BlockRowListPage::Editing},
        {true, "back", false, 2, BlockRowListPage::Browsing},   {true, "hold", false, 4, BlockRowListPage::Browsing},
    };
    for (const Case& c : cases) {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        LimiterEditor page(&_LimiterMenu, "LOW", MenuLowLimiterParamList, 3, c.withDone);
        // DONE is an extra row on top: three settings make four rows, and the selection starts on
        // row 1, the first setting.
        EXPECT_EQ(c.withDone ? 4 : 3, page.RowCount());
        EXPECT_EQ(c.withDone ? 1 : 0, static_cast<int>(page.SelectedRow()));
        // A new page is browsing, so one SELECT brings it into editing before the key under test.
        if (c.editing)
            page.SelectKeyPressed();
        const std::string key = c.key;
        const int result = key == "back"     ? page.BackKeyPressed()
                           : key == "select" ? page.SelectKeyPressed()
                                             : page.MenuKeyHeld();
        EXPECT_EQ(c.result, result) << c.key << " " << c.editing << " " << c.withDone;
        EXPECT_EQ(c.modeAfter, page.CurrentMode()) << c.key << " " << c.editing << " " << c.withDone;
    }
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    LimiterEditor done(&_LimiterMenu, "LOW", MenuLowLimiterParamList, 3, true);
    // One detent up from the starting row 1 reaches DONE at row 0.
    done.MainEncoder(-1, 50);
    EXPECT_EQ(0u, done.SelectedRow());
    EXPECT_EQ(1, done.SelectKeyPressed()) << "SELECT on DONE closes";
}

// The encoder and the block key treat the ends differently: the encoder clamps, while the key
// steps 0, 1, 2 and then back to 0.
TEST_F(LimiterMenuTest, TheSelectionStopsAtTheEndsAndTheBlockKeyWrapsAndKeepsEditing)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    LimiterEditor page(&_LimiterMenu, "LOW", MenuLowLimiterParamList, 3, false);
    // Five detents from row 0 would pass the end, so the selection stops at 2, the last of three
    // rows.
    page.MainEncoder(5, 50);
    EXPECT_EQ(2u, page.SelectedRow());
    page.MainEncoder(-5, 50);
    EXPECT_EQ(0u, page.SelectedRow());
    page.MenuKeyPressed();
    EXPECT_EQ(1u, page.SelectedRow());
    // The three rows fit on the display together, so the top row stays 0 wherever the selection
    // goes.
    EXPECT_EQ(0, page.TopRow());
    page.MenuKeyPressed();
    page.MenuKeyPressed();
    EXPECT_EQ(0u, page.SelectedRow());
    EXPECT_EQ(0, page.TopRow());
    // Goes to row 1, opens it for editing and steps on to row 2, where the page must still be
    // editing.
    page.MenuKeyPressed();
    page.SelectKeyPressed();
    page.MenuKeyPressed();
    EXPECT_EQ(2u, page.SelectedRow());
    EXPECT_EQ(BlockRowListPage::Editing, page.CurrentMode()) << "the next row is edited at once";
}

// Turns the encoder on each row of the Mid page and checks that a turn sends exactly one request,
// whatever its number of detents.
TEST_F(LimiterMenuTest, EachRowSendsItsOwnRequest)
{
    const std::string mid = LimiterPath("Mid", "");
    struct Case {
        int row;
        int steps;
        unsigned long ticks;
        std::string line;
    };
    // On LIMITER only the direction counts, so +4 sends 1 and -2 sends 0. On THRESHOLD 2 detents
    // in 10 ticks bump by percent, while 2 in 30 or 1 in 11 bump by step. GLIDEK bumps its plain
    // value even on a quick turn.
    const Case cases[] = {
        {0, 4, 30, "set \"" + mid + "Limiter\\f\" \"1\"\n"},
        {0, -2, 30, "set \"" + mid + "Limiter\\f\" \"0\"\n"},
        {1, 2, 10, "bump \"" + mid + "Threshold\\%\" \"2\"\n"},
        {1, 2, 30, "bump \"" + mid + "Threshold\\step\" \"2\"\n"},
        {1, -1, 11, "bump \"" + mid + "Threshold\\step\" \"-1\"\n"},
        {2, -1, 5, "bump \"" + mid + "Glidek\\f\" \"-1\"\n"},
    };
    ProxyRig rig;
    BindTo(rig);
    std::unique_ptr<IEditor> editor(MenuMidLimiter.factory(&_LimiterMenu));
    auto* page = dynamic_cast<LimiterEditor*>(editor.get());
    ASSERT_NE(nullptr, page);
    for (const Case& c : cases) {
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            // Nine detents up reach row 0 from wherever the last case ended; c.row detents down
            // then land on the wanted row.
            page->MainEncoder(-9, 50);
            page->MainEncoder(c.row, 50);
            ASSERT_EQ(0, page->SelectKeyPressed());
            // Cleared after SELECT, so that what is recorded from here on belongs to the turn.
            rig.fake.clearLines();
            const float threshold = MidLimiterThreshold.value;
            EXPECT_EQ(0, page->MainEncoder(c.steps, c.ticks));
            // The page sends the request and leaves the record alone; the value changes when the
            // model reports it. The mutex is held from the first read on, so the handler cannot
            // store a report in between.
            EXPECT_EQ(threshold, MidLimiterThreshold.value);
            // Ends the edit. Otherwise the next case's -9 would change the value instead of moving
            // the selection.
            ASSERT_EQ(0, page->BackKeyPressed());
        }
        EXPECT_TRUE(rig.fake.waitForLine(c.line)) << c.line;
        std::size_t changes = 0;
        // Counts the band's set and bump lines and skips other traffic; rfind at position 0 tests
        // for a prefix, and a match adds 1.
        for (const std::string& line : rig.LinesOf(mid))
            changes += line.rfind("set", 0) == 0 || line.rfind("bump", 0) == 0;
        EXPECT_EQ(1u, changes) << c.line;
    }
    // Rows past the five of a band's list show nothing and edit nothing.
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    LimiterEditor wide(&_LimiterMenu, "MID", MenuMidLimiterParamList, 7, false);
    wide.MainEncoder(6, 50);
    wide.SelectKeyPressed();
    rig.fake.clearLines();
    wide.MainEncoder(3, 50);
    wide.MainEncoder(-1, 50);
    // While browsing, the last -1 would have moved the selection to 5. Staying on 6 shows that the
    // page was editing and that the turn went nowhere, as row 6 has no record behind it.
    EXPECT_EQ(6u, wide.SelectedRow());
    for (const std::string& line : rig.fake.lines())
        EXPECT_TRUE(line.rfind("bump", 0) != 0 && line.rfind("set", 0) != 0) << line;
}

// Checks the parts of the drawn page that depend on the band: the over/under indicator, the
// limiter's curve, the title tab and the caption over the bar.
TEST_F(LimiterMenuTest, TheTabAndThePanelShowTheBand)
{
    HighPageOnly();
    driver.Enter();
    struct Case {
        unsigned int meter;
        float threshold;
        float reduction;
        OverUnderThresholdMeter::State state;
        float curveThreshold;
        float bar;
    };
    // The meter record's 0, 1 and 2 stand for under, at and over the threshold.
    const Case cases[] = {
        {2, -20.0f, -12.0f, OverUnderThresholdMeter::STATE_OVER, -20.0f, -12.0f},
        {0, -70.0f, -45.0f, OverUnderThresholdMeter::STATE_UNDER, -60.0f, -30.0f},
        {1, 0.0f, 0.0f, OverUnderThresholdMeter::STATE_AT, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            // Written straight into the record, since no model is bound to report it.
            HighLimiterThresholdMeter.value = static_cast<eLimiterThresholdMeter>(c.meter);
        }
        const ControllerTest::LcdFrame frame = driver.Draw();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        DynamicsPanel const& panel = BandPage()->Panel();
        EXPECT_EQ(c.state, panel.Indicator().GetState()) << c.meter;
        EXPECT_EQ(0.0f, panel.Curve().GetSlope()) << "a limiter is flat above its threshold";
        EXPECT_EQ(0.0f, panel.Curve().GetGain());
        const ControllerTest::LcdTextReader reader(frame);
        const std::optional<ControllerTest::LcdTextReader::Run> tab = reader.Find("HIGH", Font3x5Font);
        ASSERT_TRUE(tab.has_value());
        EXPECT_EQ(0, tab->y);
        EXPECT_TRUE(tab->AllInverted());
        EXPECT_EQ(126, tab->right) << "the title ends at x 126";
        // A set pixel here is ground, so the inverted tab reads false. Row 3 of the last column is
        // covered by the tab, while row 0 is the corner cut off by the rounding.
        EXPECT_FALSE(frame.Pixel(127, 3)) << "the tab's rounded edge reaches the last column";
        EXPECT_TRUE(frame.Pixel(127, 0));
        EXPECT_EQ("GAIN REDUCTION", reader.ReadAt(65, 36, Font3x5Font).text);
    }
}

// The model reports the threshold and the reduction; the panel draws them
// within its ranges.
TEST_F(LimiterMenuTest, ThePanelLimitsTheModelsReadings)
{
    HighPageOnly();
    ProxyRig rig;
    BindTo(rig);
    // Entered before the pushes below, because the gain-reduction reading is bound only while the
    // menu is shown.
    driver.Enter();
    struct Case {
        const char* threshold;
        const char* reduction;
        float curveThreshold;
        float bar;
    };
    // The curve's threshold stops at -60 and the bar at -30, so -70 and -45 are cut to those
    // limits. Readings within range, such as -20 and -12, pass unchanged.
    const Case cases[] = {{"-20", "-12", -20.0f, -12.0f}, {"-70", "-45", -60.0f, -30.0f}, {"0", "0", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        rig.fake.pushChange(LimiterPath("High", "Threshold"), c.threshold);
        rig.fake.pushChange(LimiterPath("High", "GainReductionMeter"), c.reduction);
        // Waits for both readings before drawing, so that the panel is not checked with one new
        // and one old value. The numbers are whole, so comparing floats for equality is exact.
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return HighLimiterThreshold.GetValue() == std::stof(c.threshold) &&
                   HighLimiterGainReductionMeter.GetValue() == std::stof(c.reduction);
        }));
        driver.Draw();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        DynamicsPanel const& panel = BandPage()->Panel();
        EXPECT_EQ(c.curveThreshold, panel.Curve().GetThreshold()) << c.threshold;
        EXPECT_EQ(c.bar, panel.Bar().GetValue()) << c.reduction;
    }
}

// A Glidek the model reports below 0 reaches the mode as 0.
TEST_F(LimiterMenuTest, ANegativeGlidekReachesTheModeAsZero)
{
    ProxyRig rig;
    BindTo(rig);
    // The handler takes an unsigned number, so -2 passed on as it is would become a huge value.
    // The fake's starting Glideks are 1 and 3, so a 0 in lastGlidek is not one of them.
    rig.fake.pushChange(LimiterPath("Low", "Glidek"), "-2");
    ASSERT_TRUE(eventually([&] { return handler.lastGlidek.load() == 0u; }));
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(0, LowLimiterGlidek.value);
}

} // namespace

namespace {

// A page without a band title draws no tab: the top-right corner stays
// ground.
TEST_F(LimiterMenuTest, AnEmptyTitleDrawsNoTab)
{
    // corner is the expected pixel: true for ground, false where the inverted tab covers it.
    struct Case {
        const char* title;
        bool corner;
    };
    const Case cases[] = {{"", true}, {"LOW", false}};
    for (const Case& c : cases) {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Removes the page of the previous case, so that the new one is the only editor and the
        // one drawn.
        _LimiterMenu.ClearEditorList();
        _LimiterMenu.OnEditorCreated(new LimiterEditor(&_LimiterMenu, c.title, MenuLowLimiterParamList, 3, false));
        const ControllerTest::LcdFrame frame = driver.Draw();
        // The pixels below and to the left of the outermost corner are tested, because the corner
        // pixel itself stays ground even with a tab.
        EXPECT_EQ(c.corner, frame.Pixel(127, 1)) << c.title;
        EXPECT_EQ(c.corner, frame.Pixel(126, 0)) << c.title;
    }
}

} // namespace
