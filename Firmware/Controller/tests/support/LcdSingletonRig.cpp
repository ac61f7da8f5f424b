/*
 * Starts the process-wide display on a simulated LCD once and lets tests draw through the display
 * and read back what the LCD received. The rig holds no state of its own: its methods forward to
 * the two shared objects, so frames, counters and command bytes carry over from one test to the
 * next.
 */
#include "tests/support/LcdSingletonRig.h"

#include <memory>

#include "board/Hal.h"
#include "lcd/LcdDisplay.h"
#include "settings/HostSettings.h"
#include "sim/SimulatedLcd.h"

namespace ControllerTest {

namespace {

// Built once and never destroyed: the display singleton keeps writing to it.
Platform::SimulatedLcd& SimLcd()
{
    static Platform::SimulatedLcd* const lcd = new Platform::SimulatedLcd();
    return *lcd;
}

} // namespace

LcdSingletonRig::LcdSingletonRig()
{
    Hal::getHalInstance(); // the controller's start-up makes the LCD lines outputs
    SimLcd();
    // Port 0 asks for a free port; MirrorPort() tells which one the display got.
    Platform::setLcdMirrorPort(0);
    LcdDisplay::getInstance().Start();
}

LcdSingletonRig& LcdSingletonRig::Get()
{
    // Built on the first call and kept through a pointer, so no destructor runs at program exit.
    static LcdSingletonRig* const rig = new LcdSingletonRig();
    return *rig;
}

LcdDisplay& LcdSingletonRig::Display() const { return LcdDisplay::getInstance(); }

LcdFrame LcdSingletonRig::LastFrame() const { return LcdFrame(SimLcd().lastFrame()); }

int LcdSingletonRig::FramesSent() const { return SimLcd().frames(); }

std::vector<unsigned char> LcdSingletonRig::CommandBytes() const
{
    const std::vector<uint8_t> bytes = SimLcd().commandBytes();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

std::vector<std::vector<uint8_t>> LcdSingletonRig::CommandWrites() const { return SimLcd().commandWrites(); }

int LcdSingletonRig::MirrorPort() const { return LcdDisplay::getInstance().GetMirrorPort(); }

void LcdSingletonRig::ClearScreen(unsigned long colour)
{
    LcdDisplay& lcd = LcdDisplay::getInstance();
    // Fill changes the draw buffer; the whole panel is then marked invalid so that the flush
    // covers it.
    lcd.Fill(colour, rectangle(0, 0, 127, 63), window_types::DRAW_NORMAL);
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
}

} // namespace ControllerTest
