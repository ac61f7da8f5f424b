// The LED facade with a recording front-panel driver and view outbox: what
// each change sends to both, the LED picture it keeps, blinking on its own
// thread (with short blink times) and the picture's save and restore.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FakeModelConsole.h"
#include "tests/support/PublishedFakes.h"
#include "ui/DisplayUI.h"

using ControllerTest::eventually;
using ControllerTest::PublishedFakes;

namespace {

using Strings = std::vector<std::string>;

// Waits until the log has stopped growing for a few blink periods (5 s at
// most: a log that never settles is returned as it is, to fail the test).
Strings settledLog(ControllerTest::CallLog& log)
{
    Strings before = log.all();
    for (int round = 0; round < 33; ++round) {
        // The shortest period DisplayUI accepts is 50 ms, so with the short blink times 150 ms
        // spans about three periods and an LED that still blinks changes the log between two
        // looks. 33 rounds of 150 ms make 4.95 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Strings now = log.all();
        if (now == before)
            return now;
        before = now;
    }
    return before;
}

// Counts in a snapshot already taken, so further calls by the blink thread cannot shift the result
// between two checks.
std::size_t countIn(const Strings& calls, const std::string& call)
{
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

class DisplayUITest : public ::testing::Test {
protected:
    // A fixture member outlives the DisplayUI objects local to a test body, so a blink thread
    // still running at the end of the test has its recorders.
    PublishedFakes fakes;
};

struct LedCase {
    const char* name;
    bool litFirst; // the LED was switched on before
    LED_ID led;
    LED_STATE state;
    bool flush;
    // The picture reaches up to the highest LED touched: LED 20 gives 21 entries, LED 0 gives one.
    std::vector<bool> bitsAfter;
    Strings outbox;
    Strings panel;
};

TEST_F(DisplayUITest, LedOnOffMarksOnlyStateOneAndPassesEveryStateOn)
{
    const std::vector<bool> only20 = [] {
        std::vector<bool> bits(21, false);
        bits[20] = true;
        return bits;
    }();
    // The second case has a state that is neither on nor off: the panel and the outbox get the 2
    // unchanged, while the kept bit turns false because just state 1 counts as lit.
    const LedCase cases[] = {
        {"LED 20 on, no flush, on a fresh DisplayUI", false, LED_CLIP_R, LED_ON, false, only20, {"setLED 20 1"},
         {"ledOnOff 20 1"}},
        {"LED 5 state 2 with flush after it was on", true, LED_XOVER, static_cast<LED_STATE>(2), true,
         std::vector<bool>(6, false), {"setLED 5 1", "setLED 5 2"}, {"ledOnOff 5 1", "ledOnOff 5 2", "flush"}},
        {"LED 0 off grows the bits with the bit clear", false, LED_WIZARD, LED_OFF, false, std::vector<bool>(1, false),
         {"setLED 0 0"}, {"ledOnOff 0 0"}},
    };
    for (const LedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the DisplayUI is made, which removes what the previous case's object sent
        // at its end and keeps anything the new one sends at its start.
        fakes.panel->log.clear();
        fakes.outbox->log.clear();
        DisplayUI display;
        if (c.litFirst)
            display.ledOnOff(c.led, LED_ON, false);
        display.ledOnOff(c.led, c.state, c.flush);
        EXPECT_EQ(display.getLedState(), c.bitsAfter);
        EXPECT_EQ(fakes.outbox->log.all(), c.outbox);
        // Waits for the panel log to settle, so a late call from the blink thread would show up as
        // an extra entry.
        EXPECT_EQ(settledLog(fakes.panel->log), c.panel);
    }
}

TEST_F(DisplayUITest, DualLedsMetersAndBlankingGoToBothAndFlushOnlyWhenAsked)
{
    struct Case {
        const char* name;
        void (*change)(DisplayUI&, bool);
        const char* outbox;
        const char* panel;
    };
    // The expected texts carry the numeric values of the enumerators, for example 3 and 2 for the
    // dual LED, so a renumbering shows here.
    const Case cases[] = {
        {"dual LED", [](DisplayUI& d, bool f) { d.dualLedOnOff(DLED_MID_R, DLED_YELLOW, f); }, "setDualLED 3 2",
         "dualLedOnOff 3 2"},
        {"all dual LEDs off", [](DisplayUI& d, bool f) { d.allDualLedsOff(f); }, "blankAllDualLED", "allDualLedsOff"},
        {"meter", [](DisplayUI& d, bool f) { d.setMeter(METER_HIGH_L, METER_SEG_4, f); }, "setMeterLED 6 9",
         "setMeter 6 9"},
    };
    DisplayUI display;
    for (const Case& c : cases) {
        for (const bool flush : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (flush ? " with flush" : " without flush"));
            fakes.panel->log.clear();
            fakes.outbox->log.clear();
            c.change(display, flush);
            // The same single call with and without the flush: a flush goes to the panel and is
            // not mirrored.
            EXPECT_EQ(fakes.outbox->log.all(), Strings{c.outbox});
            Strings panel{c.panel};
            if (flush)
                panel.push_back("flush");
            EXPECT_EQ(fakes.panel->log.all(), panel);
            EXPECT_TRUE(display.getLedState().empty()) << "dual LEDs and meters keep no state";
        }
    }
    fakes.panel->log.clear();
    display.flush();
    EXPECT_EQ(fakes.panel->log.all(), Strings{"flush"});
}

TEST_F(DisplayUITest, BlinkingCyclesTheLedAndCountsItOnce)
{
    DisplayUI display;
    // A period of 20 ms is below the minimum and becomes 50, so a few cycles pass quickly.
    display.setBlinkRepeatHoldTime(10, 20, false);
    display.ledBlinkOnOff(LED_GEQ, LED_ON, false);
    display.ledBlinkOnOff(LED_GEQ, LED_ON, false); // a second start of the same LED counts once
    // Waits for the second off phase, which has two on phases before it; that is what the outbox
    // check relies on.
    ASSERT_TRUE(eventually([&] { return fakes.panel->log.count("ledOnOff 4 0") >= 2; }));
    EXPECT_GE(fakes.outbox->log.count("setLED 4 1"), 2u) << "every phase is mirrored";

    // One stop ends the blinking: the thread goes idle and sends nothing more.
    display.ledBlinkOnOff(LED_GEQ, LED_OFF, false);
    const Strings after = settledLog(fakes.panel->log);
    ASSERT_FALSE(after.empty());
    // The log may end with the blink thread's flush, so the last LED call is then the entry before
    // it.
    const std::string last = after.back() == "flush" ? after[after.size() - 2] : after.back();
    EXPECT_TRUE(last == "ledOnOff 4 1" || last == "ledOnOff 4 0") << "the LED keeps what the last phase left";
    // Two more periods of 50 ms, in which an LED still blinking would have added calls.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(fakes.panel->log.all(), after);
}

TEST_F(DisplayUITest, AllLedsOffStopsBlinkingWithOneBlankAndOnlyTheBlinkThreadsFlush)
{
    DisplayUI display;
    display.setBlinkRepeatHoldTime(10, 20, false);
    display.ledOnOff(LED_STORE, LED_ON, false);
    display.ledBlinkOnOff(LED_PEQ, LED_ON, false);
    display.ledBlinkOnOff(LED_RTA, LED_ON, false);
    // Waits until one of the two blinking LEDs has gone through an on phase, so the blanking below
    // interrupts blinking that is well under way.
    ASSERT_TRUE(eventually([&] { return fakes.panel->log.count("ledOnOff 12 0") >= 1; }));

    display.allLedsOff(false);
    // The picture becomes empty, not a row of false bits, and the steady LED set above is
    // forgotten as well.
    EXPECT_TRUE(display.getLedState().empty());
    const Strings panel = settledLog(fakes.panel->log);
    EXPECT_EQ(countIn(panel, "allLedsOff"), 1u);
    EXPECT_EQ(fakes.outbox->log.count("blankAllLED"), 1u);
    ASSERT_EQ(panel.back(), "allLedsOff") << "no flush after the blank, no blinking either";
    // The caller asked for no flush, so this one belongs to the blink thread; it has to come
    // before the blank, or the blank would not be the last call.
    EXPECT_EQ(panel[panel.size() - 2], "flush") << "the interrupted blink thread flushes";

    // A restore of that empty picture leaves everything off and flushes once.
    fakes.panel->log.clear();
    fakes.outbox->log.clear();
    display.setLedState(display.getLedState());
    EXPECT_EQ(settledLog(fakes.panel->log), (Strings{"allLedsOff", "flush"}));
    EXPECT_EQ(fakes.outbox->log.all(), Strings{"blankAllLED"});
}

TEST_F(DisplayUITest, SetLedStateRestoresTheSavedPictureInOrderWithOneFlush)
{
    DisplayUI display;
    display.setBlinkRepeatHoldTime(10, 20, false);
    display.ledOnOff(LED_MUTE_HIGH_R, LED_ON, false);
    display.ledOnOff(LED_RECALL, LED_ON, false);
    display.ledOnOff(LED_UTILITY, LED_ON, false);
    display.ledOnOff(LED_UTILITY, LED_OFF, false);
    // A copy of the picture: later changes to the display do not reach it. LED_UTILITY, switched
    // on and off again, is in it as a false bit.
    const std::vector<bool> saved = display.getLedState();
    // This steady LED and the blinking one after it are started after the copy was taken, so the
    // restore must remove both.
    display.ledOnOff(LED_DELAY, LED_ON, true);
    display.ledBlinkOnOff(LED_LIMITER, LED_ON, false);
    fakes.panel->log.clear();
    fakes.outbox->log.clear();

    display.setLedState(saved);
    EXPECT_EQ(display.getLedState(), saved);
    const Strings panel = settledLog(fakes.panel->log);
    // Looks at the last four calls alone, because the blink thread may still have written some
    // between the clearing and the restore.
    const Strings tail(panel.end() - 4, panel.end());
    // Lit LEDs are sent by rising number after one blank. An LED with a false bit gets no call,
    // since the blank already covers it.
    EXPECT_EQ(tail, (Strings{"allLedsOff", "ledOnOff 1 1", "ledOnOff 18 1", "flush"}));
    EXPECT_EQ(fakes.outbox->log.all().back(), "setLED 18 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(fakes.panel->log.all(), panel) << "blinking stopped";
}

TEST_F(DisplayUITest, BlinkTimesKeepThePeriodAtLeastFiftyAndTheOnTime)
{
    struct Case {
        unsigned on, period, expectedOn, expectedPeriod;
    };
    // The period is first raised to 50 and then to the on time: 300/20 becomes 50 and then 300,
    // 10/40 becomes 50, and 200/900 stays as it is.
    const Case cases[] = {{300, 20, 300, 300}, {100, 30, 100, 100}, {10, 40, 10, 50}, {200, 900, 200, 900}};
    DisplayUI display;
    // The defaults before any setting: half a second on in a period of one second.
    EXPECT_EQ(display.blinkOnTime(), 500u);
    EXPECT_EQ(display.blinkPeriod(), 1000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + "/" + std::to_string(c.period));
        display.setBlinkRepeatHoldTime(c.on, c.period, true);
        EXPECT_EQ(display.blinkOnTime(), c.expectedOn);
        EXPECT_EQ(display.blinkPeriod(), c.expectedPeriod);
    }
}

TEST_F(DisplayUITest, DestroyingSwitchesItsBlinkingLedsOffAndFlushes)
{
    {
        DisplayUI display;
        // The long on time keeps the LED in its first on phase until the object goes, so the off
        // call expected below comes from the destruction and not from an ordinary off phase.
        display.setBlinkRepeatHoldTime(500, 1000, false);
        display.ledBlinkOnOff(LED_FENRIX, LED_ON, false);
        ASSERT_TRUE(eventually([&] { return fakes.panel->log.count("ledOnOff 7 1") == 1; }));
        fakes.panel->log.clear();
    }
    EXPECT_EQ(fakes.panel->log.all(), (Strings{"ledOnOff 7 0", "flush"}));
}

TEST(DisplayUIWithoutProcessObjects, MadeBeforeTheOutboxItNeverMirrorsAndWithoutADriverNothingReachesThePanel)
{
    PublishedFakes::Parts noOutbox;
    noOutbox.outbox = false;
    PublishedFakes fakes(noOutbox);
    // Made while no outbox is published. The one published below does not reach it, so a DisplayUI
    // must be made after the outbox to mirror its changes.
    DisplayUI early;
    auto outbox = std::make_unique<ControllerTest::RecordingOutbox>();
    // Ownership passes on with the publishing, so this plain pointer is kept to read the log
    // afterwards.
    ControllerTest::RecordingOutbox* recording = outbox.get();
    publishViewOutbox(std::move(outbox));
    early.ledOnOff(LED_RTA, LED_ON, true);
    early.setMeter(METER_LOW_L, METER_3, false);
    early.allLedsOff(false);
    EXPECT_TRUE(recording->log.all().empty());
    // Shows that the calls were carried out; an empty outbox log alone would also fit a display
    // that did nothing.
    EXPECT_EQ(fakes.panel->log.count("ledOnOff 12 1"), 1u);

    publishFrontPanelDriver(nullptr);
    const Strings panelBefore = fakes.panel->log.all();
    {
        DisplayUI noPanel;
        noPanel.ledOnOff(LED_RTA, LED_ON, true);
        EXPECT_EQ(recording->log.all(), Strings{"setLED 12 1"}) << "mirrored without a driver";
        noPanel.ledBlinkOnOff(LED_PEQ, LED_ON, false);
        // The blink thread mirrors too; once its first phase is in, the
        // DisplayUI goes, and its joined thread writes nothing more.
        EXPECT_TRUE(eventually([&] { return recording->log.count("setLED 6 1") >= 1; }));
        // LED 12 gives 13 entries; the blinking LED 6 lies below it and adds none.
        EXPECT_EQ(noPanel.getLedState().size(), 13u);
    }
    const Strings mirrored = recording->log.all();
    // At least the steady LED, the first on phase and the final off call made as the DisplayUI
    // goes.
    ASSERT_GE(mirrored.size(), 3u);
    EXPECT_EQ(mirrored[0], "setLED 12 1");
    EXPECT_EQ(mirrored[1], "setLED 6 1");
    // Only the blinking LED follows, and it is off at the end.
    for (std::size_t i = 2; i < mirrored.size(); ++i)
        EXPECT_TRUE(mirrored[i] == "setLED 6 1" || mirrored[i] == "setLED 6 0") << i << ": " << mirrored[i];
    EXPECT_EQ(mirrored.back(), "setLED 6 0");
    EXPECT_EQ(fakes.panel->log.all(), panelBefore) << "a driver published before reached the panel";
}

} // namespace
