#include "threads/ThreadStart.h"

#include <atomic>
#include <cerrno>

namespace Platform {
namespace {

std::atomic<int> refusedStarts{0};

} // namespace

int startThread(pthread_t& thread, void* (*body)(void*), void* argument, bool detached)
{
    int left = refusedStarts.load();
    while (left > 0) {
        if (refusedStarts.compare_exchange_weak(left, left - 1)) {
            return EAGAIN;
        }
    }
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setdetachstate(&attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
    const int result = ::pthread_create(&thread, &attributes, body, argument);
    ::pthread_attr_destroy(&attributes);
    return result;
}

void failNextThreadStarts(int count) { refusedStarts = count; }

} // namespace Platform
