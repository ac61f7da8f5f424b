// The band page: its layout, moving through the 33 rows, what a turn sends
// on each kind of row (the switch's sign rule, the quick curve's detents,
// a band's speed rule), the marked band of the graph, the keys' results,
// the "DONE" row variant, rows without a record, and the drawn page.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/blocks/GEQEditor.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/geqmenu/GEQMenuTestRig.h"
#include "tests/support/GeqMarkerReading.h"

using ControllerTest::eventually;
using GeqMenuTest::GeqPath;
using GeqMenuTest::StateGuard;

namespace {

// The LCD frame of a page drawn alone.
ControllerTest::LcdFrame DrawnGeqPage(GEQEditor& page)
{
    // Takes the state mutex itself; the tests in this file end their own guard before calling it.
    StateGuard guard(getStateMutex());
    ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
    page.Draw();
    LcdDisplay& lcd = LcdDisplay::getInstance();
    // Marks all 128 by 64 pixels (the corners are inclusive), so the flush covers the whole screen
    // and the frame read afterwards is complete.
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return ControllerTest::LcdSingletonRig::Get().LastFrame();
}

class GeqPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The menu and its records are globals shared by all tests, so they are unbound both
        // before and after each one.
        GeqMenuTest::UnbindGeqMenu();
        GeqMenuTest::AddGeqVariables(rig.fake);
        driver.ConfigurationDone();
        // The first reports come in asynchronously. Editing before they are in could mix their
        // effects with those of the test.
        ASSERT_TRUE(eventually([] {
            StateGuard guard(getStateMutex());
            return RightGainArray.Display(30) == "0.0 dB" && StereoQuickCurve.Display() == "FLAT";
        }));
        // Drops the traffic of the binding itself, so that SentSoFar reports only what the test's
        // own steps cause.
        rig.fake.clearLines();
    }
    void TearDown() override { GeqMenuTest::UnbindGeqMenu(); }
    // The page's result for each step under the state mutex.
    template <class F> static int OnPage(F&& step)
    {
        // The guard ends with the step, which leaves the mutex free for a following SentSoFar or
        // DrawnGeqPage.
        StateGuard guard(getStateMutex());
        return step();
    }
    // Sends a last line and waits for it; then every set and bump since the
    // last clear, in order, without it.
    std::vector<std::string> SentSoFar()
    {
        {
            // The last line works as an end marker: lines arrive in order, so once it is seen,
            // everything sent earlier has been received too. That makes an empty result meaningful
            // without a fixed delay. A test must not set this band to 11 itself, since the filter
            // below would remove its line as well.
            StateGuard guard(getStateMutex());
            RightGainArray.SetValue(30, 11.0f, SV_ASPECT_OWN);
        }
        const std::string last = "set \"" + GeqPath("RightGEQ", "20.0 kHz") + "\\f\" \"11\"\n";
        EXPECT_TRUE(rig.fake.waitForLine(last));
        std::vector<std::string> found;
        for (std::string const& line : rig.fake.lines())
            if ((line.rfind("set ", 0) == 0 || line.rfind("bump ", 0) == 0) && line != last)
                found.push_back(line);
        // Each call therefore covers only the steps since the previous call, which the
        // table-driven tests rely on.
        rig.fake.clearLines();
        return found;
    }

    GeqMenuTest::GeqConsoleRig rig;
    GeqMenuTest::GeqStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CGEQMenu> driver{_GEQMenu, handler};
};

std::string StereoLine(const char* word, const char* sv, const char* view, const char* value)
{
    // For example ("bump", "20 Hz", "step", "-3") gives a bump of that band's path with \step
    // appended, the value "-3" and the closing newline the console lines carry.
    return std::string(word) + " \"" + GeqPath("StereoGEQ", sv) + "\\" + view + "\" \"" + value + "\"\n";
}

TEST(GeqPageLayoutTest, ThePageTakesTheWholeScreenWithThreeRows)
{
    RowListLayout const& layout = GEQEditor::PageLayout();
    EXPECT_EQ(0, layout.window.left);
    EXPECT_EQ(0, layout.window.top);
    EXPECT_EQ(127, layout.window.right);
    EXPECT_EQ(63, layout.window.bottom);
    EXPECT_EQ(3u, layout.rowsPerPage);
    EXPECT_EQ(0, layout.firstRowY);
    // The texts start inside their selection bars: the label at 10 in the bar from 8 to 85, the
    // value at 90 in the bar from 89 to 126.
    EXPECT_EQ(10u, layout.labelX);
    EXPECT_EQ(90u, layout.valueX);
    EXPECT_EQ(8, layout.labelBarLeft);
    EXPECT_EQ(85, layout.labelBarRight);
    EXPECT_EQ(89, layout.valueBarLeft);
    EXPECT_EQ(126, layout.valueBarRight);
}

TEST_F(GeqPageTest, BrowsingStopsAtTheEndsAndTheGeqKeyWraps)
{
    GEQEditor page(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 33, false);
    struct GeqMoveCase {
        const char* step;
        int steps; // 0: the GEQ key
        unsigned int row;
        int top;
    };
    // The moves build on each other on one page. From row 1, two down reach row 3, and the three
    // visible rows become 1 to 3, so top is 1. A turn of 100 stops at row 32 with top 30, while
    // the GEQ key goes on from there to row 0. The last move goes from row 3 to row 1, which is
    // still in view, so top stays 1.
    const GeqMoveCase moves[] = {
        {"one down", 1, 1, 0},      {"two down", 2, 3, 1}, {"far down", 100, 32, 30},
        {"GEQ key wraps", 0, 0, 0}, {"far up", -5, 0, 0},  {"GEQ key", 0, 1, 0},
        {"GEQ key", 0, 2, 0},       {"GEQ key", 0, 3, 1},  {"back up", -2, 1, 1},
    };
    for (GeqMoveCase const& c : moves) {
        SCOPED_TRACE(c.step);
        // Held for one pass only; SentSoFar after the loop needs the mutex.
        StateGuard guard(getStateMutex());
        if (c.steps == 0)
            EXPECT_EQ(0, page.MenuKeyPressed());
        else
            EXPECT_EQ(0, page.MainEncoder(c.steps, 40));
        EXPECT_EQ(c.row, page.SelectedRow());
        EXPECT_EQ(c.top, page.TopRow());
    }
    EXPECT_TRUE(SentSoFar().empty()) << "browsing sends nothing";
}

TEST_F(GeqPageTest, ATurnOnTheSwitchSetsItBySignAlone)
{
    GEQEditor page(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 33, false);
    // Starts editing on row 0. Without it the turns below would move the selection instead of
    // setting the switch.
    OnPage([&] { return page.SelectKeyPressed(); });
    struct GeqSwitchCase {
        int steps;
        const char* sent;
    };
    // Zero steps count as not positive and send "0". That last case also shows that a set goes out
    // even when the switch was just set to the same value.
    const GeqSwitchCase turns[] = {{1, "1"}, {-1, "0"}, {5, "1"}, {-7, "0"}, {0, "0"}};
    for (GeqSwitchCase const& c : turns) {
        SCOPED_TRACE(c.steps);
        OnPage([&] { return page.MainEncoder(c.steps, 40); });
        EXPECT_EQ(std::vector<std::string>{StereoLine("set", "GraphicEQ", "f", c.sent)}, SentSoFar());
    }
}

TEST_F(GeqPageTest, TheQuickCurveMovesByTheDetents)
{
    GEQEditor page(&_GEQMenu, "LEFT", LeftMenuGEQParamList, 33, false);
    OnPage([&] { return page.MainEncoder(1, 40); });
    OnPage([&] { return page.SelectKeyPressed(); });
    // The two turns differ widely in time, 4 against 400, yet both go to the \f view with their
    // plain detent count: the speed rule of the bands does not apply to this row.
    OnPage([&] { return page.MainEncoder(-2, 4); });
    OnPage([&] { return page.MainEncoder(3, 400); });
    const std::string path = GeqPath("LeftGEQ", "QuickCurve");
    EXPECT_EQ((std::vector<std::string>{"bump \"" + path + "\\f\" \"-2\"\n", "bump \"" + path + "\\f\" \"3\"\n"}),
              SentSoFar());
}

TEST_F(GeqPageTest, ABandMovesByItsStepWhenSlowAndByPercentWhenFast)
{
    GEQEditor page(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 33, false);
    // Row 2 is the first band, "20 Hz", below the switch and the quick curve.
    OnPage([&] { return page.MainEncoder(2, 40); });
    OnPage([&] { return page.SelectKeyPressed(); });
    struct GeqSpeedCase {
        int steps;
        unsigned long time;
        const char* view;
        const char* delta;
    };
    // What counts is the time per detent, whatever the direction. Three detents in 33 make 11 each
    // and still go by step; three in 32 make less than 11 each and go by percent. A time of 0
    // counts as fast.
    const GeqSpeedCase turns[] = {
        {1, 11, "step", "1"}, {1, 10, "%", "1"},      {2, 30, "step", "2"}, {-3, 45, "step", "-3"},
        {-3, 15, "%", "-3"},  {-3, 33, "step", "-3"}, {-3, 32, "%", "-3"},  {4, 0, "%", "4"},
    };
    for (GeqSpeedCase const& c : turns) {
        SCOPED_TRACE(std::to_string(c.steps) + " in " + std::to_string(c.time));
        EXPECT_EQ(0, OnPage([&] { return page.MainEncoder(c.steps, c.time); }));
        EXPECT_EQ(std::vector<std::string>{StereoLine("bump", "20 Hz", c.view, c.delta)}, SentSoFar());
    }
    // The GEQ key keeps editing, on the next band.
    OnPage([&] { return page.MenuKeyPressed(); });
    // One detent in 20 is slow, hence "step". Had the key ended editing, this turn would only have
    // moved the selection and sent nothing.
    OnPage([&] { return page.MainEncoder(-1, 20); });
    EXPECT_EQ(std::vector<std::string>{StereoLine("bump", "25 Hz", "step", "-1")}, SentSoFar());
}

TEST_F(GeqPageTest, TheGraphMarksTheBandOfTheSelectedRow)
{
    struct GeqMarkCase {
        bool withDone;
        int moveTo;
        unsigned int marked;
    };
    // GetCurBand counts from 1 and uses 0 for no band, so row 2, which holds band 0, gives 1 and
    // row 32 gives 31. The DONE row on top shifts all rows by one: there row 3 gives 1 and row 33
    // gives 31.
    const GeqMarkCase marks[] = {
        {false, 0, 0}, {false, 1, 0}, {false, 2, 1}, {false, 10, 9}, {false, 32, 31},
        {true, 0, 0},  {true, 1, 0},  {true, 3, 1},  {true, 33, 31},
    };
    for (GeqMarkCase const& c : marks) {
        SCOPED_TRACE(std::to_string(c.withDone) + " row " + std::to_string(c.moveTo));
        GEQEditor page(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 33, c.withDone);
        StateGuard guard(getStateMutex());
        // Goes to row 0 first, because a page with a DONE row opens on row 1. The next turn then
        // equals the row number.
        page.MainEncoder(-40, 40);
        page.MainEncoder(c.moveTo, 40);
        ASSERT_EQ(static_cast<unsigned int>(c.moveTo), page.SelectedRow());
        page.Draw();
        EXPECT_EQ(c.marked, page.Graph().GetCurBand());
    }
}

// On the LCD: the switch and quick-curve rows mark no band; the rows of
// bands 0 to 30 mark their band, the last one included.
TEST_F(GeqPageTest, TheDrawnGraphMarksTheSelectedRowsBandUpToTheLast)
{
    struct MarkerCase {
        unsigned int row;
        std::set<int> marked;
    };
    // The bands read off the LCD count from 0, one less than GetCurBand: row 32 reads as band 30
    // here and as 31 there.
    const MarkerCase cases[] = {{0, {}}, {1, {}}, {2, {0}}, {3, {1}}, {31, {29}}, {32, {30}}};
    for (MarkerCase const& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        GEQEditor page(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 33, false);
        OnPage([&] {
            page.MainEncoder(-40, 40);
            return page.MainEncoder(static_cast<int>(c.row), 40);
        });
        ASSERT_EQ(c.row, page.SelectedRow());
        EXPECT_EQ(c.marked, ControllerTest::GeqMarkedBands(DrawnGeqPage(page)));
    }
}

TEST_F(GeqPageTest, TheGraphShowsTheModelsGains)
{
    rig.fake.pushChange(GeqPath("StereoGEQ", "1.0 kHz"), "6");
    rig.fake.pushChange(GeqPath("StereoGEQ", "20 Hz"), "-3.5");
    // Pushed changes arrive on another thread, so the page is made only once both are held.
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        return StereoGainArray.GetValue(17) == 6.0f && StereoGainArray.GetValue(0) == -3.5f;
    }));
    GEQEditor page(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 33, false);
    DrawnGeqPage(page);
    // Index 17 is "1.0 kHz" and index 0 is "20 Hz"; band 30 had no push and keeps the 0 from the
    // binding.
    EXPECT_EQ(6.0f, page.Graph().GetGain(17));
    EXPECT_EQ(-3.5f, page.Graph().GetGain(0));
    EXPECT_EQ(0.0f, page.Graph().GetGain(30));
}

TEST_F(GeqPageTest, KeysEndEditingCloseThePageOrAskForTheNextItem)
{
    GEQEditor page(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 33, false);
    StateGuard guard(getStateMutex());
    EXPECT_EQ(0, page.SelectKeyPressed());
    EXPECT_EQ(BlockRowListPage::Editing, page.CurrentMode());
    EXPECT_EQ(0, page.BackKeyPressed()) << "BACK while editing only ends editing";
    EXPECT_EQ(BlockRowListPage::Browsing, page.CurrentMode());
    // SELECT toggles: the first press starts editing, the second ends it.
    EXPECT_EQ(0, page.SelectKeyPressed());
    EXPECT_EQ(0, page.SelectKeyPressed());
    EXPECT_EQ(BlockRowListPage::Browsing, page.CurrentMode());
    // The same key that returned 0 while editing returns 1 while browsing, so the result depends
    // on the mode and not on the key alone.
    EXPECT_EQ(1, page.BackKeyPressed());
    EXPECT_EQ(4, page.MenuKeyHeld());
    EXPECT_EQ(0, page.Event(3, std::any(1)));

    // DONE adds a row to the 33, and the page opens on row 1 just below it, so one detent up
    // reaches DONE. BACK returns 2 on such a page instead of 1.
    GEQEditor withDone(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 33, true);
    EXPECT_EQ(34, withDone.RowCount());
    EXPECT_EQ(1u, withDone.SelectedRow());
    EXPECT_EQ(2, withDone.BackKeyPressed());
    withDone.MainEncoder(-1, 40);
    EXPECT_EQ(1, withDone.SelectKeyPressed()) << "SELECT on DONE";
}

// A page asked for more rows than a side has, or given no list, shows
// empty rows there and edits nothing.
TEST_F(GeqPageTest, RowsWithoutARecordShowNothingAndSendNothing)
{
    GEQEditor longer(&_GEQMenu, "STEREO", StereoMenuGEQParamList, 35, false);
    GEQEditor listless(&_GEQMenu, "STEREO", nullptr, 33, false);
    for (GEQEditor* page : {&longer, &listless}) {
        StateGuard guard(getStateMutex());
        // Reaches row 33 of the longer page, the first one past the list. The listless page has 33
        // rows and stops at row 32.
        page->MainEncoder(33, 40);
        page->SelectKeyPressed();
        page->MainEncoder(2, 40);
        page->MainEncoder(-1, 40);
    }
    EXPECT_TRUE(SentSoFar().empty());
    // Rows 31 to 33 are in view with row 33 selected. This also shows that SELECT did start
    // editing: as browsing moves, the turns of 2 and -1 would have scrolled the window on to rows
    // 32 to 34.
    EXPECT_EQ((std::vector<std::string>{"16.0 kHz|0.0 dB", "20.0 kHz|0.0 dB", "|"}),
              GeqMenuTest::GeqPageRows(DrawnGeqPage(longer)));
    EXPECT_EQ((std::vector<std::string>{"|", "|", "|"}), GeqMenuTest::GeqPageRows(DrawnGeqPage(listless)));
    // The mark follows the row number, not the record, so a page without a list still marks a
    // band.
    EXPECT_EQ(31u, listless.Graph().GetCurBand()) << "row 32 is band 30's";
    EXPECT_EQ(0u, longer.Graph().GetCurBand()) << "row 33 is no band";
}

TEST_F(GeqPageTest, ThePageShowsTitleTabRowsAndTheSelection)
{
    GEQEditor page(&_GEQMenu, "RIGHT", RightMenuGEQParamList, 33, false);
    ControllerTest::LcdFrame frame = DrawnGeqPage(page);
    const ControllerTest::LcdTextReader reader(frame);
    EXPECT_EQ("GRAPHIC EQ MENU", reader.ReadAt(0, 0, Font5x8Font).text);
    const std::optional<ControllerTest::LcdTextReader::Run> tab = reader.Find("RIGHT", Font3x5Font);
    ASSERT_TRUE(tab.has_value());
    EXPECT_EQ(126, tab->right);
    EXPECT_TRUE(tab->inverted.front());
    // Brackets mark the inverted part: the label while browsing, and the value once SELECT has
    // started editing, as in the second check below.
    EXPECT_EQ((std::vector<std::string>{"[GRAPHIC EQ]|ON", "QUICK CURVE|FLAT", "20 Hz|0.0 dB"}),
              GeqMenuTest::GeqPageRows(frame));
    {
        StateGuard guard(getStateMutex());
        // Row 8 is band 6, "80 Hz", and becomes the lowest of the three visible rows.
        page.MainEncoder(8, 40);
        page.SelectKeyPressed();
    }
    EXPECT_EQ((std::vector<std::string>{"50 Hz|0.0 dB", "63 Hz|0.0 dB", "80 Hz|[0.0 dB]"}),
              GeqMenuTest::GeqPageRows(DrawnGeqPage(page)));
}

} // namespace
