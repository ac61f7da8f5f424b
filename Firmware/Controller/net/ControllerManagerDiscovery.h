#ifndef JUNCTRA_CONTROLLERMANAGERDISCOVERY_H
#define JUNCTRA_CONTROLLERMANAGERDISCOVERY_H

#include <cstdint>

#include "text/PyxString.h"

namespace Junctra {

// A service that finds model hosts on the network and reports them to the
// controller manager.
class ControllerManagerDiscovery {
public:
    virtual ~ControllerManagerDiscovery() = default;
    virtual void start(const OV2::PyxString& localAddress) = 0;
    virtual void stop() = 0;
    virtual void process() = 0;
};

// What a discovery learned about one device.
struct DiscoveredDeviceInfo {
    OV2::PyxString instanceName;
    OV2::PyxString className;
    OV2::PyxString softwareVersion;
    // Query periods the record lives without a new answer.
    uint32_t timeToLive = 3;
};

} // namespace Junctra

#endif
