#ifndef CONTROLLER_DISPLAY_H
#define CONTROLLER_DISPLAY_H

#include <cstdint>

#include "frontpanel/FrontPanelIds.h"
#include "panelscan/DisplayScan.h"

// The picture of a directly scanned panel: LEDs, dual LEDs, a four-segment
// meter and two seven-segment digits (right digit in word 1, left in word 2,
// decimal point 0x80), with blinking and flashing planes and a temporary
// picture that reverts after a countdown. Beside the front-panel link; the
// unit's panel does not use it.
class Display : public DisplayScan {
public:
    static constexpr unsigned kGlyphs = 34;
    static constexpr uint8_t kBlank = 0x00;

    static Display& getDisplayInstance();

    Display();

    void dispNumber(unsigned n);
    void dispValue(unsigned n);
    void dispSignedNumber(int s);
    void dispHex(unsigned n);
    // Glyph numbers of val_to_seg7; a number past the table changes nothing.
    void disp7Seg(unsigned left, unsigned right);
    void blank7Seg();
    void dispDP(bool left, bool on);

    void LedOnOff(LED_ID led, LED_STATE state);
    void LedBlinkOnOff(LED_ID led, LED_STATE state);
    void LedFlashOnOff(LED_ID led, LED_STATE state);
    void DualLedOnOff(DLED_ID led, DLED_STATE state);
    void DualLedBlinkOnOff(DLED_ID led, DLED_STATE state);
    void DualLedFlashOnOff(DLED_ID led, DLED_STATE state);
    void blankLeds();
    void blankDualLeds();
    void allLedsOn();
    void ledBlink7SegOnOff(bool on);
    void setMeter(METER_STATE state);

    // Word 5 + n of the picture (n 0 to 4; 0 past that).
    uint32_t getFrontPanelLedData(unsigned n) const;

    void flush();
    void flushTempDisp(unsigned countdown);
    void flushDelay(unsigned countdown) { m_countdown = countdown; }
    void process();

    void setRepeatHoldTime(unsigned hold, unsigned period) { setRepeatHold(hold, period); }
    void setFlashDurationTime(unsigned duration) { setFlashDuration(duration); }

    const Disp& picture() const { return m_picture; }
    unsigned countdown() const { return m_countdown; }

private:
    void setDigit(unsigned word, uint8_t glyph);
    void setLed(unsigned plane, LED_ID led, LED_STATE state);
    void setDualLed(unsigned plane, DLED_ID led, DLED_STATE state);

    Disp m_picture{};
    Disp m_saved{};
    unsigned m_countdown = 0;
};

#endif
