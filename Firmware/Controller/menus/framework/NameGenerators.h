#ifndef CONTROLLER_MENUS_NAMEGENERATORS_H
#define CONTROLLER_MENUS_NAMEGENERATORS_H

#include <string>

// The words the front panel shows for fixed values. A value without a word
// of its own gives "Error".
std::string StaticNameGenerator(std::string text);
std::string StaticCrossoverConfigGenerator(unsigned int value);
std::string StaticInputConfigGenerator(unsigned int value);
std::string StaticGEQConfigGenerator(unsigned int value);
std::string StaticFrontPanelLockoutTypeGenerator(unsigned int value);
std::string StaticMutesPowerupTypeGenerator(unsigned int value);
std::string StaticPresetPowerupTypeGenerator(unsigned int value);
std::string StaticOffOnGenerator(bool value);

#endif
