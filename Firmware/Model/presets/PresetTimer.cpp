#include "presets/PresetTimer.h"
#include "threads/ThreadName.h"

#include <utility>

PresetTimer::~PresetTimer() { stop(); }

void PresetTimer::start(PresetClock& clock, std::chrono::milliseconds period, std::function<void()> handler)
{
    stop();
    m_clock = &clock;
    m_period = period;
    m_handler = std::move(handler);
    m_stopping = false;
    // The first expiry counts from the call, not from when the thread runs.
    m_expiry = clock.now() + period;
    m_thread = std::thread([this] {
        Platform::nameThread("preset-timer");
        run();
    });
}

void PresetTimer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wakeUp.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PresetTimer::wake()
{
    // Taking the mutex orders the wake-up after a clock change the waiter
    // has not seen yet.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
    }
    m_wakeUp.notify_all();
}

void PresetTimer::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    PresetClock::TimePoint expiry = m_expiry;
    while (!m_stopping) {
        const PresetClock::TimePoint now = m_clock->now();
        if (now < expiry) {
            m_wakeUp.wait_for(lock, expiry - now);
            continue;
        }
        lock.unlock();
        m_handler();
        lock.lock();
        expiry += m_period;
    }
}
