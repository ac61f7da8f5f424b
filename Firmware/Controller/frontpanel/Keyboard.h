#ifndef CONTROLLER_KEYBOARD_H
#define CONTROLLER_KEYBOARD_H

#include <array>
#include <atomic>
#include <cstdint>

#include "frontpanel/FrontPanelIds.h"

class FrontPanel;
namespace Platform {
class DeviceRegisters;
}

// The key machine: one step per 2 ms tick on the front-panel driver's scan
// thread turns the panel's key image into press, held, repeat and release
// events with their time stamps (the tick count at a press or release, 0 for
// held and repeat). An event is only marked; one not yet delivered is
// delivered once, with the state the key has at delivery time. Only a new
// key image changes that state before the take: the hold and repeat timers
// wait for it.
//
// The scan thread is the only writer of the records and takes no lock. Each
// event bumps the key's event number around its writes, so the delivering
// thread reads a consistent (state, time stamp) and never hands out the same
// event twice, and a new event that lands while it delivers stays marked.
class Keyboard {
public:
    static constexpr unsigned kDefaultHoldTime = 500;

    // A waiting event as the delivering thread takes it.
    struct Event {
        KEY_STATE state;
        unsigned long timeStamp;
    };

    // The process-wide machine, built on first use over the process-wide
    // parser and its own mapping of the timer block.
    static Keyboard& getKeyboardInstance();

    // A machine over this parser and tick timer (null: the tick count reads 0).
    Keyboard(FrontPanel& parser, Platform::DeviceRegisters* timer);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // One tick.
    void process();

    int ready() const { return static_cast<int>(m_ready.load()); }
    void clearReady() { m_ready.store(0); }
    int changed(KEY_ID key) const;
    void clearChanged(KEY_ID key);
    KEY_STATE getKeyState(KEY_ID key) const;
    // True while every key is up: a tick then moves no key's timing on.
    bool allKeysUp() const;
    unsigned getHoldTime(KEY_ID key) const;
    void setHoldTime(KEY_ID key, unsigned ticks);
    unsigned getRepeatTime(KEY_ID key) const;
    void setRepeatTime(KEY_ID key, unsigned ticks);
    unsigned getNumberOfRepeats(KEY_ID key) const;
    unsigned long getTimeStamp(KEY_ID key) const;

    // Takes the key's waiting event: clears its changed flag before reading,
    // so an event recorded meanwhile stays marked for the next delivery.
    // With onlyRelease, an event that is not a release stays waiting. False
    // when nothing new waits.
    bool takeEvent(KEY_ID key, Event& event, bool onlyRelease);
    // True while an event is recorded that takeEvent has not taken yet.
    bool eventsWaiting() const;

    uint32_t GetCurrentTimestamp() const;

private:
    enum RecordState : uint32_t { kUp = 0, kDown = 1, kHeld = 2, kRepeating = 3 };

    struct Record {
        std::atomic<uint32_t> state{kUp};
        std::atomic<uint32_t> changed{0};
        std::atomic<uint32_t> holdTime{kDefaultHoldTime};
        std::atomic<uint32_t> repeatTime{0};
        std::atomic<uint32_t> repeats{0};
        std::atomic<uint32_t> timeStamp{0};
        uint32_t ticks = 0;                  // scan thread only
        std::atomic<uint32_t> eventNumber{0}; // odd while an event is written
        std::atomic<uint32_t> delivered{0};   // written by the delivering thread only
    };

    static bool validKey(KEY_ID key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < kNumberOfKeys; }
    // Records one event of the key (scan thread).
    // Whether the key's last event has been taken (or dropped).
    static bool taken(const Record& record);
    void recordEvent(Record& record, uint32_t state, uint32_t timeStamp, uint32_t repeats);
    void takeImage();
    void advanceTimers();

    std::array<Record, kNumberOfKeys> m_keys;
    uint32_t m_keyImage = 0;
    uint32_t m_previousImage = 0;
    std::atomic<uint32_t> m_ready{0};
    FrontPanel& m_parser;
    Platform::DeviceRegisters* m_timer;
};

#endif
