/*
 * Starts programs with posix_spawn and waits for their end. startProgram checks the texts, builds
 * the argument array and spawns under SpawnAttributes; the process id it yields is then the
 * caller's to wait for, through waitForProgram or waitpid. Both functions return an error number,
 * so the caller need not read errno.
 */
#include "process/ProgramLauncher.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace Platform {

// The flag makes posix_spawn apply the empty mask; without it the child would inherit the caller's
// blocked signals.
SpawnAttributes::SpawnAttributes()
{
    ::posix_spawnattr_init(&m_attributes);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&m_attributes, &none);
    ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK);
}

SpawnAttributes::~SpawnAttributes() { ::posix_spawnattr_destroy(&m_attributes); }

int startProgram(const std::string& hostPath, const std::vector<std::string>& arguments, pid_t& pid)
{
    // The program would get the text cut at a NUL byte: refused, not cut.
    const auto holdsNul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
    if (holdsNul(hostPath) || std::any_of(arguments.begin(), arguments.end(), holdsNul)) {
        return EINVAL;
    }
    // argv needs writable char pointers, so they point into these copies, which must stay
    // unchanged until the spawn returns.
    std::vector<std::string> copies = arguments;
    // An empty list still gets an argv[0], the path itself.
    if (copies.empty()) {
        copies.push_back(hostPath);
    }
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(&argument[0]);
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const SpawnAttributes attributes;
    const int result = ::posix_spawn(&child, hostPath.c_str(), nullptr, attributes.get(), argv.data(), environ);
    if (result != 0) {
        return result;
    }
    pid = child;
    return 0;
}

// Waits again when a signal interrupts the call (EINTR). status is written only on success.
int waitForProgram(pid_t pid, int& status, bool reportStops)
{
    for (;;) {
        int waitStatus = 0;
        if (::waitpid(pid, &waitStatus, reportStops ? WUNTRACED : 0) == pid) {
            status = waitStatus;
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

} // namespace Platform
