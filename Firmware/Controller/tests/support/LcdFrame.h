#ifndef CONTROLLER_TESTS_LCDFRAME_H
#define CONTROLLER_TESTS_LCDFRAME_H

#include <array>
#include <string>

namespace ControllerTest {

// One LCD frame in the page layout: byte (y / 8) * 128 + x, bit y mod 8, a
// set bit a lit pixel.
class LcdFrame {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 64;
    static constexpr int kBytes = 1024;

    LcdFrame() { m_bytes.fill(0); }
    explicit LcdFrame(unsigned char const* bytes);
    explicit LcdFrame(std::array<unsigned char, kBytes> const& bytes) : m_bytes(bytes) {}
    // A mirror frame as a viewer receives it; a text of another size gives
    // an empty frame.
    explicit LcdFrame(std::string const& bytes);

    // Pixels off the frame read as off.
    bool Pixel(int x, int y) const;
    std::array<unsigned char, kBytes> const& Bytes() const { return m_bytes; }
    std::string AsText() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    bool operator==(LcdFrame const& other) const { return m_bytes == other.m_bytes; }

private:
    std::array<unsigned char, kBytes> m_bytes;
};

} // namespace ControllerTest

#endif
