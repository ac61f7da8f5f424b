#ifndef PLATFORM_PANELAMPLINE_H
#define PLATFORM_PANELAMPLINE_H

#include <string>

namespace Platform {

// A line that turns an amplifier's level knob beside the panel, as a user
// does when a level-assist page asks for it: "amp HighL +6" turns the knob
// of the amplifier behind the output of the MuteHighL key up by 6 dB ("-4.5"
// turns it down). The output is named as on its mute key, in any letter
// case, and the change is a plain decimal number (PanelLineWords.h); the
// knobs live in the file the host setting PELKO_SIM_AMP_KNOBS names (see
// sim/SimAmpKnobs.h), which the simulated room reads before each
// measurement.

// Whether the line is one for the knobs (its first word is "amp").
bool isPanelAmpLine(const std::string& line);

// Turns the knob in the file: true with every knob as it now stands in
// `reply`; false with the reason in `reply`, the file as it was (a line that
// does not read or is no key line at all, a knob turned beyond its limit, no
// knob file named, a file that cannot be read or written).
bool runPanelAmpLine(const std::string& knobFile, const std::string& line, std::string& reply);

// The knobs as the file holds them now, for a person: "Amp knobs: LowL 0 dB,
// ...", or why they cannot be read.
std::string panelAmpKnobs(const std::string& knobFile);

} // namespace Platform

#endif
