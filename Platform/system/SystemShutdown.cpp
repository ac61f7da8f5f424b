/*
 * Passes a shutdown request to the installed handler or, without one, sets an atomic flag for
 * polling; running the configured command is a separate step for the caller. A mutex guards the
 * handler.
 */
#include "system/SystemShutdown.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "process/ProgramLauncher.h"

extern char** environ;

namespace Platform {
namespace {

std::atomic<bool> requested{false};

// Built on first use, so the lock is ready even for a call made during static initialisation.
std::mutex& handlerLock()
{
    static std::mutex lock;
    return lock;
}

ShutdownRequestHandler& handler()
{
    static ShutdownRequestHandler installed;
    return installed;
}

} // namespace

void requestSystemShutdown()
{
    ShutdownRequestHandler current;
    {
        // Copied under the lock but called after its release, so a handler may call
        // setShutdownRequestHandler without a deadlock.
        std::lock_guard<std::mutex> hold(handlerLock());
        current = handler();
    }
    if (current)
        current();
    else
        requested = true;
}

bool systemShutdownRequested() { return requested; }

void clearSystemShutdownRequest() { requested = false; }

void setShutdownRequestHandler(ShutdownRequestHandler replacement)
{
    std::lock_guard<std::mutex> hold(handlerLock());
    handler() = std::move(replacement);
}

int runSystemShutdownCommand()
{
    const char* command = std::getenv("PELKO_SHUTDOWN_COMMAND");
    if (command == nullptr || *command == '\0')
        return 0;
    std::string program = command;
    // The whole setting is the program's name and its only argument: "stop now" would be looked up
    // as one name, blank included.
    char* argv[] = {&program[0], nullptr};
    pid_t child = 0;
    const SpawnAttributes attributes;
    if (::posix_spawnp(&child, program.c_str(), nullptr, attributes.get(), argv, environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    // An exit with 3 returns 3; a program ended by a signal has no exit status and returns -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace Platform
