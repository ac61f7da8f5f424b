#include "menus/presets/StaticPresetNameGenerator.h"

#include <sstream>

#include "modes/MainMode.h"
#include "process/ProcessObjects.h"
#include "window/window.h"

unsigned int CurrentPresetNumber()
{
    MainMode* mode = getMainMode();
    return mode ? mode->getCurrentPreset() : 1u;
}

std::string PresetNameOf(unsigned int preset)
{
    MainMode* mode = getMainMode();
    return mode ? std::string(mode->getPresetName(preset)) : std::string();
}

std::string StaticPresetNameGenerator(unsigned int preset, unsigned int start, window* w, unsigned int maxWidth)
{
    std::ostringstream text;
    text << preset << ": " << PresetNameOf(preset);
    if (!w)
        return text.str();
    return w->TextShorten(window::SHORTEN_MIDDLE, text.str(), start, maxWidth).text;
}
