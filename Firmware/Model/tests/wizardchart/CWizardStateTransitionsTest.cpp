// The wizard's flow driven through the chart's own operations: whole runs of
// the setup, the room measurement and the Fenrix set-up, then the cases in
// which the order of a state's rules decides the page that follows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "RecordingChart.h"

namespace OV2 {
namespace wizardchart {
namespace {

using ::testing::IsEmpty;

using S = CWizardState;
using State = CWizardState::eCWizardStateState;
using Setter = int (CWizardState::*)(int32_t);

// The condition variables' Set operations, by the variable's name.
constexpr Setter Error = &S::SetErrorValue;
// The constants are pointers to member functions, so a table row can name the variable it writes
// and the runner can call that Set operation on its own chart. They all need the signature
// int(int32_t); the Set operation of SweepLevel takes a float and would not fit.
constexpr Setter RunAll = &S::SetRunAllValue;
constexpr Setter StartFrom = &S::SetStartFromValue;
constexpr Setter InputOnly = &S::SetInputOnlyValue;
constexpr Setter GEQOnly = &S::SetGEQOnlyValue;
constexpr Setter Choice = &S::SetChoiceValue;
constexpr Setter TunoraChoice = &S::SetTunoraChoiceValue;
constexpr Setter LevelAssistState = &S::SetLevelAssistStateValue;
constexpr Setter LevelAssistOutput = &S::SetLevelAssistOutputValue;
constexpr Setter TunoraState = &S::SetTunoraStateValue;
constexpr Setter CurrentMicPosition = &S::SetCurrentMicPositionValue;
constexpr Setter NoMic = &S::SetNoMicValue;
constexpr Setter Clip = &S::SetClipValue;
constexpr Setter SignalNotHeard = &S::SetSignalNotHeardValue;
constexpr Setter HighNoise = &S::SetHighNoiseValue;
constexpr Setter TooMuchNoise = &S::SetTooMuchNoiseValue;
constexpr Setter SignalNotEnough = &S::SetSignalNotEnoughValue;
constexpr Setter LeftNotDetected = &S::SetLeftNotDetectedValue;
constexpr Setter RightNotDetected = &S::SetRightNotDetectedValue;
constexpr Setter NeedAdjust = &S::SetNeedAdjustValue;
constexpr Setter Speaker2Way = &S::SetSpeaker2WayValue;
constexpr Setter UsingSubs = &S::SetUsingSubsValue;
constexpr Setter MainSpeakerPowered = &S::SetMainSpeakerPoweredValue;
constexpr Setter SubSpeakerPowered = &S::SetSubSpeakerPoweredValue;
constexpr Setter CustomHighAmpSelected = &S::SetCustomHighAmpSelectedValue;
constexpr Setter AdjustHighAmpSensitivity = &S::SetAdjustHighAmpSensitivityValue;
constexpr Setter UsingKelvoHighAmp = &S::SetUsingKelvoHighAmpValue;
constexpr Setter SetupMidAmp = &S::SetSetupMidAmpValue;
constexpr Setter CustomMidAmpSelected = &S::SetCustomMidAmpSelectedValue;
constexpr Setter AdjustMidAmpSensitivity = &S::SetAdjustMidAmpSensitivityValue;
constexpr Setter UsingKelvoMidAmp = &S::SetUsingKelvoMidAmpValue;
constexpr Setter SetupLowAmp = &S::SetSetupLowAmpValue;
constexpr Setter CustomLowAmpSelected = &S::SetCustomLowAmpSelectedValue;
constexpr Setter AdjustLowAmpSensitivity = &S::SetAdjustLowAmpSensitivityValue;
constexpr Setter UsingKelvoLowAmp = &S::SetUsingKelvoLowAmpValue;
constexpr Setter SetupLowAmpBridgeMode = &S::SetSetupLowAmpBridgeModeValue;
constexpr Setter FenrixDone = &S::SetFenrixDoneValue;

constexpr Event Next = Event::Next;
constexpr Event Previous = Event::Previous;
constexpr Event Exit = Event::Exit;
constexpr Event Cancel = Event::Cancel;
constexpr Event Timer = Event::Timer;

// One write to a condition variable. It goes through the Set operation, which runs no update hook
// but evaluates the rules at once when called from the top level. A row must therefore not hold a
// write that moves the chart before the row's event is fired.
struct Assign {
    Setter set;
    int32_t value;
};

// --- Whole runs: one step is a few variable writes, then one event -----------------

struct Step {
    // Carried out in the listed order before the event. Nothing undoes them afterwards, so a value
    // holds for all later steps until a step writes it again.
    std::vector<Assign> assigns;
    Event event;
    State expected;
};

// Jumps to the start state, then writes, fires and compares step by step. The first wrong page
// ends the walk, because the later steps depend on it; as an ASSERT in a helper it returns from
// walk, not from the calling test. The variables are not reset, so a second walk on the same chart
// starts with the values the first one left.
void walk(RecordingChart& chart, State start, const std::vector<Step>& steps)
{
    chart.setCWizardStateState(start);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Read before the writes, so that the failure message names the page on which the step
        // began.
        const State from = chart.getCWizardStateState();
        for (const Assign& assign : steps[i].assigns) {
            (chart.*assign.set)(assign.value);
        }
        chart.fire(steps[i].event);
        // Comparing the names instead of the numbers makes a failure print both pages in readable
        // form.
        ASSERT_STREQ(stateName(chart.getCWizardStateState()), stateName(steps[i].expected))
            << "step " << i << " from " << stateName(from);
    }
}

TEST(WizardFlowRun, WholeSetupFromNewSettingsThroughSubsAndEveryAmplifierBand)
{
    RecordingChart chart;
    // RunAll 1 decides two branches of this walk: Next on the input page goes on to SelectGEQ
    // instead of PromptApplySetup, and SetupComplete ends in Inactive, where RunAll 2 would go on
    // to PromptMerluxic.
    chart.SetRunAllValue(1);
    // Most pages are reached, left by Previous and reached again, which checks the way back
    // together with the way on. The repeated Next needs no new writes: AdjustHighAmpSensitivity,
    // once set to 1, still leads to the sensitivity page the second time.
    walk(chart, S::StartSetupWizard,
         {
             {{}, Timer, S::StartFromWhat},
             {{{StartFrom, 1}}, Next, S::ConfirmStartNew},
             {{}, Timer, S::SelectInput},
             {{}, Next, S::SelectGEQ},
             {{}, Next, S::SelectMainSpeaker},
             {{}, Next, S::SelectMainSpeakerMode}, // two-way speaker by default
             {{}, Previous, S::SelectMainSpeaker},
             {{}, Next, S::SelectMainSpeakerMode},
             {{}, Next, S::PromptUsingSubs},
             {{}, Previous, S::SelectMainSpeakerMode},
             {{}, Next, S::PromptUsingSubs},
             {{{UsingSubs, 1}}, Next, S::SelectSubSpeaker},
             {{}, Previous, S::PromptUsingSubs},
             {{}, Next, S::SelectSubSpeaker},
             {{}, Next, S::SelectSubSpeakerMode},
             {{}, Previous, S::SelectSubSpeaker},
             {{}, Next, S::SelectSubSpeakerMode},
             {{}, Next, S::SelectHighAmplifier},
             {{}, Previous, S::SelectSubSpeakerMode},
             {{}, Next, S::SelectHighAmplifier},
             {{{AdjustHighAmpSensitivity, 1}}, Next, S::SelectHighAmplifierSensitivity},
             {{}, Previous, S::SelectHighAmplifier},
             {{}, Next, S::SelectHighAmplifierSensitivity},
             {{}, Next, S::SelectHighAmplifierLevel},
             {{}, Previous, S::SelectHighAmplifierSensitivity},
             {{}, Next, S::SelectHighAmplifierLevel},
             {{}, Next, S::SelectMidAmplifier},
             {{}, Previous, S::SelectHighAmplifierLevel},
             {{}, Next, S::SelectMidAmplifier},
             {{{UsingKelvoMidAmp, 1}}, Next, S::SelectMidAmplifierInfoKelvo},
             {{}, Previous, S::SelectMidAmplifier},
             {{}, Next, S::SelectMidAmplifierInfoKelvo},
             {{}, Next, S::SelectMidAmplifierMaxAnalogInputKelvo},
             {{}, Previous, S::SelectMidAmplifierInfoKelvo},
             {{}, Next, S::SelectMidAmplifierMaxAnalogInputKelvo},
             {{}, Next, S::SelectMidAmplifierSensitivityKelvo},
             {{}, Previous, S::SelectMidAmplifierMaxAnalogInputKelvo},
             {{}, Next, S::SelectMidAmplifierSensitivityKelvo},
             {{}, Next, S::SelectLowAmplifier},
             {{}, Previous, S::SelectMidAmplifierSensitivityKelvo},
             {{}, Next, S::SelectLowAmplifier},
             {{{AdjustLowAmpSensitivity, 1}}, Next, S::SelectLowAmplifierSensitivity},
             {{}, Previous, S::SelectLowAmplifier},
             {{}, Next, S::SelectLowAmplifierSensitivity},
             {{}, Next, S::SelectLowAmplifierLevel},
             {{}, Previous, S::SelectLowAmplifierSensitivity},
             {{}, Next, S::SelectLowAmplifierLevel},
             {{}, Next, S::SelectLowAmpBridgeMode},
             {{}, Previous, S::SelectLowAmplifierLevel},
             {{}, Next, S::SelectLowAmpBridgeMode},
             {{}, Next, S::PromptApplySetup},
             {{}, Previous, S::SelectLowAmpBridgeMode},
             {{}, Next, S::PromptApplySetup},
             {{{Choice, 1}}, Next, S::SetupApply},
             {{}, Timer, S::SetupComplete},
             {{}, Timer, S::Inactive}, // the whole setup ends here
         });
}

TEST(WizardFlowRun, AllWizardsFromCurrentSettingsWithPoweredSpeakersIntoRoomMeasurementAndFenrix)
{
    RecordingChart chart;
    // RunAll 2 joins the sections: SetupComplete goes on to PromptMerluxic and ExitTunora returns
    // there. It also makes StartTunora go straight to RunningLevelAssist, where a run with RunAll
    // 0 first shows PromptTunoraChoice.
    chart.SetRunAllValue(2);
    // Choice is read by several pages, and its value is carried along. The 0 it starts with
    // declines PromptApplySetup; the 1 written on the second visit applies the setup and then also
    // makes Next on PromptMerluxic start the room measurement. It has to be written back to 0
    // before the same page leads to StartFenrix.
    walk(chart, S::StartSetupWizard,
         {
             {{}, Timer, S::StartFromWhat},
             {{}, Next, S::ConfirmCurrentSettings},
             {{}, Timer, S::SelectInput},
             {{}, Previous, S::StartFromWhat},
             {{}, Next, S::ConfirmCurrentSettings},
             {{}, Timer, S::SelectInput},
             {{}, Next, S::SelectGEQ},
             {{}, Previous, S::SelectInput},
             {{}, Next, S::SelectGEQ},
             {{}, Next, S::SelectMainSpeaker},
             {{}, Previous, S::SelectGEQ},
             {{}, Next, S::SelectMainSpeaker},
             {{{Speaker2Way, 0}}, Next, S::PromptUsingSubs},
             {{}, Previous, S::SelectMainSpeaker},
             {{}, Next, S::PromptUsingSubs},
             {{{MainSpeakerPowered, 1}}, Next, S::PoweredHighAmplifier},
             {{}, Previous, S::PromptUsingSubs},
             {{}, Next, S::PoweredHighAmplifier},
             {{}, Next, S::SelectHighAmplifierLevel},
             {{}, Previous, S::PoweredHighAmplifier},
             {{}, Next, S::SelectHighAmplifierLevel},
             {{{SetupMidAmp, 0}, {SubSpeakerPowered, 1}}, Next, S::PoweredLowAmplifier},
             {{}, Previous, S::SelectHighAmplifierLevel},
             {{}, Next, S::PoweredLowAmplifier},
             {{}, Next, S::SelectLowAmplifierLevel},
             {{}, Previous, S::PoweredLowAmplifier},
             {{}, Next, S::SelectLowAmplifierLevel},
             {{{SetupLowAmpBridgeMode, 0}}, Next, S::PromptApplySetup},
             {{}, Previous, S::SelectLowAmplifierLevel},
             {{}, Next, S::PromptApplySetup},
             {{}, Next, S::SetupComplete}, // declined: nothing applied, the run goes on
             {{}, Timer, S::PromptMerluxic},
             {{}, Previous, S::PromptApplySetup},
             {{{Choice, 1}}, Next, S::SetupApply},
             {{}, Timer, S::SetupComplete},
             {{}, Timer, S::PromptMerluxic},
             {{}, Next, S::StartTunora},
             {{}, Timer, S::RunningLevelAssist},
             {{}, Timer, S::MicPosition1},
             {{}, Previous, S::PromptTunoraChoice},
             {{}, Next, S::RunningLevelAssist},
             {{}, Previous, S::PromptTunoraChoice},
             {{}, Next, S::RunningLevelAssist},
             {{}, Timer, S::MicPosition1},
             {{}, Next, S::SetChirpLevel},
             {{}, Timer, S::GetReference},
             {{}, Timer, S::MatchReference},
             {{{LevelAssistOutput, 3}}, Timer, S::MatchReference}, // the next output
             {{{LevelAssistOutput, 0}}, Timer, S::LevelAssistComplete},
             {{}, Previous, S::GetReference},
             {{}, Timer, S::MatchReference},
             {{}, Timer, S::LevelAssistComplete},
             {{}, Timer, S::RunningTunora},
             {{}, Previous, S::PromptTunoraChoice},
             {{}, Next, S::RunningLevelAssist}, // TunoraChoice 0: level assist first again
             {{}, Exit, S::ExitTunora},
             {{}, Timer, S::PromptMerluxic},
             {{}, Next, S::StartTunora},
             {{}, Exit, S::ExitTunora},
             {{}, Timer, S::PromptMerluxic},
             {{{Choice, 0}}, Next, S::StartFenrix},
             {{}, Timer, S::FenrixConnectMic},
             {{}, Previous, S::PromptMerluxic},
             {{}, Exit, S::Inactive},
         });
}

TEST(WizardFlowRun, TunoraOnlyLoopsOverTheMicrophonePositions)
{
    RecordingChart chart;
    // A short first run that turns back on the choice page. With RunAll at 0, the Timer on
    // ExitTunora ends in Inactive instead of PromptMerluxic.
    std::vector<Step> steps = {
        {{}, Timer, S::PromptTunoraChoice},
        {{}, Previous, S::ExitTunora},
        {{}, Timer, S::Inactive}, // a room-measurement-only run ends here
    };
    walk(chart, S::StartTunora, steps);

    // The same vector gets a new list, and the second walk jumps to StartTunora again on the same
    // chart. TunoraChoice 2 is written once and then holds: it sends the choice page to
    // RunningTunora and lets SetChirpLevel skip the reference states.
    steps = {
        {{}, Timer, S::PromptTunoraChoice},
        {{{TunoraChoice, 2}}, Next, S::RunningTunora},
        {{}, Previous, S::PromptTunoraChoice},
        {{}, Next, S::RunningTunora},
        {{}, Timer, S::MicPosition1},
        {{}, Next, S::SetChirpLevel},
        {{}, Timer, S::PromptTunoraMeasurements}, // the chirp level is all Tunora needs
        {{}, Previous, S::PromptTunoraChoice},
        {{}, Next, S::RunningTunora},
        {{}, Timer, S::MicPosition1},
        {{}, Next, S::SetChirpLevel},
        {{}, Timer, S::PromptTunoraMeasurements},
        {{}, Next, S::TunoraPlaceMic},
        {{}, Previous, S::PromptTunoraMeasurements},
        {{}, Next, S::TunoraPlaceMic},
    };
    // Adds two steps for each of the positions 1 to 4, eight in all. After each measurement the
    // Timer returns to TunoraPlaceMic, because the position is still below 5.
    for (int32_t position = 1; position <= 4; ++position) {
        steps.push_back({{}, Next, S::TunoraMeasuring});
        // The position is written while TunoraMeasuring is current and no flag is pending, so the
        // write moves nothing; the Timer after it reads the new value.
        steps.push_back({{{CurrentMicPosition, position}}, Timer, S::TunoraPlaceMic});
    }
    // Position 5 is the one that ends the loop: the same Timer that led back to TunoraPlaceMic now
    // leads to TunoraCalculation. The result and completion pages are then walked in both
    // directions before the run ends.
    steps.insert(steps.end(), {
                                  {{}, Next, S::TunoraMeasuring},
                                  {{{CurrentMicPosition, 5}}, Timer, S::TunoraCalculation},
                                  {{}, Timer, S::TunoraResult},
                                  {{}, Previous, S::TunoraComplete},
                                  {{}, Previous, S::TunoraResult},
                                  {{}, Next, S::TunoraComplete},
                                  {{}, Timer, S::ExitTunora},
                                  {{}, Timer, S::Inactive},
                              });
    walk(chart, S::StartTunora, steps);
}

TEST(WizardFlowRun, TunoraMeasurementWarningsGoOnAndFailuresOfferARetry)
{
    RecordingChart chart;
    chart.SetTunoraChoiceValue(2);
    // An outcome flag stays set until a step writes it back to 0, so each answer on a warning page
    // clears the flag along with setting Choice. A HighNoise left at 1 would win over the
    // SignalNotEnough of a later step, because its rule comes first. Choice 0 measures again, and
    // Choice 1 accepts the result on the two warning pages.
    walk(chart, S::TunoraPlaceMic,
         {
             {{}, Next, S::TunoraMeasuring},
             {{{CurrentMicPosition, 2}, {HighNoise, 1}}, Timer, S::TunoraMeasuringHighNoise},
             {{{HighNoise, 0}, {Choice, 1}}, Next, S::TunoraPlaceMic}, // accepted despite the noise
             {{}, Next, S::TunoraMeasuring},
             {{{CurrentMicPosition, 3}, {LeftNotDetected, 1}}, Timer, S::TunoraMeasuringLeftNotDetected},
             {{{LeftNotDetected, 0}, {Choice, 0}}, Next, S::TunoraMeasuring}, // measure again
             {{{SignalNotEnough, 1}}, Timer, S::TunoraMeasuringSignalNotEnough},
             {{{SignalNotEnough, 0}, {Choice, 0}}, Next, S::TunoraMeasuring},
             {{{SignalNotEnough, 1}}, Timer, S::TunoraMeasuringSignalNotEnough},
             {{{SignalNotEnough, 0}, {Choice, 1}, {CurrentMicPosition, 5}}, Next, S::TunoraCalculation},
             {{}, Exit, S::ExitTunora},
             {{}, Exit, S::Inactive},
         });
}

TEST(WizardFlowRun, LevelAssistOnlyWithWarningsAndAdjustments)
{
    RecordingChart chart;
    // With TunoraChoice 1 the run has a reference and a matching part but no Tunora measurement:
    // LevelAssistComplete goes to ExitTunora, where the value 0 would go on to RunningTunora. On
    // MatchReferenceAdjust the output number decides what Next does: 2 goes back to
    // MatchReference, 0 ends the matching.
    walk(chart, S::PromptTunoraChoice,
         {
             {{{TunoraChoice, 1}}, Next, S::RunningLevelAssist},
             {{}, Timer, S::MicPosition1},
             {{}, Next, S::SetChirpLevel},
             {{{HighNoise, 1}}, Timer, S::SetChirpLevelHighNoise},
             {{{HighNoise, 0}, {Choice, 0}}, Next, S::SetChirpLevel},
             {{{HighNoise, 1}}, Timer, S::SetChirpLevelHighNoise},
             {{{HighNoise, 0}, {Choice, 1}}, Next, S::GetReference},
             {{{NeedAdjust, 1}}, Timer, S::GetReferenceAdjust},
             {{{NeedAdjust, 0}, {Choice, 0}}, Next, S::GetReference},
             {{}, Timer, S::MatchReference},
             {{{NeedAdjust, 1}, {LevelAssistOutput, 2}}, Timer, S::MatchReferenceAdjust},
             {{{NeedAdjust, 0}}, Next, S::MatchReference},
             {{{NeedAdjust, 1}}, Timer, S::MatchReferenceAdjust},
             {{{NeedAdjust, 0}, {LevelAssistOutput, 0}}, Next, S::LevelAssistComplete},
             {{}, Timer, S::ExitTunora}, // level assist only: no Tunora measurement
             {{}, Timer, S::Inactive},
         });
}

TEST(WizardFlowRun, FenrixSetUpOnItsOwn)
{
    RecordingChart chart;
    // Choice selects the way around the filter page in both directions. With 1, Next on
    // PromptDefaultFilters goes straight to SetType and Previous returns from there to the prompt;
    // with 0, SetFilters lies in between both ways. On PromptFenrixDone the same 0 makes Next go
    // back to GainUp, until FenrixDone 1 lets the Timer lead to GainStop.
    walk(chart, S::StartFenrix,
         {
             {{}, Timer, S::FenrixConnectMic},
             {{}, Next, S::FenrixGatesOff},
             {{}, Previous, S::FenrixConnectMic},
             {{}, Next, S::FenrixGatesOff},
             {{}, Next, S::GainDown},
             {{}, Previous, S::FenrixGatesOff},
             {{}, Next, S::GainDown},
             {{}, Next, S::PromptDefaultFilters},
             {{}, Previous, S::GainDown},
             {{}, Next, S::PromptDefaultFilters},
             {{}, Next, S::SetFilters},
             {{}, Previous, S::PromptDefaultFilters},
             {{{Choice, 1}}, Next, S::SetType}, // default filters: no filter page
             {{}, Previous, S::PromptDefaultFilters},
             {{{Choice, 0}}, Next, S::SetFilters},
             {{}, Next, S::SetType},
             {{}, Previous, S::SetFilters},
             {{}, Next, S::SetType},
             {{}, Next, S::GainUp},
             {{}, Timer, S::PromptFenrixDone},
             {{}, Next, S::GainUp},
             {{}, Timer, S::PromptFenrixDone},
             {{{FenrixDone, 1}}, Timer, S::GainStop},
             {{}, Timer, S::GainPerformance},
             {{}, Next, S::FenrixResult},
             {{}, Next, S::FenrixComplete},
             {{}, Previous, S::FenrixResult},
             {{}, Next, S::FenrixComplete},
             {{}, Timer, S::Inactive},
         });
    // Previous from the first page ends a Fenrix-only run.
    walk(chart, S::StartFenrix, {{{}, Timer, S::FenrixConnectMic}, {{}, Previous, S::Inactive}});
}

TEST(WizardFlowRun, OneSectionRunsLeaveFromTheirFirstPageAndApplyFromTheirLast)
{
    // One chart serves all the walks below, so values written in one section are still there in
    // the next. RunAll keeps its start value of 0, which makes the first page of a section return
    // to Inactive on Previous.
    RecordingChart chart;
    walk(chart, S::StartInput,
         {
             {{}, Timer, S::SelectInput},
             {{}, Previous, S::Inactive},
         });
    // InputOnly is not needed for the way to PromptApplySetup, since RunAll 0 already leads there.
    // It is needed for the way back: without it, Previous would try the amplifier rules and, with
    // the start values, end on SelectLowAmpBridgeMode.
    walk(chart, S::StartInput,
         {
             {{}, Timer, S::SelectInput},
             {{{InputOnly, 1}}, Next, S::PromptApplySetup},
             {{}, Previous, S::SelectInput},
             {{}, Next, S::PromptApplySetup},
             {{}, Next, S::Inactive}, // declined
         });
    // InputOnly has to be cleared first, because PromptApplySetup tests it before GEQOnly and
    // Previous would otherwise return to SelectInput. After the accepted setup, RunAll 0 makes
    // SetupApply end in Inactive, where RunAll 1 goes to SetupComplete.
    walk(chart, S::StartGEQ,
         {
             {{{InputOnly, 0}}, Timer, S::SelectGEQ},
             {{{GEQOnly, 1}}, Next, S::PromptApplySetup},
             {{}, Previous, S::SelectGEQ},
             {{}, Next, S::PromptApplySetup},
             {{{Choice, 1}}, Next, S::SetupApply},
             {{}, Timer, S::Inactive}, // applied
         });
    // This start page is left by Next, unlike the input, GEQ and speaker start pages, which pass
    // on by their Timer.
    walk(chart, S::StartCompressor,
         {
             {{}, Next, S::SelectCompressor},
             {{}, Previous, S::Inactive},
         });
    // The walk stops on PromptApplySetup without finishing the run. That does no harm to the next
    // walk, which begins with a direct jump to its own start state.
    walk(chart, S::StartCompressor,
         {
             {{}, Next, S::SelectCompressor},
             {{}, Next, S::PromptApplySetup},
         });
    walk(chart, S::StartSpeaker,
         {
             {{}, Timer, S::SelectMainSpeaker},
             {{}, Previous, S::Inactive},
         });
}

// --- Cases where the order of a state's rules decides ----------------------------------

struct Case {
    // Printed when the case fails. The generated tables below often put the name of the expected
    // page here.
    const char* name;
    State from;
    std::vector<Assign> assigns; // written after entering, before the events
    std::vector<Event> raised;   // flags already set by earlier events, without an evaluation
    Event event;
    State expected;
};

// Runs each case on a chart of its own, so no variable or flag passes from one case to the next.
// The order is fixed: enter the state, write the variables, raise the older flags, fire the event.
// Raising the flags before the writes would let the first write evaluate them and move the chart
// too early.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        RecordingChart chart;
        chart.setCWizardStateState(c.from);
        for (const Assign& assign : c.assigns) {
            (chart.*assign.set)(assign.value);
        }
        // A write that already moved the chart would make the event start from another page. The
        // assertion returns from check, so the cases after it in the list are not run.
        ASSERT_EQ(chart.getCWizardStateState(), c.from) << c.name;
        // flag gives access to the stored flag itself, and writing it evaluates nothing. The
        // raised flags are thus judged together with the flag of the event in one evaluation, and
        // the order of the state's rules decides between them.
        for (Event raised : c.raised) {
            chart.flag(raised) = 1;
        }
        chart.fire(c.event);
        EXPECT_STREQ(stateName(chart.getCWizardStateState()), stateName(c.expected)) << c.name;
    }
}

TEST(WizardFlowOrder, SectionPagesLeaveOrGoOnByRunMode)
{
    // Cases with the same page and event differ in RunAll: Previous on SelectInput gives Inactive
    // for 0 and StartFromWhat for 1. A raised Timer puts two rules in competition: on
    // SetupComplete with RunAll 2 the Timer alone would lead to PromptMerluxic, but Exit is tried
    // first and gives Inactive.
    check({
        {"input page, one section, back", S::SelectInput, {}, {}, Previous, S::Inactive},
        {"input page, whole setup, back", S::SelectInput, {{RunAll, 1}}, {}, Previous, S::StartFromWhat},
        {"input page, one section, on", S::SelectInput, {}, {}, Next, S::PromptApplySetup},
        {"input page, all wizards, on", S::SelectInput, {{RunAll, 2}}, {}, Next, S::SelectGEQ},
        {"GEQ page, one section, back", S::SelectGEQ, {}, {}, Previous, S::Inactive},
        {"GEQ page, one section, on", S::SelectGEQ, {}, {}, Next, S::PromptApplySetup},
        {"compressor page, whole setup, back", S::SelectCompressor, {{RunAll, 1}}, {}, Previous, S::StartGEQ},
        {"compressor page, whole setup, on", S::SelectCompressor, {{RunAll, 1}}, {}, Next, S::SelectMainSpeaker},
        {"compressor start, back", S::StartCompressor, {}, {}, Previous, S::SelectGEQ},
        {"main speaker, one section, back", S::SelectMainSpeaker, {}, {}, Previous, S::Inactive},
        {"main speaker, one section, on", S::SelectMainSpeaker, {}, {}, Next, S::SelectMainSpeakerMode},
        {"start page ignores Previous flag before its timer",
         S::StartSetupWizard,
         {},
         {Previous},
         Next,
         S::StartSetupWizard},
        {"start-from page, back", S::StartFromWhat, {}, {}, Previous, S::Inactive},
        {"start-from page, leave", S::StartFromWhat, {}, {}, Exit, S::Inactive},
        {"apply declined, one section", S::PromptApplySetup, {}, {}, Next, S::Inactive},
        {"apply accepted wins over one section", S::PromptApplySetup, {{Choice, 1}}, {}, Next, S::SetupApply},
        {"apply declined, all wizards", S::PromptApplySetup, {{RunAll, 2}}, {}, Next, S::SetupComplete},
        {"apply done, whole setup", S::SetupApply, {{RunAll, 1}}, {}, Timer, S::SetupComplete},
        {"setup complete, leave wins over timer", S::SetupComplete, {{RunAll, 2}}, {Timer}, Exit, S::Inactive},
        {"room measurement offer, back", S::PromptMerluxic, {}, {}, Previous, S::PromptApplySetup},
        {"room measurement offer, leave", S::PromptMerluxic, {}, {}, Exit, S::Inactive},
    });
}

TEST(WizardFlowOrder, SpeakerPagesPreferSubsThenPoweredMains)
{
    // The first case makes both conditions true, so it fails if the powered mains are tested
    // before the subs. The second drops UsingSubs and shows the rule that then applies.
    // Speaker2Way has to be written as 0 for the way back to SelectMainSpeaker, because it starts
    // at 1 and would lead to the mode page.
    check({
        {"subs before powered mains",
         S::PromptUsingSubs,
         {{UsingSubs, 1}, {MainSpeakerPowered, 1}},
         {},
         Next,
         S::SelectSubSpeaker},
        {"powered mains skip the amplifier choice",
         S::PromptUsingSubs,
         {{MainSpeakerPowered, 1}},
         {},
         Next,
         S::PoweredHighAmplifier},
        {"one-way main speaker, back", S::PromptUsingSubs, {{Speaker2Way, 0}}, {}, Previous, S::SelectMainSpeaker},
        {"mode page, back", S::SelectMainSpeakerMode, {}, {}, Previous, S::SelectMainSpeaker},
        {"sub mode, powered mains",
         S::SelectSubSpeakerMode,
         {{MainSpeakerPowered, 1}},
         {},
         Next,
         S::PoweredHighAmplifier},
        {"powered High, back with subs",
         S::PoweredHighAmplifier,
         {{UsingSubs, 1}},
         {},
         Previous,
         S::SelectSubSpeakerMode},
        {"High amplifier, back without subs", S::SelectHighAmplifier, {}, {}, Previous, S::PromptUsingSubs},
    });
}

// The rules of the High band try the Kelvo pages first, then sensitivity, then level unless a
// custom amplifier is selected, and after that the next band: Mid, powered subs, Low, or the apply
// page. SetupMidAmp, SetupLowAmp and SetupLowAmpBridgeMode start at 1, so a case that should pass
// over one of these has to write a 0.
TEST(WizardFlowOrder, AmplifierChoiceGoesToTheFirstPageThatApplies)
{
    // Each case also sets every condition of the rules after the one expected to fire.
    check({
        {"High: Kelvo first",
         S::SelectHighAmplifier,
         {{UsingKelvoHighAmp, 1}, {AdjustHighAmpSensitivity, 1}},
         {},
         Next,
         S::SelectHighAmplifierInfoKelvo},
        {"High: sensitivity before level",
         S::SelectHighAmplifier,
         {{AdjustHighAmpSensitivity, 1}},
         {},
         Next,
         S::SelectHighAmplifierSensitivity},
        {"High: custom skips level, Mid next",
         S::SelectHighAmplifier,
         {{CustomHighAmpSelected, 1}, {SubSpeakerPowered, 1}},
         {},
         Next,
         S::SelectMidAmplifier},
        {"High: custom, no Mid, powered subs",
         S::SelectHighAmplifier,
         {{CustomHighAmpSelected, 1}, {SetupMidAmp, 0}, {SubSpeakerPowered, 1}},
         {},
         Next,
         S::PoweredLowAmplifier},
        {"High: custom, no Mid, Low next",
         S::SelectHighAmplifier,
         {{CustomHighAmpSelected, 1}, {SetupMidAmp, 0}},
         {},
         Next,
         S::SelectLowAmplifier},
        {"High: custom, nothing else to set up",
         S::SelectHighAmplifier,
         {{CustomHighAmpSelected, 1}, {SetupMidAmp, 0}, {SetupLowAmp, 0}},
         {},
         Next,
         S::PromptApplySetup},
        {"High level: no Mid, powered subs before Low",
         S::SelectHighAmplifierLevel,
         {{SetupMidAmp, 0}, {SubSpeakerPowered, 1}},
         {},
         Next,
         S::PoweredLowAmplifier},
        {"High level: no Mid, Low", S::SelectHighAmplifierLevel, {{SetupMidAmp, 0}}, {}, Next, S::SelectLowAmplifier},
        {"High level: last band",
         S::SelectHighAmplifierLevel,
         {{SetupMidAmp, 0}, {SetupLowAmp, 0}},
         {},
         Next,
         S::PromptApplySetup},
        {"High Kelvo: Mid",
         S::SelectHighAmplifierSensitivityKelvo,
         {{SubSpeakerPowered, 1}},
         {},
         Next,
         S::SelectMidAmplifier},
        {"High Kelvo: powered subs",
         S::SelectHighAmplifierSensitivityKelvo,
         {{SetupMidAmp, 0}, {SubSpeakerPowered, 1}},
         {},
         Next,
         S::PoweredLowAmplifier},
        {"High Kelvo: Low",
         S::SelectHighAmplifierSensitivityKelvo,
         {{SetupMidAmp, 0}},
         {},
         Next,
         S::SelectLowAmplifier},
        {"High Kelvo: last band",
         S::SelectHighAmplifierSensitivityKelvo,
         {{SetupMidAmp, 0}, {SetupLowAmp, 0}},
         {},
         Next,
         S::PromptApplySetup},
        {"High Kelvo info, on",
         S::SelectHighAmplifierInfoKelvo,
         {},
         {},
         Next,
         S::SelectHighAmplifierMaxAnalogInputKelvo},
        {"Mid: Kelvo first",
         S::SelectMidAmplifier,
         {{UsingKelvoMidAmp, 1}, {AdjustMidAmpSensitivity, 1}},
         {},
         Next,
         S::SelectMidAmplifierInfoKelvo},
        {"Mid: sensitivity",
         S::SelectMidAmplifier,
         {{AdjustMidAmpSensitivity, 1}},
         {},
         Next,
         S::SelectMidAmplifierSensitivity},
        {"Mid: level", S::SelectMidAmplifier, {{SubSpeakerPowered, 1}}, {}, Next, S::SelectMidAmplifierLevel},
        {"Mid: custom, powered subs",
         S::SelectMidAmplifier,
         {{CustomMidAmpSelected, 1}, {SubSpeakerPowered, 1}},
         {},
         Next,
         S::PoweredLowAmplifier},
        {"Mid: custom, Low", S::SelectMidAmplifier, {{CustomMidAmpSelected, 1}}, {}, Next, S::SelectLowAmplifier},
        {"Mid: custom, last band",
         S::SelectMidAmplifier,
         {{CustomMidAmpSelected, 1}, {SetupLowAmp, 0}},
         {},
         Next,
         S::PromptApplySetup},
        {"Mid sensitivity, on", S::SelectMidAmplifierSensitivity, {}, {}, Next, S::SelectMidAmplifierLevel},
        {"Mid level: powered subs",
         S::SelectMidAmplifierLevel,
         {{SubSpeakerPowered, 1}},
         {},
         Next,
         S::PoweredLowAmplifier},
        {"Mid level: last band", S::SelectMidAmplifierLevel, {{SetupLowAmp, 0}}, {}, Next, S::PromptApplySetup},
        {"Mid Kelvo: powered subs",
         S::SelectMidAmplifierSensitivityKelvo,
         {{SubSpeakerPowered, 1}},
         {},
         Next,
         S::PoweredLowAmplifier},
        {"Mid Kelvo: Low", S::SelectMidAmplifierSensitivityKelvo, {}, {}, Next, S::SelectLowAmplifier},
        {"Mid Kelvo: last band",
         S::SelectMidAmplifierSensitivityKelvo,
         {{SetupLowAmp, 0}},
         {},
         Next,
         S::PromptApplySetup},
        {"Low: Kelvo first",
         S::SelectLowAmplifier,
         {{UsingKelvoLowAmp, 1}, {AdjustLowAmpSensitivity, 1}},
         {},
         Next,
         S::SelectLowAmplifierInfoKelvo},
        {"Low: level", S::SelectLowAmplifier, {}, {}, Next, S::SelectLowAmplifierLevel},
        {"Low: custom", S::SelectLowAmplifier, {{CustomLowAmpSelected, 1}}, {}, Next, S::PromptApplySetup},
        {"Low level: no bridging",
         S::SelectLowAmplifierLevel,
         {{SetupLowAmpBridgeMode, 0}},
         {},
         Next,
         S::PromptApplySetup},
        {"Low Kelvo: bridging", S::SelectLowAmplifierSensitivityKelvo, {}, {}, Next, S::SelectLowAmpBridgeMode},
        {"Low Kelvo: no bridging",
         S::SelectLowAmplifierSensitivityKelvo,
         {{SetupLowAmpBridgeMode, 0}},
         {},
         Next,
         S::PromptApplySetup},
        {"Low Kelvo info, on", S::SelectLowAmplifierInfoKelvo, {}, {}, Next, S::SelectLowAmplifierMaxAnalogInputKelvo},
        {"Low Kelvo input, on",
         S::SelectLowAmplifierMaxAnalogInputKelvo,
         {},
         {},
         Next,
         S::SelectLowAmplifierSensitivityKelvo},
        {"High Kelvo input, on",
         S::SelectHighAmplifierMaxAnalogInputKelvo,
         {},
         {},
         Next,
         S::SelectHighAmplifierSensitivityKelvo},
        {"powered High, on", S::PoweredHighAmplifier, {}, {}, Next, S::SelectHighAmplifierLevel},
    });
}

TEST(WizardFlowOrder, AmplifierPagesGoBackToTheLastPageShown)
{
    // The way back has to retrace the way on, so it reads the same conditions. From
    // SelectHighAmplifierLevel, AdjustHighAmpSensitivity leads to the sensitivity page and
    // MainSpeakerPowered to PoweredHighAmplifier; with neither, it is SelectHighAmplifier. Where a
    // Kelvo and a custom condition are both set, as for Mid and for bridging, the Kelvo page must
    // win.
    check({
        {"High level: sensitivity first",
         S::SelectHighAmplifierLevel,
         {{AdjustHighAmpSensitivity, 1}},
         {},
         Previous,
         S::SelectHighAmplifierSensitivity},
        {"High level: amplifier choice", S::SelectHighAmplifierLevel, {}, {}, Previous, S::SelectHighAmplifier},
        {"High level: powered mains",
         S::SelectHighAmplifierLevel,
         {{MainSpeakerPowered, 1}},
         {},
         Previous,
         S::PoweredHighAmplifier},
        {"High Kelvo info, back", S::SelectHighAmplifierInfoKelvo, {}, {}, Previous, S::SelectHighAmplifier},
        {"High Kelvo input, back",
         S::SelectHighAmplifierMaxAnalogInputKelvo,
         {},
         {},
         Previous,
         S::SelectHighAmplifierInfoKelvo},
        {"High Kelvo sensitivity, back",
         S::SelectHighAmplifierSensitivityKelvo,
         {},
         {},
         Previous,
         S::SelectHighAmplifierMaxAnalogInputKelvo},
        {"Mid: Kelvo High first",
         S::SelectMidAmplifier,
         {{UsingKelvoHighAmp, 1}, {CustomHighAmpSelected, 1}},
         {},
         Previous,
         S::SelectHighAmplifierSensitivityKelvo},
        {"Mid: custom High", S::SelectMidAmplifier, {{CustomHighAmpSelected, 1}}, {}, Previous, S::SelectHighAmplifier},
        {"Mid: High level", S::SelectMidAmplifier, {}, {}, Previous, S::SelectHighAmplifierLevel},
        {"Mid sensitivity, back", S::SelectMidAmplifierSensitivity, {}, {}, Previous, S::SelectMidAmplifier},
        {"Mid level: sensitivity first",
         S::SelectMidAmplifierLevel,
         {{AdjustMidAmpSensitivity, 1}},
         {},
         Previous,
         S::SelectMidAmplifierSensitivity},
        {"Mid level: amplifier choice", S::SelectMidAmplifierLevel, {}, {}, Previous, S::SelectMidAmplifier},
        {"Low level: sensitivity first",
         S::SelectLowAmplifierLevel,
         {{AdjustLowAmpSensitivity, 1}, {SubSpeakerPowered, 0}},
         {},
         Previous,
         S::SelectLowAmplifierSensitivity},
        {"Low level: amplifier choice", S::SelectLowAmplifierLevel, {}, {}, Previous, S::SelectLowAmplifier},
        {"Low level: powered subs",
         S::SelectLowAmplifierLevel,
         {{SubSpeakerPowered, 1}},
         {},
         Previous,
         S::PoweredLowAmplifier},
        {"Low Kelvo info, back", S::SelectLowAmplifierInfoKelvo, {}, {}, Previous, S::SelectLowAmplifier},
        {"Low Kelvo input, back",
         S::SelectLowAmplifierMaxAnalogInputKelvo,
         {},
         {},
         Previous,
         S::SelectLowAmplifierInfoKelvo},
        {"Low Kelvo sensitivity, back",
         S::SelectLowAmplifierSensitivityKelvo,
         {},
         {},
         Previous,
         S::SelectLowAmplifierMaxAnalogInputKelvo},
        {"Low sensitivity, back", S::SelectLowAmplifierSensitivity, {}, {}, Previous, S::SelectLowAmplifier},
        {"bridge: Kelvo Low first",
         S::SelectLowAmpBridgeMode,
         {{UsingKelvoLowAmp, 1}, {CustomLowAmpSelected, 1}},
         {},
         Previous,
         S::SelectLowAmplifierSensitivityKelvo},
        {"bridge: custom Low",
         S::SelectLowAmpBridgeMode,
         {{CustomLowAmpSelected, 1}},
         {},
         Previous,
         S::SelectLowAmplifier},
        {"bridge: Low level", S::SelectLowAmpBridgeMode, {}, {}, Previous, S::SelectLowAmplifierLevel},
    });
}

// The Low band's two first pages and the apply page go back over every band: each
// case sets the condition of its rule and of every later one.
TEST(WizardFlowOrder, BackFromLowBandAndApplyTriesTheBandsFromLastToFirst)
{
    // These three lists switch on the conditions of one band each. They are joined and then
    // followed by writes of 0; since the writes run in order and the event comes after them, the
    // last value written to a variable is the one that counts.
    const std::vector<Assign> high = {{UsingKelvoHighAmp, 1}, {CustomHighAmpSelected, 1}};
    const std::vector<Assign> mid = {{UsingKelvoMidAmp, 1}, {CustomMidAmpSelected, 1}, {SetupMidAmp, 1}};
    const std::vector<Assign> low = {
        {SetupLowAmpBridgeMode, 1}, {UsingKelvoLowAmp, 1}, {CustomLowAmpSelected, 1}, {SetupLowAmp, 1}};
    // One step down the rule list: the conditions to switch off and the page of the first rule
    // that still holds.
    struct Back {
        std::vector<Assign> cleared; // conditions of the earlier rules, switched off
        State expected;
    };
    // Each row repeats the writes of the row before and adds one more. With nothing cleared, the
    // Kelvo Mid page wins; clearing UsingKelvoMidAmp uncovers the custom Mid rule, and so on to
    // SelectHighAmplifierLevel, which is left when all five are off.
    const std::vector<Back> bandsBeforeLow = {
        {{}, S::SelectMidAmplifierSensitivityKelvo},
        {{{UsingKelvoMidAmp, 0}}, S::SelectMidAmplifier},
        {{{UsingKelvoMidAmp, 0}, {CustomMidAmpSelected, 0}}, S::SelectMidAmplifierLevel},
        {{{UsingKelvoMidAmp, 0}, {CustomMidAmpSelected, 0}, {SetupMidAmp, 0}}, S::SelectHighAmplifierSensitivityKelvo},
        {{{UsingKelvoMidAmp, 0}, {CustomMidAmpSelected, 0}, {SetupMidAmp, 0}, {UsingKelvoHighAmp, 0}},
         S::SelectHighAmplifier},
        {{{UsingKelvoMidAmp, 0},
          {CustomMidAmpSelected, 0},
          {SetupMidAmp, 0},
          {UsingKelvoHighAmp, 0},
          {CustomHighAmpSelected, 0}},
         S::SelectHighAmplifierLevel},
    };
    std::vector<Case> cases;
    // SelectLowAmplifier and PoweredLowAmplifier must go back by the same six rules, which gives
    // twelve cases.
    for (State from : {S::SelectLowAmplifier, S::PoweredLowAmplifier}) {
        for (const Back& back : bandsBeforeLow) {
            std::vector<Assign> assigns = high;
            assigns.insert(assigns.end(), mid.begin(), mid.end());
            // The cleared conditions have to be appended last. UsingKelvoMidAmp is written as 1 by
            // the mid list and then as 0 here; in the reverse order the 1 would stand and the
            // first rule would win in all rows.
            assigns.insert(assigns.end(), back.cleared.begin(), back.cleared.end());
            cases.push_back({stateName(back.expected), from, assigns, {}, Previous, back.expected});
        }
    }
    // The apply page: a one-section run first, then the Low band's pages, then the others.
    std::vector<Assign> all = {{InputOnly, 1}, {GEQOnly, 1}};
    // The order of the three bands does not matter here, since they write different variables.
    // What matters is that the switch-offs of the loop below are appended after all of them.
    all.insert(all.end(), low.begin(), low.end());
    all.insert(all.end(), mid.begin(), mid.end());
    all.insert(all.end(), high.begin(), high.end());
    // Each pair holds the write that turns a rule off and the page that this rule leads to while
    // it is still on. The pairs stand in the order in which the rules are tried, from the
    // one-section runs over Low and Mid to High.
    const std::vector<std::pair<Assign, State>> applyOrder = {
        {{InputOnly, 0}, S::SelectInput},
        {{GEQOnly, 0}, S::SelectGEQ},
        {{SetupLowAmpBridgeMode, 0}, S::SelectLowAmpBridgeMode},
        {{UsingKelvoLowAmp, 0}, S::SelectLowAmplifierSensitivityKelvo},
        {{CustomLowAmpSelected, 0}, S::SelectLowAmplifier},
        {{SetupLowAmp, 0}, S::SelectLowAmplifierLevel},
        {{UsingKelvoMidAmp, 0}, S::SelectMidAmplifierSensitivityKelvo},
        {{CustomMidAmpSelected, 0}, S::SelectMidAmplifier},
        {{SetupMidAmp, 0}, S::SelectMidAmplifierLevel},
        {{UsingKelvoHighAmp, 0}, S::SelectHighAmplifierSensitivityKelvo},
        {{CustomHighAmpSelected, 0}, S::SelectHighAmplifier},
    };
    // The case is stored with its own copy of the writes before the rule is switched off. The
    // first pass has all conditions on and expects SelectInput; then InputOnly 0 is appended, and
    // the second pass expects SelectGEQ. Appending before storing would shift the expected pages
    // by one rule.
    for (const auto& step : applyOrder) {
        cases.push_back({stateName(step.second), S::PromptApplySetup, all, {}, Previous, step.second});
        all.push_back(step.first); // the next case switches this rule's condition off
    }
    // After the eleven pairs, all conditions are off and the page left over is the last one in the
    // order.
    cases.push_back({"High level", S::PromptApplySetup, all, {}, Previous, S::SelectHighAmplifierLevel});
    // A forward case that does not belong to the sequences above; the powered page has no choices
    // and goes on to the level page.
    cases.push_back({"Next on powered Low", S::PoweredLowAmplifier, {}, {}, Next, S::SelectLowAmplifierLevel});
    check(cases);
}

TEST(WizardFlowOrder, MeasuringStatesObeyTheUserOnlyWhileIdle)
{
    // busy is the variable that tells whether the state's measurement is running, and back is the
    // page to which Previous and Cancel lead when it is not.
    struct Measuring {
        State state;
        Setter busy;
        State back;
    };
    // The three level assist states share one busy variable and one page to return to;
    // TunoraMeasuring has its own of each.
    const Measuring measuring[] = {
        {S::SetChirpLevel, LevelAssistState, S::MicPosition1},
        {S::GetReference, LevelAssistState, S::MicPosition1},
        {S::MatchReference, LevelAssistState, S::MicPosition1},
        {S::TunoraMeasuring, TunoraState, S::TunoraPlaceMic},
    };
    std::vector<Case> cases;
    for (const Measuring& m : measuring) {
        // Both non-zero values must block the user's events, so a rule that tested for 1 alone
        // would fail on the 2. The expected page is the state itself.
        for (int32_t busy : {1, 2}) {
            cases.push_back({"busy, back", m.state, {{m.busy, busy}}, {}, Previous, m.state});
            cases.push_back({"busy, leave", m.state, {{m.busy, busy}}, {}, Exit, m.state});
            cases.push_back({"busy, cancel", m.state, {{m.busy, busy}}, {}, Cancel, m.state});
        }
        // The busy variable is not written in the idle cases, so they rely on its start value of
        // 0. Cancel goes back like Previous, while Exit leaves through ExitTunora.
        cases.push_back({"idle, back", m.state, {}, {}, Previous, m.back});
        cases.push_back({"idle, leave", m.state, {}, {}, Exit, S::ExitTunora});
        cases.push_back({"idle, cancel", m.state, {}, {}, Cancel, m.back});
        // With NoMic 1 the pending Timer would lead to the state's NoMic page. The case shows that
        // the user's Previous is tried before the outcomes of the measurement.
        cases.push_back({"idle, back before a pending timer", m.state, {{NoMic, 1}}, {Timer}, Previous, m.back});
    }
    check(cases);

    // A Previous flag that a busy measurement ignored takes effect once it is idle.
    RecordingChart chart;
    // The handler and the hook accept the Previous event, so its flag is stored although no rule
    // uses it while LevelAssistState is 1. No transition follows that would clear it. The write of
    // 0 then evaluates again, finds the flag still at 1 and goes back without another event.
    chart.setCWizardStateState(S::SetChirpLevel);
    chart.SetLevelAssistStateValue(1);
    chart.fire(Previous);
    // Asserted because the end of the test would prove nothing if the busy state had already been
    // left here.
    ASSERT_EQ(chart.getCWizardStateState(), S::SetChirpLevel);
    chart.SetLevelAssistStateValue(0);
    EXPECT_EQ(chart.getCWizardStateState(), S::MicPosition1);
}

// With every outcome flag set the first in the fixed order wins; switching them
// off one by one walks down the rule list to the normal continuation.
TEST(WizardFlowOrder, MatchingTheNextOutputReentersMatchReference)
{
    RecordingChart chart;
    chart.enter(S::MatchReference);
    // An output above 0 means that matching goes on with the state itself. The update leaves its
    // own hook line in the log, which is cleared so that the list below holds the Timer event
    // alone.
    chart.UpdateLevelAssistOutput(3);
    chart.log.clear();
    // Comparing states cannot show this move, because source and target are the same; the exit and
    // entry lines in the log do. The transition also clears the Timer flag, so one tick starts one
    // further output and the next evaluation does not repeat it.
    chart.fire(Timer);
    EXPECT_THAT(chart.log, ::testing::ElementsAre("MatchReference_WizardTimer(50)", "WizardTimerFxn(50)",
                                                  "exit:MatchReference", "entry:MatchReference"));
    EXPECT_EQ(chart.m_timerFlag, 0);
}

TEST(WizardFlowOrder, MeasurementOutcomesBranchInAFixedOrder)
{
    // A result of the measurement and the page it leads to. The order of these entries in a table
    // is the expected order of the rules.
    struct Outcome {
        Setter flag;
        State page;
    };
    // Describes the rules that one measuring state tries on Timer, from the first outcome to the
    // last continuation.
    struct Measuring {
        State state;
        std::vector<Assign> continuation; // set before, true for the rules after the outcomes
        std::vector<Outcome> outcomes;
        std::vector<std::pair<Assign, State>> tail; // rule conditions after the outcomes, switched off in turn
        // The page that follows when all outcomes are off and the conditions in tail have been
        // switched off too.
        State last;
    };
    // For SetChirpLevel this makes eight cases: six outcomes, then PromptTunoraMeasurements while
    // TunoraChoice is 2, then GetReference once it is 0. For TunoraMeasuring, position 5 gives
    // TunoraCalculation and position 4 gives TunoraPlaceMic. GetReference has no tail, because
    // nothing but the outcomes stands before its continuation.
    const std::vector<Measuring> measuring = {
        {S::SetChirpLevel,
         {{TunoraChoice, 2}},
         {{NoMic, S::SetChirpLevelNoMic},
          {Clip, S::SetChirpLevelClip},
          {SignalNotHeard, S::SetChirpLevelSignalNotHeard},
          {HighNoise, S::SetChirpLevelHighNoise},
          {TooMuchNoise, S::SetChirpLevelTooMuchNoise},
          {SignalNotEnough, S::SetChirpLevelSignalNotEnough}},
         {{{TunoraChoice, 0}, S::PromptTunoraMeasurements}},
         S::GetReference},
        {S::GetReference,
         {},
         {{NoMic, S::GetReferenceNoMic},
          {Clip, S::GetReferenceClip},
          {SignalNotHeard, S::GetReferenceSignalNotHeard},
          {HighNoise, S::GetReferenceHighNoise},
          {TooMuchNoise, S::GetReferenceTooMuchNoise},
          {SignalNotEnough, S::GetReferenceSignalNotEnough},
          {NeedAdjust, S::GetReferenceAdjust}},
         {},
         S::MatchReference},
        {S::MatchReference,
         {{LevelAssistOutput, 0}},
         {{NoMic, S::MatchReferenceNoMic},
          {Clip, S::MatchReferenceClip},
          {SignalNotHeard, S::MatchReferenceSignalNotHeard},
          {HighNoise, S::MatchReferenceHighNoise},
          {TooMuchNoise, S::MatchReferenceTooMuchNoise},
          {SignalNotEnough, S::MatchReferenceSignalNotEnough},
          {NeedAdjust, S::MatchReferenceAdjust}},
         {{{LevelAssistOutput, 3}, S::LevelAssistComplete}},
         S::MatchReference},
        {S::TunoraMeasuring,
         {{CurrentMicPosition, 5}},
         {{NoMic, S::TunoraMeasuringNoMic},
          {Clip, S::TunoraMeasuringClip},
          {SignalNotHeard, S::TunoraMeasuringSignalNotHeard},
          {LeftNotDetected, S::TunoraMeasuringLeftNotDetected},
          {RightNotDetected, S::TunoraMeasuringRightNotDetected},
          {HighNoise, S::TunoraMeasuringHighNoise},
          {TooMuchNoise, S::TunoraMeasuringTooMuchNoise},
          {SignalNotEnough, S::TunoraMeasuringSignalNotEnough}},
         {{{CurrentMicPosition, 4}, S::TunoraCalculation}},
         S::TunoraPlaceMic},
    };
    for (const Measuring& m : measuring) {
        std::vector<Case> cases;
        // The continuation is written from the start, so the later rules are true while the
        // outcomes are tested. An outcome rule placed after them would not be reached, and its
        // case would fail.
        std::vector<Assign> assigns = m.continuation;
        for (const Outcome& outcome : m.outcomes) {
            assigns.push_back({outcome.flag, 1});
        }
        // Store first, switch off second: the NoMic case runs with all outcome flags at 1, the
        // next one with NoMic written back to 0, and so on down the list. The writes pile up, and
        // the last one to a variable holds.
        for (const Outcome& outcome : m.outcomes) {
            cases.push_back({stateName(outcome.page), m.state, assigns, {}, Timer, outcome.page});
            assigns.push_back({outcome.flag, 0});
        }
        // By now all outcome flags are 0, so the remaining conditions decide. The same step
        // repeats: expect the rule's page, then make its condition false for the next case.
        for (const auto& rule : m.tail) {
            cases.push_back({stateName(rule.second), m.state, assigns, {}, Timer, rule.second});
            assigns.push_back(rule.first);
        }
        // For MatchReference the expected page is the state itself, so this case would also pass
        // if nothing moved. The re-entry is checked through the log in the test before.
        cases.push_back({stateName(m.last), m.state, assigns, {}, Timer, m.last});
        // The cases run inside check and report its source lines. The trace adds the measuring
        // state to each failure, which matters because a case name tells only the expected page.
        SCOPED_TRACE(stateName(m.state));
        check(cases);
    }
}

TEST(WizardFlowOrder, OutcomePagesRetryOrLeave)
{
    // measuring is the state that a retry returns to, and back is the page for Previous.
    struct Page {
        State page;
        State measuring;
        State back;
    };
    // Pages where No leaves the room measurement.
    const Page retryOrLeave[] = {
        {S::SetChirpLevelNoMic, S::SetChirpLevel, S::MicPosition1},
        {S::SetChirpLevelClip, S::SetChirpLevel, S::MicPosition1},
        {S::SetChirpLevelSignalNotHeard, S::SetChirpLevel, S::MicPosition1},
        {S::SetChirpLevelTooMuchNoise, S::SetChirpLevel, S::MicPosition1},
        {S::GetReferenceNoMic, S::GetReference, S::MicPosition1},
        {S::GetReferenceClip, S::GetReference, S::MicPosition1},
        {S::GetReferenceSignalNotHeard, S::GetReference, S::MicPosition1},
        {S::GetReferenceTooMuchNoise, S::GetReference, S::MicPosition1},
        {S::GetReferenceSignalNotEnough, S::GetReference, S::MicPosition1},
        {S::GetReferenceAdjust, S::GetReference, S::MicPosition1},
        {S::MatchReferenceNoMic, S::MatchReference, S::MicPosition1},
        {S::MatchReferenceClip, S::MatchReference, S::MicPosition1},
        {S::MatchReferenceSignalNotHeard, S::MatchReference, S::MicPosition1},
        {S::MatchReferenceTooMuchNoise, S::MatchReference, S::MicPosition1},
        {S::TunoraMeasuringNoMic, S::TunoraMeasuring, S::TunoraPlaceMic},
        {S::TunoraMeasuringClip, S::TunoraMeasuring, S::TunoraPlaceMic},
        {S::TunoraMeasuringSignalNotHeard, S::TunoraMeasuring, S::TunoraPlaceMic},
        {S::TunoraMeasuringLeftNotDetected, S::TunoraMeasuring, S::TunoraPlaceMic},
        {S::TunoraMeasuringRightNotDetected, S::TunoraMeasuring, S::TunoraPlaceMic},
        {S::TunoraMeasuringTooMuchNoise, S::TunoraMeasuring, S::TunoraPlaceMic},
    };
    std::vector<Case> cases;
    // Makes four cases for each of the twenty pages. Choice starts at 0, which means measure
    // again, so the first case needs no write; with Choice 1 the same Next leaves through
    // ExitTunora.
    for (const Page& p : retryOrLeave) {
        cases.push_back({"measure again", p.page, {}, {}, Next, p.measuring});
        cases.push_back({"give up", p.page, {{Choice, 1}}, {}, Next, S::ExitTunora});
        cases.push_back({"back", p.page, {}, {}, Previous, p.back});
        cases.push_back({"leave", p.page, {}, {}, Exit, S::ExitTunora});
    }
    // Warning pages: accepting goes on.
    const std::vector<Case> warnings = {
        {"chirp noise: again", S::SetChirpLevelHighNoise, {{TunoraChoice, 2}}, {}, Next, S::SetChirpLevel},
        {"chirp noise: Tunora only",
         S::SetChirpLevelHighNoise,
         {{Choice, 1}, {TunoraChoice, 2}},
         {},
         Next,
         S::RunningTunora},
        {"chirp noise: reference", S::SetChirpLevelHighNoise, {{Choice, 1}}, {}, Next, S::GetReference},
        {"chirp weak: again", S::SetChirpLevelSignalNotEnough, {{TunoraChoice, 2}}, {}, Next, S::SetChirpLevel},
        {"chirp weak: Tunora only",
         S::SetChirpLevelSignalNotEnough,
         {{Choice, 1}, {TunoraChoice, 2}},
         {},
         Next,
         S::PromptTunoraMeasurements},
        {"chirp weak: reference", S::SetChirpLevelSignalNotEnough, {{Choice, 1}}, {}, Next, S::GetReference},
        {"chirp weak: back", S::SetChirpLevelSignalNotEnough, {}, {}, Previous, S::MicPosition1},
        {"chirp noise: leave", S::SetChirpLevelHighNoise, {}, {}, Exit, S::ExitTunora},
        {"reference noise: whatever the choice", S::GetReferenceHighNoise, {{Choice, 1}}, {}, Next, S::GetReference},
        {"reference noise: back", S::GetReferenceHighNoise, {}, {}, Previous, S::MicPosition1},
        {"reference noise: leave", S::GetReferenceHighNoise, {}, {}, Exit, S::ExitTunora},
        {"match noise: whatever the choice", S::MatchReferenceHighNoise, {{Choice, 1}}, {}, Next, S::MatchReference},
        {"match weak: whatever the choice",
         S::MatchReferenceSignalNotEnough,
         {{Choice, 1}},
         {},
         Next,
         S::MatchReference},
        {"match weak: back", S::MatchReferenceSignalNotEnough, {}, {}, Previous, S::MicPosition1},
        {"match noise: leave", S::MatchReferenceHighNoise, {}, {}, Exit, S::ExitTunora},
        {"match adjust: outputs left", S::MatchReferenceAdjust, {{LevelAssistOutput, 1}}, {}, Next, S::MatchReference},
        {"match adjust: back", S::MatchReferenceAdjust, {}, {}, Previous, S::MicPosition1},
        {"match adjust: leave", S::MatchReferenceAdjust, {}, {}, Exit, S::ExitTunora},
        {"Tunora noise: again", S::TunoraMeasuringHighNoise, {{CurrentMicPosition, 5}}, {}, Next, S::TunoraMeasuring},
        {"Tunora noise: last position",
         S::TunoraMeasuringHighNoise,
         {{Choice, 1}, {CurrentMicPosition, 5}},
         {},
         Next,
         S::TunoraCalculation},
        {"Tunora noise: next position",
         S::TunoraMeasuringHighNoise,
         {{Choice, 1}, {CurrentMicPosition, 4}},
         {},
         Next,
         S::TunoraPlaceMic},
        {"Tunora weak: next position", S::TunoraMeasuringSignalNotEnough, {{Choice, 1}}, {}, Next, S::TunoraPlaceMic},
        {"Tunora noise: back", S::TunoraMeasuringHighNoise, {}, {}, Previous, S::TunoraPlaceMic},
        {"Tunora weak: leave", S::TunoraMeasuringSignalNotEnough, {}, {}, Exit, S::ExitTunora},
    };
    // Joined into one list so that one call runs both kinds of page. The warnings differ in what
    // Choice 1 does: for chirp noise it leads on to the next part of the run, and on the two noise
    // pages of the reference and matching states it changes nothing.
    cases.insert(cases.end(), warnings.begin(), warnings.end());
    check(cases);
}

TEST(WizardFlowOrder, RoomMeasurementPagesByChoiceAndRunMode)
{
    // ExitTunora tries its Timer before Exit. With both flags set and RunAll 2 it returns to
    // PromptMerluxic, and with Exit alone it ends in Inactive. On StartTunora, LevelAssistComplete
    // and TunoraComplete it is the other way round: Exit wins over a pending Timer and leads to
    // ExitTunora.
    check({
        {"leave with timer pending, all wizards", S::ExitTunora, {{RunAll, 2}}, {Exit}, Timer, S::PromptMerluxic},
        {"leave with timer pending, one section", S::ExitTunora, {}, {Exit}, Timer, S::Inactive},
        {"leave, no timer yet", S::ExitTunora, {{RunAll, 2}}, {}, Exit, S::Inactive},
        {"start, leave", S::StartTunora, {{RunAll, 2}}, {Timer}, Exit, S::ExitTunora},
        {"choice page, leave", S::PromptTunoraChoice, {}, {}, Exit, S::ExitTunora},
        {"level assist, leave", S::RunningLevelAssist, {}, {}, Exit, S::ExitTunora},
        {"Tunora, leave", S::RunningTunora, {}, {}, Exit, S::ExitTunora},
        {"Tunora, back", S::RunningTunora, {}, {}, Previous, S::PromptTunoraChoice},
        {"Tunora after level assist", S::RunningTunora, {{TunoraChoice, 1}}, {}, Timer, S::PromptTunoraMeasurements},
        {"measurements page, leave", S::PromptTunoraMeasurements, {}, {}, Exit, S::ExitTunora},
        {"first position, leave", S::MicPosition1, {}, {}, Exit, S::ExitTunora},
        {"level assist done, Tunora only", S::LevelAssistComplete, {{TunoraChoice, 2}}, {}, Timer, S::RunningTunora},
        {"level assist done, leave", S::LevelAssistComplete, {{TunoraChoice, 1}}, {Timer}, Exit, S::ExitTunora},
        {"place mic, leave", S::TunoraPlaceMic, {}, {}, Exit, S::ExitTunora},
        {"calculation, leave", S::TunoraCalculation, {}, {}, Exit, S::ExitTunora},
        {"calculation ignores Previous", S::TunoraCalculation, {}, {}, Previous, S::TunoraCalculation},
        {"result, leave", S::TunoraResult, {}, {}, Exit, S::ExitTunora},
        {"complete, back", S::TunoraComplete, {}, {}, Previous, S::TunoraResult},
        {"complete, leave", S::TunoraComplete, {{RunAll, 2}}, {Timer}, Exit, S::ExitTunora},
        {"complete, all wizards", S::TunoraComplete, {{RunAll, 2}}, {}, Timer, S::StartFenrix},
        {"complete, whole setup", S::TunoraComplete, {{RunAll, 1}}, {}, Timer, S::ExitTunora},
    });
}

TEST(WizardFlowOrder, FenrixPagesEndOnExitAndReturnToGainDown)
{
    std::vector<Case> cases;
    // The loop counts through the state numbers, so it relies on the Fenrix states lying without a
    // gap between StartFenrix and FenrixComplete. A new state placed in this range is tested along
    // with them.
    for (int32_t state = S::StartFenrix; state <= S::FenrixComplete; ++state) {
        // The Timer flag and RunAll 2 offer other moves, but Exit must win and end in Inactive,
        // even in a run of all wizards.
        cases.push_back({stateName(state), static_cast<State>(state), {{RunAll, 2}}, {Timer}, Exit, S::Inactive});
    }
    // These pages do not go back by one page: Previous returns all five to GainDown, so the gain
    // steps are run again from their beginning. FenrixDone 1 and the pending Timer show that
    // Previous comes first, since on PromptFenrixDone they would lead to GainStop.
    for (State state : {S::GainUp, S::PromptFenrixDone, S::GainStop, S::GainPerformance, S::FenrixResult}) {
        cases.push_back({stateName(state), state, {{FenrixDone, 1}}, {Timer}, Previous, S::GainDown});
    }
    // On the done page three conditions meet. Next is tried before the Timer, and Choice then
    // picks GainPerformance for 1 or GainUp for 0. Without Next, the Timer moves the page only if
    // FenrixDone is 1.
    const std::vector<Case> more = {
        {"done page: Next wins, finish",
         S::PromptFenrixDone,
         {{Choice, 1}, {FenrixDone, 1}},
         {Timer},
         Next,
         S::GainPerformance},
        {"done page: Next wins, go on", S::PromptFenrixDone, {{FenrixDone, 1}}, {Timer}, Next, S::GainUp},
        {"done page: Next goes on", S::PromptFenrixDone, {}, {}, Next, S::GainUp},
        {"done page: ring-out finished", S::PromptFenrixDone, {{FenrixDone, 1}}, {}, Timer, S::GainStop},
        {"done page: ring-out going on", S::PromptFenrixDone, {}, {}, Timer, S::PromptFenrixDone},
        {"complete: back", S::FenrixComplete, {}, {}, Previous, S::FenrixResult},
        {"start ignores Previous", S::StartFenrix, {}, {}, Previous, S::StartFenrix},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    check(cases);

    // A Timer flag left from a tick before the ring-out finished fires at the
    // next evaluation once FenrixDone is set.
    RecordingChart chart;
    chart.setCWizardStateState(S::PromptFenrixDone);
    chart.fire(Timer);
    ASSERT_EQ(chart.getCWizardStateState(), S::PromptFenrixDone);
    // This flag is what the last step depends on. If a tick without a matching rule were cleared,
    // the write below would find nothing to act on and the chart would wait for the next Timer.
    ASSERT_EQ(chart.m_timerFlag, 1);
    chart.SetFenrixDoneValue(1);
    EXPECT_EQ(chart.getCWizardStateState(), S::GainStop);
}

TEST(WizardFlowOrder, ExitLeavesTheSetupFromEveryPageThatOffersIt)
{
    std::vector<Case> cases;
    // Covers the setup by number, from StartFromWhat to SetupComplete; StartSetupWizard is not
    // part of the range. A state added in between is expected to leave on Exit unless it is listed
    // as a timed page.
    for (int32_t state = S::StartFromWhat; state <= S::SetupComplete; ++state) {
        // These six pages do not take Exit. The expected state for them is the page itself, and
        // the Exit flag stays pending until a transition clears it.
        const bool timedPage = state == S::ConfirmStartNew || state == S::ConfirmCurrentSettings ||
                               state == S::StartInput || state == S::StartGEQ || state == S::StartSpeaker ||
                               state == S::SetupApply;
        cases.push_back({stateName(state),
                         static_cast<State>(state),
                         {},
                         {},
                         Exit,
                         timedPage ? static_cast<State>(state) : S::Inactive});
    }
    check(cases);
}

// --- Errors and the states that never move --------------------------------------------

TEST(WizardFlowError, ErrorWinsOverEveryRuleFromTheFirstPageToTheLast)
{
    // The start page is left out of the range because it follows another order, which the next
    // test shows.
    for (int32_t state = S::StartFromWhat; state <= S::FenrixComplete; ++state) {
        RecordingChart chart;
        chart.setCWizardStateState(static_cast<State>(state));
        // Written to the field because SetErrorValue would evaluate at once and move the chart
        // before the competing flags are set. Together with the Timer fired below, all five events
        // and the error are then judged in one evaluation.
        chart.m_Error.value = 1;
        for (Event raised : {Next, Previous, Exit, Cancel}) {
            chart.flag(raised) = 1;
        }
        chart.fire(Timer);
        EXPECT_STREQ(stateName(chart.getCWizardStateState()), "DisplayError") << stateName(state);
    }
}

TEST(WizardFlowError, StartPageHandsOverOnItsTimerBeforeTheError)
{
    RecordingChart chart;
    // StartSetupWizard is the exception to the rule that errors come first: its Timer moves to
    // StartFromWhat although Error is already 1. One evaluation makes one move, so the error is
    // not acted on until something causes the next evaluation. Writing Choice does that here
    // without playing a part in the result.
    chart.setCWizardStateState(S::StartSetupWizard);
    chart.m_Error.value = 1;
    chart.fire(Timer);
    EXPECT_EQ(chart.getCWizardStateState(), S::StartFromWhat);
    // The next evaluation, from the new state, sees the error.
    chart.SetChoiceValue(0);
    EXPECT_EQ(chart.getCWizardStateState(), S::DisplayError);

    // The same when the error comes from the start page's own timer step.
    RecordingChart failingStep;
    failingStep.setCWizardStateState(S::StartSetupWizard);
    // The handler runs before the Timer flag is stored, but its update is nested in the event and
    // evaluates nothing. The evaluation at the end sees Error and Timer together, and the Timer
    // wins again.
    failingStep.inHandler[S::StartSetupWizard][index(Timer)] = [&] { failingStep.UpdateError(1); };
    failingStep.fire(Timer);
    EXPECT_EQ(failingStep.getCWizardStateState(), S::StartFromWhat);

    RecordingChart withoutTimer;
    withoutTimer.setCWizardStateState(S::StartSetupWizard);
    // Without a Timer flag the first rule does not apply, so the error rule is reached and the
    // chart moves at once.
    withoutTimer.UpdateError(1);
    EXPECT_EQ(withoutTimer.getCWizardStateState(), S::DisplayError);
}

TEST(WizardFlowError, OnlyErrorOneCountsAsAnError)
{
    // No lower bound: a negative value is stored, but the rule compares with 1.
    RecordingChart chart;
    chart.setCWizardStateState(S::SelectInput);
    EXPECT_EQ(chart.UpdateError(-1), 1);
    EXPECT_EQ(chart.getCWizardStateState(), S::SelectInput);
    // The maximum of Error is 1, so the 2 is refused with 0 and the variable keeps its -1. The -1
    // before it returned 1 because it was stored, although it moved nothing.
    EXPECT_EQ(chart.UpdateError(2), 0);
    EXPECT_EQ(chart.getCWizardStateState(), S::SelectInput);
    EXPECT_EQ(chart.UpdateError(1), 1);
    EXPECT_EQ(chart.getCWizardStateState(), S::DisplayError);
}

TEST(WizardFlowError, ErrorPageWaitsForNextWhateverTheError)
{
    RecordingChart chart;
    chart.setCWizardStateState(S::DisplayError);
    chart.UpdateError(1);
    // All three events are accepted and their flags stay set, since no rule of the page uses them.
    // They neither block the Next that follows nor act afterwards, because the move clears them.
    chart.fire(Previous);
    chart.fire(Exit);
    chart.fire(Timer);
    EXPECT_EQ(chart.getCWizardStateState(), S::DisplayError);
    chart.fire(Next);
    // Error is still 1 at this point. The chart can rest in Inactive all the same, because the
    // idle state does not react to the error.
    EXPECT_EQ(chart.getCWizardStateState(), S::Inactive);
}

TEST(WizardFlowError, IdleAndStorePagesNeverMoveByThemselves)
{
    for (State state : {S::Inactive, S::QueryStoreAsPreset, S::StorePreset}) {
        RecordingChart chart;
        chart.setCWizardStateState(state);
        // RunAll and Choice get the values that open further branches on other pages, so a rule
        // that had been given to one of these three states by mistake would have a good chance to
        // fire.
        chart.m_RunAll.value = 2;
        chart.m_Choice.value = 1;
        for (Event raised : {Next, Previous, Exit, Cancel, Timer}) {
            chart.flag(raised) = 1;
        }
        // The jump into the state logs its own entry line, which has to go before the search
        // below.
        chart.log.clear();
        chart.UpdateError(1);
        for (Event event : {Next, Previous, Exit, Cancel, Timer}) {
            chart.fire(event);
        }
        EXPECT_EQ(chart.getCWizardStateState(), state) << stateName(state);
        // The equal state number cannot rule out a transition from the state to itself. Such a
        // move would leave an entry line, so none may appear in the log.
        for (const std::string& line : chart.log) {
            EXPECT_EQ(line.find("entry:"), std::string::npos) << stateName(state);
        }
    }
}

TEST(WizardFlowError, StateOutsideTheChartNeverMoves)
{
    RecordingChart chart;
    // The number is placed directly into the field, since a jump would refuse it and re-enter the
    // current state.
    chart.m_state = static_cast<State>(120);
    chart.m_Error.value = 1;
    chart.m_nextFlag = 1;
    // A Set from the top level evaluates at once, with both an error and a Next flag waiting. A
    // number without rules must leave them unused: no move, no exit or entry line, and no
    // fall-back to a valid state.
    chart.SetChoiceValue(1);
    EXPECT_EQ(static_cast<int32_t>(chart.getCWizardStateState()), 120);
    EXPECT_THAT(chart.log, IsEmpty());
}

} // namespace
} // namespace wizardchart
} // namespace OV2
