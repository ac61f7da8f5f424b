#ifndef PLATFORM_UNITPATH_H
#define PLATFORM_UNITPATH_H

#include <string>

namespace Platform {

// Paths that an outside peer names (a USB host) reach only the flash root.
// "/mnt/nandfs" and what lies under it map to the flash root; every other
// absolute path of the unit maps to the same path inside one stand-in folder
// of the unit's other file systems, kept in the flash root and holding
// "mnt/sdfs", "dev/shmem" and an empty "mnt/nandfs", so "/" and "/mnt" list
// as on the unit.
constexpr const char* kUnitOtherFileSystemsFolder = ".unit-root";

// The one text a refused path is answered with.
constexpr const char* kUnitPathRefusedText = "Path outside the unit's file systems.";

// Lexical normal form of an absolute path: repeated '/', "." and ".." removed
// (".." at the root stays there), no trailing '/'. Empty for a relative path.
std::string normaliseUnitPath(const std::string& unitPath);

// Maps a unit path to the host. False (hostPath untouched) for a relative
// path, for one that holds a NUL byte, and for one whose existing part
// resolves through a symbolic link to a place outside the flash root.
bool mapUnitPath(const std::string& unitPath, std::string& hostPath);

} // namespace Platform

#endif
