#ifndef USBBRIDGE_FILERESPONSES_H
#define USBBRIDGE_FILERESPONSES_H

#include <cstdint>
#include <string>

#include "vitrel/VitrelMessageType.h"
#include "vitrel/VitrelOutputMessage.h"

// What an entry is, gathered from the host path while the frame is written;
// the unit path goes back as the host sent it.
class FileSystemEntryInfoResponse : public VitrelResponse {
public:
    FileSystemEntryInfoResponse(int requestId, bool folder, std::string unitPath, std::string hostPath);
    int getPreferredBufferSize() const override { return 512; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override;

private:
    bool m_folder;
    std::string m_unitPath;
    std::string m_hostPath;
};

class FileOpenResponse : public VitrelResponse {
public:
    FileOpenResponse(int requestId, int64_t handle, int64_t size)
        : VitrelResponse(VitrelMessageType::FileOpenResponse, requestId), m_handle(handle), m_size(size)
    {
    }
    int getPreferredBufferSize() const override { return 512; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override
    {
        stream.writeInt64(m_handle);
        stream.writeInt64(m_size);
        return 0;
    }

private:
    int64_t m_handle;
    int64_t m_size;
};

// Data read from the file straight into the frame. Data that does not fit
// the frame fail the read with EIO, and the file's position is put back.
class FileReadResponse : public VitrelResponse {
public:
    FileReadResponse(int requestId, int64_t handle, int descriptor, int32_t count)
        : VitrelResponse(VitrelMessageType::FileReadResponse, requestId), m_handle(handle), m_descriptor(descriptor),
          m_count(count)
    {
    }
    int getPreferredBufferSize() const override { return 8192; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override;

private:
    int64_t m_handle;
    int m_descriptor;
    int32_t m_count;
};

// A folder's files and folders, listed while the frame is written.
class FolderContentsResponse : public VitrelResponse {
public:
    FolderContentsResponse(int requestId, std::string hostPath)
        : VitrelResponse(VitrelMessageType::FolderContentsResponse, requestId), m_hostPath(std::move(hostPath))
    {
    }
    int getPreferredBufferSize() const override { return 4096; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override;

private:
    std::string m_hostPath;
};

#endif
