/*
 * Fills a frame from raw bytes or a string and reads single pixels back.
 */
#include "tests/support/LcdFrame.h"

#include <algorithm>

namespace ControllerTest {

// The pointer must give kBytes readable bytes.
LcdFrame::LcdFrame(unsigned char const* bytes) { std::copy(bytes, bytes + kBytes, m_bytes.begin()); }

LcdFrame::LcdFrame(std::string const& bytes)
{
    m_bytes.fill(0);
    if (bytes.size() == static_cast<std::size_t>(kBytes)) {
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
    }
}

bool LcdFrame::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
        return false;
    }
    // Pixel (5, 10) is bit 2 of byte 128 + 5 = 133.
    return (m_bytes[static_cast<std::size_t>((y / 8) * kWidth + x)] >> (y % 8)) & 1;
}

} // namespace ControllerTest
