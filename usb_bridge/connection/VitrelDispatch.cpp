// Decoding a received frame and running its request's handler.

#include <cstdio>
#include <exception>

#include "connection/StatusResponses.h"
#include "connection/VitrelConnection.h"
#include "files/FileRequests.h"
#include "process/ProcessMessages.h"
#include "properties/PropertyRequests.h"
#include "vitrel/VitrelMessageType.h"

namespace {

constexpr const char* kUnknownRequestText = "An unknown request was received.";
constexpr const char* kMalformedRequestText = "Malformed request.";

} // namespace

int VitrelConnection::ProcessMessage(VitrelRxMessageStream* stream)
{
    const unsigned type = static_cast<uint16_t>(stream->readShort());
    stream->readInt(); // payload length, already checked by the assembly
    m_answered = false;
    bool haveId = false;
    int32_t requestId = 0;
    try {
        requestId = stream->readInt();
        haveId = true;
        switch (type) {
        case VitrelMessageType::WhoAmIRequest: handleWhoAmIRequest(WhoAmIRequest(requestId, *stream)); break;
        case VitrelMessageType::GetPropertiesRequest:
            handleGetPropertiesRequest(GetPropertiesRequest(requestId, *stream));
            break;
        case VitrelMessageType::SetPropertyRequest: handleSetPropertyRequest(SetPropertyRequest(requestId, *stream)); break;
        case VitrelMessageType::IssueCommandRequest:
            IssueCommandRequest(requestId, *stream); // decoded and dropped: no answer
            break;
        case VitrelMessageType::ProcessLaunchRequest:
            handleProcessLaunchRequest(ProcessLaunchRequest(requestId, *stream));
            break;
        case VitrelMessageType::EndPointDisconnectRequest: handleEndPointDisconnectRequest(requestId); break;
        case VitrelMessageType::GetPropertyRequest: handleGetPropertyRequest(GetPropertyRequest(requestId, *stream)); break;
        case VitrelMessageType::FileSystemEntryInfoRequest:
            handleFileSystemEntryInfoRequest(FileSystemEntryInfoRequest(requestId, *stream));
            break;
        case VitrelMessageType::FileSystemEntryCreateRequest:
            handleFileSystemEntryCreateRequest(FileSystemEntryCreateRequest(requestId, *stream));
            break;
        case VitrelMessageType::FileSystemEntryMoveRequest:
            handleFileSystemEntryMoveRequest(FileSystemEntryMoveRequest(requestId, *stream));
            break;
        case VitrelMessageType::FileSystemEntryDeleteRequest:
            handleFileSystemEntryDeleteRequest(FileSystemEntryDeleteRequest(requestId, *stream));
            break;
        case VitrelMessageType::FileOpenRequest: handleFileOpenRequest(FileOpenRequest(requestId, *stream)); break;
        case VitrelMessageType::FileReadRequest: handleFileReadRequest(FileReadRequest(requestId, *stream)); break;
        case VitrelMessageType::FileWriteRequest: handleFileWriteRequest(FileWriteRequest(requestId, *stream)); break;
        case VitrelMessageType::FileSeekRequest: handleFileSeekRequest(FileSeekRequest(requestId, *stream)); break;
        case VitrelMessageType::FileCloseRequest: handleFileCloseRequest(FileCloseRequest(requestId, *stream)); break;
        case VitrelMessageType::FolderContentsRequest:
            handleFolderContentsRequest(FolderContentsRequest(requestId, *stream));
            break;
        default: sendMessage(FailureResponse(requestId, kUnknownRequestText)); break;
        }
    } catch (const VitrelDecodeError& error) {
        if (!haveId) {
            std::printf("dropping a frame of type %u: %s\n", type, error.what());
        } else if (!m_answered) {
            sendMessage(FailureResponse(requestId, kMalformedRequestText));
        }
    } catch (const std::exception& error) {
        if (!m_answered) {
            sendMessage(FailureResponse(requestId, error.what()));
        }
    } catch (...) {
        if (!m_answered) {
            sendMessage(FailureResponse(requestId, "unknown error"));
        }
    }
    return 0;
}
