#include "net/HandshakeWatchdog.h"
#include "threads/ThreadName.h"

namespace Junctra {

HandshakeWatchdog::HandshakeWatchdog(std::chrono::milliseconds limit, std::function<void()> onExpiry)
{
    thread = std::thread([this, limit, action = std::move(onExpiry)] {
        Platform::nameThread("handshake-dog");
        std::unique_lock<std::mutex> lock(mutex);
        if (condition.wait_for(lock, limit, [this] { return cancelled; }))
            return;
        expired = true;
        lock.unlock();
        action();
    });
}

HandshakeWatchdog::~HandshakeWatchdog()
{
    cancel();
    thread.join();
}

void HandshakeWatchdog::cancel()
{
    std::lock_guard<std::mutex> guard(mutex);
    cancelled = true;
    condition.notify_all();
}

bool HandshakeWatchdog::fired()
{
    std::lock_guard<std::mutex> guard(mutex);
    return expired;
}

} // namespace Junctra
