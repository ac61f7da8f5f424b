#ifndef USBBRIDGE_PROCESSMESSAGES_H
#define USBBRIDGE_PROCESSMESSAGES_H

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vitrel/VitrelMessageType.h"
#include "vitrel/VitrelOutputMessage.h"
#include "vitrel/VitrelRequest.h"

// Start a program: its unit path, its arguments and a flag (not acted on).
// An argument count the frame cannot hold is refused before any allocation.
class ProcessLaunchRequest : public VitrelRequest {
public:
    ProcessLaunchRequest(int32_t requestId, VitrelRxMessageStream& stream);
    std::string program;
    std::vector<std::string> arguments;
    bool flag = false;
};

// The started program's id, sign-extended to 64 bits.
class ProcessLaunchResponse : public VitrelResponse {
public:
    ProcessLaunchResponse(int requestId, pid_t pid)
        : VitrelResponse(VitrelMessageType::ProcessLaunchResponse, requestId), m_pid(pid)
    {
    }
    int getPreferredBufferSize() const override { return 16; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override
    {
        stream.writeInt64(static_cast<int32_t>(m_pid));
        return 0;
    }

private:
    pid_t m_pid;
};

// A started program ended (or stopped): its id and its exit status byte.
class ProcessTerminatedNotification : public VitrelOutputMessage {
public:
    ProcessTerminatedNotification(pid_t pid, int status)
        : VitrelOutputMessage(VitrelMessageType::ProcessTerminatedNotification), m_pid(pid), m_status(status)
    {
    }
    int getPreferredBufferSize() const override { return 16; }
    int serializePayload(VitrelTxMessageStream& stream) const override
    {
        stream.writeInt64(static_cast<int32_t>(m_pid));
        stream.writeInt(m_status);
        return 0;
    }

private:
    pid_t m_pid;
    int m_status;
};

#endif
