#ifndef CONTROLLER_TESTS_CHAINCONFIGSTRINGS_H
#define CONTROLLER_TESTS_CHAINCONFIGSTRINGS_H

#include <string>

namespace ControllerTest {

// The configuration string of a regular chain (stereo input) with a stereo
// or a dual-mono GEQ (StereoGEQ, or LeftGEQ and RightGEQ) and crossover
// layout 0 to 4, written with the shared configuration-string codec as the
// setup wizard lays a chain out. Written to the model's
// "\\Node\Wizard\SV\ConfigString", it switches the "Preset" chain; the
// controller then reports a configuration done with that GEQ and layout.
std::string chainConfigString(bool stereoGeq, int crossoverType);

} // namespace ControllerTest

#endif
