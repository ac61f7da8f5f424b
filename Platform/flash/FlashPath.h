#ifndef PLATFORM_FLASHPATH_H
#define PLATFORM_FLASHPATH_H

#include <string>

namespace Platform {

// The unit's flash file system is mounted at this path.
constexpr const char* kUnitFlashRoot = "/mnt/nandfs";

// Maps a path of the unit to the host: a path at or under "/mnt/nandfs" moves
// under the host's flash root (PELKO_FLASH_ROOT); any other path is returned
// unchanged.
std::string flashPath(const std::string& unitPath);

} // namespace Platform

#endif
