#ifndef CONTROLLER_DISPLAYUI_H
#define CONTROLLER_DISPLAYUI_H

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "frontpanel/FrontPanelIds.h"

class IFrontPanelDriver;
class IViewOutbox;

// The LEDs and meters as a mode sees them: every change goes to the view
// outbox (mirrored to the newest remote view) and to the front-panel driver;
// callers batch changes and flush once. Single LEDs the DisplayUI lit are
// remembered, so a screen can save and restore the picture, and LEDs blink
// on a thread of the DisplayUI's own.
//
// Locks: the LED-state bits and the calls to the outbox and the driver that
// go with them are made under the LED mutex, a leaf lock taken before the
// outbox's; the blink flags under the blink mutex, never held while an LED
// changes. Nothing calls back into a DisplayUI.
class DisplayUI {
public:
    static constexpr unsigned kDefaultBlinkOnMs = 500;
    static constexpr unsigned kDefaultBlinkPeriodMs = 1000;
    static constexpr unsigned kMinimumBlinkPeriodMs = 50;

    // Takes the outbox and the driver the process has now (either may be
    // missing: then nothing is mirrored, or nothing reaches the panel, for
    // the DisplayUI's whole life) and starts the blink thread.
    DisplayUI();
    DisplayUI(const DisplayUI&) = delete;
    DisplayUI& operator=(const DisplayUI&) = delete;
    // Stops the blink thread (its blinking LEDs go off) and joins it.
    ~DisplayUI();

    // A state of 1 lights the LED and marks it lit; any other state is passed
    // on as it is and clears the mark.
    void ledOnOff(LED_ID led, LED_STATE state, bool flush);
    // Stops all blinking, waits for the blink thread to go idle, forgets
    // every lit LED and switches all LEDs off.
    void allLedsOff(bool flush);
    // State 1 starts blinking the LED, any other state stops it; the LED
    // keeps what the last blink phase left. The flush flag is not used.
    void ledBlinkOnOff(LED_ID led, LED_STATE state, bool flush);
    void dualLedOnOff(DLED_ID led, DLED_STATE state, bool flush);
    void allDualLedsOff(bool flush);
    void setMeter(METER_ID meter, METER_STATE state, bool flush);
    void flush();

    // The LEDs lit through this DisplayUI, indexed by LED_ID.
    std::vector<bool> getLedState();
    // Stops blinking, switches everything off, lights the LEDs whose bits
    // are set and flushes once.
    void setLedState(const std::vector<bool>& bits);
    // On time, and the period raised to at least 50 ms and the on time.
    void setBlinkRepeatHoldTime(unsigned onMs, unsigned periodMs, bool flush);
    unsigned blinkOnTime() const { return m_blinkOnMs.load(); }
    unsigned blinkPeriod() const { return m_blinkPeriodMs.load(); }

    void BlinkStart(int led);
    void BlinkStop(int led);
    void AllBlinkStop();

    // The panel has no seven-segment display, no LED flashing and no
    // dual-LED blinking: these do nothing.
    void flushTempDisp(unsigned int) {}
    void dispNumber(unsigned int, bool) {}
    void dispValue(unsigned int, bool) {}
    void dispDecimalPoint(bool, bool, bool) {}
    void dispHex(unsigned int, bool) {}
    void blank7Seg(bool) {}
    void disp7Seg(unsigned char, unsigned char, bool) {}
    void dispSignedNumber(int, bool) {}
    void ledBlink7SegOnOff(bool, bool) {}
    void ledFlashOnOff(LED_ID, LED_STATE, bool) {}
    void setledFlashDurationTime(unsigned int) {}
    void allLedsOn(bool) {}
    void dualLedBlinkOnOff(DLED_ID, DLED_STATE, bool) {}
    void setDualLedBlinkRepeatHoldTime(unsigned int, unsigned int, bool) {}
    void dualLedFlashOnOff(DLED_ID, DLED_STATE, bool) {}
    void setDualLedFlashDurationTime(unsigned int) {}
    void allDualLedsOn(bool) {}

    static void TimerCallback(DisplayUI* self);
    void TimerFunction();

private:
    // Bit, mirror and panel of one LED, without flushing.
    void switchLed(LED_ID led, LED_STATE state);
    void flushPanel();
    // The ids whose blink flag is set, read under the blink mutex.
    std::vector<int> blinkingLeds();
    // Sleeps for the time unless interrupted first; true when interrupted
    // (the interruption is then taken).
    bool sleepInterruptibly(unsigned milliseconds);
    // One on and one off phase of the blinking LEDs.
    void blinkCycle();
    void interruptBlinkThread();

    IViewOutbox* m_viewOutbox;
    std::shared_ptr<IFrontPanelDriver> m_frontPanel;
    std::mutex m_blinkMutex;
    std::condition_variable m_blinkCondition;
    int32_t m_blinkCount = 0;
    std::atomic<uint32_t> m_blinkOnMs{kDefaultBlinkOnMs};
    std::atomic<uint32_t> m_blinkPeriodMs{kDefaultBlinkPeriodMs};
    std::array<int32_t, kNumberOfLeds> m_blinkFlags{};
    bool m_interrupted = false;
    std::mutex m_ledMutex;
    std::vector<bool> m_ledState;
    std::atomic<int32_t> m_running{1};
    // Written under the blink mutex; AllBlinkStop waits on the condition for it.
    int32_t m_idle = 1;
    std::thread m_blinkThread;
};

#endif
