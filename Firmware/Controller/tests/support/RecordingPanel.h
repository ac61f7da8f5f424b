/*
 * Fakes of the front panel and the view outbox that turn calls into short texts in a CallLog,
 * which a test reads back and compares. Each fake owns its log, so order is known within one fake
 * but not between the two. Enum arguments are written as their numbers, so expected texts must use
 * numbers too. The log takes its own lock on each operation, which lets a test read it while
 * another thread drives the fake.
 */
#ifndef CONTROLLER_TESTS_RECORDINGPANEL_H
#define CONTROLLER_TESTS_RECORDINGPANEL_H

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "frontpanel/IFrontPanelDriver.h"
#include "viewserver/ViewOutbox.h"

namespace ControllerTest {

// A thread-safe list of the calls a fake received, as short texts.
class CallLog {
public:
    void add(const std::string& call)
    {
        std::lock_guard<std::mutex> guard(mutex);
        calls.push_back(call);
    }
    // Returns a copy made under the lock, so the caller can walk it while further calls are being
    // added.
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }
    // Counts whole texts, not beginnings: "ledOnOff 2 1" does not count an entry "ledOnOff 20 1".
    std::size_t count(const std::string& call)
    {
        std::lock_guard<std::mutex> guard(mutex);
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(mutex);
        calls.clear();
    }

private:
    std::mutex mutex;
    std::vector<std::string> calls;
};

// A front-panel driver that records every call ("ledOnOff 20 1", "flush" ...)
// and answers key states and times from tables the test sets.
class RecordingPanel : public IFrontPanelDriver {
public:
    virtual ~RecordingPanel() = default;

    KEY_STATE getKeyState(KEY_ID key) override
    {
        log.add("getKeyState " + std::to_string(key));
        // at() throws std::out_of_range for a key outside the table; the call is already in the
        // log by then.
        return keyStates.at(static_cast<std::size_t>(key));
    }
    void setHoldTime(KEY_ID key, unsigned ticks) override
    {
        log.add("setHoldTime " + std::to_string(key) + " " + std::to_string(ticks));
    }
    // Depends on the key alone, whatever setHoldTime was given, and leaves no log entry. Key 5
    // answers 1005 here and 2005 from getRepeatTime, so a mixed-up key or getter shows in the
    // number.
    unsigned getHoldTime(KEY_ID key) override { return 1000 + static_cast<unsigned>(key); }
    void setRepeatTime(KEY_ID key, unsigned ticks) override
    {
        log.add("setRepeatTime " + std::to_string(key) + " " + std::to_string(ticks));
    }
    unsigned getRepeatTime(KEY_ID key) override { return 2000 + static_cast<unsigned>(key); }
    void flush() override { log.add("flush"); }
    void ledOnOff(LED_ID led, LED_STATE state) override
    {
        log.add("ledOnOff " + std::to_string(led) + " " + std::to_string(state));
    }
    void allLedsOff() override { log.add("allLedsOff"); }
    void dualLedOnOff(DLED_ID led, DLED_STATE state) override
    {
        log.add("dualLedOnOff " + std::to_string(led) + " " + std::to_string(state));
    }
    void allDualLedsOff() override { log.add("allDualLedsOff"); }
    void setMeter(METER_ID meter, METER_STATE state) override
    {
        log.add("setMeter " + std::to_string(meter) + " " + std::to_string(state));
    }

    CallLog log;
    // Filled explicitly, so keys the test leaves alone read as released whatever number
    // KEY_RELEASE has. The log's lock does not cover this table: set it before another thread asks
    // for key states.
    std::array<KEY_STATE, kNumberOfKeys> keyStates = [] {
        std::array<KEY_STATE, kNumberOfKeys> states{};
        states.fill(KEY_RELEASE);
        return states;
    }();
};

// A view outbox that records every call ("setLED 20 1", "blankAllLED" ...)
// instead of building lines.
class RecordingOutbox : public ViewOutbox {
public:
    // This and the other overrides do not call the base class, so the log entry is their whole
    // effect.
    void setLED(LED_ID led, LED_STATE state) override
    {
        log.add("setLED " + std::to_string(led) + " " + std::to_string(state));
    }
    void blankAllLED() override { log.add("blankAllLED"); }
    void setDualLED(DLED_ID led, DLED_STATE state) override
    {
        log.add("setDualLED " + std::to_string(led) + " " + std::to_string(state));
    }
    void blankAllDualLED() override { log.add("blankAllDualLED"); }
    void setMeterLED(METER_ID meter, METER_STATE state) override
    {
        log.add("setMeterLED " + std::to_string(meter) + " " + std::to_string(state));
    }

    CallLog log;
};

} // namespace ControllerTest

#endif
