// The wizard's speaker and amplifier choices: the text SVs of the
// "SetupWizardCurrentChoices" object, read into the applier's plan.

#include "addresses/InternalAddress.h"
#include "console/ConsoleFormats.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "speakertuning/vellSpeakerTuning.h"
#include "statevars/SVBase.h"
#include "wizard/VellWizard.h"

namespace OV2 {

namespace {

// The speaker a choice falls back to when it holds no readable record.
const char* const kDefaultBrand = "Tessik";
const char* const kDefaultSeries = "Vanta";
// Both defaults share one brand and series, so two unreadable records still pass the equal-brand
// test of findTuningFile and can resolve to one file.
const char* const kDefaultMainModel = "V12";
const char* const kDefaultSubModel = "V18S";

// The choice store of the wizard's node, or null when the wizard is in no
// device, the node has no VD 0 or VD 0 no such object.
PyxObject* currentChoiceStore(VellWizard& wizard)
{
    if (!wizard.hasParent())
        return nullptr;
    // The tests run from the outside in, as each one guards the pointer or look-up used by the
    // next; callers need to check just the one result for null.
    Device* device = wizard.getDevice();
    Node* node = device == nullptr ? nullptr : device->getNode();
    if (node == nullptr || !node->hasVD(0, Admin))
        return nullptr;
    VD* vd = node->findVD(0, Admin);
    const PyxString name("SetupWizardCurrentChoices");
    if (!vd->hasProcessingObject(name, Admin, true))
        return nullptr;
    return vd->findChildObject(name, Admin, true);
}

SVBase& choiceSV(PyxObject& store, const PyxString& name)
{
    return *store.findSV(store.findSV(name, Admin, true), Admin);
}

// Sets the identity alone. The mode comes from its own choice afterwards, and the role stays as
// the constructor set it, which speakerMatches relies on.
void readSpeaker(const PyxString& text, const char* fallbackModel, Speaker& speaker)
{
    PyxString record = text;
    CabinetInfo cabinet;
    if (cabinet.parseStringXML(record)) {
        speaker.brand = cabinet.Brand;
        speaker.series = cabinet.Series;
        speaker.model = cabinet.Model;
    } else {
        speaker.brand = kDefaultBrand;
        speaker.series = kDefaultSeries;
        speaker.model = fallbackModel;
    }
}

} // namespace

void vellSpeakerTuning::setCurrentChoiceSV(PyxString name, PyxString value)
{
    PyxObject* store = currentChoiceStore(wizard);
    if (store != nullptr)
        choiceSV(*store, name).setValueFromString(value, Admin, true);
}

void vellSpeakerTuning::getCurrentChoiceSV(PyxString name, PyxString& value)
{
    PyxObject* store = currentChoiceStore(wizard);
    if (store != nullptr)
        value = choiceSV(*store, name).getValueAsString(Admin, ConsoleFormats::listingFormat(), false);
}

PyxString vellSpeakerTuning::currentChoice(const char* name)
{
    PyxString value;
    getCurrentChoiceSV(name, value);
    return value;
}

void vellSpeakerTuning::setCrossoverType(Speaker main, Speaker sub)
{
    // Only the exact text "No" turns the sub off; an empty choice counts as using one. Likewise
    // any sub mode other than "Stereo" is treated as mono.
    const bool usingSub = currentChoice("UsingSubSpeaker") != "No";
    const bool stereoSubs = sub.mode == "Stereo";
    if (main.mode == "Passive") {
        // A "Passive" main with a mono sub gives type 1 and subMode 1; a "2Way" main with the same
        // sub gives type 3 and subMode 1.
        crossoverType = !usingSub ? 0 : stereoSubs ? 2 : 1;
    } else if (main.mode == "2Way") {
        crossoverType = !usingSub ? 2 : stereoSubs ? 4 : 3;
    } else {
        // An unknown main mode leaves both crossoverType and subMode alone, so the two still
        // belong together.
        return;
    }
    subMode = !usingSub ? 0 : stereoSubs ? 2 : 1;
}

void vellSpeakerTuning::readChoices()
{
    // Text that is neither of the two words keeps the type the plan already had; the same holds
    // for the GEQ choice below.
    const PyxString mixing = currentChoice("InputMixing");
    if (mixing == "Mono")
        inputType = 0;
    else if (mixing == "Stereo")
        inputType = 1;
    const PyxString geq = currentChoice("GEQSetup");
    if (geq == "Dual Mono")
        geqType = 0;
    else if (geq == "Stereo Linked")
        geqType = 1;

    readSpeaker(currentChoice("MainSpeaker"), kDefaultMainModel, mainSpeaker);
    mainSpeaker.mode = currentChoice("MainSpeakerMode");
    readSpeaker(currentChoice("SubSpeaker"), kDefaultSubModel, subSpeaker);
    subSpeaker.mode = currentChoice("SubSpeakerMode");
    // Both modes must have been read by now, since they decide the crossover type, and the file
    // searches in preprocess then use the subMode set here.
    setCrossoverType(mainSpeaker, subSpeaker);

    // The table holds references, so the loop writes straight into highAmp, midAmp and lowAmp.
    const struct {
        const char* band;
        Amp& amp;
    } bands[] = {{"High", highAmp}, {"Mid", midAmp}, {"Low", lowAmp}};
    for (const auto& band : bands) {
        const std::string prefix = std::string(band.band) + "Amplifier";
        AmplifierInfo info;
        if (info.parseStringXML(currentChoice(prefix.c_str()))) {
            band.amp.brand = info.Brand;
            band.amp.series = info.Series;
            band.amp.model = info.Model;
        } else {
            // An unreadable record becomes "Custom": doAmpMath then skips the gain matching that
            // involves this amplifier, and setUpBand switches its limiter off.
            band.amp.brand = CustomString;
            band.amp.series = CustomString;
            band.amp.model = CustomString;
        }
        band.amp.level = currentChoice((prefix + "Level").c_str());
        band.amp.sensitivity = currentChoice((prefix + "Sensitivity").c_str());
    }
    // Anything but "Bridged" clears the 1 the constructor set. When a sub is in use, a bridged low
    // amplifier makes doAmpMath take 6 dB off the sub's gain.
    lowAmp.bridged = currentChoice("LowAmplifierBridgeMode") == "Bridged" ? 1 : 0;
}

} // namespace OV2
