// Programs the host starts on the unit, and the unit's shutdown.

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "connection/StatusResponses.h"
#include "connection/VitrelConnection.h"
#include "flash/UnitPath.h"
#include "process/ProcessMessages.h"
#include "process/ProgramLauncher.h"
#include "threads/BoardDelay.h"
#include "threads/ThreadName.h"

namespace {

constexpr const char* kShutdownProgram = "/mnt/nandfs/boot/shutdown";

struct MonitorStart {
    VitrelConnection* connection;
    pid_t pid;
};

void countdownStep(const char* text)
{
    std::printf("%s", text);
    std::fflush(stdout);
    Platform::boardDelay(std::chrono::microseconds(500000));
}

} // namespace

void VitrelConnection::handleProcessLaunchRequest(const ProcessLaunchRequest& request)
{
    // Running what the host names is the request's purpose: the program's
    // path is only confined to the unit's file systems.
    std::string hostPath;
    if (!Platform::mapUnitPath(request.program, hostPath)) {
        SendFailureResponse(request, Platform::kUnitPathRefusedText);
        return;
    }
    std::vector<std::string> arguments{request.program};
    arguments.insert(arguments.end(), request.arguments.begin(), request.arguments.end());
    pid_t pid = 0;
    const int error = Platform::startProgram(hostPath, arguments, pid);
    if (error != 0) {
        const char* text = ::strerrordesc_np(error);
        SendFailureResponse(request, text != nullptr ? text : "unrecognized error trying to launch process.");
        return;
    }
    sendMessage(ProcessLaunchResponse(request.requestId(), pid));
    auto* start = new MonitorStart{this, pid};
    if (!startHelperThread(ProcessMonitorThread, start)) {
        std::printf("error starting ProcessMonitorThread for pid %ld\n", static_cast<long>(pid));
        delete start;
    }
}

void* VitrelConnection::ProcessMonitorThread(void* argument)
{
    Platform::nameThread("process-monitor");
    const MonitorStart start = *static_cast<MonitorStart*>(argument);
    delete static_cast<MonitorStart*>(argument);
    int status = 0;
    const int error = Platform::waitForProgram(start.pid, status, true);
    if (error != 0) {
        std::printf("ProcessMonitorThread: error %d waiting for pid %lu: %s\n", error,
                    static_cast<unsigned long>(start.pid), std::strerror(error));
    } else {
        start.connection->sendMessage(ProcessTerminatedNotification(start.pid, (status >> 8) & 0xFF));
        if (WIFSTOPPED(status)) {
            Platform::waitForProgram(start.pid, status, false); // reaped when it ends: no zombie
        }
    }
    start.connection->helperThreadEnded();
    return nullptr;
}

void VitrelConnection::handleEndPointDisconnectRequest(int requestId)
{
    sendMessage(SuccessResponse(requestId));
    if (!startHelperThread(ShutdownThread, this)) {
        std::printf("error starting ShutdownThread\n");
    }
}

void* VitrelConnection::ShutdownThread(void* argument)
{
    Platform::nameThread("shutdown");
    auto* connection = static_cast<VitrelConnection*>(argument);
    countdownStep("\nshutting down in 3 ");
    countdownStep("2 ");
    countdownStep("1 ");
    std::printf("\nshutdown\n");
    std::fflush(stdout);
    std::string hostPath;
    pid_t pid = 0;
    if (Platform::mapUnitPath(kShutdownProgram, hostPath) &&
        Platform::startProgram(hostPath, {kShutdownProgram}, pid) == 0) {
        int status = 0;
        Platform::waitForProgram(pid, status, false); // only reaps it
    }
    connection->helperThreadEnded();
    return nullptr;
}
