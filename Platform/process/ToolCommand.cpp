/*
 * Runs a program from the tools folder under a time limit and returns its raw wait status.
 * runToolCommand checks the name, starts the program and polls it until it ends or is killed at
 * the deadline. After a -1, toolStartProblem can look at the path to word the reason; it sees the
 * folder as it is then, not as it was at the start.
 */
#include "process/ToolCommand.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "process/ProgramLauncher.h"
#include "settings/HostSettings.h"

namespace Platform {

namespace {

// A name that stays inside the tools folder.
bool plainName(const std::string& name)
{
    // A slash, or the names . and .. by themselves, would lead out of the folder; a name such as
    // a..b passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

int runToolCommand(const std::string& program, const std::vector<std::string>& arguments)
{
    if (!plainName(program))
        return -1;
    // argv[0] is the bare name, although the path that is run includes the folder.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_t pid = 0;
    if (startProgram(toolsFolder() + "/" + program, argv, pid) != 0)
        return -1;
    const unsigned limitMs = toolTimeoutMs();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return status;
        // An interrupted wait goes on to the deadline check and is polled again.
        if (ended < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "%s did not end within %u ms and was stopped\n", program.c_str(), limitMs);
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string toolStartProblem(const std::string& program)
{
    if (!plainName(program))
        return "\"" + program + "\" is not a program name of the tools folder " + toolsFolder();
    const std::string path = toolsFolder() + "/" + program;
    struct stat status {};
    // The checks run from missing to wrong kind to not executable, so the first that fails names
    // the cause. stat follows symbolic links, so a link to a regular file passes as a file.
    if (::stat(path.c_str(), &status) != 0)
        return path + " is not there";
    if (!S_ISREG(status.st_mode))
        return path + " is not a file";
    if (::access(path.c_str(), X_OK) != 0)
        return path + " is not executable";
    // Reached when the path itself looks right, for example after a start refused for a NUL byte
    // in an argument.
    return path + " cannot be started";
}

} // namespace Platform
