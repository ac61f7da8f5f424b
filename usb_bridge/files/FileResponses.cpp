#include "files/FileResponses.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "connection/StatusResponses.h"
#include "files/File.h"

namespace {

void writeStamp(VitrelTxMessageStream& stream, const Time& time)
{
    stream.writeShort(static_cast<short>(time.getYear()));
    stream.writeByte(static_cast<char>(time.getMonth()));
    stream.writeByte(static_cast<char>(time.getDayOfMonth()));
    stream.writeByte(static_cast<char>(time.getHours()));
    stream.writeByte(static_cast<char>(time.getMinutes()));
}

} // namespace

FileSystemEntryInfoResponse::FileSystemEntryInfoResponse(int requestId, bool folder, std::string unitPath,
                                                         std::string hostPath)
    : VitrelResponse(VitrelMessageType::FileSystemEntryInfoResponse, requestId), m_folder(folder),
      m_unitPath(std::move(unitPath)), m_hostPath(std::move(hostPath))
{
}

int FileSystemEntryInfoResponse::serializeResponsePayload(VitrelTxMessageStream& stream) const
{
    const File entry(m_hostPath);
    stream.writeBool(m_folder);
    writeVitrelString(stream, m_unitPath);
    stream.writeBool(entry.exists());
    stream.writeInt64(entry.getSize());
    stream.writeBool(!entry.hasWriteAccess());
    stream.writeBool(false);
    writeStamp(stream, entry.getCreationTime());
    writeStamp(stream, entry.getLastModificationTime());
    writeStamp(stream, entry.getLastAccessTime());
    return 0;
}

int FileReadResponse::serializeResponsePayload(VitrelTxMessageStream& stream) const
{
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0) {
        return errno;
    }
    const off_t position = ::lseek(m_descriptor, 0, SEEK_CUR);
    const long long left = static_cast<long long>(info.st_size) - static_cast<long long>(position);
    const int32_t count = static_cast<int32_t>(left < m_count ? left : m_count);
    stream.writeInt64(m_handle);
    stream.writeInt(count);
    const long got = stream.writeFromFile(m_descriptor, static_cast<unsigned>(count));
    if (got == -1) {
        return errno;
    }
    if (got != count) {
        ::lseek(m_descriptor, position, SEEK_SET); // a retry with a smaller count reads the same bytes
        return EIO;
    }
    return 0;
}

int FolderContentsResponse::serializeResponsePayload(VitrelTxMessageStream& stream) const
{
    DIR* folder = ::opendir(m_hostPath.c_str());
    if (folder == nullptr) {
        return errno;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    errno = 0;
    while (dirent* entry = ::readdir(folder)) {
        if (errno != 0) {
            const int error = errno;
            ::closedir(folder);
            return error;
        }
        const std::string name = entry->d_name;
        const File child(m_hostPath + File::separator + name);
        if (!child.exists()) {
            const int error = errno;
            ::closedir(folder);
            return error;
        }
        if (child.isDirectory()) {
            if (name != "." && name != "..") {
                folders.push_back(name);
            }
        } else {
            files.push_back(name);
        }
    }
    if (::closedir(folder) != 0) {
        std::printf("closedir(dir) failed\n");
        return errno;
    }
    stream.writeInt(static_cast<int>(files.size()));
    for (const std::string& name : files) {
        writeVitrelString(stream, name);
    }
    stream.writeInt(static_cast<int>(folders.size()));
    for (const std::string& name : folders) {
        writeVitrelString(stream, name);
    }
    return 0;
}
