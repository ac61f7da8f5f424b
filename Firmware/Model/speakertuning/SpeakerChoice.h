#ifndef OV2_SPEAKERCHOICE_H
#define OV2_SPEAKERCHOICE_H

// What the speaker-tuning applier plans with: the chosen speakers and
// amplifiers and the chain types that the wizard's rebuild takes.

#include <cstdint>

#include "text/PyxString.h"

namespace OV2 {

using InputType = int32_t; // 0 mono, 1 stereo
using GEQType = int32_t;   // 0 dual mono, 1 stereo linked
using XOverType = int32_t; // 0 to 4, see vellSpeakerTuning
using PEQType = int32_t;   // 1 older, 2 current

// A chosen main speaker or subwoofer. For the main speaker mode is the
// "MainSpeakerMode" choice ("Passive" or "2Way"), for the subwoofer the
// "SubSpeakerMode" choice; role ("Main" or "Sub") never changes.
class Speaker {
public:
    virtual ~Speaker() = default;

    PyxString brand;
    PyxString series;
    PyxString model;
    PyxString mode;
    PyxString role;
};

// The amplifier of one output band with its level and sensitivity choices.
class Amp {
public:
    virtual ~Amp() = default;

    PyxString brand;
    PyxString series;
    PyxString model;
    PyxString level;
    PyxString inputText;
    PyxString sensitivity;
    int32_t bridged = 0;
};

} // namespace OV2

#endif
