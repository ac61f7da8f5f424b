#ifndef USBBRIDGE_FILEREQUESTS_H
#define USBBRIDGE_FILEREQUESTS_H

#include <cstdint>
#include <string>

#include "vitrel/VitrelRequest.h"

// Decoded from the payload after the request id; a field past the frame's
// end raises VitrelDecodeError. Paths are unit paths as the host sent them.

class FileSystemEntryRequest : public VitrelRequest {
public:
    FileSystemEntryRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : VitrelRequest(requestId), folder(stream.readBool()), path(readString(stream))
    {
    }
    bool folder;
    std::string path;
};

class FileSystemEntryInfoRequest : public FileSystemEntryRequest {
public:
    using FileSystemEntryRequest::FileSystemEntryRequest;
};

class FileSystemEntryCreateRequest : public FileSystemEntryRequest {
public:
    FileSystemEntryCreateRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : FileSystemEntryRequest(requestId, stream), overwrite(stream.readBool())
    {
    }
    bool overwrite;
};

class FileSystemEntryMoveRequest : public FileSystemEntryRequest {
public:
    FileSystemEntryMoveRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : FileSystemEntryRequest(requestId, stream), destination(readString(stream)), copy(stream.readBool()),
          overwrite(stream.readBool())
    {
    }
    std::string destination;
    bool copy;
    bool overwrite;
};

class FileSystemEntryDeleteRequest : public FileSystemEntryRequest {
public:
    FileSystemEntryDeleteRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : FileSystemEntryRequest(requestId, stream), recursive(stream.readBool()), unused(stream.readBool())
    {
    }
    bool recursive;
    bool unused;
};

class FileOpenRequest : public VitrelRequest {
public:
    FileOpenRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : VitrelRequest(requestId), path(readString(stream)), access(static_cast<uint8_t>(stream.readByte())),
          disposition(stream.readByte())
    {
    }
    std::string path;
    uint8_t access;
    int8_t disposition;
};

// A request naming an open file by its handle.
class FileHandleRequest : public VitrelRequest {
public:
    FileHandleRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : VitrelRequest(requestId), handle(stream.readInt64())
    {
    }
    // Handles are looked up by their low 32 bits.
    int descriptor() const { return static_cast<int32_t>(static_cast<uint32_t>(handle)); }
    int64_t handle;
};

class FileReadRequest : public FileHandleRequest {
public:
    FileReadRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : FileHandleRequest(requestId, stream), count(stream.readInt())
    {
    }
    int32_t count;
};

// Keeps its frame, positioned at the data, until the handler returns.
class FileWriteRequest : public FileHandleRequest {
public:
    FileWriteRequest(int32_t requestId, VitrelRxMessageStream& frame)
        : FileHandleRequest(requestId, frame), count(frame.readInt()), stream(frame)
    {
    }
    int32_t count;
    VitrelRxMessageStream& stream;
};

class FileSeekRequest : public FileHandleRequest {
public:
    FileSeekRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : FileHandleRequest(requestId, stream), offset(stream.readInt64()), origin(stream.readByte())
    {
    }
    int64_t offset;
    int8_t origin;
};

class FileCloseRequest : public FileHandleRequest {
public:
    using FileHandleRequest::FileHandleRequest;
};

class FolderContentsRequest : public VitrelRequest {
public:
    FolderContentsRequest(int32_t requestId, VitrelRxMessageStream& stream)
        : VitrelRequest(requestId), path(readString(stream))
    {
    }
    std::string path;
};

#endif
