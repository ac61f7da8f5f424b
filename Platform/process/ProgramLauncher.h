#ifndef PLATFORM_PROGRAMLAUNCHER_H
#define PLATFORM_PROGRAMLAUNCHER_H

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

// Waits for a started program. With reportStops a stop ends the wait too.
// 0 and the wait status, or the error number of the failed wait.
int waitForProgram(pid_t pid, int& status, bool reportStops);

} // namespace Platform

#endif
