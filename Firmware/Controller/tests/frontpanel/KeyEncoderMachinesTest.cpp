#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "frontpanel/Encoder.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/FrontPanelDelivery.h"
#include "frontpanel/Keyboard.h"
#include "frontpanel/TickCount.h"
#include "tests/frontpanel/PanelTestSupport.h"

namespace {

constexpr uint32_t kUtilityBit = 1u << 0;
constexpr uint32_t kStoreBit = 1u << 1;
constexpr uint32_t kSelectBit = 1u << 17;

// A key machine over its own parser and tick count, stepped by hand.
struct KeyRig {
    FrontPanel parser;
    FakeTickTimer timer;
    Keyboard keyboard{parser, &timer};

    // One tick at the given count, with a key image arriving first when given.
    void tick(uint32_t count) { timer.count = count, keyboard.process(); }
    void image(uint32_t count, uint32_t keys)
    {
        sendKeyImage(parser, keys);
        tick(count);
    }
    // Every waiting event, as the send thread hands them out.
    std::vector<KeyEventRecord> deliver()
    {
        RecordingPanelListener listener;
        deliverKeyEvents(keyboard, listener);
        return listener.keyEvents();
    }
};

TEST(KeyMachine, PressTakesTheTickCountAndTheSameImageChangesNothing)
{
    KeyRig rig;
    rig.image(1234, kUtilityBit);
    EXPECT_EQ(KEY_PRESS, rig.keyboard.getKeyState(KEY_UTILITY));
    EXPECT_EQ(1234u, rig.keyboard.getTimeStamp(KEY_UTILITY));
    EXPECT_EQ(1, rig.keyboard.ready());
    EXPECT_EQ(1, rig.keyboard.changed(KEY_UTILITY));
    EXPECT_EQ(KEY_RELEASE, rig.keyboard.getKeyState(KEY_STORE));
    EXPECT_EQ((std::vector<KeyEventRecord>{{KEY_UTILITY, KEY_PRESS, 1234}}), rig.deliver());
    EXPECT_EQ(0, rig.keyboard.ready());

    // The same image every tick: no step, so the hold time never runs out.
    for (uint32_t t = 1; t <= 600; ++t)
        rig.image(1234 + t, kUtilityBit);
    EXPECT_EQ(KEY_PRESS, rig.keyboard.getKeyState(KEY_UTILITY));
    EXPECT_TRUE(rig.deliver().empty());
}

TEST(KeyMachine, HeldAfterTheHoldTimeAndRepeatsEveryRepeatTime)
{
    struct Case {
        const char* name;
        unsigned repeatTime;
        unsigned ticks;
        std::vector<KeyEventRecord> expected;
        unsigned repeats;
    };
    const std::vector<Case> cases = {
        {"499 ticks: still a press", 0, 499, {{KEY_STORE, KEY_PRESS, 10}}, 0},
        {"500 ticks: one held", 0, 500, {{KEY_STORE, KEY_PRESS, 10}, {KEY_STORE, KEY_HELD, 0}}, 0},
        {"no repeats by default", 0, 3000, {{KEY_STORE, KEY_PRESS, 10}, {KEY_STORE, KEY_HELD, 0}}, 0},
        {"repeat every 50 ticks",
         50,
         600,
         {{KEY_STORE, KEY_PRESS, 10}, {KEY_STORE, KEY_HELD, 0}, {KEY_STORE, KEY_REPEAT, 0},
          {KEY_STORE, KEY_REPEAT, 0}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyRig rig;
        rig.keyboard.setRepeatTime(KEY_STORE, c.repeatTime);
        rig.image(10, kStoreBit);
        std::vector<KeyEventRecord> events = rig.deliver();
        std::vector<unsigned> repeatCounts;
        for (unsigned t = 1; t <= c.ticks; ++t) {
            rig.tick(10 + t);
            for (const KeyEventRecord& e : rig.deliver()) {
                events.push_back(e);
                if (e.state == KEY_REPEAT)
                    repeatCounts.push_back(rig.keyboard.getNumberOfRepeats(KEY_STORE));
            }
        }
        EXPECT_EQ(c.expected, events);
        EXPECT_EQ(c.repeats, rig.keyboard.getNumberOfRepeats(KEY_STORE));
        for (std::size_t i = 0; i < repeatCounts.size(); ++i)
            EXPECT_EQ(i + 1, repeatCounts[i]) << "the repeat count rises by one per repeat";
    }
}

TEST(KeyMachine, ReleaseOfAHeldKeyTakesTheTickCountAndResetsTheRepeats)
{
    KeyRig rig;
    rig.keyboard.setRepeatTime(KEY_SELECT, 10);
    rig.image(100, kSelectBit);
    for (uint32_t t = 101; t <= 620; ++t) {
        rig.tick(t);
        rig.deliver();
    }
    EXPECT_GT(rig.keyboard.getNumberOfRepeats(KEY_SELECT), 0u);
    rig.image(700, 0);
    EXPECT_EQ((std::vector<KeyEventRecord>{{KEY_SELECT, KEY_RELEASE, 700}}), rig.deliver());
    EXPECT_EQ(0u, rig.keyboard.getNumberOfRepeats(KEY_SELECT));
    EXPECT_EQ(500u, rig.keyboard.getHoldTime(KEY_SELECT));
    EXPECT_EQ(10u, rig.keyboard.getRepeatTime(KEY_SELECT));
}

// The send thread may take an event late (its handler of the one before
// waits for a lock): the hold time running out meanwhile must not put a held
// event in the place of the press, nor a repeat in the place of the held one.
TEST(KeyMachine, AnEventTakenLateIsNotReplacedByTheHoldOrRepeatTimer)
{
    struct Case {
        const char* name;
        unsigned repeatTime;
        unsigned ticksBeforeTheTake;
        std::vector<KeyEventRecord> taken;
        std::vector<KeyEventRecord> next;
    };
    const unsigned hold = Keyboard::kDefaultHoldTime;
    const std::vector<Case> cases = {
        {"a press, taken after twice the hold time",
         0,
         2 * hold,
         {{KEY_STORE, KEY_PRESS, 10}},
         {{KEY_STORE, KEY_HELD, 0}}},
        {"a held, taken after many repeat times",
         50,
         hold + 500,
         {{KEY_STORE, KEY_PRESS, 10}, {KEY_STORE, KEY_HELD, 0}},
         {{KEY_STORE, KEY_REPEAT, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyRig rig;
        rig.keyboard.setRepeatTime(KEY_STORE, c.repeatTime);
        rig.image(10, kStoreBit);
        std::vector<KeyEventRecord> taken;
        if (c.repeatTime != 0) {
            // The press taken at once; the held waits.
            taken = rig.deliver();
            for (unsigned t = 1; t <= hold; ++t)
                rig.tick(10 + t);
        }
        for (unsigned t = 1; t <= c.ticksBeforeTheTake; ++t)
            rig.tick(10 + hold + t);
        for (const KeyEventRecord& e : rig.deliver())
            taken.push_back(e);
        EXPECT_EQ(c.taken, taken);
        EXPECT_EQ(0u, rig.keyboard.getNumberOfRepeats(KEY_STORE)) << "no repeat counted while the held waited";
        // The time ran on: the next event comes at the next tick.
        rig.tick(10 + 2 * hold + c.ticksBeforeTheTake + 1);
        EXPECT_EQ(c.next, rig.deliver());
    }
}

TEST(KeyMachine, UndeliveredPressAndReleaseLeaveOnlyTheRelease)
{
    KeyRig rig;
    rig.image(5, kUtilityBit);
    rig.image(6, 0);
    EXPECT_EQ(KEY_RELEASE, rig.keyboard.getKeyState(KEY_UTILITY));
    EXPECT_EQ(1, rig.keyboard.changed(KEY_UTILITY));
    EXPECT_EQ((std::vector<KeyEventRecord>{{KEY_UTILITY, KEY_RELEASE, 6}}), rig.deliver());
}

// The front-panel driver asks for the next key image only while no event
// waits to be taken.
TEST(KeyMachine, EventsWaitUntilTakenOrCleared)
{
    struct Case {
        const char* name;
        std::function<void(KeyRig&)> step;
        bool waiting;
    };
    Keyboard::Event event{};
    const std::vector<Case> cases = {
        {"a fresh machine", [](KeyRig&) {}, false},
        {"a press recorded", [](KeyRig& rig) { rig.image(1, kStoreBit); }, true},
        {"a release-only take leaves the press",
         [&](KeyRig& rig) { EXPECT_FALSE(rig.keyboard.takeEvent(KEY_STORE, event, true)); }, true},
        {"the press taken", [&](KeyRig& rig) { EXPECT_TRUE(rig.keyboard.takeEvent(KEY_STORE, event, false)); },
         false},
        {"the same image again", [](KeyRig& rig) { rig.image(2, kStoreBit); }, false},
        {"held", [](KeyRig& rig) { for (uint32_t t = 3; t < 3 + Keyboard::kDefaultHoldTime; ++t) rig.tick(t); },
         true},
        {"delivered", [](KeyRig& rig) { rig.deliver(); }, false},
        {"released", [](KeyRig& rig) { rig.image(600, 0); }, true},
        {"its flag cleared: dropped", [](KeyRig& rig) { rig.keyboard.clearChanged(KEY_STORE); }, false},
    };
    KeyRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step(rig);
        EXPECT_EQ(c.waiting, rig.keyboard.eventsWaiting());
    }
}

TEST(KeyMachine, ReleasesAreDeliveredBeforePressesOfTheSameTick)
{
    KeyRig rig;
    rig.image(1, kUtilityBit); // Utility (key 5) down
    rig.deliver();
    rig.image(2, kSelectBit); // Utility up, Select (key 0) down in one image
    EXPECT_EQ((std::vector<KeyEventRecord>{{KEY_UTILITY, KEY_RELEASE, 2}, {KEY_SELECT, KEY_PRESS, 2}}), rig.deliver());
}

TEST(KeyMachine, UnknownKeysAndUnusedImageBits)
{
    KeyRig rig;
    rig.image(1, 1u << 16 | 1u << 22 | 1u << 23);
    for (int k = 0; k < kNumberOfKeys; ++k)
        EXPECT_EQ(KEY_RELEASE, rig.keyboard.getKeyState(static_cast<KEY_ID>(k)));
    EXPECT_TRUE(rig.deliver().empty());
    const KEY_ID bad = static_cast<KEY_ID>(21);
    rig.keyboard.setHoldTime(bad, 3);
    EXPECT_EQ(0u, rig.keyboard.getHoldTime(bad));
    EXPECT_EQ(KEY_RELEASE, rig.keyboard.getKeyState(bad));
    Keyboard::Event event{};
    EXPECT_FALSE(rig.keyboard.takeEvent(bad, event, false));
}

// Keeps each key's last event and counts events that come twice or out of
// order (time stamps of presses and releases only grow).
class LastEventListener : public IFrontPanelDriver::IFrontPanelListener {
public:
    virtual ~LastEventListener() = default;
    void FrontPanelOnKeyChange(KEY_ID key, KEY_STATE state, unsigned long timeStamp) override
    {
        std::lock_guard<std::mutex> guard(lock);
        if ((state == KEY_PRESS || state == KEY_RELEASE) && timeStamp <= lastStamp[key])
            ++disorders;
        if (state == KEY_PRESS || state == KEY_RELEASE)
            lastStamp[key] = timeStamp;
        last[key] = {key, state, timeStamp};
    }
    void FrontPanelOnEncoderChange(ENCODER_ID, int, unsigned long) override {}

    std::mutex lock;
    KeyEventRecord last[kNumberOfKeys] = {};
    unsigned long lastStamp[kNumberOfKeys] = {};
    unsigned disorders = 0;
};

// The scan thread steps the machine while the send thread delivers: no event
// may be lost between the delivery's read of a key and the clearing of its
// changed flag, and none be delivered twice. Each burst changes the image
// every tick while the sender runs; then all keys go up, and once everything
// is delivered each key that went up must have its release as last event.
TEST(KeyMachine, ConcurrentDeliveryLosesNoReleaseAndRepeatsNoEvent)
{
    KeyRig rig;
    LastEventListener listener;
    std::atomic<bool> stop{false};
    std::atomic<bool> busy{false};
    std::thread sender([&] {
        while (!stop.load()) {
            busy = true;
            if (rig.keyboard.ready() != 0)
                deliverKeyEvents(rig.keyboard, listener);
            busy = false;
            std::this_thread::yield();
        }
    });
    // Busy is read last: a delivery that took its events before the other
    // reads is still marked busy.
    auto drained = [&] {
        if (rig.keyboard.ready() != 0)
            return false;
        for (int k = 0; k < kNumberOfKeys; ++k) {
            if (rig.keyboard.changed(static_cast<KEY_ID>(k)) != 0)
                return false;
        }
        return !busy.load();
    };
    std::mt19937 random(7);
    uint32_t tick = 1;
    unsigned lost = 0;
    for (int burst = 0; burst < 2000; ++burst) {
        for (int step = 0; step < 6; ++step)
            rig.image(tick++, random() & 0x3FFFFF);
        rig.image(tick, 0);
        // Bounded, so that a machine that never drains fails the test and
        // the sender is still stopped and joined.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool done = drained();
        while (!done && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
            done = drained();
        }
        if (!done) {
            ADD_FAILURE() << "burst " << burst << ": the events were never all delivered";
            break;
        }
        std::lock_guard<std::mutex> guard(listener.lock);
        for (int k = 0; k < kNumberOfKeys; ++k) {
            const KEY_ID key = static_cast<KEY_ID>(k);
            if (rig.keyboard.getTimeStamp(key) == tick &&
                !(listener.last[k].state == KEY_RELEASE && listener.last[k].timeStamp == tick))
                ++lost;
        }
        ++tick;
    }
    stop = true;
    sender.join();
    EXPECT_EQ(0u, lost) << "releases lost";
    EXPECT_EQ(0u, listener.disorders) << "events delivered twice or out of order";
}

// An encoder machine over its own parser and tick count.
struct EncoderRig {
    FrontPanel parser;
    FakeTickTimer timer;
    Encoder encoder{parser, &timer};

    void count(uint32_t tick, int steps)
    {
        sendCount(parser, steps);
        timer.count = tick;
        encoder.process();
    }
};

TEST(EncoderMachine, CountsAddUpUntilReadAndCarryTheirDeltaTime)
{
    EncoderRig rig;
    rig.count(40, 3);
    rig.count(41, -1);
    EXPECT_EQ(1, rig.encoder.ready());
    EXPECT_EQ(1, rig.encoder.changed(ENCODER_MAIN));
    EXPECT_EQ(41u, rig.encoder.readEncoderDeltaTime(ENCODER_MAIN)) << "the first delta counts from 0";
    EXPECT_EQ(2, rig.encoder.readEncoder(ENCODER_MAIN));
    EXPECT_EQ(0, rig.encoder.readEncoder(ENCODER_MAIN));
    EXPECT_EQ(0, rig.encoder.changed(ENCODER_MAIN));

    rig.count(70, -4);
    RecordingPanelListener listener;
    deliverEncoderEvents(rig.encoder, listener);
    EXPECT_EQ((std::vector<EncoderEventRecord>{{ENCODER_MAIN, -4, 29}}), listener.encoderEvents());
    EXPECT_EQ(0, rig.encoder.ready());
    deliverEncoderEvents(rig.encoder, listener);
    EXPECT_EQ(1u, listener.encoderEvents().size()) << "nothing new: no event";
}

TEST(EncoderMachine, NoCountNoStepAndTheDeltaSpansTheWrap)
{
    EncoderRig rig;
    rig.timer.count = 5;
    rig.encoder.process();
    EXPECT_EQ(0, rig.encoder.ready());
    rig.count(0xFFFFFFF0u, 1);
    rig.encoder.readEncoder(ENCODER_MAIN);
    rig.count(0x10, 1);
    EXPECT_EQ(0x20u, rig.encoder.readEncoderDeltaTime(ENCODER_MAIN));
    const ENCODER_ID other = static_cast<ENCODER_ID>(1);
    EXPECT_EQ(0, rig.encoder.changed(other));
    EXPECT_EQ(0, rig.encoder.readEncoder(other));
    EXPECT_EQ(0u, rig.encoder.readEncoderDeltaTime(other));
    rig.encoder.setReady();
    EXPECT_EQ(1, rig.encoder.ready());
}

// Channel 1 wraps between the reads: the count must come from one pair.
class WrappingTimer : public Platform::DeviceRegisters {
public:
    uint32_t read(uint32_t offset) override
    {
        if (offset == 0x90)
            return high;
        if (offset == 0x50) {
            const uint32_t low = first ? 0xFFFF : 0x0000;
            if (first)
                high = 1; // the wrap lands right after this read
            first = false;
            return low;
        }
        return 0;
    }
    void write(uint32_t, uint32_t) override {}
    uint32_t high = 0;
    bool first = true;
};

TEST(TickCount, ReadsAConsistentPairAcrossTheWrap)
{
    WrappingTimer timer;
    EXPECT_EQ(0x00010000u, readTickCount(&timer));
    EXPECT_EQ(0u, readTickCount(nullptr));
}

} // namespace
