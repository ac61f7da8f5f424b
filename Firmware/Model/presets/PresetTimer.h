#ifndef MODEL_PRESETTIMER_H
#define MODEL_PRESETTIMER_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The time source of the autosave timer; tests put a clock of their own in.
class PresetClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    PresetClock() = default;
    PresetClock(const PresetClock&) = delete;
    PresetClock& operator=(const PresetClock&) = delete;
    virtual ~PresetClock() = default;

    virtual TimePoint now() { return std::chrono::steady_clock::now(); }
};

// A fixed-rate timer on a thread of its own: the handler runs when the
// expiry is reached, and the next expiry is the previous one plus the period,
// so ticks that fell due while the thread was held up run back to back. The
// thread runs from start() until stop() or destruction.
class PresetTimer {
public:
    PresetTimer() = default;
    PresetTimer(const PresetTimer&) = delete;
    PresetTimer& operator=(const PresetTimer&) = delete;
    ~PresetTimer();

    // Starts the thread (a running timer is stopped first); the first expiry
    // is one period after now. The handler must not throw.
    void start(PresetClock& clock, std::chrono::milliseconds period, std::function<void()> handler);
    // Ends the thread and waits for it; a handler that is running finishes.
    void stop();
    // Makes the thread look at its clock again (a test clock that moved).
    void wake();
    bool isRunning() const { return m_thread.joinable(); }

private:
    void run();

    PresetClock* m_clock = nullptr;
    std::chrono::milliseconds m_period{0};
    std::function<void()> m_handler;
    PresetClock::TimePoint m_expiry;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_stopping = false;
    std::thread m_thread;
};

#endif
