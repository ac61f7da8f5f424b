/*
 * Replaces a file by writing the new content to a temporary file in the same folder, syncing and
 * closing it, and only then renaming it onto the path. The system calls go through a
 * FileOperations object that reports failure by its result and errno. When a step fails,
 * replaceFile cleans up and restores that step's errno before calling fileStepFailed.
 * temporaryTarget undoes the naming of temporaryTemplate, and restrictFileMode adjusts a file that
 * already exists.
 */
#include "flash/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "flash/FileStepFailure.h"

namespace Platform {

int FileOperations::createTemporary(std::string& pathTemplate, unsigned mode)
{
    // mkstemp writes the chosen characters over the X places, so the caller learns the real name
    // through pathTemplate. The later fchmod is not subject to the umask.
    const int fd = ::mkstemp(&pathTemplate[0]);
    // mkstemp creates the file private to its owner; the caller says who may
    // read the stored file.
    if (fd >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        // close and unlink may overwrite errno, so the cause is kept across them.
        const int error = errno;
        ::close(fd);
        ::unlink(pathTemplate.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

bool FileOperations::writeAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may take less than asked: of 100 bytes it may take 60, and the next round offers
        // the remaining 40.
        const ssize_t written = ::write(fd, bytes, size);
        // Interrupted before any byte was written, so the same range is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno; EIO gives the caller a cause and the loop an end.
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool FileOperations::sync(int fd) { return ::fsync(fd) == 0; }

bool FileOperations::close(int fd) { return ::close(fd) == 0; }

bool FileOperations::rename(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileOperations::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileOperations::syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // Syncing the folder makes the changed directory entry durable, which syncing the file alone
    // does not promise.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

FileOperations& systemFileOperations()
{
    static FileOperations operations;
    return operations;
}

namespace {

std::string folderOf(const std::string& path)
{
    // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mkstemp fills the six places with letters and digits.
constexpr std::size_t kRandomPlaces = 6;

// The mkstemp template of a temporary file for path, in path's folder.
std::string temporaryTemplate(const std::string& path)
{
    const std::size_t name = path.rfind('/') + 1; // 0 without a folder
    // "data/a.xml" becomes "data/", the marker, "a.xml" and ".XXXXXX". It stays in the same folder
    // because rename cannot cross file systems.
    return path.substr(0, name) + kTemporaryMarker + path.substr(name) + "." + std::string(kRandomPlaces, 'X');
}

// Unlike isalnum, these ranges do not depend on the locale.
bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

} // namespace

bool replaceFile(const std::string& path, const void* data, std::size_t size, std::string& failure,
                 FileOperations& operations, const std::string& keepPreviousAs, unsigned mode)
{
    failure.clear();
    std::string temporary = temporaryTemplate(path);
    // Cleared so that an operation failing without setting errno is not reported with an older
    // code.
    errno = 0;
    const int fd = operations.createTemporary(temporary, mode);
    if (fd < 0)
        return fileStepFailed(failure, "open", temporary);
    // Names the failed step and doubles as the failure flag. The sync must come before the rename,
    // or a power loss could leave the new name on incomplete data.
    const char* step = nullptr;
    if (!operations.writeAll(fd, data, size))
        step = "write";
    else if (!operations.sync(fd))
        step = "sync";
    if (step != nullptr) {
        const int error = errno;
        operations.close(fd);
        operations.remove(temporary);
        errno = error;
        return fileStepFailed(failure, step, temporary);
    }
    // close can report a late write error. It is not repeated on failure, since the descriptor may
    // already be released and its number reused.
    if (!operations.close(fd)) {
        const int error = errno;
        operations.remove(temporary);
        errno = error;
        return fileStepFailed(failure, "close", temporary);
    }
    bool movedPrevious = false;
    if (!keepPreviousAs.empty()) {
        // ENOENT means there is no previous file to keep, as on a first store, and is no failure.
        // The reset keeps an older ENOENT from passing for one.
        errno = 0;
        movedPrevious = operations.rename(path, keepPreviousAs);
        if (!movedPrevious && errno != ENOENT) {
            const int error = errno;
            operations.remove(temporary);
            errno = error;
            return fileStepFailed(failure, "rename", path);
        }
    }
    if (!operations.rename(temporary, path)) {
        // Removing the temporary and moving the previous file back may both change errno.
        const int error = errno;
        operations.remove(temporary);
        // The previous file goes back to its name, so the path stays whole.
        if (movedPrevious)
            operations.rename(keepPreviousAs, path);
        errno = error;
        return fileStepFailed(failure, "rename", temporary);
    }
    // The new file is in place; a folder that cannot be synced only leaves the
    // rename to the file system's own schedule.
    operations.syncFolder(folderOf(path));
    return true;
}

// Takes a bare file name without folder and gives the name of the file the temporary was made for,
// or an empty string when the name has another form.
std::string temporaryTarget(const std::string& name)
{
    const std::size_t marker = std::strlen(kTemporaryMarker);
    // The length is checked first, for marker, at least one character, dot and six places, so the
    // subtractions below cannot wrap.
    if (name.size() < marker + 1 + 1 + kRandomPlaces || name.compare(0, marker, kTemporaryMarker) != 0 ||
        name[name.size() - kRandomPlaces - 1] != '.')
        return {};
    for (std::size_t i = name.size() - kRandomPlaces; i < name.size(); ++i) {
        if (!isLetterOrDigit(name[i]))
            return {};
    }
    // For "a.xml" the name is marker + 12 long; less the marker, the six places and the dot, 5
    // characters remain.
    return name.substr(marker, name.size() - kRandomPlaces - 1 - marker);
}

bool restrictFileMode(const std::string& path, unsigned mode, std::string& failure)
{
    failure.clear();
    struct stat status {};
    // lstat does not follow a symbolic link, so a link is no regular file below and stays
    // untouched. A missing file counts as success.
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT || fileStepFailed(failure, "stat", path);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    if (!S_ISREG(status.st_mode) || (status.st_mode & 07777) == mode)
        return true;
    return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0 || fileStepFailed(failure, "chmod", path);
}

} // namespace Platform
