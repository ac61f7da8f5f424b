// The wizard's Fenrix set-up steps on the product's files over the simulated
// DSP: what each step writes into the suppressor, the page delays, and when
// the ring-out ends by itself (every wanted filter placed) or by a question
// (no new filter for a while). The actions are called here as the chart
// calls them; FenrixWizardRunTest drives the whole section through the
// wizard object's SVs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wizardfenrix/FenrixWizardRig.h"

namespace OV2 {
namespace objecttest {
namespace {

class FenrixSteps : public ::testing::Test {
protected:
    FenrixWizardRig f;
};

// The pages that only wait: each moves on at the first tick past its delay,
// its time starting again after each move and on each entry.
TEST_F(FenrixSteps, WaitingPagesMoveOnAtTheFirstTickPastTheirDelay)
{
    struct Case {
        const char* name;
        FenrixStepAccess::Entry entry;
        FenrixStepAccess::Timer timer;
        int ticks;
    };
    const Case cases[] = {
        {"StartFenrix: one second", FenrixStepAccess::startFenrixEntry, FenrixStepAccess::startFenrixTimer, 21},
        {"GainStop: two seconds", FenrixStepAccess::gainStopEntry, FenrixStepAccess::gainStopTimer, 41},
        {"FenrixComplete: one second", FenrixStepAccess::fenrixCompleteEntry, FenrixStepAccess::fenrixCompleteTimer,
         21},
    };
    for (const Case& c : cases) {
        f.enter(c.entry);
        EXPECT_EQ(c.ticks, f.ticksUntilDone(c.timer, 100)) << c.name;
        EXPECT_EQ(c.ticks, f.ticksUntilDone(c.timer, 100)) << c.name;
        f.ticks(c.timer, c.ticks - 5);
        f.enter(c.entry);
        EXPECT_EQ(c.ticks, f.ticksUntilDone(c.timer, 100)) << c.name;
    }
}

TEST_F(FenrixSteps, LeavingGainDownSwitchesTheSuppressorOffClearsItAndFixesItsMode)
{
    f.setFenrix("Fenrix", "On");
    f.setFenrix("FilterMode", "Live");
    f.placeFilter(3, 1);
    f.placeFilter(5, 2);
    ASSERT_EQ("Fixed", f.getFenrix("Band_1_Type"));
    ASSERT_EQ("Live", f.getFenrix("Band_7_Type"));
    f.watchFenrix();

    f.leave(FenrixStepAccess::gainDownExit);

    EXPECT_EQ("Off", f.getFenrix("Fenrix"));
    EXPECT_EQ("Fixed", f.getFenrix("FilterMode"));
    EXPECT_EQ("None", f.getFenrix("Band_1_Type"));
    EXPECT_EQ("None", f.getFenrix("Band_7_Type"));
    EXPECT_EQ("0", f.getFenrix("ClearAll")); // the button fell back
    EXPECT_FLOAT_EQ(1.0f, f.dsp("Bypass"));
    EXPECT_FLOAT_EQ(0.0f, f.dsp("FilterMode"));
    // Off first, so the clearing never meets a running ring-out; the mode last.
    EXPECT_EQ((std::vector<std::string>{"Fenrix", "ClearAll", "ClearAll", "FilterMode"}), f.fenrixWrites());
}

TEST_F(FenrixSteps, DefaultFilterAnswerSetsSixFixedFiltersAndNextIsNeverRefused)
{
    struct Case {
        const char* name;
        int32_t choice;
        const char* fixedFilters;
    };
    const Case cases[] = {{"yes takes the default", 1, "6"}, {"no leaves the count to the user", 0, "3"}};
    for (const Case& c : cases) {
        f.setFenrix("MaxFixedFilters", "3");
        f.chart(FenrixStepAccess::choice).value = c.choice;
        EXPECT_EQ(1, f.next(FenrixStepAccess::promptDefaultFiltersNext)) << c.name;
        EXPECT_EQ(c.fixedFilters, f.getFenrix("MaxFixedFilters")) << c.name;
    }
}

TEST_F(FenrixSteps, DefaultFilterPageOffersYesFirst)
{
    f.setWizard("WizardChoice", "No");
    f.enter(FenrixStepAccess::promptDefaultFiltersEntry);
    EXPECT_EQ("Yes", f.getWizard("WizardChoice"));
}

TEST_F(FenrixSteps, GainUpSwitchesTheSuppressorOnAndStartsUndone)
{
    f.setFenrix("Fenrix", "Off");
    f.chart(FenrixStepAccess::fenrixDone).value = 1;
    f.enter(FenrixStepAccess::gainUpEntry);
    EXPECT_EQ("On", f.getFenrix("Fenrix"));
    EXPECT_FLOAT_EQ(0.0f, f.dsp("Bypass"));
    EXPECT_EQ(0, f.chart(FenrixStepAccess::fenrixDone).value);
}

TEST_F(FenrixSteps, GainUpEnteredWithEveryFilterPlacedEndsAboutASecondLater)
{
    f.setFilterCount(6);
    f.enter(FenrixStepAccess::gainUpEntry);
    // The first tick sees the count as new and starts the wait at 0; the
    // tick that brings it to 1050 ms ends the ring-out.
    f.ticks(FenrixStepAccess::gainUpTimer, 21);
    EXPECT_EQ(0, f.chart(FenrixStepAccess::fenrixDone).value);
    EXPECT_EQ(1, f.tick(FenrixStepAccess::gainUpTimer));
    EXPECT_EQ(1, f.chart(FenrixStepAccess::fenrixDone).value);
}

// Nothing new to see, yet the count is full from the start: the wait that
// the entry began is not taken as the second of settling.
TEST_F(FenrixSteps, GainUpWithoutFixedFiltersWantedStillWaitsASecond)
{
    f.setFenrix("MaxFixedFilters", "0");
    f.setFilterCount(0);
    f.enter(FenrixStepAccess::gainUpEntry);
    EXPECT_EQ(22, f.ticksUntilDone(FenrixStepAccess::gainUpTimer, 100));
    EXPECT_EQ(1, f.chart(FenrixStepAccess::fenrixDone).value);
}

TEST_F(FenrixSteps, GainUpEndsOnceTheLastWantedFilterHasStayedForASecond)
{
    f.setFenrix("MaxFixedFilters", "2");
    f.enter(FenrixStepAccess::gainUpEntry);
    f.ticks(FenrixStepAccess::gainUpTimer, 30);
    f.setFilterCount(1);
    f.ticks(FenrixStepAccess::gainUpTimer, 100);
    f.setFilterCount(2);
    EXPECT_EQ(22, f.ticksUntilDone(FenrixStepAccess::gainUpTimer, 1000));
    EXPECT_EQ(1, f.chart(FenrixStepAccess::fenrixDone).value);
}

// The ring-out times out (1 with FenrixDone 0, so the chart asks the user)
// 10 s after the last new filter, or after 30 s without any.
TEST_F(FenrixSteps, GainUpAsksTheUserWhenNoNewFilterComes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> counts; // from tick, the block's count
        int ticks;                                 // made until the step returned 1
    };
    const Case cases[] = {
        {"no filter at all: 30 s counted from the entry's 1100 ms", {}, 579},
        {"filters rising to 2 of 6: 10 s after the second", {{5, 1.0f}, {10, 2.0f}}, 212},
        {"a filter that goes away restarts nothing", {{5, 1.0f}, {10, 2.0f}, {50, 1.0f}}, 212},
    };
    for (const Case& c : cases) {
        f.setFilterCount(0);
        f.enter(FenrixStepAccess::gainUpEntry);
        int returned = 0;
        int tick = 0;
        while (returned == 0 && tick < 2000) {
            for (const auto& count : c.counts) {
                if (count.first == tick)
                    f.setFilterCount(count.second);
            }
            returned = f.tick(FenrixStepAccess::gainUpTimer);
            ++tick;
        }
        EXPECT_EQ(c.ticks, tick) << c.name;
        EXPECT_EQ(0, f.chart(FenrixStepAccess::fenrixDone).value) << c.name;
    }
}

TEST_F(FenrixSteps, GainUpForgetsTheFiltersOfAnEarlierRingOut)
{
    f.setFilterCount(2);
    f.enter(FenrixStepAccess::gainUpEntry);
    EXPECT_EQ(202, f.ticksUntilDone(FenrixStepAccess::gainUpTimer, 1000));
    // Back for a new ring-out with an empty suppressor: the 30 s wait.
    f.setFilterCount(0);
    f.enter(FenrixStepAccess::gainUpEntry);
    EXPECT_EQ(579, f.ticksUntilDone(FenrixStepAccess::gainUpTimer, 1000));
}

TEST_F(FenrixSteps, DoneQuestionWaitsForTheUserUntilTheLastFilterComes)
{
    f.setWizard("WizardChoice", "No");
    f.setFilterCount(2);
    f.chart(FenrixStepAccess::fenrixDone).value = 1;
    f.enter(FenrixStepAccess::promptFenrixDoneEntry);
    EXPECT_EQ("Yes", f.getWizard("WizardChoice"));
    EXPECT_EQ(0, f.chart(FenrixStepAccess::fenrixDone).value);

    // No time-out: two minutes pass without a move.
    EXPECT_EQ(0, f.ticksUntilDone(FenrixStepAccess::promptFenrixDoneTimer, 2400));
    f.setFilterCount(6);
    EXPECT_EQ(22, f.ticksUntilDone(FenrixStepAccess::promptFenrixDoneTimer, 100));
    EXPECT_EQ(1, f.chart(FenrixStepAccess::fenrixDone).value);
}

TEST_F(FenrixSteps, DoneQuestionEnteredWithEveryFilterPlacedEndsAboutASecondLater)
{
    f.setFilterCount(6);
    f.enter(FenrixStepAccess::promptFenrixDoneEntry);
    EXPECT_EQ(22, f.ticksUntilDone(FenrixStepAccess::promptFenrixDoneTimer, 100));
}

// A wait that reaches 1100 ms is taken as one that began before the count
// was full and starts again; one ms less ends the step.
TEST_F(FenrixSteps, TheSettlingWaitStartsAgainFromExactly1100Ms)
{
    const struct {
        const char* name;
        unsigned long ms;
        int returned;
    } cases[] = {
        {"1099 ms settle", 1099, 1},
        {"1100 ms start again", 1100, 0},
    };
    f.setFilterCount(6);
    for (const auto& c : cases) {
        for (const auto timer : {FenrixStepAccess::promptFenrixDoneTimer, FenrixStepAccess::gainUpTimer}) {
            f.enter(timer == FenrixStepAccess::gainUpTimer ? FenrixStepAccess::gainUpEntry
                                                           : FenrixStepAccess::promptFenrixDoneEntry);
            EXPECT_EQ(0, f.tick(timer)) << c.name; // the entry's wait starts again at 0
            EXPECT_EQ(c.returned, f.tick(timer, c.ms)) << c.name;
            EXPECT_EQ(c.returned, f.chart(FenrixStepAccess::fenrixDone).value) << c.name;
            // Started again: a further second and a tick settle it.
            if (c.returned == 0) {
                EXPECT_EQ(21, f.ticksUntilDone(timer, 100)) << c.name;
            }
        }
    }
}

TEST_F(FenrixSteps, ResultSwitchesToLiveFilteringAndKeepsTheFixedFilters)
{
    f.setFenrix("FilterMode", "Fixed");
    f.placeFilter(4, 1);
    f.enter(FenrixStepAccess::fenrixResultEntry);
    EXPECT_EQ("Live", f.getFenrix("FilterMode"));
    EXPECT_FLOAT_EQ(1.0f, f.dsp("FilterMode"));
    EXPECT_EQ("Fixed", f.getFenrix("Band_1_Type"));
}

TEST_F(FenrixSteps, CompleteTellsTheControllerWhenAllTheWizardsHaveRun)
{
    struct Case {
        const char* runAll;
        const char* wizardExit;
    };
    const Case cases[] = {{"Wizards", "Yes"}, {"Setup", "No"}, {"None", "No"}};
    for (const Case& c : cases) {
        f.setWizard("WizardExit", "No");
        f.setWizard("WizardRunAll", c.runAll);
        f.enter(FenrixStepAccess::fenrixCompleteEntry);
        f.ticks(FenrixStepAccess::fenrixCompleteTimer, 20);
        EXPECT_EQ("No", f.getWizard("WizardExit")) << c.runAll;
        EXPECT_EQ(1, f.tick(FenrixStepAccess::fenrixCompleteTimer)) << c.runAll;
        EXPECT_EQ(c.wizardExit, f.getWizard("WizardExit")) << c.runAll;
    }
}

// Without a suppressor named exactly "Fenrix" every step leaves the chain
// alone: the ring-out ends by its 30 s time-out and the question waits.
TEST(FenrixStepsWithoutSuppressor, StepsTouchNothingAndTheRingOutTimesOut)
{
    FenrixWizardRig f("fenrix");
    f.setFenrix("Fenrix", "On");
    f.setFenrix("FilterMode", "Live");
    f.setFenrix("MaxFixedFilters", "3");
    f.setFilterCount(3);

    f.leave(FenrixStepAccess::gainDownExit);
    f.chart(FenrixStepAccess::choice).value = 1;
    EXPECT_EQ(1, f.next(FenrixStepAccess::promptDefaultFiltersNext));
    f.enter(FenrixStepAccess::gainUpEntry);
    EXPECT_EQ(579, f.ticksUntilDone(FenrixStepAccess::gainUpTimer, 1000));
    EXPECT_EQ(0, f.chart(FenrixStepAccess::fenrixDone).value);
    f.enter(FenrixStepAccess::promptFenrixDoneEntry);
    EXPECT_EQ(0, f.ticksUntilDone(FenrixStepAccess::promptFenrixDoneTimer, 1000));
    f.enter(FenrixStepAccess::fenrixResultEntry);

    EXPECT_EQ("On", f.getFenrix("Fenrix"));
    EXPECT_EQ("Live", f.getFenrix("FilterMode"));
    EXPECT_EQ("3", f.getFenrix("MaxFixedFilters"));
}

} // namespace
} // namespace objecttest
} // namespace OV2
