// The Fenrix page: its layout, moving through the nine rows (four shown,
// the encoder stops, the Fenrix key wraps), what a turn does on each row,
// the clear on SELECT and its pulses, the keys' results, locked mode, and
// the drawn page (badge, rows, the widening bar, the filter graph).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/blocks/SubHEditor.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/fenrixmenu/FenrixMenuTestRig.h"
#include "tests/support/LcdTextReader.h"

using ControllerTest::eventually;
using FenrixMenuTest::FenrixPath;
using FenrixMenuTest::SentLine;
using FenrixMenuTest::StateGuard;

namespace {

// Fixture for the real global menu against a fake console: the driver feeds keys and turns to
// _FenrixMenu, the page answers through the global state variables, and rig.fake records the lines
// they send. A test acts, then compares SentSoFar() with the lines it expects. Page and variable
// state is shared with other threads, so the tests read it under the state mutex.
class FenrixPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The menu and its variables are globals that outlive a test, so bindings are dropped both
        // here and in TearDown.
        FenrixMenuTest::UnbindFenrixAndSubH();
        FenrixMenuTest::AddFenrixVariables(rig.fake);
        driver.ConfigurationDone();
        // Values arrive asynchronously, so this polls, taking the mutex anew for each look. Index
        // 11 is the last of the twelve filters; its gain and the two display texts show that
        // numbers and texts have both come in.
        ASSERT_TRUE(eventually([] {
            StateGuard guard(getStateMutex());
            return FilterGainArray.GetValue(11) == -12.0f && FenrixMode.Display() == "AUTO" &&
                   FilterFreqArray.Display(11) == "12.0 kHz";
        }));
        driver.Enter();
        // Lines sent while configuring and entering must not count as a test's own output.
        rig.fake.clearLines();
    }
    void TearDown() override { FenrixMenuTest::UnbindFenrixAndSubH(); }
    // Valid once the driver has entered the menu and while its top editor is the Fenrix page; the
    // cast result is dereferenced unchecked.
    static FenrixEditor& Page() { return *dynamic_cast<FenrixEditor*>(_FenrixMenu.TopEditor()); }
    // Sends a last line and waits for it; then every set and bump since the
    // last clear, in order, without it.
    std::vector<std::string> SentSoFar()
    {
        {
            // The scope ends before the wait below, so the mutex is not held while waiting.
            // Repeated calls set the same 9 again, so this counts on SetValue sending a line even
            // for an unchanged value.
            StateGuard guard(getStateMutex());
            FilterQArray.SetValue(0, 9.0f, SV_ASPECT_OWN);
        }
        const std::string last = SentLine("set", FenrixPath("Band_1_Q"), "f", "9");
        EXPECT_TRUE(rig.fake.waitForLine(last));
        std::vector<std::string> found;
        // Other traffic is skipped. The marker is left out by its text, so a test that itself sets
        // filter 1's Q to 9 would not see that line here.
        for (std::string const& line : rig.fake.lines())
            if ((line.rfind("set ", 0) == 0 || line.rfind("bump ", 0) == 0) && line != last)
                found.push_back(line);
        // Starts the next call from nothing, which lets a loop check its cases one at a time.
        rig.fake.clearLines();
        return found;
    }
    // Moves to the row while browsing (the page starts on row 0).
    void GoToRow(int row)
    {
        // Twenty steps up is more than the nine rows, so the selection stops at row 0 from
        // wherever it was; the second turn then counts from there. While editing, both turns would
        // change the value instead.
        driver.Encoder(-20, 40);
        driver.Encoder(row, 40);
    }

    // Declaration order matters: the driver is built with the handler, so the handler must come
    // before it and is destroyed after it.
    FenrixMenuTest::FenrixConsoleRig rig;
    FenrixMenuTest::FenrixStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CFenrixMenu> driver{_FenrixMenu, handler};
};

TEST(FenrixPageLayoutTest, TheUpperPartOfTheScreenWithFourRows)
{
    // The window ends at y 40, leaving the rows below it to the filter graph. The label bar stops
    // at 82 and the value bar starts at 86, which keeps a gap between the columns.
    RowListLayout const& layout = FenrixEditor::PageLayout();
    EXPECT_EQ(0, layout.window.left);
    EXPECT_EQ(0, layout.window.top);
    EXPECT_EQ(127, layout.window.right);
    EXPECT_EQ(40, layout.window.bottom);
    EXPECT_EQ(4u, layout.rowsPerPage);
    EXPECT_EQ(0, layout.firstRowY);
    EXPECT_EQ(10u, layout.labelX);
    EXPECT_EQ(87u, layout.valueX);
    EXPECT_EQ(8, layout.labelBarLeft);
    EXPECT_EQ(82, layout.labelBarRight);
    EXPECT_EQ(86, layout.valueBarLeft);
    EXPECT_EQ(126, layout.valueBarRight);
}

TEST_F(FenrixPageTest, BrowsingStopsAtTheEndsAndTheFenrixKeyWraps)
{
    struct FenrixMoveCase {
        const char* step;
        int steps; // 0: the Fenrix key
        unsigned int row;
        int top;
    };
    // The cases form one walk, each starting where the last ended. From row 1, three down gives
    // row 4, and four visible rows then need top 1; fifty more stop at row 8 with rows 5 to 8
    // shown. Later, row 3 still fits under top 0, and the key's step to row 4 scrolls to top 1.
    const FenrixMoveCase moves[] = {
        {"one down", 1, 1, 0},         {"three down", 3, 4, 1}, {"far down", 50, 8, 5},
        {"Fenrix key wraps", 0, 0, 0}, {"far up", -5, 0, 0},    {"Fenrix key", 0, 1, 0},
        {"down to 3", 2, 3, 0},        {"Fenrix key", 0, 4, 1}, {"back up", -4, 0, 0},
    };
    for (FenrixMoveCase const& c : moves) {
        SCOPED_TRACE(c.step);
        const int result = c.steps == 0 ? driver.BlockKeyReleased() : driver.Encoder(c.steps, 40);
        EXPECT_EQ(c.steps == 0 ? 0 : 1, result) << "the host answers 1 for the encoder";
        StateGuard guard(getStateMutex());
        EXPECT_EQ(c.row, Page().SelectedRow());
        EXPECT_EQ(c.top, Page().TopRow());
    }
    EXPECT_TRUE(SentSoFar().empty()) << "browsing sends nothing";
}

TEST_F(FenrixPageTest, EachRowsTurnWhileEditing)
{
    struct FenrixTurnCase {
        int row;
        int steps;
        std::vector<std::string> sent;
    };
    const std::string lift = FenrixPath("LiftTime");
    // Rows 0 and 6 are switches that go by the turn's sign, not its size: 5 still sends 1, and a
    // turn of 0 on row 0 sends 0. Rows 3, 4, 5 and 7 send the step count as a bump, with LiftTime
    // using "step" where the others use "f". Rows 1 and 8 are local and send nothing. Row 2 is
    // absent because SELECT there clears instead of editing.
    const FenrixTurnCase turns[] = {
        {0, 1, {SentLine("set", FenrixPath("Fenrix"), "f", "1")}},
        {0, 5, {SentLine("set", FenrixPath("Fenrix"), "f", "1")}},
        {0, -1, {SentLine("set", FenrixPath("Fenrix"), "f", "0")}},
        {0, 0, {SentLine("set", FenrixPath("Fenrix"), "f", "0")}},
        {1, 1, {}},
        {3, -1, {SentLine("bump", FenrixPath("FilterMode"), "f", "-1")}},
        {4, 2, {SentLine("bump", FenrixPath("ContentMode"), "f", "2")}},
        {5, 3, {SentLine("bump", FenrixPath("MaxFixedFilters"), "f", "3")}},
        {6, 7, {SentLine("set", FenrixPath("LiveLiftEnable"), "f", "1")}},
        {6, -7, {SentLine("set", FenrixPath("LiveLiftEnable"), "f", "0")}},
        {7, 4, {SentLine("bump", lift, "step", "4")}},
        {7, -2, {SentLine("bump", lift, "step", "-2")}},
        {8, 3, {}},
    };
    for (FenrixTurnCase const& c : turns) {
        SCOPED_TRACE(std::to_string(c.row) + " by " + std::to_string(c.steps));
        GoToRow(c.row);
        EXPECT_EQ(0, driver.Select());
        // Fast and slow alike: the speed rule does not apply here.
        EXPECT_EQ(1, driver.Encoder(c.steps, 2));
        EXPECT_EQ(c.sent, SentSoFar());
        // Leaves editing again, since GoToRow in the next case moves the selection only while
        // browsing.
        EXPECT_EQ(0, driver.Select());
    }
}

TEST_F(FenrixPageTest, ClearModeAndSelectedFilterStepHereWithinTheirRanges)
{
    struct FenrixLocalCase {
        int row;
        int steps;
        int value;
    };
    // Values carry over from case to case and stop at their limits. Clear mode runs 0 to 2: 2 plus
    // 1 stays 2, minus 5 stops at 0, plus 1 gives 1. The filter runs 1 to 12: 1 plus 5 is 6, plus
    // 20 stops at 12, minus 30 stops at 1, plus 11 is 12.
    const FenrixLocalCase steps[] = {{1, 1, 2}, {1, 1, 2},   {1, -5, 0},  {1, 1, 1},
                                     {8, 5, 6}, {8, 20, 12}, {8, -30, 1}, {8, 11, 12}};
    for (FenrixLocalCase const& c : steps) {
        GoToRow(c.row);
        driver.Select();
        driver.Encoder(c.steps, 40);
        driver.Select();
        StateGuard guard(getStateMutex());
        const int value = c.row == 1 ? static_cast<int>(ClearMode.value) : SelectedBand.value;
        EXPECT_EQ(c.value, value) << c.row << " by " << c.steps;
    }
    EXPECT_TRUE(SentSoFar().empty());
    // The graph marks filter 12 as index 11, filter 1 as index 0.
    driver.Draw();
    EXPECT_EQ(11, Page().Graph().GetSelectedBand());
    GoToRow(8);
    driver.Select();
    // From filter 12, eleven steps down give filter 1; the page is drawn again before the graph's
    // index is read.
    driver.Encoder(-11, 40);
    driver.Draw();
    EXPECT_EQ(0, Page().Graph().GetSelectedBand());
}

TEST_F(FenrixPageTest, SelectOnTheClearRowPulsesTheCommandOfTheClearMode)
{
    struct FenrixClearCase {
        int mode;
        std::vector<std::string> sent;
    };
    const FenrixClearCase clears[] = {
        {1, {SentLine("set", FenrixPath("ClearLive"), "f", "1"), SentLine("set", FenrixPath("ClearLive"), "f", "0")}},
        {2, {SentLine("set", FenrixPath("ClearAll"), "f", "1"), SentLine("set", FenrixPath("ClearAll"), "f", "0")}},
        {0, {}},
    };
    // Once is enough: SELECT on this row stays in browsing, so the selection does not move between
    // cases.
    GoToRow(2);
    for (FenrixClearCase const& c : clears) {
        SCOPED_TRACE(c.mode);
        {
            StateGuard guard(getStateMutex());
            ClearMode.value = static_cast<eClearMode>(c.mode);
        }
        EXPECT_EQ(0, driver.Select());
        EXPECT_EQ(BlockRowListPage::Browsing, Page().CurrentMode()) << "the clear row is never edited";
        // The 0 follows once the model has answered the 1.
        if (!c.sent.empty()) {
            // Without this wait, SentSoFar could send its marker before the 0 goes out, and the 0
            // would be missed here and turn up in the next case.
            EXPECT_TRUE(rig.fake.waitForLine(c.sent.back()));
        }
        EXPECT_EQ(c.sent, SentSoFar());
    }
}

TEST_F(FenrixPageTest, KeyResultsUnlocked)
{
    // Called on the page itself rather than through the driver, so the lambda takes the state
    // mutex for the call.
    EXPECT_EQ(4, [] {
        StateGuard guard(getStateMutex());
        return static_cast<int>(Page().MenuKeyHeld());
    }());
    EXPECT_EQ(1, driver.BlockKeyHeld()) << "the page is alone on its host";
    EXPECT_TRUE(SentSoFar().empty()) << "holding Fenrix clears only when locked";
    EXPECT_EQ(0, driver.Select());
    EXPECT_EQ(BlockRowListPage::Editing, Page().CurrentMode());
    // BACK has two stages: while editing it returns 0 and drops to browsing, and from browsing it
    // returns 1 to leave.
    EXPECT_EQ(0, driver.Back());
    EXPECT_EQ(BlockRowListPage::Browsing, Page().CurrentMode());
    EXPECT_EQ(1, driver.Back());
}

TEST_F(FenrixPageTest, LockedThePageOnlyClearsTheLiveFilters)
{
    // Must come before locking, because a locked page ignores the turns that GoToRow relies on.
    GoToRow(5);
    {
        StateGuard guard(getStateMutex());
        // The lock is set on the class, not on one page object, so it has to be switched off again
        // further down.
        FenrixEditor::SetLockedMode(true);
        ClearMode.SetValue(CLEAR_LIVE_ONLY, Junctra::SV_ASPECT_UNITS);
    }
    // A locked turn still answers 1, the same as a working one; the unchanged row 5 below is what
    // shows that it did nothing.
    EXPECT_EQ(1, driver.Encoder(2, 40));
    EXPECT_EQ(0, driver.BlockKeyReleased());
    EXPECT_EQ(0, driver.Select());
    EXPECT_EQ(1, driver.Encoder(-3, 40));
    EXPECT_EQ(5u, Page().SelectedRow());
    EXPECT_EQ(BlockRowListPage::Browsing, Page().CurrentMode());
    EXPECT_TRUE(SentSoFar().empty());

    // Answers 0 here but 1 when unlocked: the locked page uses the hold for its clear.
    EXPECT_EQ(0, driver.BlockKeyHeld());
    EXPECT_TRUE(rig.fake.waitForLine(SentLine("set", FenrixPath("ClearLive"), "f", "0")));
    EXPECT_EQ((std::vector<std::string>{SentLine("set", FenrixPath("ClearLive"), "f", "1"),
                                        SentLine("set", FenrixPath("ClearLive"), "f", "0")}),
              SentSoFar());
    EXPECT_EQ(1, driver.Back()) << "BACK still leaves";

    // Unlocked again, the same keys work.
    {
        StateGuard guard(getStateMutex());
        FenrixEditor::SetLockedMode(false);
    }
    EXPECT_EQ(1, driver.Encoder(1, 40));
    EXPECT_EQ(6u, Page().SelectedRow());
}

// Editing goes on on the next row after the Fenrix key, so the next turn
// edits that row.
TEST_F(FenrixPageTest, TheFenrixKeyWhileEditingMovesTheEditedRow)
{
    // Row 4 is ContentMode and row 5 MaxFixedFilters, so the bump's name shows which row was
    // edited. Had the key ended editing, the turn would have moved to row 6 and sent nothing.
    GoToRow(4);
    driver.Select();
    EXPECT_EQ(0, driver.BlockKeyReleased());
    driver.Encoder(1, 40);
    EXPECT_EQ(std::vector<std::string>{SentLine("bump", FenrixPath("MaxFixedFilters"), "f", "1")}, SentSoFar());
}

TEST_F(FenrixPageTest, TheDrawnPage)
{
    const ControllerTest::LcdFrame frame = driver.Draw();
    const ControllerTest::LcdTextReader reader(frame);
    EXPECT_EQ("FENRIX MENU", reader.ReadAt(0, 0, Font5x8Font).text);
    const std::optional<ControllerTest::LcdTextReader::Run> badge = reader.Find("AUTO MODE", Font3x5Font);
    ASSERT_TRUE(badge.has_value());
    EXPECT_TRUE(badge->inverted.front());
    // The badge sits against the right edge of the screen, whose last column is 127.
    EXPECT_GE(badge->right, 124);
    std::vector<std::string> rows;
    for (int y : {8, 16, 24, 32}) {
        // The label is cut at x 86, where the value bar begins, and the value at 128, one past the
        // last column. Brackets mark the selected row. The cut is why the clear label lacks its
        // closing bracket in this list but has it in the full read below.
        rows.push_back(BlockMenuTest::MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 86) + "|" +
                       BlockMenuTest::MarkedBefore(reader.ReadAt(87, y, Font3x5Font), 128));
    }
    // The clear row's label runs on past the value column; it has no value.
    EXPECT_EQ((std::vector<std::string>{"[FENRIX]|OFF", "CLEAR MODE|LIVE ONLY", "CLEAR (PRESS SELECT|", "MODE|AUTO"}),
              rows);
    EXPECT_EQ("CLEAR (PRESS SELECT)", reader.ReadAt(10, 24, Font3x5Font).text);
    // A short label's bar reaches x 82.
    const auto ground = frame.Pixel(127, 30);
    EXPECT_NE(frame.Pixel(82, 8), ground);
    EXPECT_EQ(frame.Pixel(83, 8), ground);

    // The filters as the model has them.
    FenrixFilterGraph const& graph = Page().Graph();
    // Fatal on a mismatch, since the checks below index up to filter 11.
    ASSERT_EQ(kFenrixFilters, graph.GetFilters().size());
    EXPECT_EQ(1000.0f, graph.GetFilters()[0].frequency);
    EXPECT_EQ(12.0f, graph.GetFilters()[11].bandwidth);
    EXPECT_EQ(-12.0f, graph.GetFilters()[11].gain);
    EXPECT_EQ("12.0 kHz", graph.GetFilters()[11].frequencyText);
    EXPECT_EQ(0, graph.GetSelectedBand());
}

// "CLEAR (PRESS SELECT)" is wider than the bar's usual end: the bar goes
// on to ten pixels past the label's width.
TEST_F(FenrixPageTest, ALongLabelWidensTheBar)
{
    // The bar is measured on the selected row, so the long label has to be selected first.
    GoToRow(2);
    const ControllerTest::LcdFrame frame = driver.Draw();
    unsigned width = 0;
    unsigned height = 0;
    {
        StateGuard guard(getStateMutex());
        // Measures with the page's own font instead of assuming a width. The display is a shared
        // singleton, hence the mutex.
        window measuring(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false);
        measuring.SetFont(Font3x5Font);
        measuring.MeasureString(width, height, "CLEAR (PRESS SELECT)");
    }
    const int right = static_cast<int>(width) + 10;
    // If the label fitted the usual bar, the pixel checks below would not show any widening.
    ASSERT_GT(right, 82);
    // Rows start at y 8 and are one pixel more than the font height apart; with a height of 7, row
    // 2 is at 8 + 2 * 8 = 24.
    const int y = 8 + 2 * static_cast<int>(height + 1);
    const auto ground = frame.Pixel(127, 30);
    EXPECT_NE(frame.Pixel(right, y), ground);
    EXPECT_EQ(frame.Pixel(right + 1, y), ground);
}

} // namespace

namespace {

// The clear row shows no value even when its format could print one.
TEST_F(FenrixPageTest, TheClearRowShowsNoValueWhateverItsFormat)
{
    {
        StateGuard guard(getStateMutex());
        // A short label, so the value column is clear to read.
        FenrixClear.label = "CLEAR";
        // With this format and a value of 3 within its maximum, an ordinary row would print "3".
        FenrixClear.format = "%d";
        FenrixClear.max = 5;
        FenrixClear.value = 3;
    }
    const ControllerTest::LcdTextReader reader(driver.Draw());
    EXPECT_EQ("CLEAR", BlockMenuTest::MarkedBefore(reader.ReadAt(10, 24, Font3x5Font), 86));
    EXPECT_EQ("", BlockMenuTest::MarkedBefore(reader.ReadAt(87, 24, Font3x5Font), 128));
    // The row above still shows its value, so the empty read is particular to the clear row and
    // not a fault in reading the column.
    EXPECT_EQ("LIVE ONLY", BlockMenuTest::MarkedBefore(reader.ReadAt(87, 16, Font3x5Font), 128));
}

// Pages built over more rows than their list has records, or over no list:
// the extra rows are blank and edit nothing.
TEST_F(FenrixPageTest, RowsBeyondTheListAreBlankAndEditNothing)
{
    struct BlockPageCase {
        const char* name;
        bool subh;
        void** list;
        unsigned int count;
        unsigned int row;
    };
    // The Fenrix list has nine records, so row 11 of 12 lies past its end; with no list, even row
    // 0 has no record.
    const BlockPageCase pages[] = {
        {"Fenrix, 12 rows", false, MenuFenrixParamList, 12, 11},
        {"Fenrix, no list", false, nullptr, 9, 0},
        {"sub-harmonic, 6 rows", true, MenuSubHParamList, 6, 5},
        {"sub-harmonic, no list", true, nullptr, 4, 0},
    };
    for (BlockPageCase const& c : pages) {
        SCOPED_TRACE(c.name);
        // Held for the whole case because the page is called directly, without the driver. It is
        // released at the end of each pass, before SentSoFar takes the mutex itself.
        StateGuard guard(getStateMutex());
        std::unique_ptr<BlockRowListPage> page;
        if (c.subh)
            page = std::make_unique<SubHEditor>(&_FenrixMenu, c.list, c.count, false);
        else
            page = std::make_unique<FenrixEditor>(&_FenrixMenu, c.list, c.count, false);
        page->MainEncoder(static_cast<int>(c.row), 40);
        ASSERT_EQ(c.row, page->SelectedRow());
        // Tries to edit the blank row in both directions; the check after the loop shows that
        // nothing was sent.
        page->SelectKeyPressed();
        page->MainEncoder(1, 40);
        page->MainEncoder(-1, 40);
        // Wipes what the previous case drew, so leftover text cannot be read as this page's.
        ControllerTest::LcdSingletonRig::Get().ClearScreen(0);
        page->Draw();
        LcdDisplay& lcd = LcdDisplay::getInstance();
        // Marks the full screen as changed so that the flush produces a complete frame for the
        // reader.
        lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
        lcd.FlushIfNeeded();
        const ControllerTest::LcdTextReader reader(ControllerTest::LcdSingletonRig::Get().LastFrame());
        const int rowsShown = c.subh ? 3 : 4;
        // A row past the visible ones is scrolled to the bottom line: Fenrix row 11 is read at 8 +
        // 8 * 3 = 32, sub-harmonic row 5 at 8 + 8 * 2 = 24, and row 0 at 8.
        const int y = 8 + 8 * std::min(static_cast<int>(c.row), rowsShown - 1);
        EXPECT_EQ("", BlockMenuTest::MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 86));
    }
    EXPECT_TRUE(SentSoFar().empty());
}

// A report before initialize has no mode to go to.
TEST_F(FenrixPageTest, ReportsBeforeInitializeAreDropped)
{
    // These two hosts are given reconfig without initialize, so reports can reach them before they
    // have a mode.
    CFenrixMenu early;
    CSubHMenu earlySubH;
    {
        StateGuard guard(getStateMutex());
        early.reconfig(&handler);
        earlySubH.reconfig(&handler);
    }
    handler.Forget();
    rig.fake.pushChange(FenrixPath("Band_2_Gain"), "-7");
    // Waiting until the new gain is in place means the empty call list below is not merely a
    // report that has yet to arrive. Band_2 is index 1.
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        return FilterGainArray.GetValue(1) == -7.0f;
    }));
    EXPECT_TRUE(handler.Calls().empty());
    // Unbound while the early hosts the callbacks name still stand.
    FenrixMenuTest::UnbindFenrixAndSubH();
}

} // namespace
