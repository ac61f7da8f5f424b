// The keys held while a page waits for its value: kept in order while a hold
// or earlier held keys stand, replayed in order once the hold ends or its
// time is over, stopped again by a page that holds anew; only the page that
// holds ends its hold.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "modes/HeldKeys.h"

namespace {

using Clock = HeldKeys::Clock;

struct HeldKeysRig {
    HeldKeys keys;
    std::string ran;
    int gaveUp = 0;
    const int page = 0;
    const int otherPage = 0;
    const Clock::time_point opened = Clock::now();

    // The key runs now, or is kept: as MainMode dispatches it.
    void Key(char name)
    {
        if (!keys.Defer([this, name] { ran += name; }))
            ran += name;
    }
    void Hold(const void* who) { keys.Hold(who, opened + std::chrono::seconds(5), [this] { ++gaveUp; }); }
};

TEST(HeldKeys, WithoutAHoldKeysRunAtOnce)
{
    HeldKeysRig rig;
    rig.Key('a');
    rig.Key('b');
    EXPECT_EQ("ab", rig.ran);
    EXPECT_FALSE(rig.keys.Pending());
}

TEST(HeldKeys, HeldKeysRunInOrderOnceThePageHasItsValue)
{
    HeldKeysRig rig;
    rig.Hold(&rig.page);
    EXPECT_TRUE(rig.keys.Pending());
    rig.Key('a');
    rig.Key('b');
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("", rig.ran) << "the value has not come: nothing runs";
    // Another page's release leaves the hold.
    rig.keys.Release(&rig.otherPage);
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("", rig.ran);
    rig.keys.Release(&rig.page);
    // A key that comes after the release but before the replay waits its turn.
    rig.Key('c');
    EXPECT_EQ("", rig.ran);
    EXPECT_TRUE(rig.keys.Pending());
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("abc", rig.ran);
    EXPECT_EQ(0, rig.gaveUp);
    EXPECT_FALSE(rig.keys.Pending());
    rig.Key('d');
    EXPECT_EQ("abcd", rig.ran);
}

TEST(HeldKeys, AHoldPastItsTimeIsGivenUpBeforeTheKeysRun)
{
    HeldKeysRig rig;
    rig.Hold(&rig.page);
    rig.keys.Defer([&rig] { rig.ran += rig.gaveUp == 1 ? "after" : "before"; });
    rig.keys.Replay(rig.opened + std::chrono::milliseconds(4999));
    EXPECT_EQ("", rig.ran);
    EXPECT_EQ(0, rig.gaveUp);
    rig.keys.Replay(rig.opened + std::chrono::seconds(5));
    EXPECT_EQ("after", rig.ran);
    EXPECT_EQ(1, rig.gaveUp);
    EXPECT_FALSE(rig.keys.Pending());
    // Given up once: a release that comes later does nothing.
    rig.keys.Release(&rig.page);
    rig.keys.Replay(rig.opened + std::chrono::seconds(6));
    EXPECT_EQ(1, rig.gaveUp);
}

TEST(HeldKeys, AKeyThatOpensAPageWhichHoldsStopsTheReplay)
{
    HeldKeysRig rig;
    rig.Hold(&rig.page);
    rig.Key('a');
    rig.keys.Defer([&rig] {
        rig.ran += 'o';
        rig.Hold(&rig.otherPage);
    });
    rig.Key('b');
    rig.keys.Release(&rig.page);
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("ao", rig.ran);
    EXPECT_TRUE(rig.keys.Holding());
    rig.keys.Release(&rig.otherPage);
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("aob", rig.ran);
}

} // namespace
