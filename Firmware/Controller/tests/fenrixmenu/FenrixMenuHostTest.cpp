// The Fenrix menu's host: initialize (every record's numbers and texts, the
// one inactive page), reconfig (the 44 bindings and their reports, filter
// 1 and 12 as indices 0 and 11, a second reconfig leaving the stack and one
// subscription each), and OnEntry (the model's values copied, zeros before
// any binding, clear mode and selected filter kept).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/fenrixmenu/FenrixMenuTestRig.h"

using ControllerTest::eventually;
using FenrixMenuTest::FenrixPath;
using FenrixMenuTest::StateGuard;

namespace {

// SetUp and TearDown both unbind because the records, the proxies and _FenrixMenu are globals: a
// binding or a page left by one test would otherwise be met by the next. The handler is declared
// before the driver, which is built with it, so it also outlives the driver.
class FenrixHostTest : public ::testing::Test {
protected:
    void SetUp() override { FenrixMenuTest::UnbindFenrixAndSubH(); }
    void TearDown() override { FenrixMenuTest::UnbindFenrixAndSubH(); }
    // Null when the stack is empty or its top is some other editor, so a test calls it only once
    // initialize has put the page there.
    static FenrixEditor* TopPage() { return dynamic_cast<FenrixEditor*>(_FenrixMenu.TopEditor()); }

    FenrixMenuTest::FenrixStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CFenrixMenu> driver{_FenrixMenu, handler};
};

TEST_F(FenrixHostTest, InitializeFillsEveryRecordAndOpensThePage)
{
    // Held to the end of the test. The mutex is recursive, so a call below may lock it again on
    // this thread.
    StateGuard guard(getStateMutex());
    // Spoils two elements first, so that the zero and "" checks further down show that initialize
    // writes them and that they were not merely still at their starting state.
    FilterGainArray.value[5] = 3.0f;
    FilterFreqArray.label[0] = "old";
    _FenrixMenu.initialize(&handler);
    EXPECT_EQ(&handler, _FenrixMenu.ModeHandler());
    EXPECT_EQ(&MenuFenrix, _FenrixMenu.GetRootMenu());
    EXPECT_EQ(&MenuFenrix, FenrixMenu::GetRootMenu());
    EXPECT_EQ("FENRIX MENU", MenuFenrix.text());
    ASSERT_EQ(1u, _FenrixMenu.EditorCount());
    ASSERT_NE(nullptr, TopPage());
    EXPECT_FALSE(TopPage()->IsActive());
    EXPECT_EQ(9, TopPage()->RowCount());

    // The expected numbers and texts come first, then what the record holds. The shown texts are
    // std::string, so the comparisons below compare characters and not pointers.
    struct FenrixRecordCase {
        const char* label;
        const char* format;
        int value, max, min, step;
        std::string shownLabel, shownFormat;
        int shownValue, shownMax, shownMin, shownStep;
    };
    // The records are read while this array is built, so it has to stand after initialize. Two
    // rows are worth noting: LIFT AFTER starts at its minimum of 5, and CLEAR has minimum and
    // maximum both 0, which leaves 0 as its only value in range.
    const FenrixRecordCase records[] = {
        {"FENRIX", "%s", 0, 1, 0, 1, FenrixEnable.label, FenrixEnable.format, FenrixEnable.value, FenrixEnable.max,
         FenrixEnable.min, FenrixEnable.step},
        {"CLEAR MODE", "%s", 1, 2, 0, 1, ClearMode.label, ClearMode.format, ClearMode.value, ClearMode.max,
         ClearMode.min, ClearMode.step},
        {"CLEAR (PRESS SELECT)", "%s", 0, 0, 0, 1, FenrixClear.label, FenrixClear.format, FenrixClear.value,
         FenrixClear.max, FenrixClear.min, FenrixClear.step},
        {"MODE", "%s", 0, 1, 0, 1, FenrixMode.label, FenrixMode.format, FenrixMode.value, FenrixMode.max,
         FenrixMode.min, FenrixMode.step},
        {"TYPE", "%s", 0, 2, 0, 1, FenrixType.label, FenrixType.format, FenrixType.value, FenrixType.max,
         FenrixType.min, FenrixType.step},
        {"FIXED FILTERS", "%d", 0, 12, 0, 1, FixedFilters.label, FixedFilters.format, FixedFilters.value,
         FixedFilters.max, FixedFilters.min, FixedFilters.step},
        {"LIVE LIFT", "%s", 0, 1, 0, 1, LiveLift.label, LiveLift.format, LiveLift.value, LiveLift.max, LiveLift.min,
         LiveLift.step},
        {"LIFT AFTER", "%d", 5, 3600, 5, 1, LiftAfter.label, LiftAfter.format, LiftAfter.value, LiftAfter.max,
         LiftAfter.min, LiftAfter.step},
        {"SELECTED FILTER", "%d", 1, 12, 1, 1, SelectedBand.label, SelectedBand.format, SelectedBand.value,
         SelectedBand.max, SelectedBand.min, SelectedBand.step},
        {"", "%s", 0, 1, 0, 1, FenrixClearAll.label, FenrixClearAll.format, FenrixClearAll.value, FenrixClearAll.max,
         FenrixClearAll.min, FenrixClearAll.step},
        {"", "%s", 0, 1, 0, 1, FenrixClearLive.label, FenrixClearLive.format, FenrixClearLive.value,
         FenrixClearLive.max, FenrixClearLive.min, FenrixClearLive.step},
    };
    for (FenrixRecordCase const& c : records) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.label, c.shownLabel);
        EXPECT_EQ(c.format, c.shownFormat);
        EXPECT_EQ(c.value, c.shownValue);
        EXPECT_EQ(c.max, c.shownMax);
        EXPECT_EQ(c.min, c.shownMin);
        EXPECT_EQ(c.step, c.shownStep);
    }
    // The casts bring the three arrays to one pointer type, which the braced list needs before a
    // single loop can run over them.
    for (FenrixFilterArrayRecord* filters :
         {static_cast<FenrixFilterArrayRecord*>(&FilterFreqArray), static_cast<FenrixFilterArrayRecord*>(&FilterQArray),
          static_cast<FenrixFilterArrayRecord*>(&FilterGainArray)}) {
        // A range of 0 to 0 means that the record's own store can keep nothing but 0; other values
        // get into an element by a direct write.
        EXPECT_EQ(0.0f, filters->max);
        EXPECT_EQ(0.0f, filters->min);
        EXPECT_EQ(1.0f, filters->step);
        EXPECT_EQ("%s", filters->format);
        for (unsigned int i = 0; i < kFenrixFilters; ++i) {
            EXPECT_EQ(0.0f, filters->value[i]);
            EXPECT_EQ("", filters->label[i]);
        }
    }
    EXPECT_EQ("LIVE ONLY", ClearMode.Display());
}

// Nothing is bound here, so each proxy reads 0 and entry copies that 0 over whatever the rows
// held. Clear mode and selected filter have no state variable behind them and keep their starting
// 1.
TEST_F(FenrixHostTest, OnEntryBeforeAnyBindingReadsZerosAndKeepsTheLocalRows)
{
    {
        StateGuard guard(getStateMutex());
        _FenrixMenu.initialize(&handler);
        // None of these three is 0, so a row that entry failed to copy would show up below.
        FenrixType.value = static_cast<eFenrixType>(2);
        LiftAfter.value = 60;
        FilterGainArray.value[6] = -3.0f;
    }
    driver.Enter();
    StateGuard guard(getStateMutex());
    EXPECT_TRUE(TopPage()->IsActive());
    EXPECT_EQ(0, LiftAfter.value) << "the model's 0, below the local minimum";
    EXPECT_EQ(0, static_cast<int>(FenrixType.value));
    EXPECT_EQ(0.0f, FilterGainArray.value[6]);
    EXPECT_EQ("SPEECH", FenrixType.Display());
    EXPECT_EQ("LIVE ONLY", ClearMode.Display());
    EXPECT_EQ(0, FenrixClear.value);
    EXPECT_EQ(1, SelectedBand.value);
}

// An entered menu before initialize has no page: nothing happens.
TEST_F(FenrixHostTest, EnteringBeforeInitializeShowsNothing)
{
    // SetUp has emptied the stack and initialize has not run, so Enter finds no editor to
    // activate. TopPage() would be null here and is not used.
    driver.Enter();
    EXPECT_EQ(0u, _FenrixMenu.EditorCount());
    EXPECT_EQ(0, driver.Select());
    EXPECT_EQ(1, driver.Encoder(1, 40));
}

// Adds a fake console with all the Fenrix variables and a finished binding. TearDown runs before
// the members are destroyed, so the bindings are dropped while the rig still exists.
class FenrixBoundHostTest : public FenrixHostTest {
protected:
    void SetUp() override
    {
        // The base version has to be called by hand, and first: it clears old bindings before new
        // ones are made.
        FenrixHostTest::SetUp();
        FenrixMenuTest::AddFenrixVariables(rig.fake);
        driver.ConfigurationDone();
        // Reports come in over the connection some time after the call, so the test waits for
        // samples of them: the last filter's gain, -(11 + 1) = -12, a number and a text. The lock
        // is taken anew for each try, which lets reports be stored in between. A timeout here is
        // fatal, and the test body is then skipped.
        ASSERT_TRUE(eventually([] {
            StateGuard guard(getStateMutex());
            return FilterGainArray.GetValue(11) == -12.0f && LiftAfter.GetValue() == 60 &&
                   FenrixMode.Display() == "AUTO";
        }));
    }
    FenrixMenuTest::FenrixConsoleRig rig;
};

// Each case pushes one value from the console and waits until the handler has noted exactly one
// matching call. The model counts filters from 1 and the handler from 0, so Band_12_Gain at -4 is
// expected as "gain 11 -4".
TEST_F(FenrixBoundHostTest, EveryReportReachesItsHandlerWithTheFilterIndex)
{
    // Taken before the first push, so the loop at the end can tell the two changed gains from the
    // ten others.
    std::vector<float> gainsBefore;
    {
        StateGuard guard(getStateMutex());
        gainsBefore.assign(FilterGainArray.value.begin(), FilterGainArray.value.end());
    }
    // Drops the calls noted during binding. Every value pushed below also differs from the one the
    // variable starts with (LiftTime goes from 60 to 120), so a late first report cannot be taken
    // for a pushed one.
    handler.Forget();
    struct FenrixReportCase {
        std::string sv;
        const char* value;
        const char* call;
    };
    const FenrixReportCase reports[] = {
        {"Fenrix", "1", "enable 1"},
        {"FilterMode", "1", "mode 1"},
        {"ContentMode", "2", "type 2"},
        {"MaxFixedFilters", "4", "fixed 4"},
        {"LiveLiftEnable", "1", "lift 1"},
        {"LiftTime", "120", "after 120"},
        {"ClearAll", "1", "clearall 1"},
        {"ClearLive", "1", "clearlive 1"},
        {"Band_1_Frequency", "500", "freq 0 500"},
        {"Band_12_Frequency", "8000", "freq 11 8000"},
        {"Band_1_Q", "3", "q 0 3"},
        {"Band_12_Q", "5", "q 11 5"},
        {"Band_7_Gain", "-9", "gain 6 -9"},
        {"Band_12_Gain", "-4", "gain 11 -4"},
    };
    for (FenrixReportCase const& c : reports) {
        SCOPED_TRACE(c.sv);
        rig.fake.pushChange(FenrixPath(c.sv), c.value);
        EXPECT_TRUE(eventually([&] { return handler.CountOf(c.call) == 1; }));
    }
    StateGuard guard(getStateMutex());
    EXPECT_EQ(-9.0f, FilterGainArray.value[6]);
    EXPECT_EQ(-4.0f, FilterGainArray.value[11]);
    // Indices 6 and 11 are filters 7 and 12, the two whose gains were pushed. A handler that mixed
    // up indices would have changed one of the others.
    for (unsigned int i = 0; i < kFenrixFilters; ++i)
        if (i != 6 && i != 11) {
            EXPECT_EQ(gainsBefore[i], FilterGainArray.value[i]) << "filter " << i + 1 << " untouched";
        }
    EXPECT_EQ(8000.0f, FilterFreqArray.value[11]);
}

TEST_F(FenrixBoundHostTest, OnEntryCopiesTheModelsValuesAndKeepsTheLocalRows)
{
    {
        // Clear mode and selected filter get values that initialize does not give them, 2 and 5,
        // so a reset on entry would be seen. Fixed filters gets 9 where the model has 2, so a
        // missing copy would be seen.
        StateGuard guard(getStateMutex());
        ClearMode.value = static_cast<eClearMode>(2);
        SelectedBand.value = 5;
        FixedFilters.value = 9;
    }
    // Entering twice shows that leaving and coming back does not reset the local rows either.
    driver.Enter();
    driver.Exit();
    driver.Enter();
    StateGuard guard(getStateMutex());
    EXPECT_EQ(2, FixedFilters.value);
    EXPECT_EQ(60, LiftAfter.value);
    EXPECT_EQ(0, FenrixEnable.value);
    for (unsigned int i = 0; i < kFenrixFilters; ++i) {
        // The pattern set by AddFenrixVariables: index 11 is 12000 Hz, Q 12 and -12 dB.
        EXPECT_EQ(1000.0f * static_cast<float>(i + 1), FilterFreqArray.value[i]);
        EXPECT_EQ(static_cast<float>(i + 1), FilterQArray.value[i]);
        EXPECT_EQ(-static_cast<float>(i + 1), FilterGainArray.value[i]);
    }
    EXPECT_EQ(2, static_cast<int>(ClearMode.value));
    EXPECT_EQ(5, SelectedBand.value);
    EXPECT_TRUE(TopPage()->IsActive());
}

TEST_F(FenrixBoundHostTest, ASecondReconfigKeepsThePageAndOneSubscriptionEach)
{
    // The address is kept so that the check below proves it is the same page object, not a new one
    // on a stack of the same size.
    IEditor* page = _FenrixMenu.TopEditor();
    driver.ConfigurationDone();
    // Counts all subscribe lines since the rig started: 44 from SetUp and 44 from the second
    // reconfig, 88 together. Finding "sub " at position 0 is a test of how the line starts, so
    // "unsub " lines do not count.
    const auto subscribedTwice = [this] {
        std::size_t subs = 0;
        for (std::string const& line : rig.fake.lines())
            subs += line.rfind("sub ", 0) == 0 ? 1 : 0;
        return subs == 2 * 44u;
    };
    ASSERT_TRUE(eventually(subscribedTwice));
    EXPECT_EQ(1u, _FenrixMenu.EditorCount());
    EXPECT_EQ(page, _FenrixMenu.TopEditor());
    // Eight single variables, and then 12 filters with three quantities each: 8 + 36 = 44.
    std::vector<std::string> names = {"Fenrix",         "FilterMode", "ContentMode", "MaxFixedFilters",
                                      "LiveLiftEnable", "LiftTime",   "ClearAll",    "ClearLive"};
    for (unsigned int i = 0; i < kFenrixFilters; ++i)
        for (const char* quantity : {"Frequency", "Q", "Gain"})
            names.push_back(FenrixBandName(i, quantity));
    ASSERT_EQ(44u, names.size());
    for (std::string const& name : names) {
        // Subscribes minus unsubscribes for one variable. Two reconfigs should give two of the
        // first and one of the second, so 1; a result of 2 would mean that the old subscription
        // was never dropped.
        int net = 0;
        for (std::string const& line : rig.fake.lines()) {
            // The opening quote and the backslash in front of the view name enclose the whole
            // path, so a name cannot match as part of a longer one.
            if (line.find("\"" + FenrixPath(name) + "\\") == std::string::npos)
                continue;
            net += line.rfind("sub ", 0) == 0 ? 1 : 0;
            net -= line.rfind("unsub ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(1, net) << name;
    }
}

} // namespace
