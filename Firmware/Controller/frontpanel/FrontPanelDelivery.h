#ifndef CONTROLLER_FRONTPANELDELIVERY_H
#define CONTROLLER_FRONTPANELDELIVERY_H

#include "frontpanel/IFrontPanelDriver.h"

class Keyboard;
class Encoder;

// Hands every waiting key event to the listener: releases first, then the
// presses, held and repeat events, each in KEY_ID order. The ready flag is
// cleared before the keys are read, so an event recorded meanwhile sets it
// again for the next delivery.
void deliverKeyEvents(Keyboard& keyboard, IFrontPanelDriver::IFrontPanelListener& listener);

// Hands encoder 0's summed steps and delta time to the listener when it has
// moved.
void deliverEncoderEvents(Encoder& encoder, IFrontPanelDriver::IFrontPanelListener& listener);

#endif
