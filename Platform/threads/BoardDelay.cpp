#include "threads/BoardDelay.h"

#include <mutex>
#include <thread>
#include <utility>

namespace Platform {
namespace {

std::mutex& hookLock()
{
    static std::mutex lock;
    return lock;
}

BoardDelayHook& hook()
{
    static BoardDelayHook instance;
    return instance;
}

} // namespace

void boardDelay(std::chrono::microseconds duration)
{
    BoardDelayHook wait;
    {
        std::lock_guard<std::mutex> guard(hookLock());
        wait = hook();
    }
    if (wait) {
        wait(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

void setBoardDelayHook(BoardDelayHook newHook)
{
    std::lock_guard<std::mutex> guard(hookLock());
    hook() = std::move(newHook);
}

} // namespace Platform
