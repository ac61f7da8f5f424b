// The keys held while a page waits for its value: kept in order while a hold
// or earlier held keys stand, replayed in order once the hold ends, its time
// is over or its value can no longer come, stopped again by a page that
// holds anew; only the page that holds ends its hold. Held keys act only on
// their page: its close, the mode's end and a second page's hold drop them,
// as does the bound, and each drop is told with its count.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "menus/utility/UtilityParams.h"
#include "modes/HeldKeys.h"
#include "settings/HostSettings.h"

namespace {

using Clock = HeldKeys::Clock;

struct HeldKeysRig {
    std::string logged;
    HeldKeys keys{[this](const std::string& line) { logged += line; }};
    std::string ran;
    int gaveUp = 0;
    bool valueCanCome = true;
    const int page = 0;
    const int otherPage = 0;
    const Clock::time_point opened = Clock::now();

    // The key runs now, or is kept: as MainMode dispatches it.
    void Key(char name)
    {
        if (!keys.Defer([this, name] { ran += name; }))
            ran += name;
    }
    void Hold(const void* who)
    {
        keys.Hold(
            who, opened + std::chrono::seconds(5), [this] { return valueCanCome; }, [this] { ++gaveUp; });
    }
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
    EXPECT_EQ("", rig.logged);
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

// Without the model's link the value cannot come: the page gives up at the
// next replay, long before its time, and its keys act.
TEST(HeldKeys, AHoldWhoseValueCanNoLongerComeIsGivenUpAtOnce)
{
    HeldKeysRig rig;
    rig.Hold(&rig.page);
    rig.Key('a');
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("", rig.ran);
    rig.valueCanCome = false;
    rig.keys.Replay(rig.opened);
    EXPECT_EQ(1, rig.gaveUp);
    EXPECT_EQ("a", rig.ran);
    EXPECT_FALSE(rig.keys.Pending());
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
    EXPECT_EQ("", rig.logged);
}

// The keys typed after a held key that closes the page act in their turn,
// as typed keys would, on what comes next; those after a key that opens a
// page which holds are that page's.
TEST(HeldKeys, KeysAfterAHeldKeyThatClosesOrOpensAPageFollowIt)
{
    HeldKeysRig rig;
    rig.Hold(&rig.page);
    rig.Key('a');
    rig.keys.Defer([&rig] {
        rig.ran += 'x';
        rig.keys.Leave(&rig.page);
    });
    rig.Key('b');
    rig.keys.Defer([&rig] {
        rig.ran += 'o';
        rig.Hold(&rig.otherPage);
    });
    rig.Key('c');
    rig.keys.Release(&rig.page);
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("axbo", rig.ran);
    EXPECT_EQ("", rig.logged);
    rig.keys.Leave(&rig.otherPage);
    EXPECT_EQ("Held keys: 1 event dropped, their page closed\n", rig.logged);
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("axbo", rig.ran);
}

// Held keys act only on their page: when it closes by anything but one of
// them (the home time-out, a model report, the mode's end), or another page
// takes the hold, the keys still held are dropped, and the log says how
// many. Keys that come afterwards act at once.
TEST(HeldKeys, KeysHeldForAPageThatClosesAreDroppedAndTold)
{
    struct CloseCase {
        const char* name;
        std::function<void(HeldKeysRig&)> close;
        const char* told;
        int gaveUp;
    };
    const CloseCase cases[] = {
        {"the page closes while it holds", [](HeldKeysRig& rig) { rig.keys.Leave(&rig.page); },
         "Held keys: 2 events dropped, their page closed\n", 0},
        {"the page closes after its value came, before the replay",
         [](HeldKeysRig& rig) {
             rig.keys.Release(&rig.page);
             rig.keys.Leave(&rig.page);
         },
         "Held keys: 2 events dropped, their page closed\n", 0},
        {"the mode ends", [](HeldKeysRig& rig) { rig.keys.DropAll(); },
         "Held keys: 2 events dropped, the main mode ended\n", 0},
        // A second page's hold ends the first's: its give-up runs.
        {"another page holds", [](HeldKeysRig& rig) { rig.Hold(&rig.otherPage); },
         "Held keys: 2 events dropped, another page holds the keys\n", 1},
        {"another page holds once the first page's value came",
         [](HeldKeysRig& rig) {
             rig.keys.Release(&rig.page);
             rig.Hold(&rig.otherPage);
         },
         "Held keys: 2 events dropped, their page closed\n", 0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeysRig rig;
        rig.Hold(&rig.page);
        rig.Key('a');
        rig.Key('b');
        c.close(rig);
        EXPECT_EQ(c.told, rig.logged);
        EXPECT_EQ(c.gaveUp, rig.gaveUp);
        rig.keys.Release(&rig.page);
        rig.keys.Release(&rig.otherPage);
        rig.keys.Replay(rig.opened + std::chrono::seconds(10));
        EXPECT_EQ("", rig.ran) << "a dropped key acted";
        EXPECT_FALSE(rig.keys.Pending());
        rig.Key('c');
        EXPECT_EQ("c", rig.ran);
    }
}

TEST(HeldKeys, AnotherPagesCloseLeavesTheHeldKeys)
{
    HeldKeysRig rig;
    rig.Hold(&rig.page);
    rig.Key('a');
    rig.keys.Leave(&rig.otherPage);
    rig.keys.Leave(nullptr);
    EXPECT_TRUE(rig.keys.Holding());
    rig.keys.Release(&rig.page);
    rig.keys.Replay(rig.opened);
    EXPECT_EQ("a", rig.ran);
    EXPECT_EQ("", rig.logged);
}

// At most kMaxSteps are held, the first ones; the rest are dropped and told
// once the held ones have run.
TEST(HeldKeys, PastTheBoundKeysAreDroppedAndTold)
{
    HeldKeysRig rig;
    rig.Hold(&rig.page);
    rig.Key('a');
    for (std::size_t n = 1; n < HeldKeys::kMaxSteps; ++n)
        rig.Key('k');
    EXPECT_EQ(HeldKeys::kMaxSteps, rig.keys.HeldSteps());
    for (int n = 0; n < 3; ++n)
        rig.Key('z');
    EXPECT_EQ(HeldKeys::kMaxSteps, rig.keys.HeldSteps());
    EXPECT_EQ("", rig.logged) << "told once the keys stop coming";
    rig.keys.Release(&rig.page);
    rig.keys.Replay(rig.opened);
    EXPECT_EQ(HeldKeys::kMaxSteps, rig.ran.size());
    EXPECT_EQ('a', rig.ran.front());
    EXPECT_EQ(std::string::npos, rig.ran.find('z'));
    EXPECT_EQ("Held keys: 3 events dropped, more than 1000 held\n", rig.logged);
    rig.Key('c');
    EXPECT_EQ('c', rig.ran.back());
}

// On the unit a page's wait ends before the shortest home time-out could
// close the page (a longer wait is for slow hosts and tests: the page's
// close then drops its keys).
TEST(HeldKeys, TheUnitsPageWaitIsBelowTheShortestHomeTimeOut)
{
    ::unsetenv("PELKO_PAGE_KEY_HOLD_MS");
    Platform::resetHostSettings();
    int32_t shortest = 0;
    for (int32_t timeOut : timerValues)
        if (timeOut > 0 && (shortest == 0 || timeOut < shortest))
            shortest = timeOut;
    ASSERT_GT(shortest, 0);
    EXPECT_LT(static_cast<int64_t>(Platform::pageKeyHoldMs()), shortest);
}

} // namespace
