#ifndef CONTROLLER_TESTS_WIDGETS_MANUALBANNERCLOCK_H
#define CONTROLLER_TESTS_WIDGETS_MANUALBANNERCLOCK_H

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "widgets/BannerClock.h"

namespace ControllerTest {

// A banner clock that only the test moves. Waits of at most the pass-through
// limit (the meter sweep's steps by default) pass at once and move the clock
// to their deadline; longer ones block until Advance reaches their deadline
// or the banner stops them. Every wait's length is recorded.
class ManualBannerClock : public BannerClock {
public:
    explicit ManualBannerClock(std::chrono::milliseconds passThrough = std::chrono::milliseconds(50))
        : m_passThrough(passThrough)
    {
    }

    TimePoint Now() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_now;
    }

    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                   std::function<bool()> const& stop) override
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            auto const length = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - m_now);
            m_waits.push_back(length);
            if (length <= m_passThrough) {
                m_now = std::max(m_now, deadline);
                return;
            }
            m_sleepers.emplace_back(lock.mutex(), &wake);
            ++m_blockedWaits;
            m_lastBlocked = length;
        }
        m_changed.notify_all();
        wake.wait(lock, [&] { return stop() || Now() >= deadline; });
        std::lock_guard<std::mutex> guard(m_mutex);
        m_sleepers.erase(std::find(m_sleepers.begin(), m_sleepers.end(), std::make_pair(lock.mutex(), &wake)));
    }

    void Advance(std::chrono::milliseconds step)
    {
        std::vector<std::pair<std::mutex*, std::condition_variable*>> sleepers;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_now += step;
            sleepers = m_sleepers;
        }
        for (auto const& sleeper : sleepers) {
            { std::lock_guard<std::mutex> guard(*sleeper.first); }
            sleeper.second->notify_all();
        }
    }

    // Waits (10 s at most, a guard against a hang) until the banner blocks in
    // a wait it had not blocked in before; true with the wait's length.
    bool AwaitSleep(std::chrono::milliseconds& length)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        bool const arrived = m_changed.wait_for(lock, std::chrono::seconds(10), [this] {
            return m_blockedWaits > m_seenWaits;
        });
        m_seenWaits = m_blockedWaits;
        length = m_lastBlocked;
        return arrived;
    }

    std::vector<std::chrono::milliseconds> Waits()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_waits;
    }
    void ClearWaits()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_waits.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    TimePoint m_now{};
    std::chrono::milliseconds m_passThrough;
    std::vector<std::pair<std::mutex*, std::condition_variable*>> m_sleepers;
    std::vector<std::chrono::milliseconds> m_waits;
    int m_blockedWaits = 0;
    int m_seenWaits = 0;
    std::chrono::milliseconds m_lastBlocked{0};
};

} // namespace ControllerTest

#endif
