#include "threads/ThreadStart.h"

#include <cerrno>
#include <mutex>
#include <system_error>

namespace Platform {
namespace {

std::mutex refusalLock;
int passingStarts = 0;
int refusedStarts = 0;

// Whether a test refuses this start.
bool refused()
{
    std::lock_guard<std::mutex> guard(refusalLock);
    if (passingStarts > 0) {
        --passingStarts;
        return false;
    }
    if (refusedStarts == 0)
        return false;
    --refusedStarts;
    return true;
}

} // namespace

int startThread(pthread_t& thread, void* (*body)(void*), void* argument, bool detached)
{
    if (refused())
        return EAGAIN;
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setdetachstate(&attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
    const int result = ::pthread_create(&thread, &attributes, body, argument);
    ::pthread_attr_destroy(&attributes);
    return result;
}

std::unique_ptr<std::thread> startThread(std::function<void()> body)
{
    if (refused())
        throw std::system_error(EAGAIN, std::generic_category(), "thread not started");
    return std::make_unique<std::thread>(std::move(body));
}

void failNextThreadStarts(int count, int passing)
{
    std::lock_guard<std::mutex> guard(refusalLock);
    passingStarts = passing;
    refusedStarts = count;
}

} // namespace Platform
