#ifndef CONTROLLER_MODEROUTING_H
#define CONTROLLER_MODEROUTING_H

#include "frontpanel/FrontPanelIds.h"

class IModeEventHandler;

// Calls the mode's handler of the key (OnSelectKey for 0 ... OnMuteHighRKey
// for 20) with the state and time unchanged; any other key number calls
// nothing and prints "unknown key".
void routeKeyToMode(IModeEventHandler& mode, KEY_ID key, KEY_STATE state, unsigned long time);
// Encoder 0 calls OnMainEncoder; any other prints "unknown encoder".
void routeEncoderToMode(IModeEventHandler& mode, ENCODER_ID encoder, int steps, unsigned long time);

#endif
