#ifndef PLATFORM_THREADPRIORITY_H
#define PLATFORM_THREADPRIORITY_H

namespace Platform {

// Asks for round-robin scheduling of the calling thread at the priority; a
// host without real-time rights keeps its own. Returns the priority read back.
int setRoundRobinPriority(int priority);

// The unit asks for I/O privileges before touching hardware; the host has
// nothing to grant. 0 for success.
int requestIoPrivileges();

// A small number for the calling thread, for messages.
int currentThreadId();

} // namespace Platform

#endif
