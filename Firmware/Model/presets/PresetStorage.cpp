#include "presets/PresetStorage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

#include "addresses/InternalAddress.h"
#include "devices/DAParameter.h"
#include "exceptions/Exceptions.h"
#include "flash/DurableFile.h"
#include "flash/FlashFolder.h"
#include "flash/FlashPath.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/ObjectOutput.h"
#include "objects/VD.h"
#include "presets/PresetFile.h"
#include "presets/PresetNames.h"
#include "presets/PresetVersioner.h"
#include "presets/RecallRefill.h"
#include "statevars/SVBase.h"
#include "statevars/Scene.h"
#include "system/UnitCommands.h"

using OV2::Admin;
using OV2::PyxString;

PresetStorage* gPresetStorage = nullptr;

namespace {

constexpr uint32_t FLAG_SENSOR = 0x2;
constexpr uint32_t FLAG_IN_PRESET = 0x10000;
constexpr uint32_t FLAG_IN_CURRENT = 0x40000;
constexpr std::uintmax_t MAX_FACTORY_PRESET_BYTES = 16u * 1024 * 1024;

PelkoVersioner Versioner;

bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Creates the folder and any missing parent, written by the owner only
// whatever the umask; false, reported, when it cannot be made.
bool createFolder(const std::string& folder, unsigned mode)
{
    std::string failure;
    if (Platform::makeFolders(folder, mode, failure))
        return true;
    std::cerr << "Folder not made: " << failure << std::endl;
    return false;
}

// The path without its closing slash, as a rename of a folder takes it.
std::string folderName(const std::string& folderPath)
{
    return !folderPath.empty() && folderPath.back() == '/' ? folderPath.substr(0, folderPath.size() - 1) : folderPath;
}

// The change tracking does not raise Changed while a recall applies a preset,
// also when the recall ends with an error.
class TrackingSuspension {
public:
    explicit TrackingSuspension(std::atomic<uint32_t>& flag) : m_flag(flag) { m_flag = 1; }
    ~TrackingSuspension() { m_flag = 0; }
    TrackingSuspension(const TrackingSuspension&) = delete;
    TrackingSuspension& operator=(const TrackingSuspension&) = delete;

private:
    std::atomic<uint32_t>& m_flag;
};

// The model lock when the store has one (none before configure).
std::unique_lock<std::mutex> lockModel(std::mutex* lock)
{
    return lock != nullptr ? std::unique_lock<std::mutex>(*lock) : std::unique_lock<std::mutex>();
}

} // namespace

PresetStorageConfiguration PresetStorage::_presetConfiguration = {
    "/mnt/nandfs/usr/currentpreset/",
    "/mnt/nandfs/pelkoftp/presets/",
    "/mnt/nandfs/usr/factorypresets/",
    {NODE_MANAGER_VD_ID, MODEL_PRESET_VD_ID, PRESET_STORAGE_VD_ID},
    100,
    Pelko_PRESET_VERSION,
    &Versioner};

void PresetStorageSVCallback::onSvChange(OV2::PyxObject& object, OV2::SVBase& sv, bool changed,
                                         const OV2::GlobalAddress& requester)
{
    m_storage->callback(object, sv, changed, requester);
}

PresetStorage::PresetStorage(uint16_t classId)
    : OV2::PyxObject(classId), m_fileOperations(&Platform::systemFileOperations())
{
}

PresetStorage::PresetStorage(uint32_t objectId, uint16_t classId, const PyxString& name,
                             const OV2::PyxObjectStructureBase& structure)
    : OV2::PyxObject(objectId, classId, name, structure), m_fileOperations(&Platform::systemFileOperations())
{
}

PresetStorage::~PresetStorage()
{
    m_timer.stop();
    m_callbacks.clear();
    if (gPresetStorage == this)
        gPresetStorage = nullptr;
}

void PresetStorage::init(const OV2::PyxObjectSettings& settings)
{
    OV2::PyxObject::init(settings);
    gPresetStorage = this;
}

void PresetStorage::setAutosaveClock(PresetClock& clock, std::chrono::milliseconds period)
{
    m_clock = &clock;
    m_autosavePeriod = period;
}

// --- SV actions --------------------------------------------------------------------

void PresetStorage::validateSVChange(OV2::SVBase& sv, OV2::PyxValue& proposed, const OV2::GlobalAddress& requester)
{
    switch (sv.getId()) {
    case SV_ID_STORE:
    case SV_ID_RECALL:
    case SV_ID_RELOAD:
    case SV_ID_RENAME: {
        // Clamped to the last preset, "Store 101" would overwrite preset 100.
        const double number = proposed.toDouble();
        if (!(number >= 0.0 && number <= _presetConfiguration.presetCount)) {
            std::ostringstream text;
            text << "Preset number " << number << " is out of range (0 to " << _presetConfiguration.presetCount << ")";
            throw OV2::OV2Exception(text.str());
        }
        break;
    }
    default: break;
    }
    OV2::PyxObject::validateSVChange(sv, proposed, requester);
}

void PresetStorage::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    OV2::PyxObject::onSVChange(sv, changed, requester);
    if (!isValidationEnabled())
        return;
    // Every accepted write acts, changed or not: storing twice writes twice.
    switch (sv.getId()) {
    case SV_ID_STORE: store(getSvValue<uint16_t>(SV_ID_STORE)); break;
    case SV_ID_RECALL: recall(getSvValue<uint16_t>(SV_ID_RECALL)); break;
    case SV_ID_BYPASS: setBypass(); break;
    case SV_ID_RELOAD: restorePreset(getSvValue<uint16_t>(SV_ID_RELOAD)); break;
    case SV_ID_RENAME: renamePreset(getSvValue<uint16_t>(SV_ID_RENAME)); break;
    case SV_ID_ENABLE: setEnable(); break;
    default: break;
    }
}

void PresetStorage::setBypass()
{
    const uint8_t value = getSvValue<uint8_t>(SV_ID_BYPASS);
    OV2::DeviceAbstraction* da = findDeviceAbstraction(0);
    OV2::DAParameter<uint8_t>& parameter = da->getParameter<uint8_t>(BYPASS_PARAMETER_ID);
    const OV2::DAParameterIndex index(0, 0);
    const bool changed = parameter.setValue(value, index);
    da->parameterHasBeenSet(parameter, index, changed);
}

void PresetStorage::setEnable()
{
    const PyxString text = findSV(SV_ID_ENABLE, Admin)->getValueAsString(Admin, OV2::ControlLawStringFormat(), true);
    if (text == "Enabled") {
        m_currentDirty = 1;
        m_currentStoreEnabled = 1;
    } else {
        m_currentStoreEnabled = 0;
    }
}

// --- Change tracking -------------------------------------------------------------------

void PresetStorage::callback(OV2::PyxObject& object, OV2::SVBase& sv, bool changed, const OV2::GlobalAddress&)
{
    const uint32_t flags = sv.getFlags();
    if ((flags & FLAG_SENSOR) != 0 || !changed)
        return;
    // What the DSP gives back of a recall finishes that recall: no change.
    if ((flags & FLAG_IN_PRESET) != 0 && m_trackingSuspended == 0 && m_changeReported == 0 && !RecallRefill::held()) {
        m_changeReported = 1;
        setSvValue<uint8_t>(SV_ID_CHANGED, 1, Admin);
    }
    // A new chain is a change of the current settings whatever its flags say.
    const OV2::LocalObjectAddress address = object.getLocalAddress();
    const bool loadedChain = address.getVirtualDevice() == NODE_MANAGER_VD_ID &&
                             address.getObjectNumber() == WIZARD_OBJECT_ID &&
                             sv.getId() == WIZARD_SV_LOADED_CONFIG_STRING;
    if ((flags & FLAG_IN_CURRENT) != 0 || loadedChain)
        m_currentDirty = 1;
}

// --- Helpers -----------------------------------------------------------------------------

OV2::PyxObject& PresetStorage::wizard()
{
    return *getDevice()->getNode()->findVD(NODE_MANAGER_VD_ID, Admin)->findChildObject(WIZARD_OBJECT_ID, Admin);
}

PyxString PresetStorage::readLoadedConfigString()
{
    return wizard()
        .findSV(WIZARD_SV_LOADED_CONFIG_STRING, Admin)
        ->getValueAsString(Admin, OV2::ControlLawStringFormat(), true);
}

void PresetStorage::writeWizardText(uint16_t svId, const PyxString& text)
{
    wizard().findSV(svId, Admin)->setValueFromString(text, Admin, true);
}

PyxString PresetStorage::readName(uint16_t number)
{
    return getSvValue<PyxString>(static_cast<uint16_t>(SV_ID_NAME_START + number - 1));
}

void PresetStorage::setName(uint16_t number, const PyxString& name)
{
    setSvValue<PyxString>(static_cast<uint16_t>(SV_ID_NAME_START + number - 1), name, getMyAddress());
}

void PresetStorage::collect(OV2::Scene& scene)
{
    OV2::Node& node = *getDevice()->getNode();
    for (const uint8_t vdId : _presetConfiguration.vdIds)
        node.findVD(vdId, Admin)->addToScene(scene);
}

size_t PresetStorage::applyScene(const OV2::Scene& scene)
{
    OV2::Node& node = *getDevice()->getNode();
    const std::vector<uint8_t>& watched = _presetConfiguration.vdIds;
    OV2::Scene applied(scene);
    applied.removeAll();
    size_t skipped = 0;
    for (const auto& [address, value] : scene) {
        const bool inWatchedVD = std::find(watched.begin(), watched.end(), address.getVirtualDevice()) != watched.end();
        if (inWatchedVD && node.svExists(address, Admin))
            applied.emplace(address, value);
        else
            ++skipped;
    }
    node.recallScene(applied, Admin);
    return skipped;
}

void PresetStorage::writeFile(const std::string& path, const PyxString& configString, const OV2::Scene& scene,
                              const std::string& keepPreviousAs, unsigned mode)
{
    PresetFile::write(path, PresetFile::encode(configString, scene, _presetConfiguration.presetVersion),
                      *m_fileOperations, keepPreviousAs, mode);
}

// --- Preset operations ----------------------------------------------------------------

void PresetStorage::store(uint16_t number)
{
    storeInto(number, _presetConfiguration.presetPath(number));
    // The names come back after a restart only with the current settings:
    // the stored name is on flash there, too, before the store is answered.
    saveCurrentSettingsWithin("the store of preset " + std::to_string(number));
}

void PresetStorage::storeInto(uint16_t number, const std::string& path)
{
    // A number without a name SV (0, or past the last preset) fails here,
    // before anything is written.
    OV2::Scene scene(readName(number), number);
    scene.setSVFilterFlags(FLAG_IN_PRESET, FLAG_SENSOR);
    const PyxString configString = readLoadedConfigString();
    collect(scene);
    writeFile(path, configString, scene);
    m_changeReported = 0;
    setSvValue<uint8_t>(SV_ID_CHANGED, 0, Admin);
    setSvValue<uint16_t>(SV_ID_CURRENT, number, Admin);
}

void PresetStorage::recall(uint16_t number)
{
    if (number == 0) {
        OV2::DefaultValuesScene defaults("", 0);
        defaults.setSVFilterFlags(FLAG_IN_PRESET, FLAG_SENSOR);
        collect(defaults);
        getDevice()->getNode()->recallScene(defaults, Admin);
        return;
    }
    const std::string path = _presetConfiguration.presetPath(number);
    if (!exists(path))
        throw OV2::OV2Exception("Preset " + std::to_string(number) + " cannot be recalled: it has no file");
    // The whole file is read and checked before anything changes.
    PresetFile file;
    file.read(path);
    // A file without a chain (a rename of a preset whose file was gone
    // writes one that holds only the name) has nothing to recall: answered as
    // done, the preset would seem current while nothing changed.
    if (file.configString.empty())
        throw OV2::OV2Exception("Preset " + std::to_string(number) + " cannot be recalled: its file holds no chain");
    size_t skipped = 0;
    {
        TrackingSuspension suspension(m_trackingSuspended);
        setSvValue<uint8_t>(SV_ID_CHANGED, 0, Admin);
        // The wizard rebuilds the chain before any value is applied.
        writeWizardText(WIZARD_SV_CONFIG_STRING, file.configString);
        setName(number, file.scene.getName());
        skipped = applyScene(file.scene);
        writeWizardText(WIZARD_SV_COPY_CHOICES, "StoredToCurrent");
        m_changeReported = 0;
        setSvValue<uint8_t>(SV_ID_CHANGED, 0, Admin);
        setSvValue<uint16_t>(SV_ID_CURRENT, number, Admin);
    }
    m_currentDirty = 1;
    if (skipped != 0)
        throw OV2::OV2Exception("Preset " + std::to_string(number) + ": " + std::to_string(skipped) +
                                " settings name no state variable of this unit and were not applied");
}

void PresetStorage::restorePreset(uint16_t number)
{
    PresetFile file;
    file.read(_presetConfiguration.presetPath(number));
    if (_presetConfiguration.versioner->upVersion(file.version, file.scene))
        writeFile(_presetConfiguration.presetPath(number), file.configString, file.scene);
    setName(number, file.scene.getName());
}

void PresetStorage::renamePreset(uint16_t number)
{
    if (number == 0)
        return;
    PresetFile file;
    file.scene = OV2::Scene("", 1);
    const std::string path = _presetConfiguration.presetPath(number);
    // A file that exists but cannot be read is not replaced by an empty one.
    if (exists(path))
        file.read(path);
    OV2::Scene renamed(readName(number), file.scene.getNumber());
    renamed.insert(file.scene.begin(), file.scene.end());
    writeFile(path, file.configString, renamed);
    // As for a store: the list names the preset as its file does, also
    // after a power cut.
    saveCurrentSettingsWithin("the rename of preset " + std::to_string(number));
}

void PresetStorage::restorePresets()
{
    const uint16_t count = getAttributeValue<uint16_t>(ATTRIBUTE_ID_PRESET_COUNT);
    for (uint16_t number = 1; number <= count; ++number)
        restorePreset(number);
}

// --- Current settings ---------------------------------------------------------------

bool PresetStorage::getCurrentSettings(OV2::Scene& scene, PyxString& configString, bool force)
{
    uint64_t collection = 0;
    return getCurrentSettings(scene, configString, force, collection);
}

bool PresetStorage::getCurrentSettings(OV2::Scene& scene, PyxString& configString, bool force, uint64_t& collection)
{
    if (!force && m_currentDirty == 0)
        return false;
    std::unique_lock<std::mutex> lock = lockModel(m_modelLock);
    try {
        collection = collectCurrent(scene, configString);
    } catch (const OV2::OV2Exception& error) {
        m_currentDirty = 1;
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, getObjectId(),
                                      std::string("Current settings not collected: ") + error.what());
        return false;
    }
    return true;
}

uint64_t PresetStorage::collectCurrent(OV2::Scene& scene, PyxString& configString)
{
    scene.setSVFilterFlags(FLAG_IN_CURRENT, FLAG_SENSOR);
    scene.removeAll();
    // Cleared before the collection, so a change made meanwhile (the device
    // tick does not take the lock) makes the next tick save again.
    m_currentDirty = 0;
    configString = readLoadedConfigString();
    collect(scene);
    return ++m_collections;
}

void PresetStorage::storeCurrentSettings(const OV2::Scene& scene, const PyxString& configString)
{
    storeCurrentSettings(scene, configString, ++m_collections);
}

bool PresetStorage::storeCurrentSettings(const OV2::Scene& scene, const PyxString& configString, uint64_t collection)
{
    if (!writeCurrentFile(scene, configString, collection))
        return false;
    std::unique_lock<std::mutex> lock = lockModel(m_modelLock);
    countSave();
    return true;
}

bool PresetStorage::writeCurrentFile(const OV2::Scene& scene, const PyxString& configString, uint64_t collection)
{
    std::lock_guard<std::mutex> guard(m_currentFileLock);
    // A store saved a later collection while this one waited: the older
    // one must not replace it.
    if (collection < m_savedCollection)
        return false;
    writeFile(_presetConfiguration.currentPath(), configString, scene, _presetConfiguration.currentOldPath(),
              Platform::FILE_MODE_PRIVATE);
    m_savedCollection = collection;
    return true;
}

void PresetStorage::countSave()
{
    const uint16_t count = getSvValue<uint16_t>(SV_ID_STORE_COUNT);
    setSvValue<uint16_t>(SV_ID_STORE_COUNT, static_cast<uint16_t>(count + 1), Admin);
}

void PresetStorage::saveCurrentSettingsNow()
{
    OV2::Scene scene("current", 0);
    PyxString configString;
    uint64_t collection = 0;
    if (!getCurrentSettings(scene, configString, true, collection))
        throw OV2::OV2Exception("Current settings could not be collected");
    storeCurrentSettings(scene, configString, collection);
}

void PresetStorage::saveCurrentSettingsWithin(const std::string& done)
{
    // Switched off while the wizard rebuilds the chain; the autosave saves
    // once it is switched on again.
    if (m_currentStoreEnabled == 0)
        return;
    OV2::Scene scene("current", 0);
    PyxString configString;
    try {
        const uint64_t collection = collectCurrent(scene, configString);
        if (writeCurrentFile(scene, configString, collection))
            countSave();
    } catch (const OV2::OV2Exception& error) {
        // The preset file is written and stays: answered with an error, the
        // operation would seem not to have happened while a recall brings
        // back what it wrote. Still to be saved: the next tick tries again.
        m_currentDirty = 1;
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, getObjectId(),
                                      "Current settings not saved after " + done + ": " + error.what());
    }
}

void PresetStorage::tick()
{
    try {
        if (m_currentStoreEnabled == 0)
            return;
        OV2::Scene scene("current", 0);
        PyxString configString;
        uint64_t collection = 0;
        if (!getCurrentSettings(scene, configString, false, collection))
            return;
        try {
            storeCurrentSettings(scene, configString, collection);
        } catch (...) {
            // Still to be saved: the next tick tries again.
            m_currentDirty = 1;
            throw;
        }
    } catch (const std::exception& error) {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, getObjectId(),
                                      std::string("Current settings not saved: ") + error.what());
    } catch (...) {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, getObjectId(), "Current settings not saved");
    }
}

bool PresetStorage::readCurrentFile(const std::string& path, PresetFile& file)
{
    if (!exists(path))
        return false;
    try {
        file.read(path);
        return true;
    } catch (const std::exception& error) {
        std::cerr << "Current settings file " << path << " cannot be read: " << error.what() << std::endl;
        return false;
    }
}

void PresetStorage::moveAside(const std::string& path)
{
    if (!exists(path))
        return;
    if (m_fileOperations->rename(path, path + UNREADABLE_SUFFIX))
        std::cerr << path << " kept as " << path << UNREADABLE_SUFFIX << std::endl;
    else
        std::cerr << "Cannot move " << path << " aside: " << std::strerror(errno) << std::endl;
}

uint32_t PresetStorage::restoreCurrentSettings()
{
    uint32_t version = 0;
    restoreCurrent(version);
    return version;
}

bool PresetStorage::restoreCurrent(uint32_t& version, const std::function<void()>& beforeUpgradeSave)
{
    const PresetStorageConfiguration& configuration = _presetConfiguration;
    PresetFile file;
    file.scene = OV2::Scene("current", 0);
    file.scene.setSVFilterFlags(FLAG_IN_CURRENT, FLAG_SENSOR);
    if (!readCurrentFile(configuration.currentPath(), file)) {
        if (!readCurrentFile(configuration.currentOldPath(), file)) {
            // Kept for whoever can still recover them; no save replaces them.
            moveAside(configuration.currentPath());
            moveAside(configuration.currentOldPath());
            version = 0;
            return false;
        }
        moveAside(configuration.currentPath());
        if (!m_fileOperations->rename(configuration.currentOldPath(), configuration.currentPath()))
            std::cerr << "Cannot rename " << configuration.currentOldPath() << ": " << std::strerror(errno)
                      << std::endl;
    }
    version = file.version;
    try {
        writeWizardText(WIZARD_SV_CONFIG_STRING, file.configString);
    } catch (const OV2::OV2Exception& error) {
        std::cout << error.what() << std::endl;
    }
    if (configuration.versioner->upVersion(file.version, file.scene)) {
        if (beforeUpgradeSave)
            beforeUpgradeSave();
        try {
            storeCurrentSettings(file.scene, file.configString);
        } catch (const OV2::OV2Exception& error) {
            std::cerr << error.what() << std::endl;
        }
    }
    try {
        const size_t skipped = applyScene(file.scene);
        if (skipped != 0)
            std::cout << "Current settings: " << skipped << " settings name no state variable of this unit"
                      << std::endl;
        writeWizardText(WIZARD_SV_COPY_CHOICES, "StoredToCurrent");
    } catch (const OV2::OV2Exception& error) {
        std::cout << error.what() << std::endl;
    }
    m_currentDirty = 0;
    return true;
}

// --- Start-up ----------------------------------------------------------------------------

void PresetStorage::configure(std::mutex* lock)
{
    if (lock != nullptr)
        m_modelLock = lock;
    restrictStoreModes();
    removeLeftovers();
    try {
        startupFileCheck();
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
    }
    OV2::Node& node = *getDevice()->getNode();
    for (const uint8_t vdId : _presetConfiguration.vdIds) {
        try {
            auto callback = std::make_unique<PresetStorageSVCallback>(this);
            node.findVD(vdId, Admin)->addCallback(callback.get());
            m_callbacks.push_back(std::move(callback));
        } catch (const OV2::OV2Exception& error) {
            std::cerr << "Preset store cannot watch virtual device " << unsigned(vdId) << ": " << error.what()
                      << std::endl;
        }
    }
    m_timer.start(*m_clock, m_autosavePeriod, [this] { tick(); });
}

void PresetStorage::restrictStoreModes()
{
    std::string failure;
    for (const std::string& path : {_presetConfiguration.currentPath(), _presetConfiguration.currentOldPath()}) {
        if (!Platform::restrictFileMode(path, Platform::FILE_MODE_PRIVATE, failure))
            std::cerr << "Current settings file not made private: " << failure << std::endl;
    }
    // Folders an earlier start or a loose umask left open to others: all on
    // the way from the flash root, since whoever may rename one of them may
    // put a settings file with a password of their own in its place.
    const std::string root = Platform::flashPath(Platform::kUnitFlashRoot);
    const struct {
        std::string path;
        unsigned mode;
    } folders[] = {{_presetConfiguration.currentFolderPath(), Platform::FOLDER_MODE_PRIVATE},
                   {_presetConfiguration.presetFolderPath(), Platform::FOLDER_MODE_SHARED}};
    for (const auto& folder : folders) {
        if (!Platform::restrictFolderPath(root, folder.path, folder.mode, failure))
            std::cerr << "Folder not closed to others: " << failure << std::endl;
    }
}

bool PresetStorage::removeFolder(const std::string& folderPath)
{
    if (!exists(folderName(folderPath)))
        return true;
    std::error_code error;
    // Its files one by one, as the other writes of the store go.
    for (std::filesystem::directory_iterator entries(folderPath, error);
         !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (entries->is_regular_file() && !m_fileOperations->remove(entries->path().string()))
            break;
    }
    std::filesystem::remove_all(folderName(folderPath), error);
    if (!error)
        return true;
    std::cerr << "Cannot remove " << folderPath << ": " << error.message() << std::endl;
    return false;
}

void PresetStorage::removeLeftovers()
{
    const PresetStorageConfiguration& configuration = _presetConfiguration;
    std::set<std::string> presetFiles;
    for (uint16_t number = 1; number <= configuration.presetCount; ++number)
        presetFiles.insert(PresetStorageConfiguration::presetFileName(number));
    const struct {
        std::string folder;
        std::set<std::string> written;
    } folders[] = {
        {configuration.currentFolderPath(),
         {std::filesystem::path(configuration.currentPath()).filename().string()}},
        {configuration.presetFolderPath(), presetFiles},
    };
    for (const auto& folder : folders) {
        std::error_code error;
        std::filesystem::directory_iterator entries(folder.folder, error);
        for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
            const std::string name = entries->path().filename().string();
            if (folder.written.count(Platform::temporaryTarget(name)) == 0)
                continue;
            const std::string path = folder.folder + name;
            if (m_fileOperations->remove(path))
                std::cerr << "Removed " << path << ", left by a write cut short" << std::endl;
            else
                std::cerr << "Cannot remove " << path << ": " << std::strerror(errno) << std::endl;
        }
    }
    // A removal of the presets folder (a factory reset) cut short leaves the
    // folder set aside under its removal name.
    const std::string removing = Platform::removalAside(folderName(configuration.presetFolderPath()));
    if (exists(removing) && removeFolder(removing + "/"))
        std::cerr << "Removed " << removing << ", left by a removal cut short" << std::endl;
}

void PresetStorage::startupFileCheck()
{
    const PresetStorageConfiguration& configuration = _presetConfiguration;
    const bool presetsThere = exists(configuration.presetFolderPath());
    const bool currentThere = exists(configuration.currentFolderPath());
    if (presetsThere && currentThere) {
        uint32_t version = 0;
        // Settings of an old version drop the user presets. They are moved
        // out of place whole before the upgraded settings are saved: after a
        // power cut anywhere, no part of them stays where a start keeps them.
        bool movedAside = false;
        if (!restoreCurrent(version, [this, &movedAside] { movedAside = movePresetsAside(); })) {
            // A read failure is no version change: the user presets stay.
            std::printf("No current settings could be read; user presets kept\r\n");
            std::fflush(stdout);
            return;
        }
        if (version == configuration.presetVersion) {
            std::printf("File version %d detected.\r\n", static_cast<int>(version));
            std::fflush(stdout);
            return;
        }
        std::printf("Old file versions detected : %d. Doing factory reset\r\n", static_cast<int>(version));
        std::fflush(stdout);
        if (movedAside || movePresetsAside())
            removeFolder(configuration.rebuildFolderPath());
        return;
    }
    if (!currentThere) {
        // The current settings hold the password: their folder is private.
        if (!createFolder(configuration.currentFolderPath(), Platform::FOLDER_MODE_PRIVATE)) {
            std::printf("mkdir failed\n");
            std::fflush(stdout);
            return;
        }
        recall(0);
        saveCurrentSettingsNow();
    }
    if (exists(configuration.presetFolderPath()))
        return;
    rebuildPresets();
}

bool PresetStorage::movePresetsAside()
{
    const std::string aside = _presetConfiguration.rebuildFolderPath();
    if (!removeFolder(aside))
        return false;
    if (!m_fileOperations->rename(folderName(_presetConfiguration.presetFolderPath()), folderName(aside)))
        throw OV2::OV2Exception("Cannot move " + _presetConfiguration.presetFolderPath() + " aside: " +
                                std::strerror(errno));
    return true;
}

void PresetStorage::rebuildPresets()
{
    const PresetStorageConfiguration& configuration = _presetConfiguration;
    // Laid in a folder of its own and put in place once whole: a power cut
    // leaves all the presets or none, and a start without them lays them
    // again from the start.
    const std::string rebuilt = configuration.rebuildFolderPath();
    if (!removeFolder(rebuilt) || !createFolder(rebuilt, Platform::FOLDER_MODE_SHARED)) {
        std::printf("mkdir failed\n");
        std::fflush(stdout);
        return;
    }
    recall(0);
    applyFactoryNames();
    saveCurrentSettingsNow();
    for (uint16_t number = 1; number <= configuration.presetCount; ++number)
        storeInto(number, rebuilt + PresetStorageConfiguration::presetFileName(number));
    copyFactoryPresets(rebuilt);
    placeRebuiltPresets(rebuilt);
    recall(1);
}

void PresetStorage::placeRebuiltPresets(const std::string& rebuilt)
{
    const std::string presets = folderName(_presetConfiguration.presetFolderPath());
    if (!m_fileOperations->rename(folderName(rebuilt), presets))
        throw OV2::OV2Exception("Rebuilt presets not put in place: rename " + rebuilt + ": " + std::strerror(errno));
    m_fileOperations->syncFolder(std::filesystem::path(presets).parent_path().string());
}

void PresetStorage::applyFactoryNames()
{
    const PresetStorageConfiguration& configuration = _presetConfiguration;
    if (!exists(configuration.factoryFolderPath()))
        return;
    PresetNames names("");
    if (!PresetNames::load(configuration.namesListPath(), names))
        return;
    const uint16_t groupSize = configuration.factoryCount();
    for (uint16_t position = 1; position <= groupSize; ++position) {
        const PyxString name = names.nameAt(position);
        for (uint16_t number = position; number <= configuration.presetCount; number += groupSize)
            setName(number, name);
    }
}

void PresetStorage::copyFactoryPresets(const std::string& folder)
{
    const PresetStorageConfiguration& configuration = _presetConfiguration;
    if (!exists(configuration.factoryFolderPath()))
        return;
    const uint16_t groupSize = configuration.factoryCount();
    for (uint16_t position = 1; position <= groupSize; ++position) {
        const std::string source = configuration.factoryPresetPath(position);
        if (!exists(source))
            continue;
        // A factory preset that cannot be read is not spread over four user
        // presets; they keep the defaults stored before.
        try {
            PresetFile check;
            check.read(source);
        } catch (const std::exception& error) {
            std::cerr << "Factory preset " << source << " skipped: " << error.what() << std::endl;
            continue;
        }
        // Copied whole, so held to a size no preset comes near.
        std::error_code sizeError;
        if (std::filesystem::file_size(source, sizeError) > MAX_FACTORY_PRESET_BYTES || sizeError) {
            std::cerr << "Factory preset " << source << " skipped: too large" << std::endl;
            continue;
        }
        std::ifstream input(source, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        if (!input.good() && !input.eof())
            throw OV2::OV2Exception("Cannot read " + source);
        for (uint16_t number = position; number <= configuration.presetCount; number += groupSize)
            PresetFile::write(folder + PresetStorageConfiguration::presetFileName(number), bytes, *m_fileOperations);
    }
}
