/*
 * Guards removal and renaming of the host folders that stand for the unit's mount points. Both
 * operations ask isUnitMountPoint first and reach the system call only when it says no. A path
 * that doesn't exist is no mount point, so a rename to a new name goes through.
 */
#include "flash/UnitMountPoints.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "flash/UnitPath.h"
#include "settings/HostSettings.h"

namespace Platform {

bool isUnitMountPoint(const std::string& hostPath)
{
    struct stat entry {};
    if (::lstat(hostPath.c_str(), &entry) != 0) {
        return false;
    }
    const std::string root = flashRoot();
    const std::string other = root + "/" + kUnitOtherFileSystemsFolder;
    for (const std::string& folder : {root, other, other + "/mnt/nandfs", other + "/mnt/sdfs", other + "/dev/shmem"}) {
        struct stat mountPoint {};
        // Device and inode are compared rather than text, so another spelling of the same folder,
        // such as one with "." in it, matches too.
        if (::stat(folder.c_str(), &mountPoint) == 0 && mountPoint.st_dev == entry.st_dev &&
            mountPoint.st_ino == entry.st_ino) {
            return true;
        }
    }
    return false;
}

int removeUnitFolder(const std::string& hostPath)
{
    if (isUnitMountPoint(hostPath)) {
        errno = EBUSY;
        return -1;
    }
    return ::rmdir(hostPath.c_str());
}

int renameUnitEntry(const std::string& from, const std::string& to)
{
    if (isUnitMountPoint(from) || isUnitMountPoint(to)) {
        errno = EBUSY;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

} // namespace Platform
