#ifndef CONTROLLER_LOADEDCONFIGURATION_H
#define CONTROLLER_LOADEDCONFIGURATION_H

#include <ostream>

#include "text/PyxString.h"

// What the controller needs to know of the chain the model has loaded.
struct LoadedConfiguration {
    bool stereoMixer = false; // an object named "StereoMixer"
    bool stereoGeq = false;   // an object named "StereoGEQ"
    // From the "Crossover" object's NumBands and MonoSub texts: 1/0 gives 0,
    // 1/other 1, 2/0 2, 2/other 3, 3 gives 4; no crossover or another band
    // count gives 0.
    int crossoverType = 0;
};

// Parses a loaded configuration string with a fresh parser; writes the
// crossover's three lines to out when it has one. The parser's
// OV2::OV2Exception ("Error parsing config : ...") passes on.
LoadedConfiguration readLoadedConfiguration(const OV2::PyxString& configString, std::ostream& out);

#endif
