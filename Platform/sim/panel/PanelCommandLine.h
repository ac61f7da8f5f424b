#ifndef PLATFORM_PANELCOMMANDLINE_H
#define PLATFORM_PANELCOMMANDLINE_H

#include <string>

namespace Platform {

class SimulatedPanel;

// How long a key name alone holds its key: a tap.
constexpr double kPanelTapSeconds = 0.2;

// One line a person types to the simulated panel: "press Store", "release
// Store", "hold Wizard 1.5" (seconds), "turn -3", and the short forms: a key
// name alone taps the key ("Store": "hold Store 0.2"), a number alone turns
// the encoder ("-3": "turn -3"). Key names as the panel labels them, in any
// letter case; numbers plain decimal, whole for the steps
// (PanelLineWords.h). False with a message for anything else, a line with a
// control byte or too long included; an empty line does nothing. (The "amp"
// lines of the amplifier knobs beside the panel are PanelAmpLine.h's.)
bool runPanelLine(SimulatedPanel& panel, const std::string& line, std::string& error);

// The line with a short form written out as its long form; any other line
// as it is.
std::string longPanelLine(const std::string& line);

} // namespace Platform

#endif
