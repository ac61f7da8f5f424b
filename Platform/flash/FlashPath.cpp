/*
 * Swaps the leading flash mount point of a unit path for the host's flash root by text alone, so
 * ".." parts and links stay as written.
 */
#include "flash/FlashPath.h"

#include <cstring>

#include "settings/HostSettings.h"

namespace Platform {

std::string flashPath(const std::string& unitPath)
{
    const std::size_t rootLength = std::strlen(kUnitFlashRoot);
    if (unitPath.compare(0, rootLength, kUnitFlashRoot) != 0) {
        return unitPath;
    }
    if (unitPath.size() > rootLength && unitPath[rootLength] != '/') {
        return unitPath; // "/mnt/nandfsX" is not under the flash root
    }
    return flashRoot() + unitPath.substr(rootLength);
}

} // namespace Platform
