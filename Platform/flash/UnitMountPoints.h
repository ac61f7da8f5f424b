#ifndef PLATFORM_UNITMOUNTPOINTS_H
#define PLATFORM_UNITMOUNTPOINTS_H

#include <string>

namespace Platform {

// The unit mounts its file systems on "/", "/mnt/nandfs", "/mnt/sdfs" and
// "/dev/shmem": those folders can be emptied but never removed or renamed,
// the system answers EBUSY. The host folders that stand for them (the flash
// root, and the stand-in folder of the other file systems with its
// "mnt/nandfs", "mnt/sdfs" and "dev/shmem") behave the same.

// True when the host path names one of those folders (by the entry itself:
// a symbolic link to one is not one).
bool isUnitMountPoint(const std::string& hostPath);

// rmdir and rename as the unit answers them: -1 with errno EBUSY when the
// path, or either path of a rename, is a mount point; otherwise the system
// call's own result.
int removeUnitFolder(const std::string& hostPath);
int renameUnitEntry(const std::string& from, const std::string& to);

} // namespace Platform

#endif
