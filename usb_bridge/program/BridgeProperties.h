#ifndef USBBRIDGE_BRIDGEPROPERTIES_H
#define USBBRIDGE_BRIDGEPROPERTIES_H

#include "connection/VitrelConnection.h"

// The property values the host reads, set at start in table order (every
// property but 5, which the entry sets after its banner).
void SetStartProperties(VitrelConnection& connection);

#endif
