/*
 * Builds host paths by plain concatenation: a configured folder goes through Platform::flashPath
 * on each call, then a fixed or numbered file name is appended. No separator is added, so the
 * folder must already end with a slash.
 */
#include "presets/PresetStorageConfiguration.h"

#include <filesystem>

#include "flash/FlashPath.h"

std::string PresetStorageConfiguration::currentFolderPath() const { return Platform::flashPath(currentPresetFolder); }

std::string PresetStorageConfiguration::presetFolderPath() const { return Platform::flashPath(presetFolder); }

std::string PresetStorageConfiguration::factoryFolderPath() const { return Platform::flashPath(factoryPresetFolder); }

std::string PresetStorageConfiguration::presetFileName(uint16_t number)
{
    // The number is not zero-padded: 7 gives Preset_7.preset.
    return "Preset_" + std::to_string(number) + ".preset";
}

std::string PresetStorageConfiguration::presetPath(uint16_t number) const
{
    return presetFolderPath() + presetFileName(number);
}

std::string PresetStorageConfiguration::currentPath() const { return currentFolderPath() + "Current.preset"; }

std::string PresetStorageConfiguration::currentOldPath() const { return currentFolderPath() + "Current.old"; }

std::string PresetStorageConfiguration::factoryPresetPath(uint16_t number) const
{
    return factoryFolderPath() + presetFileName(number);
}

std::string PresetStorageConfiguration::namesListPath() const { return factoryFolderPath() + "presetNames.txt"; }

std::string PresetStorageConfiguration::rebuildFolderPath() const
{
    // A hidden name: the presets folder's parent is the unit's FTP folder.
    const std::filesystem::path presets = std::filesystem::path(presetFolderPath()).parent_path();
    // The first parent_path() only strips the trailing slash: /x/presets/ becomes /x/presets, and
    // the result is /x/.presets.rebuild/. Without that slash it would drop the presets folder
    // itself.
    return (presets.parent_path() / ("." + presets.filename().string() + ".rebuild")).string() + "/";
}
