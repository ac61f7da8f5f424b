// Rebuilding the processing chain of the "Preset" VD: describing a chain for
// the wizard's chain types in the configuration-string codec, loading what
// the codec holds into the node and the DSP, and keeping the user's settings
// across a rebuild.

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "addresses/InternalAddress.h"
#include "config/Configuration.h"
#include "console/Console.h"
#include "dsp/ITolvaneClient.h"
#include "exceptions/OV2Exception.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"
#include "objects/ValidationLock.h"
#include "objects/vellMixer.h"
#include "statevars/SVBase.h"
#include "wizard/VellWizard.h"

namespace OV2 {

namespace {

constexpr uint8_t kPresetVD = 1;
constexpr uint16_t kPresetVDClass = 1101;
// Scenes that carry settings across a rebuild keep what the current
// settings keep, without sensors.
constexpr uint32_t kInCurrentSettings = 0x40000;
constexpr uint32_t kSensor = 0x2;

PyxValue byte(int32_t value) { return PyxValue(static_cast<uint8_t>(value)); }

ConfigProperties channels(uint8_t count) { return {{"NumChans", PyxValue(count)}}; }

ConfigProperties delayLine(uint8_t count, float maxDelay)
{
    return {{"NumChans", PyxValue(count)}, {"MaxDelay", PyxValue(maxDelay)}};
}

ConfigProperties mixer(uint8_t inputs)
{
    return {{"NumInputs", PyxValue(inputs)}, {"NumOutputs", PyxValue(uint8_t(2))}};
}

ConfigProperties roomEQ() { return {{"NumChans", PyxValue(uint8_t(2))}, {"NumBands", PyxValue(uint8_t(8))}}; }

ConfigProperties outputPEQ(uint8_t count, PEQType type)
{
    return {{"NumChans", PyxValue(count)}, {"NumBands", PyxValue(uint8_t(8))}, {"PEQType", byte(type)}};
}

// Each "Output_<o>_Input_<i>_Mute" of the texts, output by output.
ConfigSVValues mutes(const std::vector<const char*>& texts, int inputs)
{
    ConfigSVValues values;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const int output = static_cast<int>(k) / inputs + 1;
        const int input = static_cast<int>(k) % inputs + 1;
        values["Output_" + std::to_string(output) + "_Input_" + std::to_string(input) + "_Mute"] = texts[k];
    }
    return values;
}

// Where a crossover type puts the output groups; a type outside 0 to 4 makes
// a crossover without properties and no Mid or Low group.
struct CrossoverLayout {
    bool known;
    uint8_t bands;
    uint8_t monoSub;
    int midRow;      // -1: no Mid group
    int lowRow;      // -1: no Low group; its PEQ and limiter row
    int lowDelayRow; // the Low delay's row
    bool monoLow;
};

CrossoverLayout crossoverLayout(XOverType type)
{
    switch (type) {
    case 0: return {true, 1, 0, -1, -1, -1, false};
    case 1: return {true, 1, 1, -1, 3, 5, true};
    case 2: return {true, 2, 0, -1, 3, 5, false};
    case 3: return {true, 2, 1, 3, 5, 5, true};
    case 4: return {true, 3, 0, 3, 5, 5, false};
    default: return {false, 0, 0, -1, -1, -1, false};
    }
}

// The text of an object's property as the codec holds it, or fallback.
PyxString propertyText(ConfigObject& entry, const char* name, const char* fallback)
{
    const auto found = entry.properties.find(name);
    return found == entry.properties.end() ? PyxString(fallback) : found->second.toString();
}

int32_t crossoverTypeOf(VellWizardHelper& codec)
{
    ConfigObject* crossover = codec.pcFindPoFromName("Crossover");
    if (crossover == nullptr)
        return 4;
    const PyxString bands = propertyText(*crossover, "NumBands", "3");
    const bool monoSub = propertyText(*crossover, "MonoSub", "0") != "0";
    if (bands == "1")
        return monoSub ? 1 : 0;
    if (bands == "2")
        return monoSub ? 3 : 2;
    return 4;
}

int32_t peqTypeOf(VellWizardHelper& codec, const char* name)
{
    ConfigObject* peq = codec.pcFindPoFromName(name);
    if (peq == nullptr)
        return 2;
    const PyxString type = propertyText(*peq, "PEQType", "0");
    if (type == "0")
        return 0;
    if (type == "1")
        return 1;
    return 2;
}

} // namespace

void VellWizard::reconfigure(bool measurement, InputType input, GEQType geq, XOverType crossover, PEQType highPeq,
                             PEQType midPeq, PEQType lowPeq)
{
    VellWizardHelper& codec = configHelper;
    codec.vClearConfiguration();
    codec.setConfigurationName("Default");

    if (measurement) {
        ConfigProperties room = roomEQ();
        ConfigProperties measurementMixer = mixer(4);
        ConfigSVValues measurementMutes = mutes({"0", "1", "0", "1", "1", "0", "1", "0"}, 4);
        codec.addPO("TarvoxTunora", "Tunora", 3, 0, &room);
        codec.addPO("TarvoxLevelAssist", "LevelAssist", 5, 0);
        codec.addPO("TarvoxMixer", "Mixer", 3, 1, &measurementMixer, &measurementMutes);
    } else {
        const bool stereoInput = input == 1;
        const bool stereoGEQ = geq == 1;
        ConfigProperties inputMixer = mixer(3);
        ConfigSVValues inputMutes =
            stereoInput ? mutes({"0", "0", "1", "0", "1", "0"}, 3) : mutes({"0", "0", "1", "0", "0", "1"}, 3);
        ConfigProperties stereo = channels(2);
        ConfigProperties mono = channels(1);
        ConfigSVValues graphicEQ = {{"GraphicEQ", "On"}, {"QuickCurve", "Flat"}};
        ConfigProperties room = roomEQ();
        ConfigSVValues compressor = {{"Compressor", "Off"}};
        ConfigProperties backLine = delayLine(2, 100.0f);

        codec.addPO("TarvoxRTA", "RTA", 0, 0);
        codec.addPO("TarvoxSignalGenerator", "SignalGenerator", 1, 0);
        codec.addPO("vellTarvoxPelkoInputMeters", "InputMeters", 2, 0);
        codec.addPO("TarvoxMixer", stereoInput ? "StereoMixer" : "MonoMixer", 1, 1, &inputMixer, &inputMutes);
        if (stereoGEQ) {
            codec.addPO("TarvoxGEQ", "StereoGEQ", 1, 2, &stereo, &graphicEQ);
        } else {
            codec.addPO("TarvoxGEQ", "LeftGEQ", 1, 2, &mono, &graphicEQ);
            codec.addPO("TarvoxGEQ", "RightGEQ", 2, 2, &mono, &graphicEQ);
        }
        codec.addPO("TarvoxPelkoTunoraPEQ", "RoomEQ", 1, 3, &room);
        codec.addPO("TarvoxFenrix", "Fenrix", 1, 4, &stereo);
        codec.addPO("TarvoxSubHarmonicSynth", "SubharmonicSynth", 1, 5, &stereo);
        codec.addPO("TarvoxCompressor", "Compressor", 1, 6, &stereo, &compressor);
        codec.addPO("TarvoxDelay", "Back Line Delay", 1, 7, &backLine);
        SetGEQConfigValue(stereoGEQ ? 1 : 0);
    }

    const CrossoverLayout layout = crossoverLayout(crossover);
    ConfigProperties crossoverProperties;
    if (layout.known) {
        crossoverProperties = {{"NumSlots", PyxValue(uint8_t(2))},
                               {"NumBands", PyxValue(layout.bands)},
                               {"MonoSub", PyxValue(layout.monoSub)}};
        SetCrossoverConfigValue(crossover);
    }
    ConfigSVValues noValues;
    codec.addPO("TarvoxCrossover", "Crossover", 1, 8, &crossoverProperties, &noValues);

    // One output group: PEQ, limiter and delay in slots 9 to 11.
    const auto addGroup = [&codec](const char* band, unsigned row, unsigned delayRow, bool mono, PEQType type) {
        const uint8_t count = mono ? 1 : 2;
        ConfigProperties peq = outputPEQ(count, type);
        ConfigProperties limiter = channels(count);
        ConfigProperties delay = delayLine(count, 10.0f);
        ConfigSVValues peqValues = {{"ParametricEQ", "On"}};
        ConfigSVValues limiterValues = {{"Limiter", "On"}};
        const std::string prefix = std::string(band) + " Outputs ";
        codec.addPO("TarvoxPEQ", prefix + "PEQ", row, 9, &peq, &peqValues);
        codec.addPO("TarvoxLimiter", prefix + "Limiter", row, 10, &limiter, &limiterValues);
        codec.addPO("TarvoxDelay", prefix + "Delay", delayRow, 11, &delay);
    };
    addGroup("High", 1, 1, false, highPeq);
    if (layout.midRow >= 0)
        addGroup("Mid", static_cast<unsigned>(layout.midRow), static_cast<unsigned>(layout.midRow), false, midPeq);
    if (layout.lowRow >= 0)
        addGroup("Low", static_cast<unsigned>(layout.lowRow), static_cast<unsigned>(layout.lowDelayRow), layout.monoLow,
                 lowPeq);

    codec.addPO("vellTarvoxPelkoOutputGains", "OutputGains", 1, 12);
    codec.addPO("vellTarvoxPelkoOutputMeters", "OutputMeters", 1, 13);

    PyxString configString;
    codec.getConfigString(configString);
    // Written as the object itself, so that its own change handling does not
    // load the chain a second time.
    findSV(kConfigString, Admin)->setValueFromString(configString, getMyAddress(), true);
    vLoad(!measurement, true);
    setOwnSV(kLastLoadStatus, PyxString("SUCCESS"));
    setOwnSV(kLoadedConfigString, configString);
}

void VellWizard::vLoad(bool readTypes, bool keepSettings)
{
    // What a failed load goes back to: the chain loaded last, with the
    // settings it has now.
    const PyxString previous =
        findSV(kLoadedConfigString, Admin)->getValueAsString(Admin, ControlLawStringFormat(), false);
    Scene kept("temp", 0);
    if (getDevice()->getNode()->hasVD(kPresetVD, Admin))
        storeSettings(kept);
    try {
        loadChain(readTypes, keepSettings ? &kept : nullptr);
    } catch (...) {
        recoverFailedLoad(previous, kept);
        throw;
    }
}

void VellWizard::loadChain(bool readTypes, Scene* settings)
{
    OV2Tolvane::ITolvaneClient* const client = _tolvaneClient;
    if (client != nullptr) {
        client->disconnect();
        client->clearDAs();
    }

    Node& node = *getDevice()->getNode();
    if (node.hasVD(kPresetVD, Admin)) {
        VD& preset = *node.findVD(kPresetVD, Admin);
        std::vector<uint32_t> ids;
        preset.getObjectIds(ids, Admin);
        for (uint32_t id : ids) {
            if (id != 0)
                preset.removeChildPO(id);
        }
        preset.reinit();
        // The wires name the objects just removed: the new chain brings its own.
        preset.getWires().clear();
    }

    Configuration chain;
    PyxObjectSettings vdSettings;
    vdSettings.addProperty("OpenArchitecturePath", PyxValue(PyxString("OA")));
    ConfigVDInstance& instance = chain.addVD(ConfigVDInstance(kPresetVD, kPresetVDClass, "Preset", vdSettings));
    configHelper.addChildObjectsToVd(instance);
    configHelper.vDoWiring(instance);
    chain.activate(node);

    if (client != nullptr) {
        client->mute(true);
        client->compile(node);
        client->connect();
    }

    VD& preset = *node.findVD(kPresetVD, Admin);
    {
        ValidationLock quiet(preset, false);
        preset.pushSVs(true);
        if (settings != nullptr)
            restoreSettings(*settings);
    }

    if (readTypes) {
        VellWizardHelper& codec = configHelper;
        inputType = codec.pcFindPoFromName("StereoMixer") != nullptr ? 1 : 0;
        geqType = codec.pcFindPoFromName("StereoGEQ") != nullptr ? 1 : 0;
        crossoverType = crossoverTypeOf(codec);
        highPeqType = peqTypeOf(codec, "High Outputs PEQ");
        midPeqType = peqTypeOf(codec, "Mid Outputs PEQ");
        lowPeqType = peqTypeOf(codec, "Low Outputs PEQ");
    }

    if (client != nullptr) {
        std::this_thread::sleep_until(std::chrono::system_clock::now() + std::chrono::milliseconds(100));
        client->mute(false);
    }
}

void VellWizard::recoverFailedLoad(const PyxString& previous, Scene& settings)
{
    // The failed load's own error is what the caller reports; a failure here
    // only decides how much of the unit comes back, and is logged.
    const auto attempt = [this](const char* what, const std::function<void()>& step) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            ObjectOutput::handleText(ObjectOutputType::App, getObjectId(), std::string(what) + ": " + e.what());
        } catch (...) {
            ObjectOutput::handleText(ObjectOutputType::App, getObjectId(), what);
        }
        return false;
    };
    if (!previous.empty() && attempt("Previous chain not restored", [&] {
            configHelper.setConfigString(previous);
            loadChain(false, &settings);
        }))
        return;
    OV2Tolvane::ITolvaneClient* const client = _tolvaneClient;
    if (client == nullptr)
        return;
    attempt("DSP not reconnected", [client] { client->connect(); });
    attempt("DSP not unmuted", [client] { client->mute(false); });
}

void VellWizard::setupWizardConfigChange(InputType input, GEQType geq, XOverType crossover, PEQType highPeq,
                                         PEQType midPeq, PEQType lowPeq)
{
    storeSettings(scratchScene);
    enableCurrentPresetStorage(false);
    try {
        reconfigure(false, input, geq, crossover, highPeq, midPeq, lowPeq);
    } catch (...) {
        // The load put the previous chain back: it is saved again as before.
        enableCurrentPresetStorage(true);
        throw;
    }
    enableCurrentPresetStorage(true);
    restoreSettings(scratchScene);
}

void VellWizard::storeSettings(Scene& scene)
{
    scene.setSVFilterFlags(kInCurrentSettings, kSensor);
    scene.removeAll();
    getDevice()->getNode()->findVD(kPresetVD, Admin)->addToScene(scene);
}

void VellWizard::restoreSettings(Scene& scene)
{
    Node& node = *getDevice()->getNode();
    for (const auto& entry : scene) {
        try {
            const LocalSVAddress& address = entry.first;
            VD* vd = node.findVD(address.getVirtualDevice(), Admin);
            PyxObject* object = vd->findChildObject(address.getObjectNumber(), Admin);
            // Every mixer keeps the mutes its chain was built with.
            if (object->getClassId() == vellMixer::kClassId)
                continue;
            object->findSV(address.getSVId(), Admin)->setValueFromPyxValue(entry.second, Admin, true);
        } catch (const OV2Exception&) {
            // Its place is gone from the new chain, or the value is refused.
        }
    }
}

void VellWizard::enableCurrentPresetStorage(bool enabled)
{
    Console console(getDevice()->getPyxInterface(), false);
    console.parseCommand(enabled ? "set \\\\Storage\\Presets\\SV\\Enable Enabled\n"
                                 : "set \\\\Storage\\Presets\\SV\\Enable Disabled\n");
}

void VellWizard::defaultObjectSVs(const PyxString& objectName)
{
    try {
        Node& node = *getDevice()->getNode();
        if (!node.hasVD("Preset", Admin, true))
            return;
        VD& preset = *node.findVD("Preset", Admin, true);
        if (!preset.hasProcessingObject(objectName, Admin, true))
            return;
        PyxObject& object = *preset.findChildObject(objectName, Admin, true);
        ValidationLock quiet(object, false);
        std::vector<uint16_t> ids;
        object.getSVIds(ids, Admin);
        for (uint16_t id : ids) {
            SVBase& sv = *object.findSV(id, Admin);
            sv.setValueFromPyxValue(sv.getAttributeAsPyxValue("Default"), Admin, true);
        }
    } catch (...) {
        // Resetting to defaults is best effort: a missing object or a refused
        // default leaves the rest as it is.
    }
}

} // namespace OV2
