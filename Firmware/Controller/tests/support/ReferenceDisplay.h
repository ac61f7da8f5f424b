#ifndef CONTROLLER_TESTS_REFERENCEDISPLAY_H
#define CONTROLLER_TESTS_REFERENCEDISPLAY_H

#include <array>

#include "tests/support/LcdFrame.h"
#include "lcd/CLcdDisplayFormat.h"

namespace ControllerTest {

// The reference display's frames, a base of their own so that they are
// built before the display that is handed them.
struct ReferenceDisplayFrames {
    std::array<unsigned char, CLcdDisplayFormat::kFrameBytes> m_drawFrame{};
    std::array<unsigned char, CLcdDisplayFormat::kFrameBytes> m_outputFrame{};
};

// A second 128 x 64 display in the LCD's frame layout, with no LCD behind
// it: tests draw the screen they expect into it with the tested primitives
// (Clear, PutString, Fill, DrawMonoBmp) and compare frames.
class ReferenceDisplay : private ReferenceDisplayFrames, public CLcdDisplayFormat {
public:
    ReferenceDisplay() : CLcdDisplayFormat(m_drawFrame.data(), m_outputFrame.data()) {}

    LcdFrame Frame() const { return LcdFrame(m_drawFrame); }

protected:
    void Flush(rectangle const&) override {}
};

} // namespace ControllerTest

#endif
