#ifndef PLATFORM_STOPSIGNALS_H
#define PLATFORM_STOPSIGNALS_H

#include <functional>

namespace Platform {

// SIGTERM and SIGINT (a host's stop, a Ctrl-C) as a request to end the
// program in order. catchStopSignals() is called in main before any other
// thread starts: it blocks both signals in the calling thread, which every
// thread started from then on inherits, and starts the one thread that
// takes them (sigwait), so that no work runs in a signal handler. Each
// signal that comes is recorded and then handed to onStop on that thread;
// the program's main loop sees the record and ends as it ends on its own.
// Programs the process starts get an empty signal mask (startProgram).
using StopHandler = std::function<void(int signal)>;
void catchStopSignals(StopHandler onStop = nullptr);

// The first stop signal that came (SIGTERM or SIGINT); 0 while none has.
int stopSignalReceived();

} // namespace Platform

#endif
