/*
 * Polls a home timer by hand against clocks fixed at chosen times, so no test waits. A poll of a
 * running timer takes one off its count and fires when the count reaches zero or the elapsed time
 * exceeds the time-out; firing leaves the count at zero, which means stopped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "program/HomeTimerPoll.h"

namespace {

// A clock that reads the given milliseconds of the day, or fails.
TimeOfDay fixedClock(int64_t milliseconds, bool works = true)
{
    return [milliseconds, works](int64_t& seconds, int64_t& microseconds) {
        // A failed read leaves both outputs untouched.
        if (!works) {
            return false;
        }
        seconds = milliseconds / 1000;
        microseconds = (milliseconds % 1000) * 1000;
        return true;
    };
}

TEST(HomeTimerPollTest, FiresOnceTheTimeOutHasPassed)
{
    struct PollCase {
        const char* name;
        uint32_t count;
        uint32_t timeout;
        uint32_t start;
        int64_t now;
        bool clockWorks;
        bool fires;
        uint32_t countAfter;
    };
    // Must stay a constant that fits 32 bits, or the braced rows below would narrow it and not
    // compile.
    const int64_t start = 5000000; // ms
    // Elapsed time is taken modulo 2^32: from 0xFFFFFF00 to 2^32 + 50 is 256 + 50 = 306 ms, short
    // of 30000.
    const std::vector<PollCase> cases = {
        {"stopped timer", 0, 30000, start, start + 60000, true, false, 0},
        {"before the time-out", 300, 30000, start, start + 29999, true, false, 299},
        {"at the time-out", 300, 30000, start, start + 30000, true, false, 299},
        {"past the time-out", 300, 30000, start, start + 30001, true, true, 0},
        {"the count runs out first", 1, 30000, start, start + 100, true, true, 0},
        {"clock fails: the count decides", 5, 30000, start, 0, false, false, 4},
        {"elapsed time wraps round 2^32", 300, 30000, 0xFFFFFF00u, 0x100000000LL + 50, true, false, 299},
        {"wrapped and past", 300, 1000, 0xFFFFFF00u, 0x100000000LL + 2000, true, true, 0},
    };
    for (const PollCase& c : cases) {
        SCOPED_TRACE(c.name);
        Timer timer;
        timer.count = c.count;
        timer.timeout = c.timeout;
        timer.start = c.start;
        timer.lastSeconds = start / 1000;
        timer.lastMicroseconds = 0;
        EXPECT_EQ(c.fires, pollHomeTimer(timer, fixedClock(c.now, c.clockWorks)));
        EXPECT_EQ(c.countAfter, timer.count.load());
    }
}

TEST(HomeTimerPollTest, FiresOnceAndStaysStopped)
{
    Timer timer;
    timer.timeout = 30000;
    timer.start = 1000;
    timer.count = 30000;
    int fired = 0;
    // At 31000 exactly 30000 ms have passed, which is not yet past the time-out, so the next step,
    // 31100, fires. The later polls find the count at zero.
    for (int64_t now = 1000; now <= 40000; now += 100) {
        if (pollHomeTimer(timer, fixedClock(now))) {
            ++fired;
            EXPECT_EQ(31100, now);
        }
    }
    EXPECT_EQ(1, fired);
}

} // namespace
