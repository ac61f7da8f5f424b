#ifndef OV2_CWIZARDSTATE_H
#define OV2_CWIZARDSTATE_H

// The setup wizard's statechart: 102 states, five events and 44 condition
// variables; one transition function decides every move. It does no wizard
// work itself: every per-state action (entry, exit, the handling of each
// event) is a virtual operation that does nothing or returns 1 here, and the
// wizard engine object overrides the ones that do the work.
//
// The state numbers are shared with the controller, whose wizard pages are
// keyed by them: never renumber them.
//
// Not thread-safe: every call into one chart must come from one thread at a
// time.

#include <cstdint>

// Every state, in number order: X(number, name).
#define CWIZARDSTATE_STATES(X)                                                                                         \
    X(0, Inactive)                                                                                                     \
    X(1, DisplayError)                                                                                                 \
    X(2, StartSetupWizard)                                                                                             \
    X(3, StartFromWhat)                                                                                                \
    X(4, ConfirmStartNew)                                                                                              \
    X(5, ConfirmCurrentSettings)                                                                                       \
    X(6, StartInput)                                                                                                   \
    X(7, SelectInput)                                                                                                  \
    X(8, StartGEQ)                                                                                                     \
    X(9, SelectGEQ)                                                                                                    \
    X(10, StartCompressor)                                                                                             \
    X(11, SelectCompressor)                                                                                            \
    X(12, StartSpeaker)                                                                                                \
    X(13, SelectMainSpeaker)                                                                                           \
    X(14, SelectMainSpeakerMode)                                                                                       \
    X(15, PromptUsingSubs)                                                                                             \
    X(16, SelectSubSpeaker)                                                                                            \
    X(17, SelectSubSpeakerMode)                                                                                        \
    X(18, SelectHighAmplifier)                                                                                         \
    X(19, PoweredHighAmplifier)                                                                                        \
    X(20, SelectHighAmplifierSensitivity)                                                                              \
    X(21, SelectHighAmplifierLevel)                                                                                    \
    X(22, SelectHighAmplifierInfoKelvo)                                                                                \
    X(23, SelectHighAmplifierMaxAnalogInputKelvo)                                                                      \
    X(24, SelectHighAmplifierSensitivityKelvo)                                                                         \
    X(25, SelectMidAmplifier)                                                                                          \
    X(26, SelectMidAmplifierSensitivity)                                                                               \
    X(27, SelectMidAmplifierLevel)                                                                                     \
    X(28, SelectMidAmplifierInfoKelvo)                                                                                 \
    X(29, SelectMidAmplifierMaxAnalogInputKelvo)                                                                       \
    X(30, SelectMidAmplifierSensitivityKelvo)                                                                          \
    X(31, SelectLowAmplifier)                                                                                          \
    X(32, PoweredLowAmplifier)                                                                                         \
    X(33, SelectLowAmplifierSensitivity)                                                                               \
    X(34, SelectLowAmplifierLevel)                                                                                     \
    X(35, SelectLowAmplifierInfoKelvo)                                                                                 \
    X(36, SelectLowAmplifierMaxAnalogInputKelvo)                                                                       \
    X(37, SelectLowAmplifierSensitivityKelvo)                                                                          \
    X(38, SelectLowAmpBridgeMode)                                                                                      \
    X(39, PromptApplySetup)                                                                                            \
    X(40, SetupApply)                                                                                                  \
    X(41, SetupComplete)                                                                                               \
    X(42, PromptMerluxic)                                                                                              \
    X(43, StartTunora)                                                                                                 \
    X(44, ExitTunora)                                                                                                  \
    X(45, PromptTunoraChoice)                                                                                          \
    X(46, RunningLevelAssist)                                                                                          \
    X(47, RunningTunora)                                                                                               \
    X(48, PromptTunoraMeasurements)                                                                                    \
    X(49, MicPosition1)                                                                                                \
    X(50, SetChirpLevel)                                                                                               \
    X(51, SetChirpLevelNoMic)                                                                                          \
    X(52, SetChirpLevelClip)                                                                                           \
    X(53, SetChirpLevelSignalNotHeard)                                                                                 \
    X(54, SetChirpLevelHighNoise)                                                                                      \
    X(55, SetChirpLevelTooMuchNoise)                                                                                   \
    X(56, SetChirpLevelSignalNotEnough)                                                                                \
    X(57, GetReference)                                                                                                \
    X(58, GetReferenceNoMic)                                                                                           \
    X(59, GetReferenceClip)                                                                                            \
    X(60, GetReferenceSignalNotHeard)                                                                                  \
    X(61, GetReferenceHighNoise)                                                                                       \
    X(62, GetReferenceTooMuchNoise)                                                                                    \
    X(63, GetReferenceSignalNotEnough)                                                                                 \
    X(64, GetReferenceAdjust)                                                                                          \
    X(65, MatchReference)                                                                                              \
    X(66, MatchReferenceNoMic)                                                                                         \
    X(67, MatchReferenceClip)                                                                                          \
    X(68, MatchReferenceSignalNotHeard)                                                                                \
    X(69, MatchReferenceHighNoise)                                                                                     \
    X(70, MatchReferenceTooMuchNoise)                                                                                  \
    X(71, MatchReferenceSignalNotEnough)                                                                               \
    X(72, MatchReferenceAdjust)                                                                                        \
    X(73, LevelAssistComplete)                                                                                         \
    X(74, TunoraPlaceMic)                                                                                              \
    X(75, TunoraMeasuring)                                                                                             \
    X(76, TunoraMeasuringNoMic)                                                                                        \
    X(77, TunoraMeasuringClip)                                                                                         \
    X(78, TunoraMeasuringSignalNotHeard)                                                                               \
    X(79, TunoraMeasuringLeftNotDetected)                                                                              \
    X(80, TunoraMeasuringRightNotDetected)                                                                             \
    X(81, TunoraMeasuringHighNoise)                                                                                    \
    X(82, TunoraMeasuringTooMuchNoise)                                                                                 \
    X(83, TunoraMeasuringSignalNotEnough)                                                                              \
    X(84, TunoraCalculation)                                                                                           \
    X(85, TunoraResult)                                                                                                \
    X(86, TunoraComplete)                                                                                              \
    X(87, StartFenrix)                                                                                                 \
    X(88, FenrixConnectMic)                                                                                            \
    X(89, FenrixGatesOff)                                                                                              \
    X(90, GainDown)                                                                                                    \
    X(91, PromptDefaultFilters)                                                                                        \
    X(92, SetFilters)                                                                                                  \
    X(93, SetType)                                                                                                     \
    X(94, GainUp)                                                                                                      \
    X(95, PromptFenrixDone)                                                                                            \
    X(96, GainStop)                                                                                                    \
    X(97, GainPerformance)                                                                                             \
    X(98, FenrixResult)                                                                                                \
    X(99, FenrixComplete)                                                                                              \
    X(100, QueryStoreAsPreset)                                                                                         \
    X(101, StorePreset)

// Every condition variable, in declaration order: X(name, type, maximum,
// initial value). A value above the maximum is refused; there is no lower bound.
#define CWIZARDSTATE_VARIABLES(X)                                                                                      \
    X(Error, int32_t, 1, 0)                                                                                            \
    X(RunAll, int32_t, 2, 0)                                                                                           \
    X(StartFrom, int32_t, 1, 0)                                                                                        \
    X(InputOnly, int32_t, 1, 0)                                                                                        \
    X(GEQOnly, int32_t, 1, 0)                                                                                          \
    X(Choice, int32_t, 1, 0)                                                                                           \
    X(TunoraChoice, int32_t, 2, 0)                                                                                     \
    X(TunoraMeasurements, int32_t, 2, 0)                                                                               \
    X(TunoraConfigLoaded, int32_t, 1, 0)                                                                               \
    X(CrossoverConfig, int32_t, 4, 4)                                                                                  \
    X(GEQConfig, int32_t, 1, 1)                                                                                        \
    X(LevelAssistState, int32_t, 2, 0)                                                                                 \
    X(SweepLevel, float, 0.0f, -120.0f)                                                                                \
    X(SweepsDone, int32_t, 8, 0)                                                                                       \
    X(LevelAssistOutput, int32_t, 8, 0)                                                                                \
    X(TunoraState, int32_t, 5, 0)                                                                                      \
    X(MeasurementsDone, int32_t, 6, 0)                                                                                 \
    X(CurrentMicPosition, int32_t, 5, 0)                                                                               \
    X(NoMic, int32_t, 1, 0)                                                                                            \
    X(Clip, int32_t, 1, 0)                                                                                             \
    X(SignalNotHeard, int32_t, 1, 0)                                                                                   \
    X(HighNoise, int32_t, 1, 0)                                                                                        \
    X(TooMuchNoise, int32_t, 1, 0)                                                                                     \
    X(SignalNotEnough, int32_t, 1, 0)                                                                                  \
    X(LeftNotDetected, int32_t, 1, 0)                                                                                  \
    X(RightNotDetected, int32_t, 1, 0)                                                                                 \
    X(NeedAdjust, int32_t, 1, 0)                                                                                       \
    X(Speaker2Way, int32_t, 1, 1)                                                                                      \
    X(UsingSubs, int32_t, 1, 0)                                                                                        \
    X(MainSpeakerPowered, int32_t, 1, 0)                                                                               \
    X(SubSpeakerPowered, int32_t, 1, 0)                                                                                \
    X(CustomHighAmpSelected, int32_t, 1, 0)                                                                            \
    X(AdjustHighAmpSensitivity, int32_t, 1, 0)                                                                         \
    X(UsingKelvoHighAmp, int32_t, 1, 0)                                                                                \
    X(SetupMidAmp, int32_t, 1, 1)                                                                                      \
    X(CustomMidAmpSelected, int32_t, 1, 0)                                                                             \
    X(AdjustMidAmpSensitivity, int32_t, 1, 0)                                                                          \
    X(UsingKelvoMidAmp, int32_t, 1, 0)                                                                                 \
    X(SetupLowAmp, int32_t, 1, 1)                                                                                      \
    X(CustomLowAmpSelected, int32_t, 1, 0)                                                                             \
    X(AdjustLowAmpSensitivity, int32_t, 1, 0)                                                                          \
    X(UsingKelvoLowAmp, int32_t, 1, 0)                                                                                 \
    X(SetupLowAmpBridgeMode, int32_t, 1, 1)                                                                            \
    X(FenrixDone, int32_t, 1, 0)

namespace OV2 {

// One condition variable: its value, the value it started with and the
// largest value it takes.
template <class T> struct CWizardStateVariable {
    T value;
    T initial;
    T maximum;
};

class CWizardState {
public:
#define CWIZARDSTATE_ENUMERATOR(number, name) name = number,
    enum eCWizardStateState : int32_t { CWIZARDSTATE_STATES(CWIZARDSTATE_ENUMERATOR) };
#undef CWIZARDSTATE_ENUMERATOR
    static constexpr int32_t kStateCount = 102;

#define CWIZARDSTATE_VARIABLE_TYPE(name, type, maximum, initial) using e##name = type;
    CWIZARDSTATE_VARIABLES(CWIZARDSTATE_VARIABLE_TYPE)
#undef CWIZARDSTATE_VARIABLE_TYPE

    // State 0, every variable at its initial value, flags cleared; runs no
    // entry action.
    CWizardState();
    virtual ~CWizardState();
    CWizardState(const CWizardState&) = delete;
    CWizardState& operator=(const CWizardState&) = delete;

    // --- State ---------------------------------------------------------------
    // Back to state 0 without any exit or entry action; variables and flags stay.
    void CWizardStateResetState();
    eCWizardStateState getCWizardStateState() const { return m_state; }
    // Exit action of the current state; the new state when the number is one
    // (else the current one again); flags cleared; entry action.
    void setCWizardStateState(eCWizardStateState state);
    void onEntryCWizardStateState();
    void onExitCWizardStateState();
    void CWizardStateInitialize();

    // --- Events: the current state's handler, then the event's hook; the
    // result is the event's new flag (1 when both returned non-zero) --------
    int UpdateWizardNext();
    int UpdateWizardPrevious();
    int UpdateWizardExit();
    int UpdateWizardCancel();
    int UpdateWizardTimer(unsigned long ms);

    // --- Variables: Set stores (1) or refuses a value above the maximum (0);
    // Update also runs the variable's hook and gives its result ---------------
#define CWIZARDSTATE_VARIABLE_OPERATIONS(name, type, maximum, initial)                                                 \
    int Set##name##Value(e##name value);                                                                               \
    int Update##name(e##name value);
    CWIZARDSTATE_VARIABLES(CWIZARDSTATE_VARIABLE_OPERATIONS)
#undef CWIZARDSTATE_VARIABLE_OPERATIONS

protected:
    // The transition function: at most one move, by the current state's rules.
    void checkCondition();

    // --- Hooks every event of a kind passes through in every state -----------
    virtual int WizardNextFxn() { return 1; }
    virtual int WizardPreviousFxn() { return 1; }
    virtual int WizardExitFxn() { return 1; }
    virtual int WizardCancelFxn() { return 1; }
    virtual int WizardTimerFxn(unsigned long) { return 1; }

    // --- Hooks run by Update<Variable> ----------------------------------------
#define CWIZARDSTATE_UPDATE_HOOK(name, type, maximum, initial)                                                         \
    virtual int update_##name(e##name) { return 1; }
    CWIZARDSTATE_VARIABLES(CWIZARDSTATE_UPDATE_HOOK)
#undef CWIZARDSTATE_UPDATE_HOOK

    // --- Per-state actions -----------------------------------------------------
#define CWIZARDSTATE_INITIALIZE(number, name)                                                                          \
    virtual void initialize_##name() {}
    CWIZARDSTATE_STATES(CWIZARDSTATE_INITIALIZE)
#undef CWIZARDSTATE_INITIALIZE
#define CWIZARDSTATE_ON_ENTRY(number, name)                                                                            \
    virtual void onEntry_##name() {}
    CWIZARDSTATE_STATES(CWIZARDSTATE_ON_ENTRY)
#undef CWIZARDSTATE_ON_ENTRY
#define CWIZARDSTATE_ON_EXIT(number, name)                                                                             \
    virtual void onExit_##name() {}
    CWIZARDSTATE_STATES(CWIZARDSTATE_ON_EXIT)
#undef CWIZARDSTATE_ON_EXIT
#define CWIZARDSTATE_HANDLERS(number, name)                                                                            \
    virtual int name##_WizardNext() { return 1; }                                                                      \
    virtual int name##_WizardPrevious() { return 1; }                                                                  \
    virtual int name##_WizardExit() { return 1; }                                                                      \
    virtual int name##_WizardCancel() { return 1; }                                                                    \
    virtual int name##_WizardTimer(unsigned long) { return 1; }
    CWIZARDSTATE_STATES(CWIZARDSTATE_HANDLERS)
#undef CWIZARDSTATE_HANDLERS

    // --- Fields ------------------------------------------------------------------
    // Update<Variable> and UpdateWizard<Event> calls in progress.
    int32_t m_depth = 0;
    eCWizardStateState m_state = Inactive;
    eCWizardStateState m_previousState = Inactive;
#define CWIZARDSTATE_VARIABLE_FIELD(name, type, maximum, initial)                                                      \
    CWizardStateVariable<e##name> m_##name{initial, initial, maximum};
    CWIZARDSTATE_VARIABLES(CWIZARDSTATE_VARIABLE_FIELD)
#undef CWIZARDSTATE_VARIABLE_FIELD
    // The outcome of the latest event of each kind in the current state.
    int32_t m_nextFlag = 0;
    int32_t m_previousFlag = 0;
    int32_t m_exitFlag = 0;
    int32_t m_cancelFlag = 0;
    int32_t m_timerFlag = 0;

private:
    // One event: the current state's handler, then the hook, then the flag,
    // then the evaluation once no outer call is in progress.
    template <class Handler, class Hook> int dispatchChartEvent(Handler handler, Hook hook, int32_t& flag);
    // Stores a value unless it is above the maximum; the evaluation follows
    // at depth 0. The hook runs only for Update<Variable>.
    template <class T> int setChartVariable(CWizardStateVariable<T>& variable, T value);
    template <class T>
    int updateChartVariable(CWizardStateVariable<T>& variable, T value, int (CWizardState::*hook)(T));
    // The current state indexes every handler table; a number outside them
    // (only a derived class writing m_state can make one) runs no action.
    bool chartStateHasActions() const;
};

} // namespace OV2

#endif
