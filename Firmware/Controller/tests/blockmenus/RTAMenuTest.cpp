// The RTA menu against the recording fake model console, driven as the
// block's state hooks drive it: the records after initialize, the graph
// settings loaded before it, the bindings and their reports, unbound rows,
// the page's keys, encoder and drawing as read off the LCD, bumps that go to
// the model while the local rows change at once, the DONE-row variant, the
// page's layout and the encoder speed rule.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "mailbox/IModelDriver.h"
#include "menus/blocks/RTAEditor.h"
#include "menus/blocks/RTAMenu.h"
#include "menus/blocks/RTAMenuParams.h"
#include "process/ProcessObjects.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/LcdTextReader.h"

using BlockMenuTest::BlockMenuDriver;
using BlockMenuTest::MarkedBefore;
using BlockMenuTest::PageRows;
using BlockMenuTest::RecordStoringHandler;
using ControllerTest::eventually;
using ControllerTest::LcdFrame;
using ControllerTest::LcdTextReader;
using MenuTest::ProxyRig;

namespace {

// The literals escape each backslash, so the path reads \\Preset\RTA\SV\Rate. The tests append \*
// to such a path for the subscription line and \f for a bump in units.
const std::string kRtaRatePath = "\\\\Preset\\RTA\\SV\\Rate";
const std::string kRtaGainPath = "\\\\Preset\\RTA\\SV\\Gain";
const std::string kRtaGeneratorPath = "\\\\Preset\\SignalGenerator\\SV\\Signal Generator";
const std::string kRtaAmplitudePath = "\\\\Preset\\SignalGenerator\\SV\\Signal Amplitude";

// Called after the rig is built and before the menu binds, so the fake already knows the paths
// when the subscriptions come in. The gain of -3 and the amplitude of -20 differ from the 0 and
// -120 that initialize leaves, so finding them in the records proves that a report arrived.
void AddRtaVariables(ControllerTest::FakeModelConsole& fake)
{
    fake.addVariable(kRtaRatePath, {"Fast", 1, 100, "1", {"Slow", "Fast"}});
    fake.addVariable(kRtaGainPath, {"-3.0 dB", -3, 50, "-3", {}});
    fake.addVariable(kRtaGeneratorPath, {"Pink", 1, 25, "1", {"Off", "Pink", "White", "Sine", "Sweep"}});
    fake.addVariable(kRtaAmplitudePath, {"-20 dB", -20, 80, "-20", {}});
}

// Every test starts from a menu that has never run: proxies unbound,
// graph settings at their defaults, no page.
class RTAMenuTest : public ::testing::Test {
protected:
    // The menu, its records and the proxies are globals, so what one test leaves would show in the
    // next. Resetting on both sides also covers a test that stops at a failed assertion.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Takes the state mutex because reports come in under it on another thread.
    static void Reset()
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        svRtaRate.registration.destroy();
        svRtaGain.registration.destroy();
        svRtaSignalAmplitude.registration.destroy();
        svRtaSignalGenerator.registration.destroy();
        // Drops the page together with the row and mode it remembers, so the next initialize has
        // to build one.
        _RTAMenu.ClearEditorList();
        // Loading no value brings back the default: 0 for the type here and 0.5 for the hold
        // below.
        RtaGraphType.LoadSetting(std::nullopt);
        RtaGraphHold.LoadSetting(std::nullopt);
    }
    // Gives null when the top editor is not an RTAEditor. The tests call it after a configuration
    // has built the page.
    static RTAEditor* Page() { return dynamic_cast<RTAEditor*>(_RTAMenu.TopEditor()); }
    // Waits until the four model records hold the fake's values, their
    // texts and the generator's list have come in.
    static bool ModelValuesArrived()
    {
        // The mutex is taken anew for each try and released in between; holding it across the wait
        // would keep out the very reports being waited for.
        return eventually([] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            // The rate is already 1 after initialize, so its value alone proves nothing and its
            // text is checked as well. Values, texts and lists may come in at different moments,
            // so all of them have to be there in the same look.
            return RtaRate.value == static_cast<eRate>(1) && RtaGain.value == -3.0f &&
                   RtaSignalGenerator.value == static_cast<eSignalGenerator>(1) && RtaSignalAmplitude.value == -20.0f &&
                   RtaRate.Display() == "FAST" && RtaGain.Display() == "-3.0 dB" &&
                   RtaSignalGenerator.Display(static_cast<eSignalGenerator>(4)) == "SWEEP";
        });
    }

    // Declared before the driver because members are built in order and the driver's constructor
    // is handed this object.
    RecordStoringHandler handler;
    BlockMenuDriver<CRTAMenu> driver{_RTAMenu, handler};
};

TEST_F(RTAMenuTest, InitializeFillsTheSixRecordsAndBuildsTheOnlyPage)
{
    // This fills the records and also asks for the four bindings. No rig is built in this test, so
    // the values below are those of initialize alone.
    driver.ConfigurationDone();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(&handler, _RTAMenu.ModeHandler());
    ASSERT_EQ(1u, _RTAMenu.EditorCount());
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ(6, Page()->RowCount());
    EXPECT_FALSE(Page()->WithDone());

    EXPECT_EQ(static_cast<eRate>(1), RtaRate.value);
    EXPECT_EQ(static_cast<eRate>(1), RtaRate.GetMax());
    EXPECT_EQ(static_cast<eRate>(0), RtaRate.min);
    EXPECT_EQ("RATE", RtaRate.label);
    EXPECT_EQ("%d", RtaRate.format);
    EXPECT_EQ(0.0f, RtaGain.value);
    EXPECT_EQ(24.0f, RtaGain.max);
    EXPECT_EQ(-30.0f, RtaGain.min);
    // This step sets the size of a bump: three detents down make 3 x -0.5 = -1.5 in the offset
    // test.
    EXPECT_EQ(0.5f, RtaGain.step);
    EXPECT_EQ("GRAPH OFFSET", RtaGain.label);
    EXPECT_EQ("%0.1f dB", RtaGain.format);
    EXPECT_EQ(0, RtaGraphType.value);
    EXPECT_EQ(0.5f, RtaGraphHold.value);
    EXPECT_EQ(static_cast<eSignalGenerator>(4), RtaSignalGenerator.max);
    EXPECT_EQ("SIGNAL GENERATOR", RtaSignalGenerator.label);
    EXPECT_EQ(-120.0f, RtaSignalAmplitude.value);
    EXPECT_EQ(0.0f, RtaSignalAmplitude.max);
    EXPECT_EQ(1.0f, RtaSignalAmplitude.step);
    EXPECT_EQ("%0.0f dB", RtaSignalAmplitude.format);

    // Each record is cast to its CRTAMenuParam base before it becomes a void pointer, as a base
    // part may lie at another address than the whole object. The order is also the row order: the
    // browsing tests count on row 2 being the graph type and row 3 the graph hold.
    const void* order[] = {static_cast<CRTAMenuParam<eRate>*>(&RtaRate), static_cast<CRTAMenuParam<float>*>(&RtaGain),
                           static_cast<CRTAMenuParam<int>*>(&RtaGraphType),
                           static_cast<CRTAMenuParam<float>*>(&RtaGraphHold),
                           static_cast<CRTAMenuParam<eSignalGenerator>*>(&RtaSignalGenerator),
                           static_cast<CRTAMenuParam<float>*>(&RtaSignalAmplitude)};
    // The loop reads kMenuRTAParamCount entries of the array above, so a new menu row needs its
    // entry there too.
    for (int i = 0; i < kMenuRTAParamCount; ++i)
        EXPECT_EQ(order[i], MenuRTAParamList[i]) << i;
    EXPECT_EQ("RTA MENU", RTAMenu::GetRootMenu()->text());
    EXPECT_EQ(&MenuRTA, _RTAMenu.GetRootMenu());
}

// The settings file may be read before the model's first configuration is
// done (a model that starts late): initialize keeps what was loaded.
TEST_F(RTAMenuTest, GraphSettingsLoadedBeforeInitializeSurviveIt)
{
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Both loaded values differ from the defaults 0 and 0.5, so an initialize that overwrote
        // them would be noticed.
        RtaGraphType.LoadSetting(4);
        RtaGraphHold.LoadSetting(3.5f);
    }
    driver.ConfigurationDone();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(4, RtaGraphType.GetValue());
    EXPECT_EQ(3.5f, RtaGraphHold.GetValue());
    // The limits still come from initialize: the kept 4 lies below the maximum of 5 and the kept
    // 3.5 above the minimum of 0.5.
    EXPECT_EQ(5, RtaGraphType.GetMax());
    EXPECT_EQ(0.5f, RtaGraphHold.min);
}

TEST_F(RTAMenuTest, UnboundRowsShowAnEmptyValueAndDropChanges)
{
    // Initialised, never bound (no model driver either).
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _RTAMenu.initialize(&handler);
    }
    driver.Enter();
    const std::vector<std::string> rows = PageRows(driver.Draw());
    EXPECT_EQ((std::vector<std::string>{"[RATE]|0", "GRAPH OFFSET|0"}), rows);
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The value member is the menu's own copy, while GetValue reads what the proxy holds. Writing
    // 2 to the copy lets the checks below tell the two apart.
    RtaGain.value = 2.0f;
    // Without a binding the bump and the set have nowhere to go. They must neither throw nor touch
    // the copy, which stays at 2 while the proxy still reads 0.
    RtaGain.BumpValue(1.0f, Junctra::SV_ASPECT_UNITS);
    RtaGain.SetValue(5.0f, SV_ASPECT_OWN);
    RtaRate.refresh();
    EXPECT_EQ(2.0f, RtaGain.value);
    EXPECT_EQ(0.0f, RtaGain.GetValue());
    // Display with an argument looks a choice up in the model's list of texts; with no list it
    // answers EMPTY, whatever the argument.
    EXPECT_EQ("EMPTY", RtaGain.Display(2.7f));
    EXPECT_EQ("EMPTY", RtaRate.Display(static_cast<eRate>(0)));
}

TEST_F(RTAMenuTest, ReportsOfTheFourBindingsReachTheModeAndOnEntryCopiesThem)
{
    ProxyRig rig;
    AddRtaVariables(rig.fake);
    driver.ConfigurationDone();
    // The subscription line shows that the controller asked the model for the path; that the
    // answers came back is checked by the wait after the loop.
    for (const std::string& path : {kRtaRatePath, kRtaGainPath, kRtaGeneratorPath, kRtaAmplitudePath})
        EXPECT_TRUE(rig.fake.waitForLine("sub \"" + path + "\\*\"\n")) << path;
    ASSERT_TRUE(ModelValuesArrived());
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(static_cast<eRate>(1), RtaRate.value);
        EXPECT_EQ(-3.0f, RtaGain.value);
        EXPECT_EQ(static_cast<eSignalGenerator>(1), RtaSignalGenerator.value);
        EXPECT_EQ(-20.0f, RtaSignalAmplitude.value);
        // Overwritten locally, then OnEntry takes the model's values again.
        RtaGain.value = 9.0f;
        // The values written here differ from the fake's, so the checks after Enter cannot pass on
        // leftovers.
        RtaRate.value = static_cast<eRate>(0);
        RtaSignalGenerator.value = static_cast<eSignalGenerator>(4);
        RtaSignalAmplitude.value = 0.0f;
    }
    driver.Enter();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(static_cast<eRate>(1), RtaRate.value);
    EXPECT_EQ(-3.0f, RtaGain.value);
    EXPECT_EQ(static_cast<eSignalGenerator>(1), RtaSignalGenerator.value);
    EXPECT_EQ(-20.0f, RtaSignalAmplitude.value);
    EXPECT_EQ("FAST", RtaRate.Display());
    EXPECT_EQ("-3.0 dB", RtaGain.Display()) << "a unit keeps the model's case";
    // Texts from a list are shown in capitals, so the fake's White reads WHITE.
    EXPECT_EQ("WHITE", RtaSignalGenerator.Display(static_cast<eSignalGenerator>(2)));
    // The fake's list has five entries, 0 to 4, so 5 is the first index past its end.
    EXPECT_EQ("EMPTY", RtaSignalGenerator.Display(static_cast<eSignalGenerator>(5)));
    EXPECT_EQ("EMPTY", RtaGain.Display(2.7f)) << "the gain has no list";
}

// A report before initialize has no mode to go to.
TEST_F(RTAMenuTest, ReportsBeforeInitializeAreDropped)
{
    // The host outlives the console, so no report can reach it once gone.
    CRTAMenu early;
    ProxyRig rig;
    AddRtaVariables(rig.fake);
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Binds a menu of its own that never ran initialize, so it has no handler to pass reports
        // on to, although reconfig is given one.
        early.reconfig(&handler);
    }
    ASSERT_TRUE(rig.fake.waitForLine("sub \"" + kRtaGainPath + "\\*\"\n"));
    rig.fake.pushChange(kRtaGainPath, "4");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return RtaGain.GetValue() == 4.0f;
    }));
    // Looked at after the proxy holds the pushed 4, so a count of zero means the report came in
    // and was dropped, not that it was still on its way.
    EXPECT_EQ(0, handler.reports.load());
}

// One binding that the model cannot give keeps the others going.
class RefusingDriver : public IModelDriver {
public:
    virtual ~RefusingDriver() = default;
    void addListener(IListener*) override {}
    void removeListener(IListener*) override {}
    std::shared_ptr<Junctra::GuiSV> getSV(const Junctra::NetPath&, bool, OV2::PyxDataType) override
    {
        // Counted before the throw, so a refused request is counted too.
        ++asked;
        throw std::runtime_error("no such state variable");
    }
    bool LinkUp() override { return false; }
    int asked = 0;
};

TEST_F(RTAMenuTest, ABindingThatFailsNeitherThrowsNorStopsTheOthers)
{
    auto refusing = std::make_shared<RefusingDriver>();
    publishModelDriver(refusing);
    EXPECT_NO_THROW(driver.ConfigurationDone());
    // Withdrawn before the checks so that later tests do not find this driver. EXPECT_NO_THROW
    // does not end the test on failure, so this line is reached either way.
    publishModelDriver(nullptr);
    // One request each for the rate, the gain, the generator and the amplitude. A count of 1 would
    // mean that the first exception had ended the binding.
    EXPECT_EQ(4, refusing->asked);
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    EXPECT_EQ(0.0f, RtaGain.GetValue());
}

TEST_F(RTAMenuTest, ThePageShowsTheFirstTwoRowsWithRateSelected)
{
    ProxyRig rig;
    AddRtaVariables(rig.fake);
    driver.ConfigurationDone();
    ASSERT_TRUE(ModelValuesArrived());
    driver.Enter();
    const LcdFrame frame = driver.Draw();
    const LcdTextReader reader(frame);
    // Brackets stand for the dark bar on the selected label. Reading stops before x 89, where the
    // value bar begins, so the value is left out.
    EXPECT_EQ("[RATE]", MarkedBefore(reader.ReadAt(10, 8, Font3x5Font), 89));
    // The bar runs from x 8 to 85 on the row's lines: dark where no ink is,
    // on the page's lit ground.
    for (int x : {8, 9, 60, 85})
        EXPECT_FALSE(frame.Pixel(x, 8)) << x;
    EXPECT_TRUE(frame.Pixel(7, 8));
    EXPECT_TRUE(frame.Pixel(86, 8));
    // Rows are 8 lines apart, so y 15 is the last line of the first row and separates its bar from
    // the second row at y 16.
    EXPECT_TRUE(frame.Pixel(60, 15)) << "the row below the bar is ground";
    EXPECT_EQ((std::vector<std::string>{"[RATE]|FAST", "GRAPH OFFSET|-3.0 dB"}), PageRows(frame));
}

TEST_F(RTAMenuTest, OffsetBumpsGoToTheModelAndTheRowFollowsItsReport)
{
    ProxyRig rig;
    AddRtaVariables(rig.fake);
    driver.ConfigurationDone();
    ASSERT_TRUE(ModelValuesArrived());
    driver.Enter();
    EXPECT_EQ(1, driver.Encoder(1, 50));
    EXPECT_EQ(0, driver.Select());
    // SELECT moves the bar from the label to the value, which the page reader shows as brackets
    // changing sides.
    EXPECT_EQ((std::vector<std::string>{"RATE|FAST", "GRAPH OFFSET|[-3.0 dB]"}), PageRows(driver.Draw()));
    rig.fake.clearLines();
    {
        // While the mode's step runs no report can come in.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Three detents in 30 count as a fast turn in the speed test at the end, yet the offset
        // still goes by its step in units: the line sent is a bump of -1.5 to the \f aspect.
        EXPECT_EQ(1, driver.Encoder(-3, 30));
        EXPECT_EQ(-3.0f, RtaGain.value);
        EXPECT_EQ("-3.0 dB", RtaGain.Display());
    }
    ASSERT_TRUE(rig.fake.waitForLine("bump \"" + kRtaGainPath + "\\f\" \"-1.5\"\n"));
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // The fake adds the bump to its own value, -3 - 1.5 = -4.5, and the record follows that
        // report.
        return RtaGain.value == -4.5f;
    }));
    EXPECT_EQ(1u, rig.LinesOf("bump").size()) << "one report, one bump";
    // The text is waited for separately, as it may arrive after the number.
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return RtaGain.Display() == "-4.5";
    })) << RtaGain.Display();
    EXPECT_EQ((std::vector<std::string>{"RATE|FAST", "GRAPH OFFSET|[-4.5]"}), PageRows(driver.Draw()))
        << "the fake model writes its own number text";
}

TEST_F(RTAMenuTest, GraphHoldChangesAtOnceAndTheNextEntryKeepsRowAndMode)
{
    driver.ConfigurationDone();
    driver.Enter();
    // Three detents from row 0 select row 3, the graph hold, with the graph type on the line above
    // it.
    driver.Encoder(3, 50);
    EXPECT_EQ(0, driver.Select());
    // One step of 0.5 on the default 0.5 gives the 1.0 sec below. No model is connected, so the
    // change is made by the controller alone.
    driver.Encoder(1, 50);
    EXPECT_EQ((std::vector<std::string>{"GRAPH TYPE|OPT1", "GRAPH HOLD|[1.0 sec]"}), PageRows(driver.Draw()));
    EXPECT_EQ(1, driver.BlockKeyHeld()) << "held RTA: the only page asks to close";
    driver.Exit();
    driver.Enter();
    EXPECT_EQ((std::vector<std::string>{"GRAPH TYPE|OPT1", "GRAPH HOLD|[1.0 sec]"}), PageRows(driver.Draw()));
    // Twenty steps of 0.5 from 1.0 would reach 11.0; the hold stops at its maximum of 5.0.
    driver.Encoder(20, 50);
    EXPECT_EQ(5.0f, RtaGraphHold.GetValue());
    EXPECT_EQ(0, driver.Back()) << "BACK while editing only ends the editing";
    EXPECT_EQ((std::vector<std::string>{"GRAPH TYPE|OPT1", "[GRAPH HOLD]|5.0 sec"}), PageRows(driver.Draw()));
    EXPECT_EQ(1, driver.Back()) << "BACK while browsing leaves the menu";
    EXPECT_EQ(1u, _RTAMenu.EditorCount());
}

struct RtaNavigationCase {
    const char* what;
    std::vector<int> encoder; // detents of each report while browsing
    // Presses of the block key, made after the encoder reports.
    int menuPresses;
    unsigned int selected;
    // The row on the upper of the two visible lines.
    int top;
};

// The list scrolls no further than it must to show the selected row. Ten up stops at row 5 with
// rows 4 and 5 visible; one back selects row 4, which is still in view, so the top stays 4. The
// block key goes from row 5 round to row 0, where the encoder would stop.
TEST_F(RTAMenuTest, BrowsingStopsAtTheEndsAndTheBlockKeyWraps)
{
    const RtaNavigationCase cases[] = {
        {"ten up", {10}, 0, 5, 4},
        {"down past the first", {2, -7}, 0, 0, 0},
        {"one down from the top", {-1}, 0, 0, 0},
        {"up then back one", {5, -1}, 0, 4, 4},
        {"block key from the last wraps", {5}, 1, 0, 0},
        {"block key twice", {}, 2, 2, 1},
        {"far beyond any turn", {2147483647}, 0, 5, 4},
    };
    driver.ConfigurationDone();
    for (RtaNavigationCase const& c : cases) {
        SCOPED_TRACE(c.what);
        driver.ConfigurationDone();
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            _RTAMenu.initialize(&handler);
        }
        driver.Enter();
        for (int steps : c.encoder)
            driver.Encoder(steps, 100);
        for (int i = 0; i < c.menuPresses; ++i)
            EXPECT_EQ(0, driver.BlockKeyReleased());
        EXPECT_EQ(c.selected, Page()->SelectedRow());
        EXPECT_EQ(c.top, Page()->TopRow());
        EXPECT_EQ(RTAEditor::Browsing, Page()->CurrentMode());
    }
}

TEST_F(RTAMenuTest, TheBlockKeyMovesTheEditBarAndHoldingItChangesNothing)
{
    driver.ConfigurationDone();
    driver.Enter();
    driver.Encoder(2, 50);
    driver.Select();
    EXPECT_EQ(0, driver.BlockKeyReleased());
    EXPECT_EQ(RTAEditor::Editing, Page()->CurrentMode());
    EXPECT_EQ((std::vector<std::string>{"GRAPH TYPE|OPT1", "GRAPH HOLD|[0.5 sec]"}), PageRows(driver.Draw()));
    // The held key answers 1, as it does while browsing, but leaves the mode and row 3 as they
    // were.
    EXPECT_EQ(1, driver.BlockKeyHeld());
    EXPECT_EQ(RTAEditor::Editing, Page()->CurrentMode());
    EXPECT_EQ(3u, Page()->SelectedRow());
    // Editing the graph type steps by its int step and stays within 0 to 5.
    driver.Select();
    // The SELECT before this ended the editing, so the encoder browses again and goes back from
    // row 3 to row 2.
    driver.Encoder(-1, 50);
    driver.Select();
    // Nine steps up from 0 stop at the maximum of 5.
    driver.Encoder(9, 50);
    EXPECT_EQ(5, RtaGraphType.GetValue());
    driver.Encoder(-2, 50);
    EXPECT_EQ(3, RtaGraphType.GetValue());
    // A step of more than one and a report far beyond any turn: no overflow.
    RtaGraphType.step = 2;
    // With a step of 2 the product of detents and step does not fit an int, so the result has to
    // be limited without computing it in one.
    driver.Encoder(2147483647, 50);
    EXPECT_EQ(5, RtaGraphType.GetValue());
    // The lowest int is written as a difference because 2147483648 itself does not fit an int. It
    // also has no positive counterpart in that type.
    driver.Encoder(-2147483647 - 1, 50);
    EXPECT_EQ(0, RtaGraphType.GetValue());
    driver.Encoder(2, 50);
    // The record is a global that outlives this test, so the step goes back to 1. The two detents
    // above gave 2 x 2 = 4, shown as OPT5 because the texts count from 1.
    RtaGraphType.step = 1;
    EXPECT_EQ((std::vector<std::string>{"GRAPH TYPE|[OPT5]", "GRAPH HOLD|0.5 sec"}), PageRows(driver.Draw()));
}

// The same page with a leading "DONE" row: the first setting starts
// selected, SELECT on "DONE" closes, BACK while browsing answers 2.
TEST_F(RTAMenuTest, ADoneRowShiftsTheEntriesAndClosesThePage)
{
    driver.ConfigurationDone();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // A page of the test's own, not in the menu's list, so its keys are called directly and their
    // return codes can be checked.
    RTAEditor page(&_RTAMenu, MenuRTAParamList, kMenuRTAParamCount, true);
    EXPECT_EQ(7, page.RowCount());
    EXPECT_EQ(1u, page.SelectedRow());
    EXPECT_EQ(IEditor::eEditorRcCancel, page.BackKeyPressed());
    // From row 1 to row 3. The DONE row shifts the settings by one, so row 3 is entry 2 of the
    // list.
    page.MainEncoder(2, 50);
    EXPECT_EQ(IEditor::eEditorRcNone, page.SelectKeyPressed());
    page.MainEncoder(1, 50);
    EXPECT_EQ(1, RtaGraphType.GetValue()) << "row 3 is the graph type below DONE";
    page.SelectKeyPressed();
    // The SELECT before this ended the editing; five down from row 3 then stops at row 0, DONE.
    page.MainEncoder(-5, 50);
    EXPECT_EQ(IEditor::eEditorRcClose, page.SelectKeyPressed());
    page.Draw();
    // The menu driver is not used here, so the drawing has to be flushed to the LCD before the
    // last frame is read.
    page.Window().InvalidateAndFlush();
    const LcdTextReader reader(ControllerTest::LcdSingletonRig::Get().LastFrame());
    EXPECT_EQ("[DONE]", MarkedBefore(reader.ReadAt(10, 8, Font3x5Font), 89));
    EXPECT_EQ("RATE", MarkedBefore(reader.ReadAt(10, 16, Font3x5Font), 89));
    // Editing goes on through the block key, round to "DONE", which edits
    // nothing.
    page.MainEncoder(10, 50);
    EXPECT_EQ(IEditor::eEditorRcNone, page.SelectKeyPressed());
    // The ten detents stopped at row 6, the last one, so the block key wraps to row 0 and keeps
    // the edit mode.
    EXPECT_EQ(IEditor::eEditorRcNone, page.MenuKeyPressed());
    EXPECT_EQ(0u, page.SelectedRow());
    EXPECT_EQ(RTAEditor::Editing, page.CurrentMode());
    const float amplitude = RtaSignalAmplitude.value;
    const int type = RtaGraphType.GetValue();
    const float hold = RtaGraphHold.GetValue();
    // Row 0 has no setting behind it: taking one off for the DONE row would give entry -1, so the
    // encoder must do nothing here.
    page.MainEncoder(1, 50);
    EXPECT_EQ(type, RtaGraphType.GetValue());
    EXPECT_EQ(hold, RtaGraphHold.GetValue());
    EXPECT_EQ(amplitude, RtaSignalAmplitude.value);
}

// A list shorter than the page's six rows shows empty rows past it.
TEST_F(RTAMenuTest, RowsPastTheListAreEmptyAndEditNothing)
{
    driver.ConfigurationDone();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Eight rows are asked for while the menu has six settings, which leaves rows 6 and 7 without
    // one.
    RTAEditor page(&_RTAMenu, MenuRTAParamList, 8, false);
    // Selects row 7, so the page shows rows 6 and 7, the two empty ones.
    page.MainEncoder(7, 50);
    page.SelectKeyPressed();
    page.MainEncoder(1, 50);
    page.Draw();
    page.Window().InvalidateAndFlush();
    const LcdFrame frame = ControllerTest::LcdSingletonRig::Get().LastFrame();
    const LcdTextReader reader(frame);
    // Reads up to x 128, the full width, so neither a label nor a value may appear.
    EXPECT_EQ("", MarkedBefore(reader.ReadAt(10, 16, Font3x5Font), 128));
    // An empty row still takes its line: the edit bar of the last row lies
    // on the second line.
    EXPECT_FALSE(frame.Pixel(100, 16));
    // With the line above and the one below, this pins the edit bar to y 16 through 22, with y 15
    // left as ground. x 100 lies inside the value bar, 89 to 126.
    EXPECT_FALSE(frame.Pixel(100, 22));
    EXPECT_TRUE(frame.Pixel(100, 15));
}

struct PageLayoutCase {
    const char* page;
    RowListLayout layout;
    RowListLayout expected;
};

// The drawing tests above read the LCD at these numbers, such as label x 10, first line y 8 and
// value bar x 89, so a changed layout means changing those reads too.
TEST(BlockPageLayoutTest, EachPageKeepsItsLayout)
{
    const PageLayoutCase cases[] = {
        {"RTA", RTAEditor::PageLayout(), {rectangle(0, 8, 127, 24), 2, 0, 10, 90, 8, 85, 89, 126}},
    };
    for (PageLayoutCase const& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(c.expected.window.left, c.layout.window.left);
        EXPECT_EQ(c.expected.window.top, c.layout.window.top);
        EXPECT_EQ(c.expected.window.right, c.layout.window.right);
        // The window's 24 - 8 = 16 lines hold the two rows of 8.
        EXPECT_EQ(c.expected.window.bottom, c.layout.window.bottom);
        EXPECT_EQ(c.expected.rowsPerPage, c.layout.rowsPerPage);
        // Relative to the window: 0 plus the window's top of 8 puts the first row at y 8.
        EXPECT_EQ(c.expected.firstRowY, c.layout.firstRowY);
        EXPECT_EQ(c.expected.labelX, c.layout.labelX);
        EXPECT_EQ(c.expected.valueX, c.layout.valueX);
        EXPECT_EQ(c.expected.labelBarLeft, c.layout.labelBarLeft);
        EXPECT_EQ(c.expected.labelBarRight, c.layout.labelBarRight);
        EXPECT_EQ(c.expected.valueBarLeft, c.layout.valueBarLeft);
        EXPECT_EQ(c.expected.valueBarRight, c.layout.valueBarRight);
    }
}

struct SpeedCase {
    int steps;
    unsigned long time;
    Junctra::SV_ASPECT_TYPE aspect;
};

// The rule goes by the whole time per detent, whatever the direction: 11 or more is a step, 10 or
// less goes by percent. 33 / 3 = 11 is slow, while 32 / 3 rounds down to 10 and is fast. No
// detents count as one. The lowest int in 4000000000 gives 1, which is fast, and its magnitude
// must not be formed in an int.
TEST(BlockPageSpeedTest, SlowTurnsStepAndFastTurnsGoByPercent)
{
    const SpeedCase cases[] = {
        {1, 11, Junctra::SV_ASPECT_STEP},      {1, 10, Junctra::SV_ASPECT_NORMALISED},
        {3, 30, Junctra::SV_ASPECT_NORMALISED}, {3, 32, Junctra::SV_ASPECT_NORMALISED},
        {3, 33, Junctra::SV_ASPECT_STEP},      {-3, 33, Junctra::SV_ASPECT_STEP},
        {-3, 30, Junctra::SV_ASPECT_NORMALISED}, {0, 11, Junctra::SV_ASPECT_STEP},
        {0, 10, Junctra::SV_ASPECT_NORMALISED}, {-2147483647 - 1, 4000000000ul, Junctra::SV_ASPECT_NORMALISED},
    };
    for (SpeedCase const& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " in " + std::to_string(c.time));
        EXPECT_EQ(c.aspect, BlockRowListPage::SpeedAspect(c.steps, c.time));
    }
}

} // namespace
