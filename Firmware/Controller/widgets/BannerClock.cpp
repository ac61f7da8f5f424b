/*
 * Runs the banner on the steady clock, so setting the wall clock does not move its deadlines.
 */
#include "widgets/BannerClock.h"

BannerClock::TimePoint BannerClock::Now() { return std::chrono::steady_clock::now(); }

void BannerClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                            std::function<bool()> const& stop)
{
    wake.wait_until(lock, deadline, stop);
}
