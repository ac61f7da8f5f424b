#ifndef MODEL_PRESETSTORAGECONFIGURATION_H
#define MODEL_PRESETSTORAGECONFIGURATION_H

#include <cstdint>
#include <string>
#include <vector>

class PresetVersioner;

// The version of the preset files this program writes (stream property 10).
constexpr uint32_t Pelko_PRESET_VERSION = 2;
constexpr uint32_t PROPERTY_PRESET_VERSION_ID = 10;

constexpr uint8_t NODE_MANAGER_VD_ID = 0;
constexpr uint8_t MODEL_PRESET_VD_ID = 1;
constexpr uint8_t PRESET_STORAGE_VD_ID = 2;

// Where the preset store keeps its files and what it watches. The folders are
// the unit's paths; every file path is mapped to the host's flash root when it
// is used, so that tests can move the root.
struct PresetStorageConfiguration {
    std::string currentPresetFolder;
    std::string presetFolder;
    std::string factoryPresetFolder;
    std::vector<uint8_t> vdIds;
    uint16_t presetCount;
    uint32_t presetVersion;
    PresetVersioner* versioner;

    // The name of the file of user or factory preset n in its folder.
    static std::string presetFileName(uint16_t number);
    // Host paths of the folders (ending with "/") and files.
    std::string currentFolderPath() const;
    std::string presetFolderPath() const;
    std::string factoryFolderPath() const;
    std::string presetPath(uint16_t number) const;
    std::string currentPath() const;
    std::string currentOldPath() const;
    std::string factoryPresetPath(uint16_t number) const;
    // Where a rebuild lays the user presets before they go into place whole,
    // beside the presets folder (ending with "/").
    std::string rebuildFolderPath() const;
    std::string namesListPath() const;
    // The number of factory presets: one per group of the user presets.
    uint16_t factoryCount() const { return static_cast<uint16_t>(presetCount / 4); }
};

#endif
