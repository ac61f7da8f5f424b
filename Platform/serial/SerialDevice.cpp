/*
 * Swaps the panel's line for the configured host device and passes other paths through unchanged.
 */
#include "serial/SerialDevice.h"

#include "settings/HostSettings.h"

namespace Platform {

std::string serialDevicePath(const std::string& unitPath)
{
    if (unitPath != kPanelSerialPath)
        return unitPath;
    const std::string host = panelSerialDevice();
    return host.empty() ? unitPath : host;
}

} // namespace Platform
