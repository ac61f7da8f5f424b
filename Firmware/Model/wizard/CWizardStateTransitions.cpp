// The wizard's flow: which page follows which, where Previous leads back to,
// how a one-section run differs from the whole setup or all wizards, and
// where measurement outcomes branch off. At most one move per evaluation.

#include <initializer_list>

#include "wizard/CWizardState.h"

namespace OV2 {

void CWizardState::checkCondition()
{
    using Flag = int32_t CWizardState::*;
    using Variable = CWizardStateVariable<int32_t> CWizardState::*;

    // A guard is at most one event flag (set) and at most one variable comparison.
    struct Rule {
        constexpr Rule(Flag flag_, eCWizardStateState target_) : flag(flag_), target(target_) {}
        constexpr Rule(Flag flag_, Variable variable_, int32_t value_, eCWizardStateState target_)
            : flag(flag_), variable(variable_), value(value_), target(target_)
        {
        }
        Flag flag = nullptr;
        Variable variable = nullptr;
        int32_t value = 0;
        eCWizardStateState target;
    };

    // The first rule whose guard holds moves the chart; later rules are not
    // looked at, nor the new state's rules in this evaluation.
    const auto fireFirst = [this](std::initializer_list<Rule> rules) {
        for (const Rule& rule : rules) {
            if (rule.flag != nullptr && this->*rule.flag == 0) {
                continue;
            }
            if (rule.variable != nullptr && (this->*rule.variable).value != rule.value) {
                continue;
            }
            setCWizardStateState(rule.target);
            return;
        }
    };

    constexpr Flag Next = &CWizardState::m_nextFlag;
    constexpr Flag Previous = &CWizardState::m_previousFlag;
    constexpr Flag Exit = &CWizardState::m_exitFlag;
    constexpr Flag Cancel = &CWizardState::m_cancelFlag;
    constexpr Flag Timer = &CWizardState::m_timerFlag;
    constexpr Flag Always = nullptr;

    constexpr Variable Error = &CWizardState::m_Error;
    constexpr Variable RunAll = &CWizardState::m_RunAll;
    constexpr Variable StartFrom = &CWizardState::m_StartFrom;
    constexpr Variable InputOnly = &CWizardState::m_InputOnly;
    constexpr Variable GEQOnly = &CWizardState::m_GEQOnly;
    constexpr Variable Choice = &CWizardState::m_Choice;
    constexpr Variable TunoraChoice = &CWizardState::m_TunoraChoice;
    constexpr Variable LevelAssistState = &CWizardState::m_LevelAssistState;
    constexpr Variable LevelAssistOutput = &CWizardState::m_LevelAssistOutput;
    constexpr Variable TunoraState = &CWizardState::m_TunoraState;
    constexpr Variable CurrentMicPosition = &CWizardState::m_CurrentMicPosition;
    constexpr Variable NoMic = &CWizardState::m_NoMic;
    constexpr Variable Clip = &CWizardState::m_Clip;
    constexpr Variable SignalNotHeard = &CWizardState::m_SignalNotHeard;
    constexpr Variable HighNoise = &CWizardState::m_HighNoise;
    constexpr Variable TooMuchNoise = &CWizardState::m_TooMuchNoise;
    constexpr Variable SignalNotEnough = &CWizardState::m_SignalNotEnough;
    constexpr Variable LeftNotDetected = &CWizardState::m_LeftNotDetected;
    constexpr Variable RightNotDetected = &CWizardState::m_RightNotDetected;
    constexpr Variable NeedAdjust = &CWizardState::m_NeedAdjust;
    constexpr Variable Speaker2Way = &CWizardState::m_Speaker2Way;
    constexpr Variable UsingSubs = &CWizardState::m_UsingSubs;
    constexpr Variable MainSpeakerPowered = &CWizardState::m_MainSpeakerPowered;
    constexpr Variable SubSpeakerPowered = &CWizardState::m_SubSpeakerPowered;
    constexpr Variable CustomHighAmpSelected = &CWizardState::m_CustomHighAmpSelected;
    constexpr Variable AdjustHighAmpSensitivity = &CWizardState::m_AdjustHighAmpSensitivity;
    constexpr Variable UsingKelvoHighAmp = &CWizardState::m_UsingKelvoHighAmp;
    constexpr Variable SetupMidAmp = &CWizardState::m_SetupMidAmp;
    constexpr Variable CustomMidAmpSelected = &CWizardState::m_CustomMidAmpSelected;
    constexpr Variable AdjustMidAmpSensitivity = &CWizardState::m_AdjustMidAmpSensitivity;
    constexpr Variable UsingKelvoMidAmp = &CWizardState::m_UsingKelvoMidAmp;
    constexpr Variable SetupLowAmp = &CWizardState::m_SetupLowAmp;
    constexpr Variable CustomLowAmpSelected = &CWizardState::m_CustomLowAmpSelected;
    constexpr Variable AdjustLowAmpSensitivity = &CWizardState::m_AdjustLowAmpSensitivity;
    constexpr Variable UsingKelvoLowAmp = &CWizardState::m_UsingKelvoLowAmp;
    constexpr Variable SetupLowAmpBridgeMode = &CWizardState::m_SetupLowAmpBridgeMode;
    constexpr Variable FenrixDone = &CWizardState::m_FenrixDone;

    // Idle, the store-as-preset pages and anything outside the flow never move by themselves.
    if (m_state < DisplayError || m_state > FenrixComplete) {
        return;
    }
    // A failed step wins over every page's own rules, except where the start
    // page's timer hands over first; the error page itself only waits for Next.
    if (m_state > StartSetupWizard && m_Error.value == 1) {
        setCWizardStateState(DisplayError);
        return;
    }

    switch (m_state) {
    case DisplayError: fireFirst({{Next, Inactive}}); break;
    case StartSetupWizard: fireFirst({{Timer, StartFromWhat}, {Always, Error, 1, DisplayError}}); break;
    case StartFromWhat:
        fireFirst({{Previous, Inactive},
                   {Exit, Inactive},
                   {Next, StartFrom, 1, ConfirmStartNew},
                   {Next, ConfirmCurrentSettings}});
        break;
    case ConfirmStartNew:
    case ConfirmCurrentSettings:
    case StartInput: fireFirst({{Timer, SelectInput}}); break;
    case SelectInput:
        fireFirst({{Previous, RunAll, 0, Inactive},
                   {Previous, StartFromWhat},
                   {Exit, Inactive},
                   {Next, RunAll, 0, PromptApplySetup},
                   {Next, SelectGEQ}});
        break;
    case StartGEQ: fireFirst({{Timer, SelectGEQ}}); break;
    case SelectGEQ:
        fireFirst({{Previous, RunAll, 0, Inactive},
                   {Previous, SelectInput},
                   {Exit, Inactive},
                   {Next, RunAll, 0, PromptApplySetup},
                   {Next, SelectMainSpeaker}});
        break;
    case StartCompressor: fireFirst({{Previous, SelectGEQ}, {Exit, Inactive}, {Next, SelectCompressor}}); break;
    case SelectCompressor:
        fireFirst({{Previous, RunAll, 0, Inactive},
                   {Previous, StartGEQ},
                   {Exit, Inactive},
                   {Next, RunAll, 0, PromptApplySetup},
                   {Next, SelectMainSpeaker}});
        break;
    case StartSpeaker: fireFirst({{Timer, SelectMainSpeaker}}); break;
    case SelectMainSpeaker:
        fireFirst({{Previous, RunAll, 0, Inactive},
                   {Previous, SelectGEQ},
                   {Exit, Inactive},
                   {Next, Speaker2Way, 1, SelectMainSpeakerMode},
                   {Next, PromptUsingSubs}});
        break;
    case SelectMainSpeakerMode:
        fireFirst({{Previous, SelectMainSpeaker}, {Exit, Inactive}, {Next, PromptUsingSubs}});
        break;
    case PromptUsingSubs:
        fireFirst({{Previous, Speaker2Way, 1, SelectMainSpeakerMode},
                   {Previous, SelectMainSpeaker},
                   {Exit, Inactive},
                   {Next, UsingSubs, 1, SelectSubSpeaker},
                   {Next, MainSpeakerPowered, 1, PoweredHighAmplifier},
                   {Next, SelectHighAmplifier}});
        break;
    case SelectSubSpeaker:
        fireFirst({{Previous, PromptUsingSubs}, {Exit, Inactive}, {Next, SelectSubSpeakerMode}});
        break;
    case SelectSubSpeakerMode:
        fireFirst({{Previous, SelectSubSpeaker},
                   {Exit, Inactive},
                   {Next, MainSpeakerPowered, 1, PoweredHighAmplifier},
                   {Next, SelectHighAmplifier}});
        break;

    // --- Amplifiers: High, then Mid, then Low with its bridge mode ----------------
    case SelectHighAmplifier:
        fireFirst({{Previous, UsingSubs, 1, SelectSubSpeakerMode},
                   {Previous, PromptUsingSubs},
                   {Exit, Inactive},
                   {Next, UsingKelvoHighAmp, 1, SelectHighAmplifierInfoKelvo},
                   {Next, AdjustHighAmpSensitivity, 1, SelectHighAmplifierSensitivity},
                   {Next, CustomHighAmpSelected, 0, SelectHighAmplifierLevel},
                   {Next, SetupMidAmp, 1, SelectMidAmplifier},
                   {Next, SubSpeakerPowered, 1, PoweredLowAmplifier},
                   {Next, SetupLowAmp, 1, SelectLowAmplifier},
                   {Next, PromptApplySetup}});
        break;
    case PoweredHighAmplifier:
        fireFirst({{Previous, UsingSubs, 1, SelectSubSpeakerMode},
                   {Previous, PromptUsingSubs},
                   {Exit, Inactive},
                   {Next, SelectHighAmplifierLevel}});
        break;
    case SelectHighAmplifierSensitivity:
        fireFirst({{Previous, SelectHighAmplifier}, {Exit, Inactive}, {Next, SelectHighAmplifierLevel}});
        break;
    case SelectHighAmplifierLevel:
        fireFirst({{Previous, AdjustHighAmpSensitivity, 1, SelectHighAmplifierSensitivity},
                   {Previous, MainSpeakerPowered, 0, SelectHighAmplifier},
                   {Previous, PoweredHighAmplifier},
                   {Exit, Inactive},
                   {Next, SetupMidAmp, 1, SelectMidAmplifier},
                   {Next, SubSpeakerPowered, 1, PoweredLowAmplifier},
                   {Next, SetupLowAmp, 1, SelectLowAmplifier},
                   {Next, PromptApplySetup}});
        break;
    case SelectHighAmplifierInfoKelvo:
        fireFirst({{Previous, SelectHighAmplifier}, {Exit, Inactive}, {Next, SelectHighAmplifierMaxAnalogInputKelvo}});
        break;
    case SelectHighAmplifierMaxAnalogInputKelvo:
        fireFirst(
            {{Previous, SelectHighAmplifierInfoKelvo}, {Exit, Inactive}, {Next, SelectHighAmplifierSensitivityKelvo}});
        break;
    case SelectHighAmplifierSensitivityKelvo:
        fireFirst({{Previous, SelectHighAmplifierMaxAnalogInputKelvo},
                   {Exit, Inactive},
                   {Next, SetupMidAmp, 1, SelectMidAmplifier},
                   {Next, SubSpeakerPowered, 1, PoweredLowAmplifier},
                   {Next, SetupLowAmp, 1, SelectLowAmplifier},
                   {Next, PromptApplySetup}});
        break;
    case SelectMidAmplifier:
        fireFirst({{Previous, UsingKelvoHighAmp, 1, SelectHighAmplifierSensitivityKelvo},
                   {Previous, CustomHighAmpSelected, 1, SelectHighAmplifier},
                   {Previous, SelectHighAmplifierLevel},
                   {Exit, Inactive},
                   {Next, UsingKelvoMidAmp, 1, SelectMidAmplifierInfoKelvo},
                   {Next, AdjustMidAmpSensitivity, 1, SelectMidAmplifierSensitivity},
                   {Next, CustomMidAmpSelected, 0, SelectMidAmplifierLevel},
                   {Next, SubSpeakerPowered, 1, PoweredLowAmplifier},
                   {Next, SetupLowAmp, 1, SelectLowAmplifier},
                   {Next, PromptApplySetup}});
        break;
    case SelectMidAmplifierSensitivity:
        fireFirst({{Previous, SelectMidAmplifier}, {Exit, Inactive}, {Next, SelectMidAmplifierLevel}});
        break;
    case SelectMidAmplifierLevel:
        fireFirst({{Previous, AdjustMidAmpSensitivity, 1, SelectMidAmplifierSensitivity},
                   {Previous, SelectMidAmplifier},
                   {Exit, Inactive},
                   {Next, SubSpeakerPowered, 1, PoweredLowAmplifier},
                   {Next, SetupLowAmp, 1, SelectLowAmplifier},
                   {Next, PromptApplySetup}});
        break;
    case SelectMidAmplifierInfoKelvo:
        fireFirst({{Previous, SelectMidAmplifier}, {Exit, Inactive}, {Next, SelectMidAmplifierMaxAnalogInputKelvo}});
        break;
    case SelectMidAmplifierMaxAnalogInputKelvo:
        fireFirst(
            {{Previous, SelectMidAmplifierInfoKelvo}, {Exit, Inactive}, {Next, SelectMidAmplifierSensitivityKelvo}});
        break;
    case SelectMidAmplifierSensitivityKelvo:
        fireFirst({{Previous, SelectMidAmplifierMaxAnalogInputKelvo},
                   {Exit, Inactive},
                   {Next, SubSpeakerPowered, 1, PoweredLowAmplifier},
                   {Next, SetupLowAmp, 1, SelectLowAmplifier},
                   {Next, PromptApplySetup}});
        break;
    case SelectLowAmplifier:
        fireFirst({{Previous, UsingKelvoMidAmp, 1, SelectMidAmplifierSensitivityKelvo},
                   {Previous, CustomMidAmpSelected, 1, SelectMidAmplifier},
                   {Previous, SetupMidAmp, 1, SelectMidAmplifierLevel},
                   {Previous, UsingKelvoHighAmp, 1, SelectHighAmplifierSensitivityKelvo},
                   {Previous, CustomHighAmpSelected, 1, SelectHighAmplifier},
                   {Previous, SelectHighAmplifierLevel},
                   {Exit, Inactive},
                   {Next, UsingKelvoLowAmp, 1, SelectLowAmplifierInfoKelvo},
                   {Next, AdjustLowAmpSensitivity, 1, SelectLowAmplifierSensitivity},
                   {Next, CustomLowAmpSelected, 0, SelectLowAmplifierLevel},
                   {Next, PromptApplySetup}});
        break;
    case PoweredLowAmplifier:
        fireFirst({{Previous, UsingKelvoMidAmp, 1, SelectMidAmplifierSensitivityKelvo},
                   {Previous, CustomMidAmpSelected, 1, SelectMidAmplifier},
                   {Previous, SetupMidAmp, 1, SelectMidAmplifierLevel},
                   {Previous, UsingKelvoHighAmp, 1, SelectHighAmplifierSensitivityKelvo},
                   {Previous, CustomHighAmpSelected, 1, SelectHighAmplifier},
                   {Previous, SelectHighAmplifierLevel},
                   {Exit, Inactive},
                   {Next, SelectLowAmplifierLevel}});
        break;
    case SelectLowAmplifierSensitivity:
        fireFirst({{Previous, SelectLowAmplifier}, {Exit, Inactive}, {Next, SelectLowAmplifierLevel}});
        break;
    case SelectLowAmplifierLevel:
        fireFirst({{Previous, AdjustLowAmpSensitivity, 1, SelectLowAmplifierSensitivity},
                   {Previous, SubSpeakerPowered, 0, SelectLowAmplifier},
                   {Previous, PoweredLowAmplifier},
                   {Exit, Inactive},
                   {Next, SetupLowAmpBridgeMode, 1, SelectLowAmpBridgeMode},
                   {Next, PromptApplySetup}});
        break;
    case SelectLowAmplifierInfoKelvo:
        fireFirst({{Previous, SelectLowAmplifier}, {Exit, Inactive}, {Next, SelectLowAmplifierMaxAnalogInputKelvo}});
        break;
    case SelectLowAmplifierMaxAnalogInputKelvo:
        fireFirst(
            {{Previous, SelectLowAmplifierInfoKelvo}, {Exit, Inactive}, {Next, SelectLowAmplifierSensitivityKelvo}});
        break;
    case SelectLowAmplifierSensitivityKelvo:
        fireFirst({{Previous, SelectLowAmplifierMaxAnalogInputKelvo},
                   {Exit, Inactive},
                   {Next, SetupLowAmpBridgeMode, 1, SelectLowAmpBridgeMode},
                   {Next, PromptApplySetup}});
        break;
    case SelectLowAmpBridgeMode:
        fireFirst({{Previous, UsingKelvoLowAmp, 1, SelectLowAmplifierSensitivityKelvo},
                   {Previous, CustomLowAmpSelected, 1, SelectLowAmplifier},
                   {Previous, SelectLowAmplifierLevel},
                   {Exit, Inactive},
                   {Next, PromptApplySetup}});
        break;

    // --- Applying the setup ---------------------------------------------------------
    case PromptApplySetup:
        // Back to the last page the run showed: a one-section run's page, else
        // the last amplifier page, from the Low band's bridge mode back to the High band's level.
        fireFirst({{Previous, InputOnly, 1, SelectInput},
                   {Previous, GEQOnly, 1, SelectGEQ},
                   {Previous, SetupLowAmpBridgeMode, 1, SelectLowAmpBridgeMode},
                   {Previous, UsingKelvoLowAmp, 1, SelectLowAmplifierSensitivityKelvo},
                   {Previous, CustomLowAmpSelected, 1, SelectLowAmplifier},
                   {Previous, SetupLowAmp, 1, SelectLowAmplifierLevel},
                   {Previous, UsingKelvoMidAmp, 1, SelectMidAmplifierSensitivityKelvo},
                   {Previous, CustomMidAmpSelected, 1, SelectMidAmplifier},
                   {Previous, SetupMidAmp, 1, SelectMidAmplifierLevel},
                   {Previous, UsingKelvoHighAmp, 1, SelectHighAmplifierSensitivityKelvo},
                   {Previous, CustomHighAmpSelected, 1, SelectHighAmplifier},
                   {Previous, SelectHighAmplifierLevel},
                   {Exit, Inactive},
                   {Next, Choice, 1, SetupApply},
                   {Next, RunAll, 0, Inactive},
                   {Next, SetupComplete}});
        break;
    case SetupApply: fireFirst({{Timer, RunAll, 0, Inactive}, {Timer, SetupComplete}}); break;
    case SetupComplete: fireFirst({{Exit, Inactive}, {Timer, RunAll, 2, PromptMerluxic}, {Timer, Inactive}}); break;

    // --- Room measurement -----------------------------------------------------------
    case PromptMerluxic:
        fireFirst(
            {{Previous, PromptApplySetup}, {Exit, Inactive}, {Next, Choice, 1, StartTunora}, {Next, StartFenrix}});
        break;
    case StartTunora:
        fireFirst({{Exit, ExitTunora}, {Timer, RunAll, 2, RunningLevelAssist}, {Timer, PromptTunoraChoice}});
        break;
    case ExitTunora: fireFirst({{Timer, RunAll, 2, PromptMerluxic}, {Timer, Inactive}, {Exit, Inactive}}); break;
    case PromptTunoraChoice:
        fireFirst({{Previous, ExitTunora},
                   {Exit, ExitTunora},
                   {Next, TunoraChoice, 2, RunningTunora},
                   {Next, RunningLevelAssist}});
        break;
    case RunningLevelAssist:
        fireFirst({{Previous, PromptTunoraChoice}, {Exit, ExitTunora}, {Timer, MicPosition1}});
        break;
    case RunningTunora:
        fireFirst({{Previous, PromptTunoraChoice},
                   {Exit, ExitTunora},
                   {Timer, TunoraChoice, 2, MicPosition1},
                   {Timer, PromptTunoraMeasurements}});
        break;
    case PromptTunoraMeasurements:
        fireFirst({{Previous, PromptTunoraChoice}, {Exit, ExitTunora}, {Next, TunoraPlaceMic}});
        break;
    case MicPosition1: fireFirst({{Previous, PromptTunoraChoice}, {Exit, ExitTunora}, {Next, SetChirpLevel}}); break;

    // --- Level assist: measuring states obey the user only while idle ---------------
    case SetChirpLevel:
        fireFirst({{Previous, LevelAssistState, 0, MicPosition1},
                   {Exit, LevelAssistState, 0, ExitTunora},
                   {Cancel, LevelAssistState, 0, MicPosition1},
                   {Timer, NoMic, 1, SetChirpLevelNoMic},
                   {Timer, Clip, 1, SetChirpLevelClip},
                   {Timer, SignalNotHeard, 1, SetChirpLevelSignalNotHeard},
                   {Timer, HighNoise, 1, SetChirpLevelHighNoise},
                   {Timer, TooMuchNoise, 1, SetChirpLevelTooMuchNoise},
                   {Timer, SignalNotEnough, 1, SetChirpLevelSignalNotEnough},
                   {Timer, TunoraChoice, 2, PromptTunoraMeasurements},
                   {Timer, GetReference}});
        break;
    case SetChirpLevelNoMic:
    case SetChirpLevelClip:
    case SetChirpLevelSignalNotHeard:
    case SetChirpLevelTooMuchNoise:
        fireFirst({{Previous, MicPosition1}, {Exit, ExitTunora}, {Next, Choice, 0, SetChirpLevel}, {Next, ExitTunora}});
        break;
    case SetChirpLevelHighNoise:
        fireFirst({{Previous, MicPosition1},
                   {Exit, ExitTunora},
                   {Next, Choice, 0, SetChirpLevel},
                   {Next, TunoraChoice, 2, RunningTunora},
                   {Next, GetReference}});
        break;
    case SetChirpLevelSignalNotEnough:
        fireFirst({{Previous, MicPosition1},
                   {Exit, ExitTunora},
                   {Next, Choice, 0, SetChirpLevel},
                   {Next, TunoraChoice, 2, PromptTunoraMeasurements},
                   {Next, GetReference}});
        break;
    case GetReference:
        fireFirst({{Previous, LevelAssistState, 0, MicPosition1},
                   {Exit, LevelAssistState, 0, ExitTunora},
                   {Cancel, LevelAssistState, 0, MicPosition1},
                   {Timer, NoMic, 1, GetReferenceNoMic},
                   {Timer, Clip, 1, GetReferenceClip},
                   {Timer, SignalNotHeard, 1, GetReferenceSignalNotHeard},
                   {Timer, HighNoise, 1, GetReferenceHighNoise},
                   {Timer, TooMuchNoise, 1, GetReferenceTooMuchNoise},
                   {Timer, SignalNotEnough, 1, GetReferenceSignalNotEnough},
                   {Timer, NeedAdjust, 1, GetReferenceAdjust},
                   {Timer, MatchReference}});
        break;
    case GetReferenceNoMic:
    case GetReferenceClip:
    case GetReferenceSignalNotHeard:
    case GetReferenceTooMuchNoise:
    case GetReferenceSignalNotEnough:
    case GetReferenceAdjust:
        fireFirst({{Previous, MicPosition1}, {Exit, ExitTunora}, {Next, Choice, 0, GetReference}, {Next, ExitTunora}});
        break;
    case GetReferenceHighNoise: fireFirst({{Previous, MicPosition1}, {Exit, ExitTunora}, {Next, GetReference}}); break;
    case MatchReference:
        fireFirst({{Previous, LevelAssistState, 0, MicPosition1},
                   {Exit, LevelAssistState, 0, ExitTunora},
                   {Cancel, LevelAssistState, 0, MicPosition1},
                   {Timer, NoMic, 1, MatchReferenceNoMic},
                   {Timer, Clip, 1, MatchReferenceClip},
                   {Timer, SignalNotHeard, 1, MatchReferenceSignalNotHeard},
                   {Timer, HighNoise, 1, MatchReferenceHighNoise},
                   {Timer, TooMuchNoise, 1, MatchReferenceTooMuchNoise},
                   {Timer, SignalNotEnough, 1, MatchReferenceSignalNotEnough},
                   {Timer, NeedAdjust, 1, MatchReferenceAdjust},
                   {Timer, LevelAssistOutput, 0, LevelAssistComplete},
                   {Timer, MatchReference}});
        break;
    case MatchReferenceNoMic:
    case MatchReferenceClip:
    case MatchReferenceSignalNotHeard:
    case MatchReferenceTooMuchNoise:
        fireFirst(
            {{Previous, MicPosition1}, {Exit, ExitTunora}, {Next, Choice, 0, MatchReference}, {Next, ExitTunora}});
        break;
    case MatchReferenceHighNoise:
    case MatchReferenceSignalNotEnough:
        fireFirst({{Previous, MicPosition1}, {Exit, ExitTunora}, {Next, MatchReference}});
        break;
    case MatchReferenceAdjust:
        fireFirst({{Previous, MicPosition1},
                   {Exit, ExitTunora},
                   {Next, LevelAssistOutput, 0, LevelAssistComplete},
                   {Next, MatchReference}});
        break;
    case LevelAssistComplete:
        fireFirst({{Previous, GetReference},
                   {Exit, ExitTunora},
                   {Timer, TunoraChoice, 1, ExitTunora},
                   {Timer, RunningTunora}});
        break;

    // --- Tunora: one measurement per microphone position -------------------------
    case TunoraPlaceMic:
        fireFirst({{Previous, PromptTunoraMeasurements}, {Exit, ExitTunora}, {Next, TunoraMeasuring}});
        break;
    case TunoraMeasuring:
        fireFirst({{Previous, TunoraState, 0, TunoraPlaceMic},
                   {Exit, TunoraState, 0, ExitTunora},
                   {Cancel, TunoraState, 0, TunoraPlaceMic},
                   {Timer, NoMic, 1, TunoraMeasuringNoMic},
                   {Timer, Clip, 1, TunoraMeasuringClip},
                   {Timer, SignalNotHeard, 1, TunoraMeasuringSignalNotHeard},
                   {Timer, LeftNotDetected, 1, TunoraMeasuringLeftNotDetected},
                   {Timer, RightNotDetected, 1, TunoraMeasuringRightNotDetected},
                   {Timer, HighNoise, 1, TunoraMeasuringHighNoise},
                   {Timer, TooMuchNoise, 1, TunoraMeasuringTooMuchNoise},
                   {Timer, SignalNotEnough, 1, TunoraMeasuringSignalNotEnough},
                   {Timer, CurrentMicPosition, 5, TunoraCalculation},
                   {Timer, TunoraPlaceMic}});
        break;
    case TunoraMeasuringNoMic:
    case TunoraMeasuringClip:
    case TunoraMeasuringSignalNotHeard:
    case TunoraMeasuringLeftNotDetected:
    case TunoraMeasuringRightNotDetected:
    case TunoraMeasuringTooMuchNoise:
        fireFirst(
            {{Previous, TunoraPlaceMic}, {Exit, ExitTunora}, {Next, Choice, 0, TunoraMeasuring}, {Next, ExitTunora}});
        break;
    case TunoraMeasuringHighNoise:
    case TunoraMeasuringSignalNotEnough:
        fireFirst({{Previous, TunoraPlaceMic},
                   {Exit, ExitTunora},
                   {Next, Choice, 0, TunoraMeasuring},
                   {Next, CurrentMicPosition, 5, TunoraCalculation},
                   {Next, TunoraPlaceMic}});
        break;
    case TunoraCalculation: fireFirst({{Exit, ExitTunora}, {Timer, TunoraResult}}); break;
    case TunoraResult: fireFirst({{Previous, TunoraComplete}, {Exit, ExitTunora}, {Next, TunoraComplete}}); break;
    case TunoraComplete:
        fireFirst({{Previous, TunoraResult}, {Exit, ExitTunora}, {Timer, RunAll, 2, StartFenrix}, {Timer, ExitTunora}});
        break;

    // --- Fenrix set-up: Exit always ends the wizard ---------------------------------
    case StartFenrix: fireFirst({{Exit, Inactive}, {Timer, FenrixConnectMic}}); break;
    case FenrixConnectMic:
        fireFirst(
            {{Previous, RunAll, 2, PromptMerluxic}, {Previous, Inactive}, {Exit, Inactive}, {Next, FenrixGatesOff}});
        break;
    case FenrixGatesOff: fireFirst({{Previous, FenrixConnectMic}, {Exit, Inactive}, {Next, GainDown}}); break;
    case GainDown: fireFirst({{Previous, FenrixGatesOff}, {Exit, Inactive}, {Next, PromptDefaultFilters}}); break;
    case PromptDefaultFilters:
        fireFirst({{Previous, GainDown}, {Exit, Inactive}, {Next, Choice, 1, SetType}, {Next, SetFilters}});
        break;
    case SetFilters: fireFirst({{Previous, PromptDefaultFilters}, {Exit, Inactive}, {Next, SetType}}); break;
    case SetType:
        fireFirst(
            {{Previous, Choice, 1, PromptDefaultFilters}, {Previous, SetFilters}, {Exit, Inactive}, {Next, GainUp}});
        break;
    case GainUp:
        fireFirst(
            {{Previous, GainDown}, {Exit, Inactive}, {Timer, FenrixDone, 1, GainStop}, {Timer, PromptFenrixDone}});
        break;
    case PromptFenrixDone:
        fireFirst({{Previous, GainDown},
                   {Exit, Inactive},
                   {Next, Choice, 1, GainPerformance},
                   {Next, GainUp},
                   {Timer, FenrixDone, 1, GainStop}});
        break;
    case GainStop: fireFirst({{Previous, GainDown}, {Exit, Inactive}, {Timer, GainPerformance}}); break;
    case GainPerformance: fireFirst({{Previous, GainDown}, {Exit, Inactive}, {Next, FenrixResult}}); break;
    case FenrixResult: fireFirst({{Previous, GainDown}, {Exit, Inactive}, {Next, FenrixComplete}}); break;
    case FenrixComplete: fireFirst({{Previous, FenrixResult}, {Exit, Inactive}, {Timer, Inactive}}); break;
    default: break;
    }
}

} // namespace OV2
