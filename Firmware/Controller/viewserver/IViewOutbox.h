#ifndef CONTROLLER_IVIEWOUTBOX_H
#define CONTROLLER_IVIEWOUTBOX_H

#include "frontpanel/FrontPanelIds.h"

// Where LED, dual-LED and meter changes are mirrored for the remote view.
class IViewOutbox {
public:
    virtual void setLED(LED_ID led, LED_STATE state) = 0;
    virtual void blankAllLED() = 0;
    virtual void setDualLED(DLED_ID led, DLED_STATE state) = 0;
    virtual void blankAllDualLED() = 0;
    virtual void setMeterLED(METER_ID meter, METER_STATE state) = 0;

protected:
    // Not deleted through this interface.
    ~IViewOutbox() = default;
};

#endif
