#ifndef CONTROLLER_DISPLAYSCAN_H
#define CONTROLLER_DISPLAYSCAN_H

#include <array>
#include <cstdint>

class Hal;

// The scan driver of a front panel whose LEDs and two seven-segment digits
// the main processor drives itself over SPI: it keeps a copy of the picture,
// the blink and flash timing and the scan position. The unit's panel is run
// by its microcontroller instead, so nothing creates this driver and no scan
// step sends anything to the SPI devices.
class DisplayScan {
public:
    // Four planes of five words: 0 lit LEDs, meter and digits; 1 output data;
    // 2 blinking; 3 flashing.
    using Disp = std::array<uint32_t, 20>;
    static constexpr unsigned kPlaneWords = 5;

    // Takes the board's line object and opens and configures "/dev/spi1"
    // (devices 0 to 2 at 15 MHz).
    DisplayScan();
    virtual ~DisplayScan();
    DisplayScan(const DisplayScan&) = delete;
    DisplayScan& operator=(const DisplayScan&) = delete;

    void setDisp(const Disp& picture) { m_disp = picture; }
    void setRepeatHold(unsigned hold, unsigned period);
    void setFlashDuration(unsigned duration) { m_flashDuration = duration; }
    // One scan step.
    void scan();

    void setLedSinkOnOff(unsigned, bool) {}
    void setLedSourceOnOff(unsigned, bool) {}
    void setLedDotCorrection(unsigned, unsigned) {}

    const Disp& scanPicture() const { return m_disp; }
    unsigned scanCounter() const { return m_scanCounter; }
    unsigned blinkPhase() const { return m_blinkPhase; }
    unsigned flashDuration() const { return m_flashDuration; }
    int spiHandle() const { return m_spi; }

private:
    uint8_t m_scanCounter = 0;
    Disp m_disp{};
    unsigned m_blinkCounter = 0;
    unsigned m_blinkPhase = 0;
    unsigned m_holdCount = 0;
    unsigned m_blinkPeriod = 0;
    unsigned m_flashDuration = 0;
    Hal* m_hal = nullptr;
    int m_spi = -1;
};

#endif
