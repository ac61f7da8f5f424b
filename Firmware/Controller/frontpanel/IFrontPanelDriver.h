#ifndef CONTROLLER_IFRONTPANELDRIVER_H
#define CONTROLLER_IFRONTPANELDRIVER_H

#include "frontpanel/FrontPanelIds.h"

// What the rest of the controller sees of the front panel: LEDs, dual LEDs
// and meters change an image that flush sends; key states and key timing come
// from the key machine. Times are 2 ms ticks.
class IFrontPanelDriver {
public:
    // The one receiver of key and encoder events.
    class IFrontPanelListener {
    public:
        // Key, new state, time stamp (the tick count at a press or release;
        // 0 for held and repeat).
        virtual void FrontPanelOnKeyChange(KEY_ID key, KEY_STATE state, unsigned long timeStamp) = 0;
        // Encoder, signed steps since the previous event, ticks between the
        // latest count and the count behind the previous event.
        virtual void FrontPanelOnEncoderChange(ENCODER_ID encoder, int steps, unsigned long deltaTime) = 0;

    protected:
        ~IFrontPanelListener() = default;
    };

    virtual KEY_STATE getKeyState(KEY_ID key) = 0;
    virtual void setHoldTime(KEY_ID key, unsigned ticks) = 0;
    virtual unsigned getHoldTime(KEY_ID key) = 0;
    virtual void setRepeatTime(KEY_ID key, unsigned ticks) = 0;
    virtual unsigned getRepeatTime(KEY_ID key) = 0;
    virtual void flush() = 0;
    virtual void ledOnOff(LED_ID led, LED_STATE state) = 0;
    virtual void allLedsOff() = 0;
    virtual void dualLedOnOff(DLED_ID led, DLED_STATE state) = 0;
    virtual void allDualLedsOff() = 0;
    virtual void setMeter(METER_ID meter, METER_STATE state) = 0;

protected:
    // Not deleted through this interface.
    ~IFrontPanelDriver() = default;
};

#endif
