// Files and folders of the unit. Every path a host names is mapped into the
// flash root first (a refused path changes nothing); answers name the unit
// path as the host sent it. Descriptors of the open-file table are used
// through a duplicate taken under the table's lock, so a link event that
// closes them meanwhile never lets a reused number reach another file, and
// no lock of the table is held across a send.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "connection/MutexHold.h"
#include "connection/StatusResponses.h"
#include "connection/VitrelConnection.h"
#include "files/File.h"
#include "files/FileRequests.h"
#include "files/FileResponses.h"
#include "flash/UnitPath.h"

namespace {

constexpr const char* kInvalidDescriptor = "Invalid file descriptor.";

// The system's text for an error number, else the handler's own text.
std::string errorText(int error, const char* fallback)
{
    const char* text = error > 0 ? ::strerrordesc_np(error) : nullptr;
    return text != nullptr ? std::string(text) : std::string(fallback);
}

// Closes a borrowed duplicate on every way out.
class Borrowed {
public:
    explicit Borrowed(int fd) : m_fd(fd) {}
    ~Borrowed()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool VitrelConnection::mapRequestPath(const VitrelRequest& request, const std::string& unitPath, std::string& hostPath)
{
    if (Platform::mapUnitPath(unitPath, hostPath)) {
        return true;
    }
    SendFailureResponse(request, Platform::kUnitPathRefusedText);
    return false;
}

int VitrelConnection::borrowOpenFile(int descriptor)
{
    MutexHold files(m_filesLock);
    if (m_openFiles.count(descriptor) == 0) {
        return -1;
    }
    return ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

void VitrelConnection::handleFileSystemEntryInfoRequest(const FileSystemEntryInfoRequest& request)
{
    std::string hostPath;
    if (!mapRequestPath(request, request.path, hostPath)) {
        return;
    }
    const File entry(hostPath);
    if (request.folder != entry.isDirectory() && entry.exists()) {
        SendFailureResponse(request, "Entry type does not match request type");
        return;
    }
    const int sent =
        sendMessage(FileSystemEntryInfoResponse(request.requestId(), request.folder, request.path, hostPath));
    if (sent == EMSGSIZE) {
        SendFailureResponse(request, errorText(EMSGSIZE, ""));
    }
}

void VitrelConnection::handleFileSystemEntryCreateRequest(const FileSystemEntryCreateRequest& request)
{
    try {
        std::string hostPath;
        if (!mapRequestPath(request, request.path, hostPath)) {
            return;
        }
        const File entry(hostPath);
        if (entry.exists() && request.overwrite) {
            if (entry.isDirectory()) {
                if (!entry.deleteRecursively()) {
                    SendFailureResponse(request, "The folder already exists and cannot be overwritten.");
                    return;
                }
            } else if (!entry.deleteFile()) {
                SendFailureResponse(request, "The file already exists and cannot be overwritten.");
                return;
            }
        }
        const bool made = request.folder ? entry.createDirectory() : entry.create();
        if (made) {
            SendSuccessResponse(request);
        } else {
            SendFailureResponse(request, "The folder could not be created. Please check your permissions.");
        }
    } catch (const std::exception& error) {
        SendFailureResponse(request, error.what());
    }
}

void VitrelConnection::handleFileSystemEntryMoveRequest(const FileSystemEntryMoveRequest& request)
{
    try {
        std::string sourcePath;
        std::string destinationPath;
        if (!mapRequestPath(request, request.path, sourcePath) ||
            !mapRequestPath(request, request.destination, destinationPath)) {
            return;
        }
        const File source(sourcePath);
        const File destination(destinationPath);
        if (!source.exists()) {
            SendFailureResponse(request, "The file or folder does not exist.");
            return;
        }
        bool done = false;
        if (source.isDirectory()) {
            if (!request.folder) {
                SendFailureResponse(request, "The path is not a file.");
                return;
            }
            if (request.overwrite) {
                destination.deleteRecursively();
            }
            done = request.copy ? source.copyDirectoryTo(destination) : source.moveFileTo(destination);
        } else {
            if (request.folder) {
                SendFailureResponse(request, "The path is not a folder.");
                return;
            }
            if (request.overwrite) {
                destination.deleteFile();
            }
            done = request.copy ? source.copyFileTo(destination) : source.moveFileTo(destination);
        }
        if (done) {
            SendSuccessResponse(request);
        } else {
            SendFailureResponse(request,
                                source.isDirectory() ? "The folder could not be copied." : "The file could not be copied.");
        }
    } catch (const std::exception& error) {
        SendFailureResponse(request, error.what());
    }
}

void VitrelConnection::handleFileSystemEntryDeleteRequest(const FileSystemEntryDeleteRequest& request)
{
    try {
        std::string hostPath;
        if (!mapRequestPath(request, request.path, hostPath)) {
            return;
        }
        const File entry(hostPath);
        if (!entry.exists()) {
            SendFailureResponse(request, request.folder ? "The folder does not exist." : "The file does not exist.");
            return;
        }
        const bool deleted =
            entry.isDirectory() && request.recursive ? entry.deleteRecursively() : entry.deleteFile();
        if (deleted) {
            SendSuccessResponse(request);
        } else {
            SendFailureResponse(request,
                                request.folder ? "The folder could not be deleted." : "The file could not be deleted.");
        }
    } catch (const std::exception& error) {
        SendFailureResponse(request, error.what());
    }
}

void VitrelConnection::handleFolderContentsRequest(const FolderContentsRequest& request)
{
    try {
        std::string hostPath;
        if (!mapRequestPath(request, request.path, hostPath)) {
            return;
        }
        const File folder(hostPath);
        if (!folder.exists() || !folder.isDirectory()) {
            SendFailureResponse(request, "The folder does not exist.");
            return;
        }
        const int sent = sendMessage(FolderContentsResponse(request.requestId(), hostPath));
        if (sent != 0) {
            SendFailureResponse(request, errorText(sent, "unrecognized error getting folder contents."));
        }
    } catch (const std::exception& error) {
        SendFailureResponse(request, error.what());
    }
}

void VitrelConnection::handleFileOpenRequest(const FileOpenRequest& request)
{
    std::string hostPath;
    if (!mapRequestPath(request, request.path, hostPath)) {
        return;
    }
    int flags = request.access == 1 ? O_RDONLY : O_WRONLY;
    if (request.disposition == 0) {
        flags |= O_CREAT | O_TRUNC;
    } else if (request.disposition != 1) {
        SendFailureResponse(request, "Bad File Mode.");
        return;
    }
    // Close-on-exec: programs the host launches never inherit the host's files.
    const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC, 0777);
    if (fd < 0) {
        SendFailureResponse(request, errorText(errno, "unrecognized error."));
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        SendFailureResponse(request, "Failed to stat file.");
        return;
    }
    addOpenFile(fd);
    sendMessage(FileOpenResponse(request.requestId(), fd, static_cast<int32_t>(static_cast<uint32_t>(info.st_size))));
}

void VitrelConnection::handleFileReadRequest(const FileReadRequest& request)
{
    const Borrowed file(borrowOpenFile(request.descriptor()));
    if (file.get() < 0) {
        SendFailureResponse(request, kInvalidDescriptor);
        return;
    }
    const int sent = sendMessage(FileReadResponse(request.requestId(), request.handle, file.get(), request.count));
    if (sent != 0) {
        SendFailureResponse(request, errorText(sent, "Failed to serialize data from file."));
    }
}

void VitrelConnection::handleFileWriteRequest(const FileWriteRequest& request)
{
    const Borrowed file(borrowOpenFile(request.descriptor()));
    if (file.get() < 0) {
        SendFailureResponse(request, kInvalidDescriptor);
        return;
    }
    // Only bytes this frame holds are written: a count that is negative or
    // reaches past the frame is refused here as a malformed request.
    const unsigned char* data = request.stream.GetRawData(static_cast<unsigned>(request.count));
    const ssize_t written = ::write(file.get(), data, static_cast<std::size_t>(request.count));
    if (written == -1) {
        SendFailureResponse(request, errorText(errno, "unrecognized error writing to file."));
    } else if (written < request.count) {
        SendFailureResponse(request, "couldn't write all requested bytes.");
    } else {
        SendSuccessResponse(request);
    }
}

void VitrelConnection::handleFileSeekRequest(const FileSeekRequest& request)
{
    const Borrowed file(borrowOpenFile(request.descriptor()));
    if (file.get() < 0) {
        SendFailureResponse(request, kInvalidDescriptor);
        return;
    }
    const int origin = request.origin == 1 ? SEEK_CUR : request.origin == 2 ? SEEK_END : SEEK_SET;
    const off_t offset = static_cast<int32_t>(static_cast<uint32_t>(request.offset)); // offsets are 32-bit
    if (::lseek(file.get(), offset, origin) == -1) {
        SendFailureResponse(request, "Unable to seek file.");
    } else {
        SendSuccessResponse(request);
    }
}

void VitrelConnection::handleFileCloseRequest(const FileCloseRequest& request)
{
    bool closed = false;
    {
        MutexHold files(m_filesLock);
        const auto found = m_openFiles.find(request.descriptor());
        if (found != m_openFiles.end()) {
            ::close(*found);
            m_openFiles.erase(found);
            closed = true;
        }
    }
    if (closed) {
        SendSuccessResponse(request);
    } else {
        SendFailureResponse(request, kInvalidDescriptor);
    }
}
