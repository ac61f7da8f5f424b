// The Fenrix records: the fixed texts of clear mode and content type (their
// own value, "" outside 0-2), the clear row that never shows its value,
// filter names at both ends, the arrays' local store (range 0 to 0) beside
// their sends, and every bound record before binding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/fenrixmenu/FenrixMenuTestRig.h"

using ControllerTest::eventually;
using FenrixMenuTest::FenrixPath;
using FenrixMenuTest::SentLine;
using FenrixMenuTest::StateGuard;

namespace {

// Starts each test with initialized records and nothing bound. The order in SetUp matters:
// unbinding also empties the editor stack, so done after initialize it would remove the page just
// made.
class FenrixRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FenrixMenuTest::UnbindFenrixAndSubH();
        StateGuard guard(getStateMutex());
        _FenrixMenu.initialize(&handler);
    }
    void TearDown() override { FenrixMenuTest::UnbindFenrixAndSubH(); }

    FenrixMenuTest::FenrixStoringHandler handler;
};

// Display comes in two forms, one for a value passed in and one for the value held, and both are
// checked. The cases 3 and -1 lie just outside the range on either side.
TEST_F(FenrixRecordsTest, ClearModeAndContentTypeShowTheirOwnWords)
{
    struct FenrixTextCase {
        int value;
        const char* clearMode;
        const char* type;
    };
    const FenrixTextCase cases[] = {
        {0, "NONE", "SPEECH"}, {1, "LIVE ONLY", "MUSIC SPCH"}, {2, "ALL", "MUSIC"}, {3, "", ""}, {-1, "", ""},
    };
    StateGuard guard(getStateMutex());
    for (FenrixTextCase const& c : cases) {
        SCOPED_TRACE(c.value);
        // The record still holds what the previous case left (1 from initialize in the first
        // round), so a right answer here can only come from the argument.
        EXPECT_EQ(c.clearMode, ClearMode.Display(static_cast<eClearMode>(c.value)));
        EXPECT_EQ(c.type, FenrixType.Display(static_cast<eFenrixType>(c.value)));
        // The value held here, not the model's text.
        ClearMode.value = static_cast<eClearMode>(c.value);
        FenrixType.value = static_cast<eFenrixType>(c.value);
        EXPECT_EQ(c.clearMode, ClearMode.Display());
        EXPECT_EQ(c.type, FenrixType.Display());
    }
}

TEST_F(FenrixRecordsTest, ClearModeStepsWithinItsRangeHere)
{
    struct FenrixClearStepCase {
        int from;
        int steps;
        int to;
    };
    // The sum is limited to 0 to 2: 0 by 9 stops at 2, and 1 by -5 stops at 0. No binding exists,
    // so the change happens in the record itself.
    const FenrixClearStepCase steps[] = {{1, 1, 2}, {2, 1, 2}, {1, -5, 0}, {0, 9, 2}, {2, -1, 1}};
    StateGuard guard(getStateMutex());
    for (FenrixClearStepCase const& c : steps) {
        // Written directly, so that each case starts from its own number and not from the last
        // result.
        ClearMode.value = static_cast<eClearMode>(c.from);
        ClearMode.BumpValue(static_cast<eClearMode>(c.steps), Junctra::SV_ASPECT_UNITS);
        EXPECT_EQ(c.to, static_cast<int>(ClearMode.value)) << c.from << " by " << c.steps;
    }
}

TEST_F(FenrixRecordsTest, TheClearRowNeverShowsItsValue)
{
    StateGuard guard(getStateMutex());
    // Above the row's maximum of 0, which a direct write allows. Even so the text stays "", while
    // the selected filter below prints its number through "%d".
    FenrixClear.value = 7;
    EXPECT_EQ("", FenrixClear.Display());
    EXPECT_EQ("", FenrixClear.Display(3));
    SelectedBand.value = 12;
    EXPECT_EQ("12", SelectedBand.Display());
}

TEST(FenrixBandNameTest, FiltersCountFromOneInTheModel)
{
    EXPECT_EQ("Band_1_Frequency", FenrixBandName(0, "Frequency"));
    EXPECT_EQ("Band_4_Q", FenrixBandName(3, "Q"));
    EXPECT_EQ("Band_12_Gain", FenrixBandName(11, "Gain"));
}

// The console has every variable, but reconfig is never called, so no record is connected to it.
// Reads give 0 even right after a SetValue of 1, texts come back as "EMPTY", and the console must
// have received no line at all, not even a subscribe.
TEST_F(FenrixRecordsTest, BeforeBindingReadsAreZeroAndNothingIsSent)
{
    FenrixMenuTest::FenrixConsoleRig rig;
    FenrixMenuTest::AddFenrixVariables(rig.fake);
    StateGuard guard(getStateMutex());
    FenrixEnable.SetValue(1, Junctra::SV_ASPECT_UNITS);
    FilterQArray.SetValue(3, 2.5f, SV_ASPECT_OWN);
    FilterGainArray.BumpValue(0, 1.0f, Junctra::SV_ASPECT_UNITS);
    EXPECT_EQ(0, FenrixEnable.GetValue());
    EXPECT_EQ(0u, static_cast<unsigned int>(FenrixMode.GetValue()));
    EXPECT_EQ(0, LiftAfter.GetValue());
    EXPECT_EQ(0.0f, FilterFreqArray.GetValue(11));
    EXPECT_EQ("EMPTY", FenrixMode.Display(static_cast<eFenrixMode>(0)));
    EXPECT_EQ("EMPTY", FilterFreqArray.Display(0, 0.0f));
    EXPECT_TRUE(rig.fake.lines().empty());
}

// The arrays' own store is limited to 0 to 0: element i holds the model's
// value only when the mode's handler writes it directly.
TEST_F(FenrixRecordsTest, AnArrayKeepsNothingOfItsOwnButSendsToItsFilter)
{
    FenrixMenuTest::FenrixConsoleRig rig;
    FenrixMenuTest::AddFenrixVariables(rig.fake);
    {
        // The guard ends with this block. Held through the wait below, it would keep the handler
        // from storing reports that arrive on another thread.
        StateGuard guard(getStateMutex());
        _FenrixMenu.reconfig(&handler);
    }
    ASSERT_TRUE(eventually([] {
        StateGuard guard(getStateMutex());
        // Both ends of the array, so the test goes on only when the first and the last filter have
        // their model values, 1 and 12.
        return FilterQArray.GetValue(11) == 12.0f && FilterQArray.GetValue(0) == 1.0f;
    }));
    {
        StateGuard guard(getStateMutex());
        // Put there directly so that there is something to lose: the next call limits 2.5 to the
        // range 0 to 0, and the element goes from 4 to 0.
        FilterQArray.value[3] = 4.0f;
        FilterQArray.SetValue(3, 2.5f);
        EXPECT_EQ(0.0f, FilterQArray.value[3]);
        FilterQArray.SetValue(3, 2.5f, SV_ASPECT_OWN);
        // Index 11 is the last filter and goes out as Band_12_Gain.
        FilterGainArray.BumpValue(11, -1.0f, Junctra::SV_ASPECT_UNITS);
        // Past the twelfth filter: nothing.
        FilterGainArray.BumpValue(12, -1.0f, Junctra::SV_ASPECT_UNITS);
        EXPECT_EQ(0.0f, FilterGainArray.GetValue(12));
        EXPECT_EQ("", FilterGainArray.Display(12));
    }
    // The lines reach the console some time after the calls, hence a wait for each. Index 3 goes
    // out as Band_4 and the value as plain "2.5".
    EXPECT_TRUE(rig.fake.waitForLine(SentLine("set", FenrixPath("Band_4_Q"), "f", "2.5")));
    EXPECT_TRUE(rig.fake.waitForLine(SentLine("bump", FenrixPath("Band_12_Gain"), "f", "-1")));
    // Index 12 would have been named Band_13, so that name must not occur in any line.
    for (std::string const& line : rig.fake.lines())
        EXPECT_EQ(std::string::npos, line.find("Band_13")) << line;
    StateGuard guard(getStateMutex());
    // Texts now come from the console's variables and no longer read "EMPTY". The Q text is "1.0
    // q" in the model and is expected here as "1.0 Q".
    EXPECT_EQ("12.0 kHz", FilterFreqArray.Display(11)) << "a unit keeps the model's case";
    EXPECT_EQ("-1.0 dB", FilterGainArray.Display(0));
    EXPECT_EQ("1.0 Q", FilterQArray.Display(0)) << "no unit: capitals";
}

} // namespace
