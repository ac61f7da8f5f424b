// Resolving the current choices into a plan and applying it: the chain
// rebuild, the output bands of the "Preset" VD and the preset's name.

#include <exception>

#include "addresses/InternalAddress.h"
#include "console/Console.h"
#include "console/ConsoleFormats.h"
#include "exceptions/OV2Exception.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/ValidationLock.h"
#include "speakertuning/SpeakerTuningException.h"
#include "speakertuning/vellSpeakerTuning.h"
#include "statevars/SVBase.h"
#include "wizard/VellWizard.h"

namespace OV2 {

namespace {

// The blocks a "New Settings" run resets before the tuning is written.
const char* const kResetObjects[] = {"RTA",    "SignalGenerator", "StereoGEQ",        "LeftGEQ",    "RightGEQ",
                                     "RoomEQ", "Fenrix",          "SubharmonicSynth", "Compressor", "Back Line Delay"};

// Two look-ups are needed: the name gives the SV's id, and the id gives the SV. The value comes
// back as text, so callers compare it with words such as "On".
PyxString svText(PyxObject& object, const char* name)
{
    return object.findSV(object.findSV(name, Admin, true), Admin)
        ->getValueAsString(Admin, ConsoleFormats::listingFormat(), false);
}

} // namespace

// The order matters: readChoices sets subMode, which the file searches depend on, the paths found
// feed compileTuning, and doAmpMath shifts the gains of the cabinets just compiled. Because each
// run compiles the cabinets afresh from their files, repeated runs do not add up the gain shifts.
// A failure part way leaves the plan partly updated, so its members are usable only after true.
bool vellSpeakerTuning::preprocess()
{
    try {
        readChoices();
        if (!findTuningFile(mainSpeaker, subSpeaker, mainTuningFile, subTuningFile)) {
            // Without a sub there is no second attempt, since findMainTuningFile accepts only
            // files with more than one cabinet; the error then names the main speaker.
            if (subMode == 0 || !findMainTuningFile(mainSpeaker, mainTuningFile))
                throw MissingSpeakerTuningException(mainSpeaker.brand, mainSpeaker.series, mainSpeaker.model);
            if (!findSubTuningFile(subSpeaker, subTuningFile))
                throw MissingSpeakerTuningException(subSpeaker.brand, subSpeaker.series, subSpeaker.model);
        }
        compileTuning();
        doAmpMath();
        return true;
    } catch (const std::exception& failure) {
        wizard.setUserMessage(failure.what());
        return false;
    }
}

void vellSpeakerTuning::configChange()
{
    if (!preprocess()) {
        wizard.UpdateError(1);
        return;
    }
    wizard.setupWizardConfigChange(inputType, geqType, crossoverType, highPeqType, midPeqType, lowPeqType);
    // The copy comes last, so choices that fail to resolve never replace the stored ones.
    wizard.setOwnSV(VellWizard::kCopyChoices, PyxString("CurrentToStored"));
}

void vellSpeakerTuning::apply()
{
    if (!preprocess()) {
        wizard.UpdateError(1);
        return;
    }
    // If this throws, the copy below is skipped and the stored choices stay as they were.
    loadTuning();
    wizard.setOwnSV(VellWizard::kCopyChoices, PyxString("CurrentToStored"));
}

bool vellSpeakerTuning::validateCurrentChoices()
{
    wizard.getWizardInfo().buildInfo();
    // A separate applier does the trial run, so the plan held by this object is not touched. The
    // outcome is told through the wizard, as the return value is true either way.
    vellSpeakerTuning check(wizard);
    if (!check.preprocess())
        wizard.UpdateError(1);
    return true;
}

float vellSpeakerTuning::getSubImpedance()
{
    // Runs the whole resolution again and so replaces the current plan; 0 means the choices did
    // not resolve. After a sub swap the impedance is that of the chosen sub, which doSubSwap
    // copies into the main speaker's pair file.
    if (!preprocess())
        return 0.0f;
    if (subCabinet.Inputs.empty())
        throw OV2Exception("Error! getSubImpedance() - No Sub Tuning Available");
    return subCabinet.Inputs.front().Impedance;
}

void vellSpeakerTuning::loadTuning()
{
    if (mainCabinet.Inputs.empty())
        throw OV2Exception("Speaker tuning error! - Main Speaker Tuning not available");
    if (svText(wizard, "WizardStartFrom") == "New Settings") {
        for (const char* object : kResetObjects)
            wizard.defaultObjectSVs(object);
    }
    // The chain takes the plan's types before any band is written, so the values below go to the
    // chain the plan asks for.
    wizard.reconfigure(false, inputType, geqType, crossoverType, highPeqType, midPeqType, lowPeqType);

    Device& device = *wizard.getDevice();
    Console console(device.getPyxInterface(), false);
    // A named object, so it lives until the function returns and spans all the band writes and the
    // naming of the preset.
    ValidationLock noValidation(*device.getNode()->findVD("Preset", Admin, true), false);

    const auto band = [&](const char* prefix, const CabinetInput& input, const char* group, const Amp& amp,
                          AmplifierData& data) {
        // The group picks the output objects and the prefix picks the crossover band. With
        // "MonoSub_" and "Low", setUpBand writes \\Preset\Crossover\SV\MonoSub_HPFrequency and the
        // objects "Low Outputs PEQ", "Low Outputs Delay" and "Low Outputs Limiter".
        const PyxString outputs = PyxString("\\\\Preset\\") + group + " Outputs ";
        setUpBand(console, input, PyxString("\\\\Preset\\Crossover\\SV\\") + prefix, outputs + "PEQ", outputs + "Delay",
                  amp, data, outputs + "Limiter");
    };
    // Checked when the first band of the sub is due, after the mains' bands.
    const auto subInput = [&]() -> const CabinetInput& {
        if (subCabinet.Inputs.empty())
            throw OV2Exception("Speaker tuning error! - Sub Speaker Tuning not available");
        return subCabinet.Inputs.front();
    };
    const CabinetInput& mainInput = mainCabinet.Inputs.front();
    PyxString name = mainCabinet.Model;
    switch (crossoverType) {
    case 0:
        band("Band_1_", mainInput, "High", highAmp, highAmpData);
        name += " FullRange";
        break;
    case 1:
        band("Band_1_", mainInput, "High", highAmp, highAmpData);
        band("MonoSub_", subInput(), "Low", lowAmp, lowAmpData);
        name += " FullRange with mono " + subCabinet.Model + " Sub";
        break;
    case 2:
        band("Band_1_", mainInput, "High", highAmp, highAmpData);
        if (subMode == 0) {
            // With no sub the low outputs drive the second input of the two-way main; at() throws
            // when the cabinet has just one input. doAmpMath follows the same layout and matches
            // the high amplifier to the low one.
            band("Band_2_", mainCabinet.Inputs.at(1), "Low", lowAmp, lowAmpData);
            name += " 2Way";
        } else {
            band("Band_2_", subInput(), "Low", lowAmp, lowAmpData);
            // For a main "V12" and a sub "V18S" the name becomes "V12 FullRange with stereo V18S
            // Subs"; without a sub it would be "V12 2Way".
            name += " FullRange with stereo " + subCabinet.Model + " Subs";
        }
        break;
    case 3:
        band("Band_1_", mainInput, "High", highAmp, highAmpData);
        // Once a sub takes the low outputs, the main's second input moves to the mid outputs and
        // the mid amplifier.
        band("Band_2_", mainCabinet.Inputs.at(1), "Mid", midAmp, midAmpData);
        band("MonoSub_", subInput(), "Low", lowAmp, lowAmpData);
        name += " 2Way with mono " + subCabinet.Model + " Sub";
        break;
    case 4:
        band("Band_1_", mainInput, "High", highAmp, highAmpData);
        band("Band_2_", mainCabinet.Inputs.at(1), "Mid", midAmp, midAmpData);
        band("Band_3_", subInput(), "Low", lowAmp, lowAmpData);
        name += " 2Way with stereo " + subCabinet.Model + " Subs";
        break;
    default: break;
    }
    nameCurrentPreset(name);
}

void vellSpeakerTuning::nameCurrentPreset(const PyxString& name)
{
    Node& node = *wizard.getDevice()->getNode();
    // Each test guards the look-up after it, so a node without VD 0 or without a "Wizard" object
    // keeps its preset name and raises no error here.
    if (!node.hasVD(0, Admin))
        return;
    VD& nodeVD = *node.findVD(0, Admin);
    if (!nodeVD.hasProcessingObject("Wizard", Admin, true))
        return;
    if (svText(*nodeVD.findChildObject("Wizard", Admin, true), "SetupAutoNaming") != "On")
        return;
    PyxObject& presets = *node.findVD("Storage", Admin, true)->findChildObject("Presets", Admin, true);
    const uint16_t current = presets.getSvValue<uint16_t>(presets.findSV("CurrentPreset", Admin, true));
    // With no current preset there is nothing to name. The name SVs carry
    // consecutive ids from "Name_1", one per preset the store numbers.
    if (current == 0)
        return;
    // Presets count from 1, hence the - 1: if "Name_1" had id 40, preset 3 would be named through
    // id 42.
    const uint16_t target = static_cast<uint16_t>(presets.findSV("Name_1", Admin, true) + current - 1u);
    SVBase& nameSV = *presets.findSV(target, Admin);
    nameSV.setValueFromString(name, Admin, true);
}

} // namespace OV2
