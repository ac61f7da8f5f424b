#ifndef PLATFORM_PANELLINEPACING_H
#define PLATFORM_PANELLINEPACING_H

#include <string>

namespace Platform {

class SimulatedPanel;

// Runs one key line (as runPanelLine takes it) so that it takes effect once,
// in order, however many lines come at once. The controller keeps only each
// key's latest state, so a change must have reached it before the next one
// comes: a line that changes the keys returns once the controller has read
// the new image and has read the keys again after a fresh announcement,
// which it does only once it has handed on what it took (or after a while
// when no controller reads), and a line about a key whose timed release
// (hold) is still due waits for that release to be taken first. A press of
// an output-mute key returns once the mute's LED has changed as well (or
// after a while, when the key changes nothing), so that the next press
// toggles from the new state. A turn returns once the controller has asked
// for its steps and read the keys again so. Lines in error run at once.
bool runPacedPanelLine(SimulatedPanel& panel, const std::string& line, std::string& error);

} // namespace Platform

#endif
