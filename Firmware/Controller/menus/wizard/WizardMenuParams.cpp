/*
 * Defines the wizard's model proxies and the parameter objects the menu and pages share, and gives
 * each parameter its label, range and starting value. The objects exist from program start, but
 * their ranges are set only when InitializeWizardMenuParams runs, which CWizardMenu::initialize
 * does before it builds the root page. Binding to the model happens later and separately, through
 * the proxies.
 */
#include "menus/wizard/WizardMenuParams.h"

// The proxies first: each parameter object refers to its own.
CSVParam<unsigned int> svLastLoadStatus;
CSVParam<unsigned int> svWizardState;
CSVParam<unsigned int> svWizardEvent;
CSVParam<unsigned int> svWizardRunAll;
CSVParam<unsigned int> svWizardStartFrom;
CSVParam<unsigned int> svWizardChoice;
CSVParam<unsigned int> svTunoraChoice;
CSVParam<unsigned int> svTunoraMeasurements;
CSVParam<unsigned int> svLevelAssistOutput;
CSVParam<unsigned int> svCurrentMicPosition;
CSVParam<unsigned int> svMicResponse;
CSVParam<unsigned int> svTargetCurve;
CSVParam<unsigned int> svLevelAssistAutoTrim;
CSVParam<unsigned int> svSetupAutoNaming;
CSVParam<unsigned int> svWizardExit;
CSVParam<unsigned int> svInputMixing;
CSVParam<unsigned int> svGEQSetup;
// The proxy's value type also picks the ReportedNumber overload used for its reports, so changing
// it changes how negative numbers or fractions reach the handler.
CSVParam<int> svMainSpeakerMode;
CSVParam<unsigned int> svUsingSubSpeaker;
CSVParam<int> svSubSpeakerMode;
CSVParam<float> svHighAmplifierLevel;
CSVParam<int> svHighAmplifierSensitivity;
CSVParam<float> svMidAmplifierLevel;
CSVParam<int> svMidAmplifierSensitivity;
CSVParam<float> svLowAmplifierLevel;
CSVParam<int> svLowAmplifierSensitivity;
CSVParam<int> svLowAmplifierBridgeMode;

LastLoadStatusType LastLoadStatus;
WizardStateType WizardState;
WizardEventType WizardEvent;
WizardRunAllType WizardRunAll;
WizardStartFromType WizardStartFrom;
WizardChoiceType WizardChoice;
TunoraChoiceType TunoraChoice;
TunoraMeasurementsType TunoraMeasurements;
LevelAssistOutputType LevelAssistOutput;
CurrentMicPositionType CurrentMicPosition;
MicResponseType MicResponse;
TargetCurveType TargetCurve;
LevelAssistAutoTrimType LevelAssistAutoTrim;
SetupAutoNamingType SetupAutoNaming;
WizardExitType WizardExit;
InputMixingType InputMixing;
GEQSetupType GEQSetup;
MainSpeakerModeType MainSpeakerMode;
UsingSubSpeakerType UsingSubSpeaker;
SubSpeakerModeType SubSpeakerMode;
HighAmplifierLevelType HighAmplifierLevel;
HighAmplifierSensitivityType HighAmplifierSensitivity;
MidAmplifierLevelType MidAmplifierLevel;
MidAmplifierSensitivityType MidAmplifierSensitivity;
LowAmplifierLevelType LowAmplifierLevel;
LowAmplifierSensitivityType LowAmplifierSensitivity;
LowAmplifierBridgeModeType LowAmplifierBridgeMode;
// The two selected bands have no proxy in this file: they are menu selections, not among the
// wizard values bound in reconfig.
FenrixSelectedBandType FenrixSelectedBand;
TunoraSelectedBandType TunoraSelectedBand;

namespace {

template <class Param, class T>
void FillWizardParam(Param& p, const char* label, T value, T max, T min, T step)
{
    // The fields are written directly, so value is not checked against min and max; the caller
    // must pass a start value inside the range.
    p.max = max;
    p.min = min;
    p.step = step;
    p.defaultValue = value;
    p.value = value;
    p.label = label;
    p.format = "%d";
}

template <class Param>
void FillWizardWhole(Param& p, const char* label, int value, int max, int min = 0)
{
    using T = typename Param::ValueType;
    // FillWizardParam deduces one T from all four numbers, so each is cast to the parameter's own
    // ValueType first. The step is 1.
    FillWizardParam(p, label, static_cast<T>(value), static_cast<T>(max), static_cast<T>(min), static_cast<T>(1));
}

} // namespace

void InitializeWizardMenuParams()
{
    // Runs first, so where both set the same parameter, the values below win.
    InitializeWizardConfigParams();
    FillWizardWhole(LastLoadStatus, "Wizard Status", 0, 1);
    // The maximum of 1 does not limit the model: real states such as 43 come in through CopyIn,
    // which does not clamp.
    FillWizardWhole(WizardState, "Wizard State", 0, 1);
    // The maximum is the highest event number, WizardEventCancel; the run-all range below likewise
    // ends at WizardRunAllWizards, 2.
    FillWizardWhole(WizardEvent, "Wizard Event", 0, 4);
    FillWizardWhole(WizardRunAll, "Wizard Run All", 0, 2);
    FillWizardWhole(WizardStartFrom, "Wizard Start From", 0, 1);
    FillWizardWhole(WizardChoice, "Wizard Choice", 0, 1);
    // The order is start value, maximum, then minimum (0 if left out): this one starts at 1 in a
    // range of 0 to 2.
    FillWizardWhole(TunoraChoice, "Tunora Choice", 1, 2);
    FillWizardWhole(TunoraMeasurements, "Tunora Measurements", 0, 2);
    FillWizardWhole(LevelAssistOutput, "Level Assist Output", 0, 8);
    FillWizardWhole(CurrentMicPosition, "Current Mic Position", 0, 5);
    FillWizardWhole(MicResponse, "Tunora MicResponse", 0, 1);
    FillWizardWhole(TargetCurve, "Tunora Target Curve", 0, 2);
    FillWizardWhole(LevelAssistAutoTrim, "Level Assist Auto Trim", 0, 1);
    FillWizardWhole(SetupAutoNaming, "Setup Auto Naming", 0, 1);
    FillWizardWhole(WizardExit, "Run All Complete", 0, 1);
    // The one range here that starts at 1, matching the clamp in WizardFenrixEditor::MainEncoder.
    FillWizardWhole(FenrixSelectedBand, "SELECTED BAND", 1, 12, 1);
    FillWizardWhole(TunoraSelectedBand, "SELECTED BAND", 0, 8);
    FillWizardWhole(InputMixing, "Input Mixing", 1, 1);
    FillWizardWhole(GEQSetup, "GEQ Setup", 1, 1);
    FillWizardWhole(MainSpeakerMode, "Main Speaker Mode", 0, 1);
    FillWizardWhole(UsingSubSpeaker, "Using SubSpeaker", 0, 1);
    FillWizardWhole(SubSpeakerMode, "Sub Speaker Mode", 0, 1);
    // The float levels skip FillWizardWhole, which takes int. All four numbers need the f suffix,
    // or T cannot be deduced.
    FillWizardParam(HighAmplifierLevel, "High Amplifier Level", 0.0f, 100.0f, 0.0f, 1.0f);
    FillWizardWhole(HighAmplifierSensitivity, "High Amplifier Sensitivity", 0, 1);
    FillWizardParam(MidAmplifierLevel, "Mid Amplifier Level", 0.0f, 100.0f, 0.0f, 1.0f);
    FillWizardWhole(MidAmplifierSensitivity, "Mid Amplifier Sensitivity", 0, 1);
    FillWizardParam(LowAmplifierLevel, "Low Amplifier Level", 0.0f, 100.0f, 0.0f, 1.0f);
    FillWizardWhole(LowAmplifierSensitivity, "Low Amplifier Sensitivity", 0, 1);
    FillWizardWhole(LowAmplifierBridgeMode, "Low Amplifier Bridge Mode", 0, 1);
}
