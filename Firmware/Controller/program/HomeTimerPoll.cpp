/*
 * Fires the home timer from either of two limits, with count serving as both the running flag and
 * the number of passes left.
 */
#include "program/HomeTimerPoll.h"

#include <sys/time.h>

bool systemTimeOfDay(int64_t& seconds, int64_t& microseconds)
{
    timeval now{};
    if (::gettimeofday(&now, nullptr) != 0) {
        return false;
    }
    seconds = now.tv_sec;
    microseconds = now.tv_usec;
    return true;
}

bool pollHomeTimer(Timer& timer, const TimeOfDay& clock)
{
    uint32_t count = timer.count.load();
    if (count == 0) {
        return false;
    }
    count -= 1;
    timer.count.store(count);
    int64_t seconds = timer.lastSeconds.load();
    int64_t microseconds = timer.lastMicroseconds.load();
    // With no readable clock the last stored time is used, and count still ends the wait.
    if (clock(seconds, microseconds)) {
        timer.lastSeconds.store(seconds);
        timer.lastMicroseconds.store(microseconds);
    }
    const uint32_t now = static_cast<uint32_t>(static_cast<uint64_t>(seconds) * 1000u +
                                               static_cast<uint64_t>(microseconds) / 1000u);
    // Unsigned subtraction survives the 32-bit wrap: start 4294967290 and now 10 give 16 ms.
    const uint32_t elapsed = now - timer.start.load();
    if (elapsed > timer.timeout.load()) {
        timer.count.store(0);
        return true;
    }
    return count == 0;
}
