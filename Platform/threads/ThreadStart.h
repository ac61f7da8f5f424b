#ifndef PLATFORM_THREADSTART_H
#define PLATFORM_THREADSTART_H

#include <functional>
#include <memory>
#include <pthread.h>
#include <thread>

namespace Platform {

// Starts a POSIX thread; detached ones need no join. 0, or the error number
// when the system (or a test) refuses the thread.
int startThread(pthread_t& thread, void* (*body)(void*), void* argument, bool detached);

// Starts a thread on the body; throws std::system_error, as std::thread does,
// when the system (or a test) refuses the thread.
std::unique_ptr<std::thread> startThread(std::function<void()> body);

// Test hook: once the next passing starts have gone through, the count
// starts after them fail with EAGAIN.
void failNextThreadStarts(int count, int passing = 0);

} // namespace Platform

#endif
