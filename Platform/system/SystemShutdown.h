#ifndef PLATFORM_SYSTEMSHUTDOWN_H
#define PLATFORM_SYSTEMSHUTDOWN_H

#include <functional>
#include <string>

namespace Platform {

// The unit's remote shutdown. A request only records itself (it arrives on a
// console thread that holds the model lock); the model's main loop sees it,
// ends the program in order and then runs the system's shutdown command.
// Tests replace what a request does.
using ShutdownRequestHandler = std::function<void()>;

void requestSystemShutdown();
bool systemShutdownRequested();
void clearSystemShutdownRequest();
// Null restores the default (record the request).
void setShutdownRequestHandler(ShutdownRequestHandler handler);

// Runs the shutdown command of the host setting PELKO_SHUTDOWN_COMMAND (a
// program, started directly, never through a shell, and waited for). It is
// empty on the host by default, so the PC is never stopped; the unit's
// command is "shutdown". Returns the program's exit status, 0 when none is
// set, -1 when it could not be started.
int runSystemShutdownCommand();

} // namespace Platform

#endif
