#ifndef PLATFORM_SERIALDEVICE_H
#define PLATFORM_SERIALDEVICE_H

#include <string>

namespace Platform {

// The unit's front-panel line.
constexpr const char* kPanelSerialPath = "/dev/ser3";

// The host device that stands for a serial device of the unit: the front
// panel's "/dev/ser3" becomes the host setting's device when one is set; every
// other path, and that one without a setting, stays as it is.
std::string serialDevicePath(const std::string& unitPath);

} // namespace Platform

#endif
