// The amplifier steps of the setup wizard: the amplifier of each output band
// (High, Mid, Low), the built-in amplifier of a powered speaker, the band's
// sensitivity and level lists kept in step with its amplifier, and whether the
// Low amplifier may run bridged into the sub speaker.

#include <vector>

#include "records/AmplifierData.h"
#include "wizard/SetupChoiceSVs.h"
#include "wizard/VellWizard.h"

namespace OV2 {

using namespace setupchoices;

struct VellWizard::AmpBand {
    const char* name;
    int (CWizardState::*setCustom)(int32_t);
    int (CWizardState::*setKelvo)(int32_t);
    int (CWizardState::*setAdjust)(int32_t);
    AmplifierInfo VellWizard::*previousAmplifier;
    int32_t VellWizard::*changed;
    PyxString VellWizard::*previousSensitivity;
    bool low;

    PyxString amplifierSV() const { return PyxString(name) + "Amplifier"; }
    PyxString sensitivitySV() const { return PyxString(name) + "AmplifierSensitivity"; }
};

const VellWizard::AmpBand VellWizard::highBand{"High",
                                               &CWizardState::SetCustomHighAmpSelectedValue,
                                               &CWizardState::SetUsingKelvoHighAmpValue,
                                               &CWizardState::SetAdjustHighAmpSensitivityValue,
                                               &VellWizard::previousHighAmplifier,
                                               &VellWizard::highAmplifierChanged,
                                               &VellWizard::previousHighSensitivity,
                                               false};
const VellWizard::AmpBand VellWizard::midBand{"Mid",
                                              &CWizardState::SetCustomMidAmpSelectedValue,
                                              &CWizardState::SetUsingKelvoMidAmpValue,
                                              &CWizardState::SetAdjustMidAmpSensitivityValue,
                                              &VellWizard::previousMidAmplifier,
                                              &VellWizard::midAmplifierChanged,
                                              &VellWizard::previousMidSensitivity,
                                              false};
const VellWizard::AmpBand VellWizard::lowBand{"Low",
                                              &CWizardState::SetCustomLowAmpSelectedValue,
                                              &CWizardState::SetUsingKelvoLowAmpValue,
                                              &CWizardState::SetAdjustLowAmpSensitivityValue,
                                              &VellWizard::previousLowAmplifier,
                                              &VellWizard::lowAmplifierChanged,
                                              &VellWizard::previousLowSensitivity,
                                              true};

namespace {

const PyxString kStereo = "Stereo";

bool isDefaultAmplifier(const AmplifierInfo& amp)
{
    return amp.Brand == CustomString && amp.Series == CustomString && amp.Model == CustomString;
}

PyxString productText(const PyxString& brand, const PyxString& series, const PyxString& model)
{
    return "Error: " + brand + " " + series + " " + model;
}

} // namespace

// --- The band's choice lists -------------------------------------------------------

void VellWizard::updateAmpSensitivitySV(const PyxString& band, bool selectDefault)
{
    PyxObject& choices = currentChoices(*this);
    SV<PyxString>& amplifierSV = textSV(choices, band + "Amplifier");
    SV<uint32_t>& sensitivitySV = numberSV(choices, band + "AmplifierSensitivity");
    AmplifierInfo amp;
    if (!parseRecord(read(amplifierSV), amp))
        return;
    std::vector<PyxString> names;
    wizardInfo.getAmpSpecs(amp, names);
    offer(sensitivitySV, names);
    // An amplifier without sensitivity entries has no first one to select.
    if (selectDefault)
        write(sensitivitySV, names.at(0));
}

void VellWizard::updateAmpLevelSV(const PyxString& band, bool selectDefault)
{
    PyxObject& choices = currentChoices(*this);
    SV<PyxString>& amplifierSV = textSV(choices, band + "Amplifier");
    SV<uint32_t>& sensitivitySV = numberSV(choices, band + "AmplifierSensitivity");
    SV<uint32_t>& levelSV = numberSV(choices, band + "AmplifierLevel");
    AmplifierInfo amp;
    if (!parseRecord(read(amplifierSV), amp))
        return;
    const PyxString sensitivity = read(sensitivitySV);
    std::vector<PyxString> selections;
    wizardInfo.getAmpSpecData(amp, sensitivity, selections);
    offer(levelSV, selections);
    if (!selectDefault)
        return;
    AmpSpecs entry;
    wizardInfo.getAmpSpecAttributes(amp, sensitivity, entry);
    // No entry of that name, or one without a suggestion: the level stays.
    if (!entry.SuggestedSelection.empty())
        write(levelSV, entry.SuggestedSelection);
}

void VellWizard::doEntry_SelectAmplifierSensitivity(const PyxString& band, bool selectDefault)
{
    updateAmpSensitivitySV(band, selectDefault);
}

void VellWizard::doEntry_SelectAmplifierLevel(const PyxString& band, bool selectDefault)
{
    updateAmpLevelSV(band, selectDefault);
}

// --- Checks --------------------------------------------------------------------------

void VellWizard::verifyAmplifier(const PyxString& svName)
{
    SV<PyxString>& sv = textSV(currentChoices(*this), svName);
    AmplifierInfo current;
    if (parseRecord(read(sv), current)) {
        for (const PyxString& entry : wizardInfo.ampList) {
            AmplifierInfo listed;
            if (parseRecord(entry, listed) && sameProduct(listed, current))
                return;
        }
    }
    for (const PyxString& entry : wizardInfo.ampList) {
        AmplifierInfo listed;
        if (parseRecord(entry, listed) && isDefaultAmplifier(listed)) {
            write(sv, entry);
            return;
        }
    }
    setUserMessage(productText(current.Brand, current.Series, current.Model) + " was not found and not defaulted");
    UpdateError(1);
}

void VellWizard::checkLowAmpBridging()
{
    SetSetupLowAmpBridgeModeValue(0);
    PyxObject& choices = currentChoices(*this);
    SV<PyxString>& amplifierSV = textSV(choices, lowBand.amplifierSV());
    SV<uint32_t>& sensitivitySV = numberSV(choices, lowBand.sensitivitySV());
    PyxString subText;
    speakerTuning.getCurrentChoiceSV("SubSpeaker", subText);
    const CabinetInfo sub = cabinetOf(subText);

    bool allowed = false;
    PyxString usingSubs;
    speakerTuning.getCurrentChoiceSV("UsingSubSpeaker", usingSubs);
    AmplifierInfo amp;
    if (!sub.Powered && usingSubs != "No" && parseRecord(read(amplifierSV), amp) && amp.Brand != CustomString) {
        const float impedance = speakerTuning.getSubImpedance();
        AmpSpecs entry;
        wizardInfo.getAmpSpecAttributes(amp, read(sensitivitySV), entry);
        allowed =
            (impedance >= 8.0f && (entry.Bridge8Ohms || entry.Bridge4Ohms)) || (impedance >= 4.0f && entry.Bridge4Ohms);
    }
    if (allowed)
        SetSetupLowAmpBridgeModeValue(1);
    else
        speakerTuning.setCurrentChoiceSV("LowAmplifierBridgeMode", kStereo);
}

// --- The band's steps ------------------------------------------------------------------

void VellWizard::resetAmpVariables(const AmpBand& band)
{
    (this->*band.setCustom)(0);
    (this->*band.setKelvo)(0);
    (this->*band.setAdjust)(0);
    if (band.low)
        SetSetupLowAmpBridgeModeValue(0);
}

void VellWizard::enterAmplifierPage(const AmpBand& band)
{
    SV<PyxString>& sv = textSV(currentChoices(*this), band.amplifierSV());
    sv.setEnums(wizardInfo.ampList);
    parseRecord(read(sv), this->*band.previousAmplifier);
    verifyAmplifier(band.amplifierSV());
}

int VellWizard::evaluateAmplifier(const AmpBand& band)
{
    resetAmpVariables(band);
    AmplifierInfo amp = amplifierOf(read(textSV(currentChoices(*this), band.amplifierSV())));
    if (amp.Brand == CustomString) {
        (this->*band.setCustom)(1);
        if (band.low)
            speakerTuning.setCurrentChoiceSV("LowAmplifierBridgeMode", kStereo);
    } else if (amp.Series == "Kelvo") {
        (this->*band.setKelvo)(1);
    } else {
        std::vector<PyxString> names;
        wizardInfo.getAmpSpecs(amp, names);
        if (names.size() >= 2)
            (this->*band.setAdjust)(1);
    }
    int32_t& changed = this->*band.changed;
    changed = sameProduct(amp, this->*band.previousAmplifier) ? 0 : 1;
    // A new amplifier starts at its first sensitivity; the same one keeps the user's.
    doEntry_SelectAmplifierSensitivity(band.name, changed != 0);
    return 1;
}

void VellWizard::enterPoweredAmplifier(const AmpBand& band, const PyxString& speakerSV)
{
    resetAmpVariables(band);
    SV<PyxString>& sv = textSV(currentChoices(*this), band.amplifierSV());
    PyxString speakerText;
    speakerTuning.getCurrentChoiceSV(speakerSV, speakerText);
    const CabinetInfo speaker = cabinetOf(speakerText);
    bool found = false;
    for (const PyxString& entry : wizardInfo.poweredAmpList) {
        AmplifierInfo listed;
        if (parseRecord(entry, listed) && sameProduct(listed, speaker)) {
            write(sv, entry);
            sv.setEnums({entry});
            found = true;
            break;
        }
    }
    if (!found) {
        setUserMessage(productText(speaker.Brand, speaker.Series, speaker.Model) + " was not found.");
        UpdateError(1);
    }
    doEntry_SelectAmplifierSensitivity(band.name, this->*band.changed != 0);
}

void VellWizard::enterSensitivityPage(const AmpBand& band)
{
    speakerTuning.getCurrentChoiceSV(band.sensitivitySV(), this->*band.previousSensitivity);
}

void VellWizard::leaveSensitivityPage(const AmpBand& band)
{
    PyxString sensitivity;
    speakerTuning.getCurrentChoiceSV(band.sensitivitySV(), sensitivity);
    // Another sensitivity has other levels: offer them and suggest one.
    if (sensitivity != this->*band.previousSensitivity)
        updateAmpLevelSV(band.name, true);
}

void VellWizard::enterLevelPage(const AmpBand& band)
{
    int32_t& changed = this->*band.changed;
    doEntry_SelectAmplifierLevel(band.name, changed != 0);
    changed = 0;
    if (band.low)
        checkLowAmpBridging();
}

// --- The states -------------------------------------------------------------------------

void VellWizard::onEntry_SelectHighAmplifier() { enterAmplifierPage(highBand); }
int VellWizard::SelectHighAmplifier_WizardNext() { return evaluateAmplifier(highBand); }
void VellWizard::onEntry_PoweredHighAmplifier() { enterPoweredAmplifier(highBand, "MainSpeaker"); }
void VellWizard::onEntry_SelectHighAmplifierSensitivity() { enterSensitivityPage(highBand); }
void VellWizard::onExit_SelectHighAmplifierSensitivity() { leaveSensitivityPage(highBand); }
void VellWizard::onEntry_SelectHighAmplifierLevel() { enterLevelPage(highBand); }
void VellWizard::onEntry_SelectHighAmplifierMaxAnalogInputKelvo() { enterSensitivityPage(highBand); }
void VellWizard::onExit_SelectHighAmplifierMaxAnalogInputKelvo() { leaveSensitivityPage(highBand); }
void VellWizard::onEntry_SelectHighAmplifierSensitivityKelvo() { enterLevelPage(highBand); }

void VellWizard::onEntry_SelectMidAmplifier() { enterAmplifierPage(midBand); }
int VellWizard::SelectMidAmplifier_WizardNext() { return evaluateAmplifier(midBand); }
void VellWizard::onEntry_SelectMidAmplifierSensitivity() { enterSensitivityPage(midBand); }
void VellWizard::onExit_SelectMidAmplifierSensitivity() { leaveSensitivityPage(midBand); }
void VellWizard::onEntry_SelectMidAmplifierLevel() { enterLevelPage(midBand); }
void VellWizard::onEntry_SelectMidAmplifierMaxAnalogInputKelvo() { enterSensitivityPage(midBand); }
void VellWizard::onExit_SelectMidAmplifierMaxAnalogInputKelvo() { leaveSensitivityPage(midBand); }
void VellWizard::onEntry_SelectMidAmplifierSensitivityKelvo() { enterLevelPage(midBand); }

void VellWizard::onEntry_SelectLowAmplifier() { enterAmplifierPage(lowBand); }
int VellWizard::SelectLowAmplifier_WizardNext() { return evaluateAmplifier(lowBand); }
void VellWizard::onEntry_PoweredLowAmplifier() { enterPoweredAmplifier(lowBand, "SubSpeaker"); }
void VellWizard::onEntry_SelectLowAmplifierSensitivity() { enterSensitivityPage(lowBand); }
void VellWizard::onExit_SelectLowAmplifierSensitivity() { leaveSensitivityPage(lowBand); }
void VellWizard::onEntry_SelectLowAmplifierLevel() { enterLevelPage(lowBand); }
void VellWizard::onEntry_SelectLowAmplifierMaxAnalogInputKelvo() { enterSensitivityPage(lowBand); }
void VellWizard::onExit_SelectLowAmplifierMaxAnalogInputKelvo() { leaveSensitivityPage(lowBand); }
void VellWizard::onEntry_SelectLowAmplifierSensitivityKelvo() { enterLevelPage(lowBand); }

} // namespace OV2
