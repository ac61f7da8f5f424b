#ifndef LCDPROBE_DISPLAY_H
#define LCDPROBE_DISPLAY_H

#include "display/CDisplayFormat.h"

class Hal;

namespace Lcdprobe {

// The drawing and send buffers of the display; a base of Display so that they
// exist before the raster is built over them.
struct DisplayBuffers {
    unsigned char drawBuffer[CDisplayFormat::kFrameBytes] = {};
    unsigned char sendBuffer[CDisplayFormat::kFrameBytes] = {};
};

// The LCD test's own LCD driver: the 128 x 64 LCD controller on "/dev/spi1"
// (commands to device 3, whole frames to 0x4003), its reset and A0 lines on
// the board's I/O. Every flush sends the whole frame.
class Display : private DisplayBuffers, public CDisplayFormat {
public:
    static Display* getInstance();

    Display();
    ~Display() override;
    Display(Display const&) = delete;
    Display& operator=(Display const&) = delete;

    // Opens and configures the SPI device at the clock in MHz (a failure is
    // reported and the LCD is driven regardless), then initialises and
    // clears the LCD.
    void Start(unsigned char clockMhz);
    void Stop() {}
    void InitLcd();
    void SetLcdContrast(unsigned char value);
    void ClearLcd();
    void FillLcd();

protected:
    void Flush(rectangle const& rect) override;

private:
    void sendFrame(unsigned char const* frame);

    Hal* m_hal;
    int m_spi = -1;
};

} // namespace Lcdprobe

#endif
