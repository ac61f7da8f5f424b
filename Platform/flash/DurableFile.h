#ifndef PLATFORM_DURABLEFILE_H
#define PLATFORM_DURABLEFILE_H

#include <cstddef>
#include <string>

namespace Platform {

// The file-system calls of a durable write, one per step, so that a test can
// make any step fail. Each returns false (or -1) with errno set on failure.
class FileOperations {
public:
    FileOperations() = default;
    FileOperations(const FileOperations&) = delete;
    FileOperations& operator=(const FileOperations&) = delete;
    virtual ~FileOperations() = default;

    // Creates and opens a new file from a mkstemp template ("...XXXXXX")
    // with the permission bits of mode; the template receives the name. -1
    // on failure.
    virtual int createTemporary(std::string& pathTemplate, unsigned mode);
    virtual bool writeAll(int fd, const void* data, std::size_t size);
    virtual bool sync(int fd);
    virtual bool close(int fd);
    virtual bool rename(const std::string& from, const std::string& to);
    virtual bool remove(const std::string& path);
    // Puts the folder's entries (a rename) on the storage.
    virtual bool syncFolder(const std::string& folder);
};

// The real calls.
FileOperations& systemFileOperations();

// Permission bits of the files written here: readable by all, or (for files
// that hold a secret, such as the node's password) by their owner only.
constexpr unsigned FILE_MODE_SHARED = 0644;
constexpr unsigned FILE_MODE_PRIVATE = 0600;

// Replaces the file at path by the bytes so that the path always names a
// whole file, old or new, whatever moment the power fails: the bytes go to a
// temporary file in the same folder, which is synced, closed and renamed over
// the path. With keepPreviousAs set, the file at path is first renamed to that
// name (a missing one is no failure), so it names the previous content.
// The new file gets the permission bits of mode, whatever the old one had.
//
// Returns false with the failing step and its reason in failure when a step
// fails; the file at path (and, before that rename, the previous copy) is then
// as it was, and the temporary file is removed.
bool replaceFile(const std::string& path, const void* data, std::size_t size, std::string& failure,
                 FileOperations& operations = systemFileOperations(), const std::string& keepPreviousAs = {},
                 unsigned mode = FILE_MODE_SHARED);

// The start of the name of every temporary file of replaceFile, which puts
// the name of the file it replaces after it, then a dot and six letters or
// digits. Hidden, and marked as the system's own, so that no file a user
// keeps beside the unit's files (a copy "Preset_5.preset.backup", say) has
// that form.
constexpr const char* kTemporaryMarker = ".durable.";

// The name of the file that a temporary file of replaceFile was to replace,
// when name (a file name without its folder) has the form replaceFile gives
// its temporary files. Empty for any other name. A power cut between the
// making of the temporary file and its rename leaves it behind; its owner
// removes it by this form.
std::string temporaryTarget(const std::string& name);

// Gives the regular file at path the permission bits of mode (a missing file
// is no failure; a symbolic link is left alone). False with the reason in
// failure when the change fails.
bool restrictFileMode(const std::string& path, unsigned mode, std::string& failure);

} // namespace Platform

#endif
