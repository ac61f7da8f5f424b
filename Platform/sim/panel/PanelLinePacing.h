#ifndef PLATFORM_PANELLINEPACING_H
#define PLATFORM_PANELLINEPACING_H

#include <string>

namespace Platform {

class SimulatedPanel;

// Runs one key line (as runPanelLine takes it) so that it takes effect once,
// in order, however many lines come at once. The controller keeps only each
// key's latest state, so a change must have reached it before the next one
// comes: a line that changes the keys returns once the controller has read
// and taken the new image and a few of its 2 ms key ticks have passed (or
// after a while when no controller reads), and a line about a key whose
// timed release (hold) is still due waits for that release to be seen first.
// A turn returns once the controller has asked for its steps and the same
// few ticks have passed. Lines in error run at once.
bool runPacedPanelLine(SimulatedPanel& panel, const std::string& line, std::string& error);

} // namespace Platform

#endif
