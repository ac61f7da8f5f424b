#include "menus/framework/NameGenerators.h"

#include <initializer_list>

namespace {

std::string wordOf(unsigned int value, std::initializer_list<const char*> words)
{
    if (value >= words.size())
        return "Error";
    return words.begin()[value];
}

} // namespace

std::string StaticNameGenerator(std::string text) { return text; }

std::string StaticCrossoverConfigGenerator(unsigned int value)
{
    return wordOf(value, {"2X2", "2X3", "2X4", "2X5", "2X6"});
}

std::string StaticInputConfigGenerator(unsigned int value) { return wordOf(value, {"MONO", "STEREO"}); }

std::string StaticGEQConfigGenerator(unsigned int value) { return wordOf(value, {"STEREO", "DUAL MONO"}); }

std::string StaticFrontPanelLockoutTypeGenerator(unsigned int value)
{
    return wordOf(value, {"SYSTEM UNLOCKED", "SYSTEM LOCKED", "LOCKED WITH FENRIX CLEAR",
                          "LOCKED WITH FENRIX AND MUTES"});
}

std::string StaticMutesPowerupTypeGenerator(unsigned int value) { return wordOf(value, {"CURRENT", "MUTE ALL"}); }

std::string StaticPresetPowerupTypeGenerator(unsigned int value) { return wordOf(value, {"CURRENT", "STORED"}); }

std::string StaticOffOnGenerator(bool value) { return value ? "ON" : "OFF"; }
