#ifndef CONTROLLER_MODES_HELDKEYS_H
#define CONTROLLER_MODES_HELDKEYS_H

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>

// The keys and encoder steps that come while a page waits for a model value
// it must show before it takes them (keys pasted at once come faster than
// the model answers a page's first subscription). They are kept in order
// and replayed as they came, once the page has its value or has given up
// waiting for it, so that they act as the same keys typed slowly do.
//
// A page asks for the hold as it opens and ends it when its value comes,
// which is a model report: that must not take the display mutex, so the
// hold only ends there, and the held steps run later on the display thread
// with the display mutex, then the state mutex, as key dispatch takes them.
// Nothing waits for the value. Every call but Pending() holds the state
// mutex.
class HeldKeys {
public:
    using Clock = std::chrono::steady_clock;
    using Step = std::function<void()>;

    // Holds the keys for the page until Release, or until the time, when
    // giveUp runs (on the display thread, before the held steps).
    void Hold(const void* page, Clock::time_point until, std::function<void()> giveUp);
    // Ends the page's hold (another page's stays); the held steps then run
    // at the display thread's next cycle.
    void Release(const void* page);
    // Keeps the step when a hold or earlier held steps stand (true): it runs
    // in its turn. False: nothing is held, the caller runs it now.
    bool Defer(Step step);
    // Runs the held steps in order, each as its key would; stops at a step
    // that opens a page which holds again. A hold past its time is given up
    // first.
    void Replay(Clock::time_point now);
    // Whether a hold or held steps stand (read without the state mutex).
    bool Pending() const { return pending.load(); }
    bool Holding() const { return holder != nullptr; }

private:
    void Update() { pending = holder != nullptr || !steps.empty(); }

    const void* holder = nullptr;
    Clock::time_point until{};
    std::function<void()> giveUp;
    std::deque<Step> steps;
    std::atomic<bool> pending{false};
};

#endif
