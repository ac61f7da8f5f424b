#ifndef CONTROLLER_LEVELASSISTKNOB_H
#define CONTROLLER_LEVELASSISTKNOB_H

#include "widgets/DecibelKnob.h"

// The level-assist page's knob: its circle, the value text at its left and
// an arrow over its top that tells which way to turn; no pointers.
class LevelAssistKnob : public DecibelKnob {
public:
    using DecibelKnob::Init;
    void Init(rectangle const& r, float minimumDb, float maximumDb, unsigned long colour, float minimumAngle,
              float maximumAngle) override;
};

#endif
