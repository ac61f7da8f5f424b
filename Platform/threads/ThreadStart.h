#ifndef PLATFORM_THREADSTART_H
#define PLATFORM_THREADSTART_H

#include <pthread.h>

namespace Platform {

// Starts a POSIX thread; detached ones need no join. 0, or the error number
// when the system (or a test) refuses the thread.
int startThread(pthread_t& thread, void* (*body)(void*), void* argument, bool detached);

// Test hook: the next count starts fail with EAGAIN.
void failNextThreadStarts(int count);

} // namespace Platform

#endif
