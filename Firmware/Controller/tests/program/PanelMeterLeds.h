#ifndef CONTROLLER_TESTS_PROGRAM_PANELMETERLEDS_H
#define CONTROLLER_TESTS_PROGRAM_PANELMETERLEDS_H

// The meters and LEDs in the panel's LED image, as its microcontroller reads
// it: the eight level meters, the two input clip LEDs and the six two-colour
// limiter LEDs.

#include <array>
#include <cstdint>

namespace ProgramTest {

using LedImage = std::array<uint8_t, 12>;

// Meter m lights its segments in bits 2 to 7 of one byte, segment 1 in bit 7.
constexpr int kMeterByte[8] = {5, 7, 10, 0, 2, 4, 6, 8};
constexpr uint8_t kSegmentBits = 0xFC;
constexpr uint8_t kLowestSegments[7] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
// Two-colour LED d: red in bit 0 and green in bit 1 of one byte.
constexpr int kDualLedByte[6] = {10, 0, 2, 4, 6, 8};
// The input clip LEDs (LEDs 19 and 20) in byte 11.
constexpr int kClipByte = 11;
constexpr uint8_t kClipBit[2] = {0x08, 0x04};

// How many of the lowest segments meter m shows; -1 for any other picture.
inline int segmentsLit(const LedImage& image, int meter)
{
    const uint8_t bits = image[kMeterByte[meter]] & kSegmentBits;
    for (int lit = 0; lit <= 6; ++lit)
        if (bits == kLowestSegments[lit])
            return lit;
    return -1;
}

inline std::array<int, 8> meterPicture(const LedImage& image)
{
    std::array<int, 8> picture{};
    for (int meter = 0; meter < 8; ++meter)
        picture[meter] = segmentsLit(image, meter);
    return picture;
}

// 0 off, 1 red, 2 red and green (yellow), 3 green.
inline int dualLedState(const LedImage& image, int led)
{
    const uint8_t bits = image[kDualLedByte[led]] & 0x03;
    const bool red = (bits & 0x01) != 0;
    const bool green = (bits & 0x02) != 0;
    return red && green ? 2 : red ? 1 : green ? 3 : 0;
}

inline bool clipLit(const LedImage& image, int input) { return (image[kClipByte] & kClipBit[input]) != 0; }

} // namespace ProgramTest

#endif
