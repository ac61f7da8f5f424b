#ifndef MODEL_PRESETSTORAGE_H
#define MODEL_PRESETSTORAGE_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "flash/DurableFile.h"
#include "objects/ObjectCallback.h"
#include "objects/PyxObject.h"
#include "presets/PresetStorageConfiguration.h"
#include "presets/PresetTimer.h"

namespace OV2 {
class Scene;
}
namespace Platform {
class FileOperations;
}

class PresetStorage;
struct PresetFile;

// Forwards every SV change reported to one watched virtual device to the
// store's change tracking.
class PresetStorageSVCallback : public OV2::ObjectCallback {
public:
    explicit PresetStorageSVCallback(PresetStorage* storage) : m_storage(storage) {}
    void onSvChange(OV2::PyxObject& object, OV2::SVBase& sv, bool changed,
                    const OV2::GlobalAddress& requester) override;

private:
    PresetStorage* m_storage;
};

// The processing object that keeps the unit's user presets and its current
// settings on flash. Its SVs are its whole interface: Store, Recall, Reload
// and Rename act on preset files, Changed and CurrentPreset report, Enable
// switches the autosave of the current settings, Name_1 .. Name_100 hold the
// preset names.
//
// Every file is written durably (temporary file, sync, rename), and a file is
// read and checked whole before anything is changed from it. A failed
// operation raises an OV2Exception, so the SV write that asked for it gets an
// error reply; what was done before the failure stays done. A store or a
// rename whose preset file is written is done: a save of the current
// settings that fails after it is reported on the model's output and left
// to the autosave, and the write is answered as done.
class PresetStorage : public OV2::PyxObject {
public:
    static constexpr uint16_t CLASS_ID = 1710;

    static constexpr uint16_t SV_ID_STORE = 0;
    static constexpr uint16_t SV_ID_RECALL = 1;
    static constexpr uint16_t SV_ID_CHANGED = 2;
    static constexpr uint16_t SV_ID_CURRENT = 3;
    static constexpr uint16_t SV_ID_RELOAD = 4;
    static constexpr uint16_t SV_ID_RENAME = 5;
    static constexpr uint16_t SV_ID_BYPASS = 6;
    static constexpr uint16_t SV_ID_STORE_COUNT = 7;
    static constexpr uint16_t SV_ID_ENABLE = 8;
    static constexpr uint16_t SV_ID_NAME_START = 100;

    static constexpr uint32_t BYPASS_PARAMETER_ID = 0x03E80067;
    static constexpr uint16_t ATTRIBUTE_ID_PRESET_COUNT = 0x8000;

    // The wizard object (object 1 of the node-manager VD) and its SVs.
    static constexpr uint32_t WIZARD_OBJECT_ID = 1;
    static constexpr uint16_t WIZARD_SV_CONFIG_STRING = 10;
    static constexpr uint16_t WIZARD_SV_LOADED_CONFIG_STRING = 20;
    static constexpr uint16_t WIZARD_SV_COPY_CHOICES = 31;

    // The autosave period.
    static constexpr std::chrono::milliseconds AUTOSAVE_PERIOD{5000};

    static PresetStorageConfiguration _presetConfiguration;

    explicit PresetStorage(uint16_t classId);
    PresetStorage(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                  const OV2::PyxObjectStructureBase& structure);
    // Stops the autosave thread and removes the change callbacks.
    ~PresetStorage() override;

    // The base's, then publishes this store as gPresetStorage.
    void init(const OV2::PyxObjectSettings& settings) override;
    // Refuses a preset number past the last preset written to Store, Recall,
    // Reload or Rename before the SV's range would clamp it onto the last one.
    void validateSVChange(OV2::SVBase& sv, OV2::PyxValue& proposed, const OV2::GlobalAddress& requester) override;
    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;

    // Start-up of the store, once, before the consoles start and without the
    // model lock held (the collection of the current settings takes it): the
    // start-up file check, the change callbacks, the autosave timer. Failures
    // are reported on the standard error and start-up goes on.
    void configure(std::mutex* lock);

    // Change tracking of every SV change in the watched virtual devices.
    void callback(OV2::PyxObject& object, OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester);

    void store(uint16_t number);
    void recall(uint16_t number);
    void restorePreset(uint16_t number);
    void renamePreset(uint16_t number);
    void restorePresets();

    // The current settings: collected when dirty or forced (false when not
    // collected, or when the collection failed); saved as "Current.preset"
    // with the previous file kept as "Current.old"; restored at start-up.
    bool getCurrentSettings(OV2::Scene& scene, OV2::PyxString& configString, bool force);
    void storeCurrentSettings(const OV2::Scene& scene, const OV2::PyxString& configString);
    // The same, for a collection saved later outside the model lock (the
    // autosave): collections are numbered in the order they are made, and
    // the save of one is skipped (false) when a later one is on flash
    // already, as a store saves the current settings meanwhile.
    bool getCurrentSettings(OV2::Scene& scene, OV2::PyxString& configString, bool force, uint64_t& collection);
    bool storeCurrentSettings(const OV2::Scene& scene, const OV2::PyxString& configString, uint64_t collection);
    // The preset version of the file restored; 0 when neither file could be
    // read (the unreadable files are then moved aside, see below).
    uint32_t restoreCurrentSettings();
    // One autosave period; never throws.
    void tick();

    // What the store needs from outside, for tests: the file operations of
    // its writes, and the clock and period of its autosave (before configure).
    void setFileOperations(Platform::FileOperations& operations) { m_fileOperations = &operations; }
    void setAutosaveClock(PresetClock& clock, std::chrono::milliseconds period);
    // Ends the autosave thread (program end, tests).
    void stopAutosave() { m_timer.stop(); }
    // Wakes the autosave thread after a test clock moved.
    void wakeAutosave() { m_timer.wake(); }

    bool isCurrentDirty() const { return m_currentDirty != 0; }
    bool isCurrentStoreEnabled() const { return m_currentStoreEnabled != 0; }
    bool isChangeReported() const { return m_changeReported != 0; }

    // Suffix of a current-settings file that could not be read and was moved
    // aside, so no save replaces it.
    static constexpr const char* UNREADABLE_SUFFIX = ".unreadable";

private:
    void startupFileCheck();
    void rebuildPresets();
    void applyFactoryNames();
    void copyFactoryPresets(const std::string& folder);
    // Moves the presets folder whole to the rebuild folder's place (to be
    // removed there); false, reported, when what is there cannot be removed.
    bool movePresetsAside();
    // Puts the whole rebuilt folder in the place of the presets folder.
    void placeRebuiltPresets(const std::string& rebuilt);
    // Removes the temporary files that writes cut short by a power cut left
    // in the store's folders. (What a rebuild cut short laid, the next
    // rebuild removes.)
    void removeLeftovers();
    // Removes the folder with everything in it; false, reported, when it
    // stays.
    bool removeFolder(const std::string& folderPath);
    // Writes preset n, as it is now, to the file at path.
    void storeInto(uint16_t number, const std::string& path);
    // Saves the current settings within an SV write (the model lock held),
    // so that what it changed is on flash before the write is answered.
    // Called once the operation's preset file is written, so it never
    // throws: a failed save is reported, naming the operation done (as
    // "the store of preset 9"), and left to the next autosave tick.
    void saveCurrentSettingsWithin(const std::string& done);
    uint64_t collectCurrent(OV2::Scene& scene, OV2::PyxString& configString);
    bool writeCurrentFile(const OV2::Scene& scene, const OV2::PyxString& configString, uint64_t collection);
    void countSave();
    void setBypass();
    void setEnable();

    OV2::PyxObject& wizard();
    OV2::PyxString readLoadedConfigString();
    void writeWizardText(uint16_t svId, const OV2::PyxString& text);
    void setName(uint16_t number, const OV2::PyxString& name);
    OV2::PyxString readName(uint16_t number);
    void collect(OV2::Scene& scene);
    // Sets the scene's entries that belong to the watched VDs and name an SV
    // that exists; the recall filter of the scene applies. Returns how many
    // entries could not be applied (outside the watched VDs or no such SV).
    size_t applyScene(const OV2::Scene& scene);
    void writeFile(const std::string& path, const OV2::PyxString& configString, const OV2::Scene& scene,
                   const std::string& keepPreviousAs = {}, unsigned mode = Platform::FILE_MODE_SHARED);
    // The current settings hold the node's password: only their owner may
    // read them, and no other user may write the store's folders; also
    // files and folders that an older build or a loose umask left open.
    void restrictStoreModes();
    bool readCurrentFile(const std::string& path, PresetFile& file);
    // Restores the current settings; false when neither file could be read.
    // An upgrade of their version is saved at once, after beforeUpgradeSave.
    bool restoreCurrent(uint32_t& version, const std::function<void()>& beforeUpgradeSave = {});
    void moveAside(const std::string& path);
    void saveCurrentSettingsNow();

    std::vector<std::unique_ptr<PresetStorageSVCallback>> m_callbacks;
    std::atomic<uint32_t> m_changeReported{0};
    std::atomic<uint32_t> m_currentDirty{0};
    std::atomic<uint32_t> m_currentStoreEnabled{1};
    std::atomic<uint32_t> m_trackingSuspended{0};
    std::mutex* m_modelLock = nullptr;
    // The numbers of the collections of the current settings: the last one
    // made (under the model lock) and the last one saved (under
    // m_currentFileLock, which only the writes of the current-settings file
    // take, after the model lock when both are held).
    std::atomic<uint64_t> m_collections{0};
    std::mutex m_currentFileLock;
    uint64_t m_savedCollection = 0;

    Platform::FileOperations* m_fileOperations;
    PresetClock m_systemClock;
    PresetClock* m_clock = &m_systemClock;
    std::chrono::milliseconds m_autosavePeriod = AUTOSAVE_PERIOD;
    PresetTimer m_timer;
};

// The one preset store, published by its init; null without one.
extern PresetStorage* gPresetStorage;

#endif
