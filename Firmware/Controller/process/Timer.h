#ifndef CONTROLLER_TIMER_H
#define CONTROLLER_TIMER_H

#include <atomic>
#include <cstdint>

// The home time-out, shared by the main mode, which starts it, and the
// program's main loop, which counts it down and fires it. Each field is one
// atomic word: the two threads use it without a lock.
struct Timer {
    // 0: not running. The main loop takes one off at each poll.
    std::atomic<uint32_t> count{0};
    // Milliseconds.
    std::atomic<uint32_t> timeout{0};
    // Time of day in milliseconds (seconds x 1000 + microseconds / 1000,
    // modulo 2^32) when the timer was started.
    std::atomic<uint32_t> start{0};
    // The time of day read at the latest poll.
    std::atomic<int64_t> lastSeconds{0};
    std::atomic<int64_t> lastMicroseconds{0};
};

#endif
