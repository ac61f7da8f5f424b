#ifndef CONTROLLER_MODES_HELDKEYS_H
#define CONTROLLER_MODES_HELDKEYS_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

// The keys and encoder steps that come while a page waits for a model value
// it must show before it takes them (keys pasted at once come faster than
// the model answers a page's first subscription). They are kept in order
// and replayed as they came, once the page has its value or has given up
// waiting for it, so that they act as the same keys typed slowly do.
//
// The main mode holds them the same way from its start until its first
// configuration has come (the mode itself standing for the page).
//
// Held keys act only on the page they were held for. A page asks for the
// hold as it opens; its value coming ends the hold (Release), and so does
// its wait running out or the value no longer able to come (the give-up).
// A page that closes by anything but one of its own held keys (Leave: the
// home time-out, a model report, the mode's end) takes the keys still held
// for it along: they are dropped and the drop is logged. So is every key
// past kMaxSteps. A second page's hold ends the first one's: the first
// page's give-up runs and its held keys are dropped.
//
// The value's report must not take the display mutex, so the hold only
// ends there, and the held steps run later on the display thread with the
// display mutex, then the state mutex, as key dispatch takes them. Nothing
// waits for the value. Every call but Pending() holds the state mutex.
class HeldKeys {
public:
    using Clock = std::chrono::steady_clock;
    using Step = std::function<void()>;
    // Where the drops are told (the controller's log: standard output).
    using Log = std::function<void(const std::string&)>;

    // The most steps held at once. It bounds what a wait can pile up (the
    // queue's memory, and the replay, which runs on the display thread with
    // the display mutex held: 1000 steps replay well under a second), not
    // what a user may paste: typed keys and a short paste stay far below
    // it, but a long paste of turns can meet it. Turn lines reach the queue
    // at about 500 a second, so a paste of 3000 turns sent as a page starts
    // its 5 s wait drops about 1000 of them (logged).
    static constexpr std::size_t kMaxSteps = 1000;

    explicit HeldKeys(Log log = nullptr);

    // Holds the keys for the page until Release or Leave, or until the
    // time or, earlier, until coming (read at each Replay) says the value
    // can no longer come, when giveUp runs (on the display thread, before
    // the held steps). Another page's hold is ended first, its give-up run
    // and its held keys dropped.
    void Hold(const void* page, Clock::time_point until, std::function<bool()> coming, std::function<void()> giveUp);
    // The page's value has come: its hold ends (another page's stays) and
    // the held steps run at the display thread's next cycle.
    void Release(const void* page);
    // The page closes: the steps still held for it are dropped (logged),
    // unless one of them closed it while the replay runs them, when those
    // after it act in their turn as typed keys would. Its give-up does not run.
    void Leave(const void* page);
    // The mode ends: every held step is dropped (logged).
    void DropAll();
    // Keeps the step when a hold or earlier held steps stand (true): it runs
    // in its turn, or, past kMaxSteps, is dropped. False: nothing is held,
    // the caller runs it now.
    bool Defer(Step step);
    // Runs the held steps in order, each as its key would; stops at a step
    // that opens a page which holds again. A hold past its time, or whose
    // value can no longer come, is given up first.
    void Replay(Clock::time_point now);
    // Whether a hold or held steps stand (read without the state mutex).
    bool Pending() const { return pending.load(); }
    bool Holding() const { return holder != nullptr; }
    std::size_t HeldSteps() const { return steps.size(); }

private:
    void Update() { pending = holder != nullptr || !steps.empty(); }
    // Ends the standing hold by its give-up.
    void GiveUp();
    // Clears the hold, its wait and its give-up; the held steps stay.
    void EndHold();
    // Drops the held steps, telling how many and why.
    void Drop(const char* why);
    // The steps dropped past the bound, told once they stop coming.
    void TellOverflow();

    Log log;
    const void* holder = nullptr;
    // The page the held steps are for: the holder, or the page whose hold
    // ended and whose steps have not run yet.
    const void* owner = nullptr;
    bool replaying = false;
    std::size_t overflow = 0;
    Clock::time_point until{};
    std::function<bool()> coming;
    std::function<void()> giveUp;
    std::deque<Step> steps;
    std::atomic<bool> pending{false};
};

#endif
