#ifndef CONTROLLER_AMPLEVELKNOB_H
#define CONTROLLER_AMPLEVELKNOB_H

#include "widgets/PercentKnob.h"

// The amplifier-level pages' knob: a percent knob with its value text at
// its left.
class AmpLevelKnob : public PercentKnob {
public:
    using PercentKnob::Init;
    void Init(rectangle const& r, unsigned long colour, float minimumAngle, float maximumAngle) override;
};

#endif
