// The view outbox's mirror lines, its meter de-duplication and the
// replacement of its sink while other threads send.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "viewserver/ViewOutbox.h"

namespace {

using OutboxLines = std::vector<std::string>;

// Each change runs twice on a fresh outbox, first without a sink and then with one. The meter case
// shows why the first run must leave no trace: had its state been recorded, the second call would
// count as a repeat and send nothing.
TEST(ViewOutboxLines, EachChangeIsOneLineInTheViewsSpelling)
{
    struct Case {
        const char* name;
        void (*change)(ViewOutbox&);
        const char* line;
    };
    const Case cases[] = {
        {"LED", [](ViewOutbox& o) { o.setLED(LED_XOVER, LED_ON); }, "ledSetState 5 1\n"},
        {"LED off", [](ViewOutbox& o) { o.setLED(LED_CLIP_R, LED_OFF); }, "ledSetState 20 0\n"},
        {"dual LED", [](ViewOutbox& o) { o.setDualLED(DLED_HIGH_R, DLED_GREEN); }, "dualLEDSetState 5 3\n"},
        {"meter", [](ViewOutbox& o) { o.setMeterLED(METER_INPUT_R, METER_SEG_6); }, "meterSetState 1 11\n"},
        {"all LEDs", [](ViewOutbox& o) { o.blankAllLED(); }, "ledBlankAll\n"},
        {"all dual LEDs", [](ViewOutbox& o) { o.blankAllDualLED(); }, "dualLedBlankAll\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewOutbox outbox;
        c.change(outbox); // no sink yet: nothing, and nothing remembered
        OutboxLines lines;
        outbox.setViewOutbox([&lines](std::string line) { lines.push_back(line); });
        c.change(outbox);
        EXPECT_EQ(lines, OutboxLines{c.line});
    }
}

TEST(ViewOutboxLines, AMeterIsSentOnlyWhenItsStateChanges)
{
    ViewOutbox outbox;
    outbox.setMeterLED(METER_LOW_L, METER_4); // no sink: not recorded as sent
    OutboxLines lines;
    outbox.setViewOutbox([&lines](std::string line) { lines.push_back(line); });
    // The table starts at 0 for a meter, so switching METER_LOW_R off is no change and gives no
    // line.
    outbox.setMeterLED(METER_LOW_R, METER_OFF); // 0 was the last state sent
    outbox.setMeterLED(METER_LOW_L, METER_4);
    outbox.setMeterLED(METER_LOW_L, METER_4);
    // De-duplication is per meter: METER_MID_L sends its 4 although METER_LOW_L has just sent the
    // same state.
    outbox.setMeterLED(METER_MID_L, METER_4);
    outbox.setMeterLED(METER_LOW_L, METER_OFF);
    // Ids just past either end of the meter table, 8 and -1, must give no line.
    outbox.setMeterLED(static_cast<METER_ID>(8), METER_2);
    outbox.setMeterLED(static_cast<METER_ID>(-1), METER_2);
    EXPECT_EQ(lines, (OutboxLines{"meterSetState 2 4\n", "meterSetState 4 4\n", "meterSetState 2 0\n"}));

    // The table belongs to the outbox, not to a connection.
    OutboxLines second;
    outbox.setViewOutbox([&second](std::string line) { second.push_back(line); });
    outbox.setMeterLED(METER_MID_L, METER_4);
    EXPECT_TRUE(second.empty());
}

TEST(ViewOutboxSink, NoLineReachesASinkOnceItsReplacementHasReturned)
{
    ViewOutbox outbox;
    std::atomic<bool> stop{false};
    std::atomic<int> lateLines{0};
    std::atomic<int> delivered{0};
    std::thread sender([&] {
        while (!stop.load())
            outbox.setLED(LED_RTA, LED_ON);
    });
    for (int round = 0; round < 200; ++round) {
        // The sink shares ownership of the flag, so a late call could still read it after this
        // round has ended.
        auto retired = std::make_shared<std::atomic<bool>>(false);
        outbox.setViewOutbox([retired, &lateLines, &delivered](std::string line) {
            if (retired->load())
                ++lateLines;
            if (line == "ledSetState 12 1\n")
                ++delivered;
        });
        const int before = delivered.load();
        // The wait gives the sender a chance to use this round's sink. It is bounded, so a round
        // without a delivery ends as well; the final check asks for one delivery over all rounds.
        for (int spin = 0; spin < 100000 && delivered.load() == before; ++spin)
            std::this_thread::yield();
        // The flag is set after the replacement has returned. Set earlier, it would count lines
        // that were rightly under way during the call.
        outbox.setViewOutbox(nullptr);
        retired->store(true);
    }
    stop.store(true);
    sender.join();
    EXPECT_EQ(lateLines.load(), 0);
    EXPECT_GT(delivered.load(), 0);
}

} // namespace
