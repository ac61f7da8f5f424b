#ifndef CONTROLLER_POTUI_H
#define CONTROLLER_POTUI_H

// The panel has no potentiometers: a mode's pot facade does nothing and
// reads 0.
enum POT_ID : int { POT_NONE = 0 };
enum POT_METHOD : int { POT_METHOD_NONE = 0 };

class PotUI {
public:
    void setMethod(POT_ID, POT_METHOD) {}
    POT_METHOD getMethod(POT_ID) { return POT_METHOD_NONE; }
    unsigned int getValue(POT_ID) { return 0; }
    void resetCalibration(POT_ID) {}
    void setWindow(POT_ID, unsigned int) {}
    void setBoundary(POT_ID, unsigned int) {}
};

#endif
