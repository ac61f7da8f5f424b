#ifndef CONTROLLER_TESTS_REFERENCEDISPLAY_H
#define CONTROLLER_TESTS_REFERENCEDISPLAY_H

#include <array>

#include "tests/support/LcdFrame.h"
#include "lcd/CLcdDisplayFormat.h"

namespace ControllerTest {

// A second 128 x 64 display in the LCD's frame layout, with no LCD behind
// it: tests draw the screen they expect into it with the tested primitives
// (Clear, PutString, Fill, DrawMonoBmp) and compare frames.
class ReferenceDisplay : public CLcdDisplayFormat {
public:
    ReferenceDisplay() : CLcdDisplayFormat(m_draw.data(), m_output.data()) {}

    LcdFrame Frame() const { return LcdFrame(m_draw); }

protected:
    void Flush(rectangle const&) override {}

private:
    std::array<unsigned char, kFrameBytes> m_draw{};
    std::array<unsigned char, kFrameBytes> m_output{};
};

} // namespace ControllerTest

#endif
