#ifndef CONTROLLER_ENCODERUI_H
#define CONTROLLER_ENCODERUI_H

// A mode's encoder facade: the encoder's turns reach the mode through the
// supervisor, so there is nothing to ask here.
class EncoderUI {};

#endif
