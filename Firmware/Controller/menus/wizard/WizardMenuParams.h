/*
 * Gives the wizard pages one typed object per model variable, so that they read, set and show
 * values without touching the proxies. Every sv proxy is declared first, then a small class whose
 * constructor only passes that proxy to a record base, then the shared object of that class. The
 * record bases fix the value type (unsigned, enum, int or float), and it has to agree with the
 * type of the proxy. Pages call GetValue or Display on the shared objects, and the base carries
 * the call to the proxy. The two band counters at the end have no proxy.
 */
#ifndef CONTROLLER_MENUS_WIZARD_WIZARDMENUPARAMS_H
#define CONTROLLER_MENUS_WIZARD_WIZARDMENUPARAMS_H

#include <cstddef>
#include <limits>

#include "menus/blocks/BoundMenuParam.h"
#include "menus/framework/CSVParam.h"
#include "menus/wizard/CWizardMenuParam.h"
#include "menus/wizard/WizardConfigParams.h"
#include "menus/wizard/WizardEnums.h"

// The wizard's view of the model's wizard ("Node"/"Wizard") and of the
// setup choices being made ("Node"/"SetupWizardCurrentChoices"): one
// parameter object per state variable, each forwarding sets, bumps, reads
// and texts to its proxy sv<Name> (the model owns the value and its range;
// nothing is clamped or stored here). The proxies are bound by the wizard
// menu's reconfig; until then the objects send nothing, read 0 and show
// "0" and "EMPTY". Beside them the processing configuration
// (WizardConfigParams.h) and the two selected-band counters of the wizard's
// Fenrix and Tunora pages, which live only here.

// The state number and the load status travel as unsigned numbers.
using WizardUnsignedRecord = BoundMenuParam<CWizardMenuParam<unsigned int>, unsigned int, unsigned int>;
// The page side sees the enum E while the proxy side stays unsigned int, so every class built on
// this alias needs a CSVParam<unsigned int>. Callers holding a plain number cast it to E before
// they call Display.
template <class E>
using WizardEnumRecord = BoundMenuParam<CWizardMenuParam<E>, unsigned int, int>;
using WizardIntRecord = BoundMenuParam<CWizardMenuParam<int>, int, int>;
using WizardLevelRecord = BoundMenuParam<CWizardMenuParam<float>, float, float>;

// An amplifier sensitivity offers as many values as the model has texts
// for (0 until the list arrives).
class WizardSensitivityRecord : public WizardIntRecord {
public:
    // Only passes the reference on. The proxy must outlive the record, which holds here because
    // both are objects at namespace scope.
    explicit WizardSensitivityRecord(CSVParam<int>& boundProxy) : WizardIntRecord(boundProxy) {}
    // Works the limit out afresh at each call, so it follows the text list when that arrives or
    // changes. The result is the count itself: a list of 4 texts gives 4.
    int GetMax() override
    {
        const std::size_t count = proxy.EnumCount();
        // The comparison is made in size_t, before narrowing. Casting first could turn a count
        // above the int range into a negative limit.
        return count > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                 : static_cast<int>(count);
    }
};

// These are declarations only. The template argument of each proxy must match both its definition
// and the record class that wraps it below, so a change of type has to be made in all three
// places.
extern CSVParam<unsigned int> svLastLoadStatus;
extern CSVParam<unsigned int> svWizardState;
extern CSVParam<unsigned int> svWizardEvent;
extern CSVParam<unsigned int> svWizardRunAll;
extern CSVParam<unsigned int> svWizardStartFrom;
extern CSVParam<unsigned int> svWizardChoice;
extern CSVParam<unsigned int> svTunoraChoice;
extern CSVParam<unsigned int> svTunoraMeasurements;
extern CSVParam<unsigned int> svLevelAssistOutput;
extern CSVParam<unsigned int> svCurrentMicPosition;
extern CSVParam<unsigned int> svMicResponse;
extern CSVParam<unsigned int> svTargetCurve;
extern CSVParam<unsigned int> svLevelAssistAutoTrim;
extern CSVParam<unsigned int> svSetupAutoNaming;
extern CSVParam<unsigned int> svWizardExit;
extern CSVParam<unsigned int> svInputMixing;
extern CSVParam<unsigned int> svGEQSetup;
// A plain int with no enum behind it, so the page generators can hand a row number to Display
// without a cast.
extern CSVParam<int> svMainSpeakerMode;
// Unsigned, unlike the two speaker modes around it, because its parameter class is an enum record.
extern CSVParam<unsigned int> svUsingSubSpeaker;
extern CSVParam<int> svSubSpeakerMode;
// The amplifier levels are the float variables of this list. Generators that get an int row number
// convert it to float before asking for the text.
extern CSVParam<float> svHighAmplifierLevel;
extern CSVParam<int> svHighAmplifierSensitivity;
extern CSVParam<float> svMidAmplifierLevel;
extern CSVParam<int> svMidAmplifierSensitivity;
extern CSVParam<float> svLowAmplifierLevel;
extern CSVParam<int> svLowAmplifierSensitivity;
extern CSVParam<int> svLowAmplifierBridgeMode;

// Stays a plain number rather than an enum. DisplayErrorTextGenerator shows its current text as
// the error message.
class LastLoadStatusType : public WizardUnsignedRecord {
public:
    LastLoadStatusType() : WizardUnsignedRecord(svLastLoadStatus) {}
};
// Zero means that no wizard is running. WizardMenuType::OnEntry tests this value to decide whether
// to put the running wizard's page up, and an unbound proxy, which reads 0, therefore adds no
// page.
class WizardStateType : public WizardUnsignedRecord {
public:
    WizardStateType() : WizardUnsignedRecord(svWizardState) {}
};
class WizardEventType : public WizardEnumRecord<eWizardEvent> {
public:
    WizardEventType() : WizardEnumRecord<eWizardEvent>(svWizardEvent) {}
};
class WizardRunAllType : public WizardEnumRecord<eWizardRunAll> {
public:
    WizardRunAllType() : WizardEnumRecord<eWizardRunAll>(svWizardRunAll) {}
};
class WizardStartFromType : public WizardEnumRecord<eWizardStartFrom> {
public:
    WizardStartFromType() : WizardEnumRecord<eWizardStartFrom>(svWizardStartFrom) {}
};
class WizardChoiceType : public WizardEnumRecord<eWizardChoice> {
public:
    WizardChoiceType() : WizardEnumRecord<eWizardChoice>(svWizardChoice) {}
};
class TunoraChoiceType : public WizardEnumRecord<eTunoraChoice> {
public:
    TunoraChoiceType() : WizardEnumRecord<eTunoraChoice>(svTunoraChoice) {}
};
class TunoraMeasurementsType : public WizardEnumRecord<eTunoraMeasurements> {
public:
    TunoraMeasurementsType() : WizardEnumRecord<eTunoraMeasurements>(svTunoraMeasurements) {}
};
// Selects both the text and the speaker picture of the level pages: the generators tell 1 to 7
// apart as single outputs, and the picture function also handles 0 and 8.
class LevelAssistOutputType : public WizardEnumRecord<eLevelAssistOutput> {
public:
    LevelAssistOutputType() : WizardEnumRecord<eLevelAssistOutput>(svLevelAssistOutput) {}
};
// The generators tell positions 2, 3 and 4 apart and show any other value as position 1, including
// the 0 read before the proxy is bound.
class CurrentMicPositionType : public WizardEnumRecord<eCurrentMicPosition> {
public:
    CurrentMicPositionType() : WizardEnumRecord<eCurrentMicPosition>(svCurrentMicPosition) {}
};
class MicResponseType : public WizardEnumRecord<eMicResponse> {
public:
    MicResponseType() : WizardEnumRecord<eMicResponse>(svMicResponse) {}
};
class TargetCurveType : public WizardEnumRecord<eTargetCurve> {
public:
    TargetCurveType() : WizardEnumRecord<eTargetCurve>(svTargetCurve) {}
};
class LevelAssistAutoTrimType : public WizardEnumRecord<eLevelAssistAutoTrim> {
public:
    LevelAssistAutoTrimType() : WizardEnumRecord<eLevelAssistAutoTrim>(svLevelAssistAutoTrim) {}
};
class SetupAutoNamingType : public WizardEnumRecord<eSetupAutoNaming> {
public:
    SetupAutoNamingType() : WizardEnumRecord<eSetupAutoNaming>(svSetupAutoNaming) {}
};
class WizardExitType : public WizardEnumRecord<eWizardExit> {
public:
    WizardExitType() : WizardEnumRecord<eWizardExit>(svWizardExit) {}
};
class InputMixingType : public WizardEnumRecord<eInputMixing> {
public:
    InputMixingType() : WizardEnumRecord<eInputMixing>(svInputMixing) {}
};
class GEQSetupType : public WizardEnumRecord<eGEQSetup> {
public:
    GEQSetupType() : WizardEnumRecord<eGEQSetup>(svGEQSetup) {}
};
// The speaker pictures depend only on whether this is zero or not, so further non-zero modes would
// share one set of pictures.
class MainSpeakerModeType : public WizardIntRecord {
public:
    MainSpeakerModeType() : WizardIntRecord(svMainSpeakerMode) {}
};
// Zero means that no sub speaker is used; the picture rules treat any other value as in use.
class UsingSubSpeakerType : public WizardEnumRecord<eUsingSubSpeaker> {
public:
    UsingSubSpeakerType() : WizardEnumRecord<eUsingSubSpeaker>(svUsingSubSpeaker) {}
};
class SubSpeakerModeType : public WizardIntRecord {
public:
    SubSpeakerModeType() : WizardIntRecord(svSubSpeakerMode) {}
};
class HighAmplifierLevelType : public WizardLevelRecord {
public:
    HighAmplifierLevelType() : WizardLevelRecord(svHighAmplifierLevel) {}
};
// The three sensitivity classes take their upper limit from the GetMax override of
// WizardSensitivityRecord, so it is the length of the model's text list and not a fixed number.
class HighAmplifierSensitivityType : public WizardSensitivityRecord {
public:
    HighAmplifierSensitivityType() : WizardSensitivityRecord(svHighAmplifierSensitivity) {}
};
class MidAmplifierLevelType : public WizardLevelRecord {
public:
    MidAmplifierLevelType() : WizardLevelRecord(svMidAmplifierLevel) {}
};
class MidAmplifierSensitivityType : public WizardSensitivityRecord {
public:
    MidAmplifierSensitivityType() : WizardSensitivityRecord(svMidAmplifierSensitivity) {}
};
class LowAmplifierLevelType : public WizardLevelRecord {
public:
    LowAmplifierLevelType() : WizardLevelRecord(svLowAmplifierLevel) {}
};
class LowAmplifierSensitivityType : public WizardSensitivityRecord {
public:
    LowAmplifierSensitivityType() : WizardSensitivityRecord(svLowAmplifierSensitivity) {}
};
class LowAmplifierBridgeModeType : public WizardIntRecord {
public:
    LowAmplifierBridgeModeType() : WizardIntRecord(svLowAmplifierBridgeMode) {}
};

// The one shared instance of each class. An object and its class differ only by the suffix Type,
// and the generators and menu code use the objects by these names.
extern LastLoadStatusType LastLoadStatus;
extern WizardStateType WizardState;
extern WizardEventType WizardEvent;
extern WizardRunAllType WizardRunAll;
extern WizardStartFromType WizardStartFrom;
extern WizardChoiceType WizardChoice;
extern TunoraChoiceType TunoraChoice;
extern TunoraMeasurementsType TunoraMeasurements;
extern LevelAssistOutputType LevelAssistOutput;
extern CurrentMicPositionType CurrentMicPosition;
extern MicResponseType MicResponse;
extern TargetCurveType TargetCurve;
extern LevelAssistAutoTrimType LevelAssistAutoTrim;
extern SetupAutoNamingType SetupAutoNaming;
extern WizardExitType WizardExit;
extern InputMixingType InputMixing;
extern GEQSetupType GEQSetup;
extern MainSpeakerModeType MainSpeakerMode;
extern UsingSubSpeakerType UsingSubSpeaker;
extern SubSpeakerModeType SubSpeakerMode;
extern HighAmplifierLevelType HighAmplifierLevel;
extern HighAmplifierSensitivityType HighAmplifierSensitivity;
extern MidAmplifierLevelType MidAmplifierLevel;
extern MidAmplifierSensitivityType MidAmplifierSensitivity;
extern LowAmplifierLevelType LowAmplifierLevel;
extern LowAmplifierSensitivityType LowAmplifierSensitivity;
extern LowAmplifierBridgeModeType LowAmplifierBridgeMode;

// The wizard pages' own selection counters (Fenrix filter 1 to 12, Tunora
// band 0 to 8).
class FenrixSelectedBandType : public CWizardMenuParam<int> {};
// Derives straight from CWizardMenuParam, with no BoundMenuParam and no proxy, so turning this
// counter sends nothing to the model. The type itself fixes no range; the limits are set by
// InitializeWizardMenuParams.
class TunoraSelectedBandType : public CWizardMenuParam<int> {};
extern FenrixSelectedBandType FenrixSelectedBand;
extern TunoraSelectedBandType TunoraSelectedBand;

// Labels, format ("%d"), value and default, limits and step of all of
// them, as the wizard menu's initialize sets them.
void InitializeWizardMenuParams();

#endif
