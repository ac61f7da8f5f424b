#ifndef CONTROLLER_BANNERCLOCK_H
#define CONTROLLER_BANNERCLOCK_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// The time source of the sales banner's thread: the idle wait, the scene
// time and the meter sweep's steps all go through it, so a test can run the
// whole show on a clock of its own without waiting.
class BannerClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    BannerClock() = default;
    BannerClock(BannerClock const&) = delete;
    BannerClock& operator=(BannerClock const&) = delete;
    virtual ~BannerClock() = default;

    virtual TimePoint Now();
    // Blocks on `wake` (the lock held on entry and on return) until the
    // deadline has come or `stop` answers true. Whoever makes `stop` true
    // notifies `wake` under the lock's mutex.
    virtual void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                           std::function<bool()> const& stop);
};

#endif
