// The setup flow of the wizard: the timed start and complete pages, the
// choice between new and current settings, the start pages of the input, GEQ,
// compressor and speaker sections, the main and sub speaker pages, and the
// apply page. What a step decides goes into the chart's variables, which pick
// the pages that follow.

#include "wizard/SetupChoiceSVs.h"
#include "wizard/VellWizard.h"

namespace OV2 {

using namespace setupchoices;

int VellWizard::applyMode = 1;
uint32_t VellWizard::setupDuration = 0;

namespace {

// A timed page holds the wizard for more than this much tick time.
constexpr uint32_t kTimedPageMs = 1000;

const PyxString kNo = "No";
const PyxString kPassive = "Passive";

} // namespace

int VellWizard::passTimedPage(unsigned long ms)
{
    setupDuration += static_cast<uint32_t>(ms);
    if (setupDuration <= kTimedPageMs)
        return 0;
    setupDuration = 0;
    return 1;
}

int VellWizard::checkCurrentChoices()
{
    // Choices that do not resolve raise the chart's error.
    speakerTuning.validateCurrentChoices();
    return 1;
}

void VellWizard::enterSpeakerPage(const PyxString& svName, const std::vector<PyxString>& list, CabinetInfo& saved)
{
    SV<PyxString>& sv = textSV(currentChoices(*this), svName);
    sv.setEnums(list);
    parseRecord(read(sv), saved);
}

// --- Start pages ----------------------------------------------------------------------

void VellWizard::onEntry_StartSetupWizard()
{
    setupDuration = 0;
    applyMode = 1;
}

int VellWizard::StartSetupWizard_WizardTimer(unsigned long ms) { return passTimedPage(ms); }

void VellWizard::onEntry_ConfirmStartNew() { setupDuration = 0; }

int VellWizard::ConfirmStartNew_WizardTimer(unsigned long)
{
    speakerTuning.defaultCurrentChoices();
    return 1;
}

void VellWizard::onEntry_ConfirmCurrentSettings() { setupDuration = 0; }

int VellWizard::ConfirmCurrentSettings_WizardTimer(unsigned long) { return checkCurrentChoices(); }

void VellWizard::onEntry_StartInput()
{
    applyMode = 0;
    setupDuration = 0;
    SetInputOnlyValue(1);
}

int VellWizard::StartInput_WizardTimer(unsigned long) { return checkCurrentChoices(); }

void VellWizard::onEntry_StartGEQ()
{
    applyMode = 0;
    setupDuration = 0;
    SetGEQOnlyValue(1);
}

int VellWizard::StartGEQ_WizardTimer(unsigned long) { return checkCurrentChoices(); }

void VellWizard::onEntry_StartCompressor()
{
    applyMode = 0;
    speakerTuning.validateCurrentChoices();
}

void VellWizard::onEntry_StartSpeaker()
{
    applyMode = 1;
    setupDuration = 0;
}

int VellWizard::StartSpeaker_WizardTimer(unsigned long) { return checkCurrentChoices(); }

// --- Speakers ---------------------------------------------------------------------------

void VellWizard::onEntry_SelectMainSpeaker()
{
    enterSpeakerPage("MainSpeaker", wizardInfo.mainSpeakerList, previousMainSpeaker);
}

int VellWizard::SelectMainSpeaker_WizardNext()
{
    PyxString text;
    speakerTuning.getCurrentChoiceSV("MainSpeaker", text);
    const CabinetInfo speaker = cabinetOf(text);
    // A speaker driven through one input has no mode to choose.
    if (wizardInfo.getMaxSpeakerInputs(speaker) <= 1) {
        SetSpeaker2WayValue(0);
        speakerTuning.setCurrentChoiceSV("MainSpeakerMode", kPassive);
    } else {
        SetSpeaker2WayValue(1);
    }
    if (!speaker.Powered) {
        SetMainSpeakerPoweredValue(0);
    } else {
        SetMainSpeakerPoweredValue(1);
        // A powered main speaker carries the High amplifier: another one
        // brings the High sensitivity and level back to their defaults.
        highAmplifierChanged = sameProduct(speaker, previousMainSpeaker) ? 0 : 1;
    }
    return 1;
}

int VellWizard::PromptUsingSubs_WizardNext()
{
    SetCustomHighAmpSelectedValue(0);
    SetUsingKelvoHighAmpValue(0);
    SetAdjustHighAmpSensitivityValue(0);
    SetCustomMidAmpSelectedValue(0);
    SetUsingKelvoMidAmpValue(0);
    SetAdjustMidAmpSensitivityValue(0);
    SetCustomLowAmpSelectedValue(0);
    SetUsingKelvoLowAmpValue(0);
    SetAdjustLowAmpSensitivityValue(0);
    SetSetupLowAmpBridgeModeValue(0);

    PyxString usingSubs;
    speakerTuning.getCurrentChoiceSV("UsingSubSpeaker", usingSubs);
    const bool subs = usingSubs != kNo;
    if (subs) {
        SetUsingSubsValue(1);
    } else {
        SetUsingSubsValue(0);
        speakerTuning.setCurrentChoiceSV("LowAmplifierBridgeMode", "Stereo");
    }
    PyxString mode;
    speakerTuning.getCurrentChoiceSV("MainSpeakerMode", mode);
    const bool passive = mode == kPassive;
    // The High band always has an amplifier. Subs take the Low band, and
    // mains in another mode than "Passive" add the next band down.
    SetSetupMidAmpValue(subs && !passive ? 1 : 0);
    SetSetupLowAmpValue(subs || !passive ? 1 : 0);
    if (!subs)
        SetSubSpeakerPoweredValue(0);
    return 1;
}

void VellWizard::onEntry_SelectSubSpeaker()
{
    enterSpeakerPage("SubSpeaker", wizardInfo.subSpeakerList, previousSubSpeaker);
}

int VellWizard::SelectSubSpeaker_WizardNext()
{
    PyxString text;
    speakerTuning.getCurrentChoiceSV("SubSpeaker", text);
    const CabinetInfo speaker = cabinetOf(text);
    if (!speaker.Powered) {
        SetSubSpeakerPoweredValue(0);
    } else {
        SetSubSpeakerPoweredValue(1);
        lowAmplifierChanged = sameProduct(speaker, previousSubSpeaker) ? 0 : 1;
    }
    return 1;
}

// --- Apply ------------------------------------------------------------------------------

void VellWizard::onEntry_PromptApplySetup()
{
    // The prompt starts with the answer Yes.
    setOwnSV(kWizardChoice, PyxString("Yes"));
}

int VellWizard::SetupApply_WizardTimer(unsigned long)
{
    if (applyMode == 1)
        speakerTuning.apply();
    else
        speakerTuning.configChange();
    return 1;
}

void VellWizard::onEntry_SetupComplete() { setupDuration = 0; }

int VellWizard::SetupComplete_WizardTimer(unsigned long ms) { return passTimedPage(ms); }

} // namespace OV2
