#ifndef CONTROLLER_TESTS_LCDSINGLETONRIG_H
#define CONTROLLER_TESTS_LCDSINGLETONRIG_H

#include <cstdint>
#include <vector>

#include "tests/support/LcdFrame.h"

class LcdDisplay;

namespace ControllerTest {

// The process's LCD display (LcdDisplay::getInstance(), which widgets draw
// on) running on a simulated LCD, with its mirror on a free port. Started
// on first use and kept for the rest of the test program, as the display
// singleton is.
class LcdSingletonRig {
public:
    static LcdSingletonRig& Get();

    LcdDisplay& Display() const;
    // The last frame the simulated LCD took.
    LcdFrame LastFrame() const;
    int FramesSent() const;
    // Every command byte the simulated LCD has taken, in order.
    std::vector<unsigned char> CommandBytes() const;
    // The command writes the simulated LCD took, one byte list per write.
    std::vector<std::vector<uint8_t>> CommandWrites() const;
    int MirrorPort() const;
    // Clears the whole draw buffer to the colour and flushes it.
    void ClearScreen(unsigned long colour = 0);

private:
    LcdSingletonRig();
};

} // namespace ControllerTest

#endif
