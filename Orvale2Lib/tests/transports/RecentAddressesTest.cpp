#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "transports/RecentAddresses.h"

namespace OV2::test {
namespace {

using namespace std::chrono_literals;
using Clock = RecentAddresses::Clock;

// An address is held from the time it was last noted until a later note
// forgets what was noted before its window; past the capacity the one noted
// longest ago goes first, whatever its time.
TEST(RecentAddresses, HoldsTheAddressesNotedSinceTheWindowAndAtMostItsCapacity)
{
    const Clock::time_point t0{};
    RecentAddresses recent(3);
    recent.note("a", t0, t0);
    recent.note("b", t0 + 1s, t0);
    EXPECT_TRUE(recent.contains("a", t0));
    EXPECT_FALSE(recent.contains("a", t0 + 1s)) << "noted before since";
    EXPECT_TRUE(recent.contains("b", t0 + 1s));
    EXPECT_FALSE(recent.contains("c", t0));

    recent.note("a", t0 + 2s, t0); // noted again: the latest time counts
    EXPECT_TRUE(recent.contains("a", t0 + 2s));
    EXPECT_EQ(2u, recent.size());

    recent.note("c", t0 + 3s, t0);
    recent.note("d", t0 + 4s, t0); // past the capacity: b, the one noted longest ago, goes
    EXPECT_EQ(3u, recent.size());
    EXPECT_FALSE(recent.contains("b", t0));
    for (const char* held : {"a", "c", "d"})
        EXPECT_TRUE(recent.contains(held, t0)) << held;

    recent.note("e", t0 + 10s, t0 + 4s); // forgets a and c, noted before the window
    EXPECT_EQ(2u, recent.size());
    EXPECT_FALSE(recent.contains("a", t0));
    EXPECT_FALSE(recent.contains("c", t0));
    EXPECT_TRUE(recent.contains("d", t0 + 4s));
    EXPECT_TRUE(recent.contains("e", t0 + 4s));
}

} // namespace
} // namespace OV2::test
