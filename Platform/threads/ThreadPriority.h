#ifndef PLATFORM_THREADPRIORITY_H
#define PLATFORM_THREADPRIORITY_H

namespace Platform {

// Asks for round-robin scheduling of the calling thread at the priority when
// the host's real-time priorities are on (PELKO_REALTIME_PRIORITIES); a host
// without real-time rights keeps its own. Off, the default, the thread stays
// at the ordinary policy, and the first request of the process says so once
// on standard output. Returns the priority read back.
int setRoundRobinPriority(int priority);

// The line the first request prints while the priorities are off.
extern const char* const kPrioritiesOffNotice;
// Test hook: the next request with the priorities off says so again.
void forgetPrioritiesOffNotice();

// The unit asks for I/O privileges before touching hardware; the host has
// nothing to grant. 0 for success.
int requestIoPrivileges();

// A small number for the calling thread, for messages.
int currentThreadId();

} // namespace Platform

#endif
