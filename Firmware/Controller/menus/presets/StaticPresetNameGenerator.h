#ifndef CONTROLLER_MENUS_STATICPRESETNAMEGENERATOR_H
#define CONTROLLER_MENUS_STATICPRESETNAMEGENERATOR_H

#include <string>

class window;

// The row text of a preset list: the preset's number, ": " and its name as
// the main mode keeps it. Given a window, a text wider than maxWidth pixels
// in the window's font is shortened in its middle; without one the whole
// text comes back.
std::string StaticPresetNameGenerator(unsigned int preset, unsigned int start, window* w, unsigned int maxWidth);

// The main mode's preset operations, also while no main mode exists (as
// before the controller has started): the current preset number (1 when
// unknown) and the name of a preset (empty when unknown).
unsigned int CurrentPresetNumber();
std::string PresetNameOf(unsigned int preset);

#endif
