#ifndef CONTROLLER_IVIEWMAILBOX_H
#define CONTROLLER_IVIEWMAILBOX_H

#include "frontpanel/FrontPanelIds.h"

// The receiver of the keys and encoder turns that remote views send, as if
// they came from the front panel.
class IViewMailBox {
public:
    virtual ~IViewMailBox() = default;
    virtual void ViewOnKeyChange(KEY_ID key, KEY_STATE state) = 0;
    // Signed steps and the ticks since the previous remote encoder line.
    virtual void ViewOnEncoderChange(ENCODER_ID encoder, int steps, unsigned long time) = 0;
};

#endif
