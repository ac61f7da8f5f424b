/*
 * Shows a two-line message by running the configured display program, polling it every 5 ms until
 * it ends or the limit passes, or prints it to standard error when no program is configured.
 */
#include "process/DisplayMessage.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "process/ProgramLauncher.h"
#include "settings/HostSettings.h"

namespace Platform {

void showDisplayMessage(const std::string& first, const std::string& second, std::chrono::milliseconds limit)
{
    const std::string program = displayProgram();
    if (program.empty()) {
        std::fprintf(stderr, "IFSDisplay: %s / %s\n", first.c_str(), second.c_str());
        return;
    }
    pid_t pid = 0;
    if (startProgram(program, {"IFSDisplay", "5", "0", first, second}, pid) != 0) {
        std::fprintf(stderr, "IFSDisplay: %s cannot be started\n", program.c_str());
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // With WNOHANG, 0 means that the program still runs.
        if (::waitpid(pid, &status, WNOHANG) != 0)
            return; // ended (or no longer ours to wait for)
        // The deadline is tested after the program's state, so even a limit of zero gives one
        // check. The wait after the kill reaps the child, which would otherwise remain as a
        // zombie.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace Platform
