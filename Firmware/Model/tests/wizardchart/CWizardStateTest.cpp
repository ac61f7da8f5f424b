// The chart's own mechanics: the order of handler, hook, flag and
// evaluation; the order of a transition; the nesting rule; vetoes; the
// variables' bounds; reset and invalid state numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "RecordingChart.h"

namespace OV2 {
namespace wizardchart {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using State = CWizardState::eCWizardStateState;

// The chart is only constructed here, not initialized, so these values come from construction
// alone. The empty log also shows that a new chart does not run the entry action of Inactive,
// although its first transition does run the exit action of that state.
TEST(WizardChartStart, StartsIdleWithEveryVariableAtItsInitialValueAndRunsNoAction)
{
    RecordingChart chart;
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::Inactive);
    EXPECT_EQ(chart.m_previousState, CWizardState::Inactive);
    EXPECT_EQ(chart.m_depth, 0);
    EXPECT_THAT(chart.log, IsEmpty());
    for (Event event : {Event::Next, Event::Previous, Event::Exit, Event::Cancel, Event::Timer}) {
        EXPECT_EQ(chart.flag(event), 0);
    }
    // The variables whose start value is not 0, and a few that start at 0.
    EXPECT_EQ(chart.m_CrossoverConfig.value, 4);
    EXPECT_EQ(chart.m_GEQConfig.value, 1);
    EXPECT_FLOAT_EQ(chart.m_SweepLevel.value, -120.0f);
    EXPECT_EQ(chart.m_Speaker2Way.value, 1);
    EXPECT_EQ(chart.m_SetupMidAmp.value, 1);
    EXPECT_EQ(chart.m_SetupLowAmp.value, 1);
    EXPECT_EQ(chart.m_SetupLowAmpBridgeMode.value, 1);
    EXPECT_EQ(chart.m_Error.value, 0);
    EXPECT_EQ(chart.m_RunAll.value, 0);
    EXPECT_EQ(chart.m_FenrixDone.value, 0);
}

// --- Dispatch: every table reaches the current state's own override ---------------

TEST(WizardChartDispatch, EveryStateReachesItsOwnEntryExitAndEventHandlers)
{
    RecordingChart chart;
    // With handler results of 0, each event stores a 0 flag, so the evaluation after fire finds
    // nothing to act on and one state can receive five events in a row. The hooks still run after
    // a vetoing handler, which is why the expected list holds two lines per event.
    for (auto& results : chart.handlerResult) {
        results.fill(0); // no event may move the chart here
    }
    for (int32_t number = 0; number < CWizardState::kStateCount; ++number) {
        const std::string name = stateName(number);
        // The jump is itself a transition and logs an exit and an entry, so the log is cleared
        // after it. Without the assertion, a chart in the wrong state would fail on twelve log
        // lines and hide the cause.
        chart.setCWizardStateState(static_cast<State>(number));
        ASSERT_EQ(chart.getCWizardStateState(), number);
        chart.log.clear();
        chart.onExitCWizardStateState();
        chart.onEntryCWizardStateState();
        chart.fire(Event::Next);
        chart.fire(Event::Previous);
        chart.fire(Event::Exit);
        chart.fire(Event::Cancel);
        chart.fire(Event::Timer, 75);
        EXPECT_THAT(chart.log, ElementsAre("exit:" + name, "entry:" + name, name + "_WizardNext", "WizardNextFxn",
                                           name + "_WizardPrevious", "WizardPreviousFxn", name + "_WizardExit",
                                           "WizardExitFxn", name + "_WizardCancel", "WizardCancelFxn",
                                           name + "_WizardTimer(75)", "WizardTimerFxn(75)"))
            << name;
    }
}

TEST(WizardChartDispatch, InitializeRunsEveryStatesInitializerInStateOrder)
{
    RecordingChart chart;
    chart.CWizardStateInitialize();
    // Asserted first because the loop uses the state number as an index into the log; a shorter
    // log would be read past its end.
    ASSERT_EQ(chart.log.size(), static_cast<std::size_t>(CWizardState::kStateCount));
    for (int32_t number = 0; number < CWizardState::kStateCount; ++number) {
        EXPECT_EQ(chart.log[static_cast<std::size_t>(number)], std::string("initialize_") + stateName(number));
    }
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::Inactive);
}

// --- Events ------------------------------------------------------------------------

TEST(WizardChartEvent, HandlerThenHookThenFlagThenEvaluation)
{
    RecordingChart chart;
    // The exact lists expected after enter hold none of its own exit or entry lines, so a list
    // starts with what the test itself causes.
    chart.enter(CWizardState::StartFromWhat);
    // No flag takes the value -1, so it tells a hook that did not run from one that saw the flag
    // still at 0.
    int flagSeenByHook = -1;
    chart.inHook[index(Event::Next)] = [&] { flagSeenByHook = chart.m_nextFlag; };
    EXPECT_EQ(chart.fire(Event::Next), 1);
    // The flag was stored after the hook and before the evaluation that used it.
    EXPECT_EQ(flagSeenByHook, 0);
    EXPECT_THAT(chart.log, ElementsAre("StartFromWhat_WizardNext", "WizardNextFxn", "exit:StartFromWhat",
                                       "entry:ConfirmCurrentSettings"));
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::ConfirmCurrentSettings);
    // The event's result is the flag it stored, although the move cleared it.
    EXPECT_EQ(chart.m_nextFlag, 0);
}

TEST(WizardChartEvent, TimerPassesTheElapsedTimeToHandlerAndHook)
{
    RecordingChart chart;
    chart.enter(CWizardState::SelectInput);
    EXPECT_EQ(chart.fire(Event::Timer, 1234), 1);
    EXPECT_THAT(chart.log, ElementsAre("SelectInput_WizardTimer(1234)", "WizardTimerFxn(1234)"));
    // No timer rule in this state: the flag stays set and nothing moves.
    EXPECT_EQ(chart.m_timerFlag, 1);
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::SelectInput);
}

// One row gives the results of the state's handler and of the hook, and the flag that must follow
// from them: 1 if both are non-zero, otherwise 0.
struct VetoCase {
    const char* name;
    int handler;
    int hook;
    int flag;
};

TEST(WizardChartEvent, HandlerOrHookReturningZeroVetoesTheEvent)
{
    // The last row tells a logical test from a bitwise one: 2 & 1 is 0 and would veto, while 2 &&
    // 1 gives the expected 1. It also shows that the flag is stored as 1 and not as the handler's
    // 2.
    const VetoCase cases[] = {
        {"both accept", 1, 1, 1},
        {"handler vetoes", 0, 1, 0},
        {"hook vetoes", 1, 0, 0},
        {"both veto", 0, 0, 0},
        {"any non-zero result accepts", 2, 1, 1},
    };
    for (const VetoCase& c : cases) {
        RecordingChart chart;
        chart.enter(CWizardState::StartFromWhat);
        chart.handlerResult[CWizardState::StartFromWhat][index(Event::Exit)] = c.handler;
        chart.hookResult[index(Event::Exit)] = c.hook;
        EXPECT_EQ(chart.fire(Event::Exit), c.flag) << c.name;
        const State expected = c.flag == 1 ? CWizardState::Inactive : CWizardState::StartFromWhat;
        EXPECT_EQ(chart.getCWizardStateState(), expected) << c.name;
        // Checked for vetoes only: an accepted Exit moves the chart, which clears the flag as
        // well, so a 0 would prove nothing there.
        if (c.flag == 0) {
            EXPECT_EQ(chart.m_exitFlag, 0) << c.name;
        }
    }
}

TEST(WizardChartEvent, VetoedEventClearsAFlagSetBefore)
{
    RecordingChart chart;
    chart.enter(CWizardState::SelectInput);
    // SelectInput has no rule for Timer, so the accepted flag outlives its event and is still 1
    // when the second one comes.
    chart.fire(Event::Timer);
    ASSERT_EQ(chart.m_timerFlag, 1);
    chart.handlerResult[CWizardState::SelectInput][index(Event::Timer)] = 0;
    EXPECT_EQ(chart.fire(Event::Timer), 0);
    EXPECT_EQ(chart.m_timerFlag, 0);
}

// --- Transitions -------------------------------------------------------------------

TEST(WizardChartTransition, ExitThenStateChangeThenFlagsClearedThenEntry)
{
    RecordingChart chart;
    chart.enter(CWizardState::SelectInput);
    // Written straight into the fields, the flags cause no evaluation and are still pending when
    // the jump starts.
    chart.m_nextFlag = 1;
    chart.m_timerFlag = 1;
    chart.m_cancelFlag = 1;
    State stateSeenByEntry = CWizardState::Inactive;
    State previousSeenByEntry = CWizardState::Inactive;
    int flagsSeenByEntry = -1;
    chart.inEntry[CWizardState::SelectGEQ] = [&] {
        stateSeenByEntry = chart.getCWizardStateState();
        previousSeenByEntry = chart.m_previousState;
        // Flags hold 0 or 1, so a sum of 0 means that all five are clear; the three set above
        // would give 3.
        flagsSeenByEntry =
            chart.m_nextFlag + chart.m_previousFlag + chart.m_exitFlag + chart.m_cancelFlag + chart.m_timerFlag;
    };
    chart.setCWizardStateState(CWizardState::SelectGEQ);
    EXPECT_THAT(chart.log, ElementsAre("exit:SelectInput", "entry:SelectGEQ"));
    EXPECT_EQ(stateSeenByEntry, CWizardState::SelectGEQ);
    EXPECT_EQ(previousSeenByEntry, CWizardState::SelectInput);
    EXPECT_EQ(flagsSeenByEntry, 0);
}

TEST(WizardChartTransition, SelfTransitionRunsExitAndEntryAgainAndClearsFlags)
{
    RecordingChart chart;
    chart.enter(CWizardState::MatchReference);
    chart.m_previousFlag = 1;
    chart.setCWizardStateState(CWizardState::MatchReference);
    EXPECT_THAT(chart.log, ElementsAre("exit:MatchReference", "entry:MatchReference"));
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::MatchReference);
    EXPECT_EQ(chart.m_previousFlag, 0);
}

TEST(WizardChartTransition, InvalidStateNumberReentersTheCurrentState)
{
    for (int32_t number : {102, 1000, -1}) {
        RecordingChart chart;
        // Entering SelectGEQ first gives m_previousState a value other than the current state. The
        // invalid jump then runs exit and entry of SelectInput and clears the flags, but does not
        // overwrite SelectGEQ as the previous state.
        chart.enter(CWizardState::SelectGEQ);
        chart.setCWizardStateState(CWizardState::SelectInput);
        chart.log.clear();
        chart.m_timerFlag = 1;
        chart.setCWizardStateState(static_cast<State>(number));
        EXPECT_THAT(chart.log, ElementsAre("exit:SelectInput", "entry:SelectInput")) << number;
        EXPECT_EQ(chart.getCWizardStateState(), CWizardState::SelectInput) << number;
        EXPECT_EQ(chart.m_previousState, CWizardState::SelectGEQ) << number;
        EXPECT_EQ(chart.m_timerFlag, 0) << number;
    }
}

TEST(WizardChartTransition, HighestStateNumberIsValid)
{
    RecordingChart chart;
    chart.setCWizardStateState(CWizardState::StorePreset);
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::StorePreset);
}

TEST(WizardChartTransition, CurrentStateOutsideTheTablesRunsNoActionAndTakesNoEvent)
{
    RecordingChart chart;
    // Set directly, because setCWizardStateState would turn 150 down. The event finds no handler
    // for this number, which counts as a veto, yet the hook still runs; hence the lone hook line
    // in the log and the flag of 0.
    chart.m_state = static_cast<State>(150);
    EXPECT_EQ(chart.fire(Event::Next), 0);
    EXPECT_EQ(chart.m_nextFlag, 0);
    chart.onEntryCWizardStateState();
    chart.onExitCWizardStateState();
    EXPECT_THAT(chart.log, ElementsAre("WizardNextFxn"));
    // A direct jump brings the chart back into its states.
    chart.log.clear();
    chart.setCWizardStateState(CWizardState::SelectInput);
    EXPECT_THAT(chart.log, ElementsAre("entry:SelectInput"));
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::SelectInput);
}

TEST(WizardChartTransition, ResetReturnsToIdleWithoutActionsAndKeepsVariablesAndFlags)
{
    RecordingChart chart;
    chart.enter(CWizardState::SelectGEQ);
    chart.setCWizardStateState(CWizardState::SelectInput);
    chart.SetRunAllValue(2);
    chart.fire(Event::Timer);
    chart.m_depth = 3; // as left behind by a step that failed half-way
    chart.log.clear();
    chart.CWizardStateResetState();
    EXPECT_THAT(chart.log, IsEmpty());
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::Inactive);
    EXPECT_EQ(chart.m_previousState, CWizardState::Inactive);
    EXPECT_EQ(chart.m_depth, 0);
    EXPECT_EQ(chart.m_RunAll.value, 2);
    EXPECT_EQ(chart.m_timerFlag, 1);
    // With the depth back at 0 a change is evaluated at once again.
    chart.setCWizardStateState(CWizardState::SelectInput);
    // With the depth still at 3, this write would be stored without an evaluation and the chart
    // would stay in SelectInput.
    chart.SetErrorValue(1);
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::DisplayError);
}

// --- Nesting -----------------------------------------------------------------------

TEST(WizardChartNesting, VariableUpdatedInsideAHandlerMovesTheChartOnlyAfterTheEvent)
{
    RecordingChart chart;
    chart.enter(CWizardState::SelectInput);
    // RunAll 1 makes Next lead to SelectGEQ, so two moves compete after the event.
    chart.SetRunAllValue(1);
    State seenAfterUpdate = CWizardState::Inactive;
    chart.inHandler[CWizardState::SelectInput][index(Event::Next)] = [&] {
        chart.UpdateError(1);
        seenAfterUpdate = chart.getCWizardStateState();
    };
    EXPECT_EQ(chart.fire(Event::Next), 1);
    EXPECT_EQ(seenAfterUpdate, CWizardState::SelectInput);
    // The one evaluation sees the Next flag and Error together: Error wins.
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::DisplayError);
    EXPECT_THAT(chart.log, ElementsAre("SelectInput_WizardNext", "update_Error(1)", "WizardNextFxn", "exit:SelectInput",
                                       "entry:DisplayError"));
}

TEST(WizardChartNesting, VariableSetInsideAHookWaitsForTheEvent)
{
    RecordingChart chart;
    chart.enter(CWizardState::SelectInput);
    State seenInHook = CWizardState::Inactive;
    chart.inHook[index(Event::Timer)] = [&] {
        chart.SetErrorValue(1);
        seenInHook = chart.getCWizardStateState();
    };
    chart.fire(Event::Timer);
    EXPECT_EQ(seenInHook, CWizardState::SelectInput);
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::DisplayError);
}

TEST(WizardChartNesting, EventRaisedInsideAHandlerIsEvaluatedOnceByTheOutermostCall)
{
    RecordingChart chart;
    chart.enter(CWizardState::StartFromWhat);
    State seenAfterInner = CWizardState::Inactive;
    // The inner event only stores its Next flag; the outer one adds Timer and evaluates once. If
    // the inner call evaluated too, the chart would reach ConfirmCurrentSettings early and the
    // outer Timer would carry it on to SelectInput, because that page leaves on Timer.
    chart.inHandler[CWizardState::StartFromWhat][index(Event::Timer)] = [&] {
        chart.UpdateWizardNext();
        seenAfterInner = chart.getCWizardStateState();
    };
    chart.fire(Event::Timer);
    EXPECT_EQ(seenAfterInner, CWizardState::StartFromWhat);
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::ConfirmCurrentSettings);
    EXPECT_EQ(chart.m_depth, 0);
}

TEST(WizardChartNesting, ChangeInsideAnUpdateHookWaitsForTheUpdate)
{
    // An update hook that sets another variable: both are evaluated once, after the hook.
    struct Chart : RecordingChart {
        int update_Choice(eChoice) override
        {
            SetErrorValue(1);
            seen = getCWizardStateState();
            return 5;
        }
        State seen = Inactive;
    } nested;
    nested.enter(CWizardState::SelectInput);
    EXPECT_EQ(nested.UpdateChoice(1), 5);
    EXPECT_EQ(nested.seen, CWizardState::SelectInput);
    EXPECT_EQ(nested.getCWizardStateState(), CWizardState::DisplayError);
    EXPECT_EQ(nested.m_depth, 0);
}

TEST(WizardChartNesting, VariableUpdatedInAnEntryActionAtTopLevelMovesTheChartAtOnce)
{
    RecordingChart chart;
    State seenInEntry = CWizardState::Inactive;
    // A jump from the top level does not raise the depth, so the update in this entry action
    // counts as an outermost call and evaluates at once. The whole move to DisplayError runs while
    // the entry action of SelectInput is still on the stack. Code after such an update must not
    // assume that its own state is still the current one.
    chart.inEntry[CWizardState::SelectInput] = [&] {
        chart.UpdateError(1);
        seenInEntry = chart.getCWizardStateState();
        chart.log.push_back("entry:SelectInput continues");
    };
    chart.setCWizardStateState(CWizardState::SelectInput);
    EXPECT_EQ(seenInEntry, CWizardState::DisplayError);
    EXPECT_THAT(chart.log, ElementsAre("exit:Inactive", "entry:SelectInput", "update_Error(1)", "exit:SelectInput",
                                       "entry:DisplayError", "entry:SelectInput continues"));
}

TEST(WizardChartNesting, EntryActionInsideAHandlerDoesNotEvaluate)
{
    RecordingChart chart;
    chart.enter(CWizardState::StartFromWhat);
    chart.inEntry[CWizardState::SelectInput] = [&] { chart.SetErrorValue(1); };
    // The handler jumps directly; the entry action's change waits for the event's end.
    chart.handlerResult[CWizardState::StartFromWhat][index(Event::Cancel)] = 1;
    State seenAfterJump = CWizardState::Inactive;
    // Here the jump runs inside an event, so the depth is above 0 and the Error set by the entry
    // action is only stored. The evaluation at the end of the event starts from SelectInput, the
    // state the handler jumped to.
    chart.inHandler[CWizardState::StartFromWhat][index(Event::Cancel)] = [&] {
        chart.setCWizardStateState(CWizardState::SelectInput);
        seenAfterJump = chart.getCWizardStateState();
    };
    chart.fire(Event::Cancel);
    EXPECT_EQ(seenAfterJump, CWizardState::SelectInput);
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::DisplayError);
}

TEST(WizardChartNesting, HandlerThatThrowsLeavesTheDepthAsItWas)
{
    RecordingChart chart;
    chart.enter(CWizardState::SelectInput);
    // The throw comes before the flag is stored, so the flag stays 0. The depth has to come down
    // during unwinding as well: left at 1, it would make later outermost calls look nested and
    // their changes would no longer be evaluated.
    chart.inHandler[CWizardState::SelectInput][index(Event::Timer)] = [] { throw std::runtime_error("step failed"); };
    EXPECT_THROW(chart.fire(Event::Timer), std::runtime_error);
    EXPECT_EQ(chart.m_depth, 0);
    EXPECT_EQ(chart.m_timerFlag, 0);
    // The chart still evaluates the next change.
    chart.SetErrorValue(1);
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::DisplayError);
}

TEST(WizardChartNesting, UpdateHookThatThrowsLeavesTheDepthAsItWas)
{
    struct Chart : RecordingChart {
        int update_StartFrom(eStartFrom) override { throw std::runtime_error("step failed"); }
    } chart;
    chart.enter(CWizardState::SelectInput);
    EXPECT_THROW(chart.UpdateStartFrom(1), std::runtime_error);
    EXPECT_EQ(chart.m_depth, 0);
    // The value is stored before the hook runs, so the new 1 remains although the call threw.
    EXPECT_EQ(chart.m_StartFrom.value, 1);
}

// --- Variables -----------------------------------------------------------------------

struct BoundCase {
    const char* name;
    int32_t value;
    int stored;
};

TEST(WizardChartVariables, ValueAboveTheMaximumIsRefusedWithoutHookOrEvaluation)
{
    // LevelAssistOutput: maximum 8, no lower bound.
    const BoundCase cases[] = {
        {"above the maximum", 9, 0}, {"far above", 1000000, 0}, {"the maximum", 8, 1}, {"zero", 0, 1},
        {"negative", -5, 1},         {"lowest", INT32_MIN, 1},
    };
    for (bool update : {false, true}) {
        for (const BoundCase& c : cases) {
            RecordingChart chart;
            chart.enter(CWizardState::SelectInput);
            // No row writes a 3, so a refused value can be told from a stored one, even from a
            // stored 0.
            chart.m_LevelAssistOutput.value = 3;
            chart.m_Error.value = 1; // pending: any evaluation moves to DisplayError
            // A 7 is neither the 0 of a refusal nor the 1 that Set returns, so it can only be the
            // hook's result passed on by Update.
            chart.updateHookResult = 7;
            const int result =
                update ? chart.UpdateLevelAssistOutput(c.value) : chart.SetLevelAssistOutputValue(c.value);
            const std::string what = std::string(update ? "Update, " : "Set, ") + c.name;
            if (c.stored == 1) {
                EXPECT_EQ(result, update ? 7 : 1) << what;
                EXPECT_EQ(chart.m_LevelAssistOutput.value, c.value) << what;
                EXPECT_EQ(chart.getCWizardStateState(), CWizardState::DisplayError) << what;
            } else {
                EXPECT_EQ(result, 0) << what;
                EXPECT_EQ(chart.m_LevelAssistOutput.value, 3) << what;
                EXPECT_EQ(chart.getCWizardStateState(), CWizardState::SelectInput) << what;
            }
            // The log is empty after a refusal, and an accepted Set starts it with the exit from
            // SelectInput. The hook's line comes first only after an accepted Update.
            const bool hookRan =
                !chart.log.empty() && chart.log.front() == "update_LevelAssistOutput(" + std::to_string(c.value) + ")";
            EXPECT_EQ(hookRan, update && c.stored == 1) << what;
        }
    }
}

TEST(WizardChartVariables, SetRunsNoHookAndUpdateGivesTheHooksResult)
{
    RecordingChart chart;
    // With a hook that answers 0, Update returns 0 although it stored the value. A caller cannot
    // tell this from a refusal by the result alone and has to read the variable.
    chart.updateHookResult = 0;
    EXPECT_EQ(chart.SetChoiceValue(1), 1);
    EXPECT_THAT(chart.log, IsEmpty());
    EXPECT_EQ(chart.UpdateChoice(0), 0);
    EXPECT_EQ(chart.m_Choice.value, 0);
    EXPECT_THAT(chart.log, ElementsAre("update_Choice(0)"));
}

TEST(WizardChartVariables, SweepLevelComparesAsFloat)
{
    struct FloatCase {
        float value;
        int stored;
    };
    // The maximum is 0. Cut to integers, 0.5 and 0.001 would both become 0 and pass; compared as
    // floats they are above it. The -200 shows that the start value of -120 is not a lower bound.
    const FloatCase cases[] = {{0.5f, 0}, {0.001f, 0}, {0.0f, 1}, {-0.25f, 1}, {-200.0f, 1}};
    for (const FloatCase& c : cases) {
        RecordingChart chart;
        EXPECT_EQ(chart.SetSweepLevelValue(c.value), c.stored) << c.value;
        EXPECT_FLOAT_EQ(chart.m_SweepLevel.value, c.stored == 1 ? c.value : -120.0f) << c.value;
        EXPECT_EQ(chart.UpdateSweepLevel(c.value), c.stored) << c.value;
    }
}

TEST(WizardChartVariables, EveryVariableKeepsItsOwnMaximum){
// Expanded once for each row of the variable list. For LevelAssistOutput, with its maximum of 8,
// it writes 9 and expects 0 and the untouched start value, then writes 8 and expects it to be
// stored. The name in the messages identifies the variable, since all expansions share one source
// line.
#define WIZARDCHART_CHECK_MAXIMUM(name, type, maximum, initial)                                                        \
    {                                                                                                                  \
        RecordingChart chart;                                                                                          \
        EXPECT_EQ(chart.Set##name##Value(static_cast<type>(maximum + 1)), 0) << #name;                                 \
        EXPECT_EQ(chart.m_##name.value, static_cast<type>(initial)) << #name;                                          \
        EXPECT_EQ(chart.Update##name(static_cast<type>(maximum)), 1) << #name;                                         \
        EXPECT_EQ(chart.m_##name.value, static_cast<type>(maximum)) << #name;                                          \
    }
    CWIZARDSTATE_VARIABLES(WIZARDCHART_CHECK_MAXIMUM)
#undef WIZARDCHART_CHECK_MAXIMUM
}

TEST(WizardChartVariables, UpdateInMatchReferenceAdjustStoresButWaitsForNext)
{
    RecordingChart chart;
    chart.enter(CWizardState::MatchReferenceAdjust);
    // Starting from 2 makes the update to 0 a real change. The output decides only together with
    // Next: 0 leads to LevelAssistComplete, while a value above 0 leads back to MatchReference.
    chart.m_LevelAssistOutput.value = 2;
    EXPECT_EQ(chart.UpdateLevelAssistOutput(0), 1);
    EXPECT_THAT(chart.log, ElementsAre("update_LevelAssistOutput(0)"));
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::MatchReferenceAdjust);
    chart.fire(Event::Next);
    EXPECT_EQ(chart.getCWizardStateState(), CWizardState::LevelAssistComplete);
}

} // namespace
} // namespace wizardchart
} // namespace OV2
