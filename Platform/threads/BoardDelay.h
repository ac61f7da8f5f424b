#ifndef PLATFORM_BOARDDELAY_H
#define PLATFORM_BOARDDELAY_H

#include <chrono>
#include <functional>

namespace Platform {

// A wait that the unit spends in a busy loop while a peer settles (the LCD's
// reset pulse and its recovery). The host sleeps for the duration unless a
// test has put its own wait in place.
void boardDelay(std::chrono::microseconds duration);

// Replaces the host's sleep; an empty function puts the sleep back.
using BoardDelayHook = std::function<void(std::chrono::microseconds)>;
void setBoardDelayHook(BoardDelayHook hook);

} // namespace Platform

#endif
