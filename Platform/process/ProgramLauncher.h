#ifndef PLATFORM_PROGRAMLAUNCHER_H
#define PLATFORM_PROGRAMLAUNCHER_H

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace Platform {

// The one way the system starts a program: the file at hostPath runs directly
// (no shell, no search path) with the arguments as separate entries (the
// first is the program's own name) and the caller's environment. 0 and the
// new process id, or the error number of the failed start (EINVAL for a path
// or an argument that holds a NUL byte).
int startProgram(const std::string& hostPath, const std::vector<std::string>& arguments, pid_t& pid);

// Spawn attributes under which a program starts with no signal blocked,
// whatever the starting thread blocks (the stop signals, StopSignals.h):
// a factory tool or a shutdown command must end on SIGTERM as it would
// when started from a shell.
class SpawnAttributes {
public:
    SpawnAttributes();
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

// Waits for a started program. With reportStops a stop ends the wait too.
// 0 and the wait status, or the error number of the failed wait.
int waitForProgram(pid_t pid, int& status, bool reportStops);

} // namespace Platform

#endif
