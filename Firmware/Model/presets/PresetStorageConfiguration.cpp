#include "presets/PresetStorageConfiguration.h"

#include "flash/FlashPath.h"

std::string PresetStorageConfiguration::currentFolderPath() const { return Platform::flashPath(currentPresetFolder); }

std::string PresetStorageConfiguration::presetFolderPath() const { return Platform::flashPath(presetFolder); }

std::string PresetStorageConfiguration::factoryFolderPath() const { return Platform::flashPath(factoryPresetFolder); }

std::string PresetStorageConfiguration::presetPath(uint16_t number) const
{
    return presetFolderPath() + "Preset_" + std::to_string(number) + ".preset";
}

std::string PresetStorageConfiguration::currentPath() const { return currentFolderPath() + "Current.preset"; }

std::string PresetStorageConfiguration::currentOldPath() const { return currentFolderPath() + "Current.old"; }

std::string PresetStorageConfiguration::factoryPresetPath(uint16_t number) const
{
    return factoryFolderPath() + "Preset_" + std::to_string(number) + ".preset";
}

std::string PresetStorageConfiguration::namesListPath() const { return factoryFolderPath() + "presetNames.txt"; }
