#ifndef JUNCTRA_DISCOVERYANSWER_H
#define JUNCTRA_DISCOVERYANSWER_H

#include <cstddef>
#include <string>

#include "net/ControllerManagerDiscovery.h"

namespace Junctra {

// The query a console discovery sends: a reply delay, then the three node
// attributes that name a device (no newline after the last line, no zero).
const std::string& discoveryQueryText();

// Reads one answer datagram: every line "get <path> <value>" naming one of
// the three node attributes sets its field; everything else is ignored. The
// record's timeToLive is the default.
DiscoveredDeviceInfo parseDiscoveryAnswer(const char* data, std::size_t size);

} // namespace Junctra

#endif
