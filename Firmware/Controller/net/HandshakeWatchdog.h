#ifndef JUNCTRA_HANDSHAKEWATCHDOG_H
#define JUNCTRA_HANDSHAKEWATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Junctra {

// Bounds a blocking exchange: unless cancelled within the time, it runs the
// expiry action (which closes the transport, so the blocked read fails).
class HandshakeWatchdog {
public:
    HandshakeWatchdog(std::chrono::milliseconds limit, std::function<void()> onExpiry);
    HandshakeWatchdog(const HandshakeWatchdog&) = delete;
    HandshakeWatchdog& operator=(const HandshakeWatchdog&) = delete;
    ~HandshakeWatchdog();

    void cancel();
    bool fired();

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool cancelled = false;
    bool expired = false;
    std::thread thread;
};

} // namespace Junctra

#endif
