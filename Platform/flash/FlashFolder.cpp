/*
 * Creates folders with exact permission bits and takes surplus bits from existing ones, for one
 * folder or for each folder on a path from a root downwards. Each public call clears failure first
 * and strips closing slashes, so the later checks see the entry itself. A path is walked from the
 * top down and the walk stops at the first step that fails, which leaves the changes already made
 * above it in place.
 */
#include "flash/FlashFolder.h"

#include <cerrno>
#include <sys/stat.h>

#include "flash/FileStepFailure.h"

namespace Platform {
namespace {

// The path without its closing slashes, which would make a link count as
// the folder it names.
std::string withoutClosingSlashes(std::string path)
{
    // A lone "/" is kept, since an empty string would name no folder.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes one folder with exactly the bits of mode: mkdir grants no more than
// mode and the umask allow, chmod then gives what the umask took.
bool makeOne(const std::string& path, unsigned mode, std::string& failure)
{
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) {
        // Made meanwhile by another is as good.
        if (errno == EEXIST && isFolder(path))
            return true;
        return fileStepFailed(failure, "mkdir", path);
    }
    return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0 || fileStepFailed(failure, "chmod", path);
}

} // namespace

bool makeFolders(const std::string& path, unsigned mode, std::string& failure)
{
    failure.clear();
    const std::string folder = withoutClosingSlashes(path);
    if (isFolder(folder))
        return true;
    // The search starts at 1 so that the leading slash gives no empty parent: "/a/b/c" yields
    // "/a", then "/a/b", and the folder itself is made after the loop.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string parent = folder.substr(0, slash);
        if (!isFolder(parent) && !makeOne(parent, FOLDER_MODE_SHARED, failure))
            return false;
    }
    return makeOne(folder, mode, failure);
}

bool restrictFolderMode(const std::string& path, unsigned mode, std::string& failure)
{
    failure.clear();
    const std::string folder = withoutClosingSlashes(path);
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        return errno == ENOENT || fileStepFailed(failure, "stat", folder);
    const unsigned bits = static_cast<unsigned>(status.st_mode) & 07777;
    // Bits are only taken, never added: 0777 under mode 0755 has 0022 too many and becomes 0755,
    // while 0700 stays as it is.
    if (!S_ISDIR(status.st_mode) || (bits & ~mode) == 0)
        return true;
    return ::chmod(folder.c_str(), static_cast<mode_t>(bits & mode)) == 0 || fileStepFailed(failure, "chmod", folder);
}

bool restrictFolderPath(const std::string& root, const std::string& folder, unsigned mode, std::string& failure)
{
    failure.clear();
    const std::string top = withoutClosingSlashes(root);
    const std::string bottom = withoutClosingSlashes(folder);
    if (bottom == top)
        return restrictFolderMode(bottom, mode, failure);
    // The added slash keeps a sibling out: for root "/data", "/database" is refused. "/" already
    // ends in one.
    const std::string below = top == "/" ? top : top + "/";
    if (bottom.compare(0, below.size(), below) != 0) {
        failure = bottom + " is not below " + top;
        return false;
    }
    if (!restrictFolderMode(top, FOLDER_MODE_SHARED, failure))
        return false;
    for (size_t slash = bottom.find('/', below.size()); slash != std::string::npos;
         slash = bottom.find('/', slash + 1)) {
        if (!restrictFolderMode(bottom.substr(0, slash), FOLDER_MODE_SHARED, failure))
            return false;
    }
    return restrictFolderMode(bottom, mode, failure);
}

} // namespace Platform
