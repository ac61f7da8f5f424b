/*
 * Builds a small model around the preset store so that preset tests run on a host, against a
 * temporary flash directory and a clock moved by hand. PresetModel's constructor creates the
 * virtual devices and objects, whose SVs come from the expansions given to Structure and are made
 * by Definitions. A test then calls configure(), writes the store's SVs through write() and reads
 * the outcome through the short accessors. FlashRoot is not part of PresetModel: a test that
 * touches flash creates one first and lets it outlive the model. presetBytes and writeBytes
 * together put a ready preset file in place.
 */
#ifndef MODEL_TESTS_PRESETTESTSUPPORT_H
#define MODEL_TESTS_PRESETTESTSUPPORT_H

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../../../Orvale2Lib/tests/objects/ObjectTestSupport.h"
#include "addresses/InternalAddress.h"
#include "attributes/Attribute.h"
#include "devices/DAParameter.h"
#include "exceptions/Exceptions.h"
#include "flash/DurableFile.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectSettings.h"
#include "objects/PyxObjectStructureBase.h"
#include "objects/VD.h"
#include "presets/PresetFile.h"
#include "presets/PresetStorage.h"
#include "presets/PresetTimer.h"
#include "settings/HostSettings.h"
#include "statevars/SV.h"
#include "statevars/SVDefinition.h"

namespace presets_test {

using namespace OV2;

// Separate bits that are combined with OR in the SV definitions below: the meter gets 0x10000 |
// 0x40000 | 0x2 = 0x50002, the level 0x50000.
constexpr uint32_t SENSOR = 0x2;
constexpr uint32_t IN_PRESET = 0x10000;
constexpr uint32_t IN_CURRENT = 0x40000;

// A temporary flash root for one test: on /dev/shm where there is one, so the
// many synced writes stay fast. Removed, with the host setting, at the end.
class FlashRoot {
public:
    FlashRoot()
    {
        const std::string base = std::filesystem::is_directory("/dev/shm")
                                     ? std::string("/dev/shm")
                                     : std::filesystem::temp_directory_path().string();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string rather than a literal.
        std::string pattern = base + "/presets-XXXXXX";
        root = ::mkdtemp(&pattern[0]);
        // The root is set through a static call and the destructor resets it instead of restoring
        // an earlier one, so two FlashRoot objects must not overlap in time.
        Platform::setFlashRoot(root);
        std::filesystem::create_directories(root + "/usr");
    }
    ~FlashRoot()
    {
        std::error_code ignored;
        // The overload with an error code reports a failed removal instead of throwing; an
        // exception leaving a destructor would end the test process.
        std::filesystem::remove_all(root, ignored);
        Platform::resetHostSettings();
    }
    // A copy would remove the directory while the other object still uses it.
    FlashRoot(const FlashRoot&) = delete;
    FlashRoot& operator=(const FlashRoot&) = delete;

    // The host path of a path below "/mnt/nandfs".
    std::string path(const std::string& below) const { return root + below; }

    std::string root;
};

// A file that cannot be opened gives an empty vector, the same as an empty file; fileExists tells
// the two apart.
inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Directories that are already there are no error, so tests can write below folders the model
    // has not made yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// A class structure whose expansion is test code (the framework tests' own),
// here with expansions that need only the object.
using OV2::test::TestStructure;
// Without an expansion the structure is a default one. Otherwise the inner function keeps its own
// copy of the expansion, so the caller's argument may go out of scope before the object is
// initialised.
inline TestStructure Structure(std::function<void(PyxObject&)> expansion = nullptr)
{
    if (!expansion)
        return TestStructure();
    return TestStructure([expansion](PyxObject& object, DeviceAbstractionFactory*, const PyxObjectSettings&,
                                     const TestStructure::DeviceAbstractionMap&) { expansion(object); });
}

// The SV definitions of the test classes; they outlive the objects.
class Definitions {
public:
    // Makes the definition, sets it up for the object, creates the SV from it and then keeps the
    // definition. Callers name T explicitly, because min, max and default must share one type:
    // string literals would otherwise not become PyxString.
    template <class T>
    void add(PyxObject& object, uint16_t id, const std::string& name, uint32_t flags, T min, T max, T defaultValue,
             std::vector<PyxString> enums = {})
    {
        auto definition = std::make_unique<SVDefinition<T>>(id, 0xDFFF, name, "", flags, 0x7, min, max, defaultValue);
        // The texts are set before the SV is created, so the SV starts from a complete definition.
        if (!enums.empty())
            definition->setEnums(enums);
        uint32_t counter = 1;
        definition->initializeDefinitions(&object, counter);
        object.addSV(definition->createSV(id, name, ""), name);
        // The vector owns the definitions through pointers, so their addresses stay the same when
        // it grows.
        m_definitions.push_back(std::move(definition));
    }

private:
    std::vector<std::unique_ptr<SVDefinitionBase>> m_definitions;
};

// The wizard object as far as the preset store uses it: a configuration
// string written to SV 10 "loads the chain" and shows up in SV 20; SV 31
// copies the wizard choices.
class WizardStandIn : public PyxObject {
public:
    using PyxObject::PyxObject;

    void onSVChange(SVBase& sv, bool changed, const GlobalAddress& requester) override
    {
        PyxObject::onSVChange(sv, changed, requester);
        // Changes made while validation is off, as during the building of the model, neither count
        // as loads nor reach the hook.
        if (!isValidationEnabled())
            return;
        if (sv.getId() == PresetStorage::WIZARD_SV_CONFIG_STRING) {
            const PyxString text = getSvValue<PyxString>(PresetStorage::WIZARD_SV_CONFIG_STRING);
            // Clearing the configuration string is not a load: the count and the loaded string
            // stay as they were.
            if (text.empty())
                return;
            // The changed argument goes to the base class alone, so a notification for an
            // unchanged string counts as another load.
            ++loads;
            // The hook runs before the loaded string is written, so it still sees the previous
            // one, as at a moment in the middle of a chain load.
            if (onLoad)
                onLoad();
            setSvValue<PyxString>(PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING, text, Admin);
        } else if (sv.getId() == PresetStorage::WIZARD_SV_COPY_CHOICES) {
            copyChoices.push_back(getSvValue<PyxString>(PresetStorage::WIZARD_SV_COPY_CHOICES));
        }
    }

    int loads = 0;
    std::function<void()> onLoad;
    std::vector<PyxString> copyChoices;
};

// A device abstraction that counts its hardware updates.
class CountingDA : public DeviceAbstraction {
public:
    using DeviceAbstraction::DeviceAbstraction;
    void updateHardware() override { ++updates; }
    int updates = 0;
};

// A clock that moves only when the test says so.
class ManualClock : public PresetClock {
public:
    TimePoint now() override { return TimePoint(std::chrono::milliseconds(m_now.load())); }
    void advance(std::chrono::milliseconds step) { m_now += step.count(); }

private:
    // Atomic, so that one thread may read the time while the test moves it. The value is in
    // milliseconds: after advance(5000 ms) it is 1005000.
    std::atomic<int64_t> m_now{1000000};
};

// The model's three watched virtual devices with what the store meets:
// VD 0 "Node" with a password SV (current settings only) and the wizard
// stand-in; VD 1 "Preset" with an amplifier object (a preset SV, a sensor and a
// current-only SV); VD 2 "Storage" with the preset store and its bypass DA.
struct PresetModel {
    // SV ids count within one object, so LEVEL and PASSWORD can both be 1: one belongs to the
    // amplifier, the other to VD 0.
    static constexpr uint16_t LEVEL = 1;
    static constexpr uint16_t METER = 2;
    static constexpr uint16_t MODE = 3;
    static constexpr uint16_t PASSWORD = 1;

    PresetModel() : device(1, 1, 1100, "Pelko")
    {
        Node& node = *device.getNode();
        nodeVD = addVD(0, "Node", [this](PyxObject& o) {
            definitions.add<PyxString>(o, PASSWORD, "Password", IN_CURRENT, "", "", "secret");
        });
        wizard =
            new WizardStandIn(PresetStorage::WIZARD_OBJECT_ID, 1732, "Wizard", Structure([this](PyxObject& o) {
                                  for (uint16_t id : {PresetStorage::WIZARD_SV_CONFIG_STRING,
                                                      PresetStorage::WIZARD_SV_LOADED_CONFIG_STRING,
                                                      PresetStorage::WIZARD_SV_COPY_CHOICES})
                                      definitions.add<PyxString>(o, id, "Wizard" + std::to_string(id), 0, "", "", "");
                              }));
        attach(nodeVD, wizard);

        chainVD = addVD(1, "Preset", nullptr);
        amp = new PyxObject(
            101, 1702, "Amp", Structure([this](PyxObject& o) {
                definitions.add<float>(o, LEVEL, "Level", IN_PRESET | IN_CURRENT, -100.0f, 100.0f, 0.0f);
                // Has the same preset and current bits as the level; the sensor bit is what sets
                // it apart.
                definitions.add<float>(o, METER, "Meter", IN_PRESET | IN_CURRENT | SENSOR, -100.0f, 100.0f, 0.0f);
                definitions.add<float>(o, MODE, "Mode", IN_CURRENT, -100.0f, 100.0f, 0.0f);
            }));
        attach(chainVD, amp);

        storageVD = addVD(2, "Storage", nullptr);
        store = new PresetStorage(1, PresetStorage::CLASS_ID, "Presets", Structure([this](PyxObject& o) {
                                      addStoreSVs(o);
                                      o.addAttribute(new Attribute<uint16_t>(PresetStorage::ATTRIBUTE_ID_PRESET_COUNT,
                                                                             "NumPresets", 1, 100, 3));
                                      // The pointer is assigned inside the expansion, so bypassDA
                                      // stays null until the store's expansion has run.
                                      bypassDA = new CountingDA(nullptr);
                                      bypassDA->addParameter(new DAParameter<uint8_t>(
                                          PresetStorage::BYPASS_PARAMETER_ID, "Bypass", 0, 0, 1, 1, "", "", 0, 1, 0));
                                      bypassDA->setParentPO(&o);
                                      o.addDeviceAbstractionReference(0, bypassDA, true);
                                  }));
        attach(storageVD, store);
        node.enableValidation(true);
        // The store takes its time from the manual clock, so a test gets past the 5000 ms by
        // calling advance() and not by waiting.
        store->setAutosaveClock(clock, std::chrono::milliseconds(5000));
    }

    // Members are destroyed in reverse order of declaration, so clock and lock go before device.
    // Autosave has to be stopped while both still exist.
    ~PresetModel() { store->stopAutosave(); }
    PresetModel(const PresetModel&) = delete;
    PresetModel& operator=(const PresetModel&) = delete;

    void addStoreSVs(PyxObject& o)
    {
        // The preset numbers have the class file's range 0 to 100.
        const std::vector<std::pair<uint16_t, const char*>> numbers = {{PresetStorage::SV_ID_STORE, "Store"},
                                                                       {PresetStorage::SV_ID_RECALL, "Recall"},
                                                                       {PresetStorage::SV_ID_RELOAD, "Reload"},
                                                                       {PresetStorage::SV_ID_RENAME, "Rename"}};
        for (const auto& [id, name] : numbers)
            definitions.add<uint16_t>(o, id, name, 0, 0, 100, 0);
        definitions.add<uint16_t>(o, PresetStorage::SV_ID_CURRENT, "CurrentPreset", 0, 0, 65535, 0);
        definitions.add<uint16_t>(o, PresetStorage::SV_ID_STORE_COUNT, "StoreCount", 0, 0, 65535, 0);
        definitions.add<uint8_t>(o, PresetStorage::SV_ID_CHANGED, "Changed", 0, 0, 1, 0);
        definitions.add<uint8_t>(o, PresetStorage::SV_ID_BYPASS, "Bypass", 0, 0, 1, 0);
        definitions.add<uint8_t>(o, PresetStorage::SV_ID_ENABLE, "Enable", 0, 0, 1, 1, {"Disabled", "Enabled"});
        // Names count from 1 while their ids count from the start id: name 1 is at
        // SV_ID_NAME_START, name 100 at SV_ID_NAME_START + 99.
        for (uint16_t n = 1; n <= 100; ++n)
            definitions.add<PyxString>(o, static_cast<uint16_t>(PresetStorage::SV_ID_NAME_START + n - 1),
                                       "Name_" + std::to_string(n), IN_CURRENT, "", "", "Preset " + std::to_string(n));
    }

    VD* addVD(uint8_t id, const char* name, std::function<void(PyxObject&)> expansion)
    {
        // The class number follows from the id: VD 0 gets 1100, VD 2 gets 1102.
        auto* vd = new VD(id, 1100 + id, name, Structure(std::move(expansion)));
        device.getNode()->addVD(vd);
        vd->init(PyxObjectSettings());
        return vd;
    }

    static void attach(PyxObject* parent, PyxObject* object)
    {
        parent->addChildPO(object);
        object->init(PyxObjectSettings());
    }

    // Passes the address of the model's own mutex, which tests can lock as well.
    void configure() { store->configure(&lock); }

    // A write as a console makes it: the store's failures come back as exceptions.
    void write(uint16_t svId, uint16_t value)
    {
        store->findSV(svId, Admin)->setValueFromPyxValue(PyxValue(value), Admin, true);
    }
    void setLevel(float value) { amp->setSvValue<float>(LEVEL, value, Admin); }
    float level() { return amp->getSvValue<float>(LEVEL); }
    uint16_t word(uint16_t svId) { return store->getSvValue<uint16_t>(svId); }
    uint8_t changed() { return store->getSvValue<uint8_t>(PresetStorage::SV_ID_CHANGED); }
    uint16_t storeCount() { return word(PresetStorage::SV_ID_STORE_COUNT); }
    // Valid for n from 1 to 100; 0 would address the id before the first name.
    PyxString name(uint16_t n) { return store->getSvValue<PyxString>(PresetStorage::SV_ID_NAME_START + n - 1); }
    void setName(uint16_t n, const PyxString& text)
    {
        store->setSvValue<PyxString>(PresetStorage::SV_ID_NAME_START + n - 1, text, Admin);
    }
    PyxString password() { return nodeVD->getSvValue<PyxString>(PASSWORD); }

    // Declared first and therefore destroyed last, after the device; this order keeps the
    // definitions alive longer than the SVs made from them.
    Definitions definitions;
    Device device;
    std::mutex lock;
    ManualClock clock;
    VD* nodeVD = nullptr;
    VD* chainVD = nullptr;
    VD* storageVD = nullptr;
    WizardStandIn* wizard = nullptr;
    PyxObject* amp = nullptr;
    PresetStorage* store = nullptr;
    CountingDA* bypassDA = nullptr;
};

// The bytes of a preset file holding the level (and whatever else is given).
inline std::vector<uint8_t> presetBytes(const std::string& configString, const std::string& name, uint16_t number,
                                        const std::vector<std::pair<LocalSVAddress, PyxValue>>& entries,
                                        uint32_t version = 2)
{
    // The scene is built in memory and encoded without touching flash. An address given twice
    // keeps its last value, and another version number gives a file of that version.
    Scene scene(name, number);
    for (const auto& [address, value] : entries)
        scene[address] = value;
    return PresetFile::encode(configString, scene, version);
}

// Matches the amplifier of PresetModel: VD 1, object 101. It has to change together with the
// constructor.
inline LocalSVAddress levelAddress() { return LocalSVAddress(1, 101, PresetModel::LEVEL); }

} // namespace presets_test

#endif
