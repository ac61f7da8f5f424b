#include "pictures/BitMapsFont.h"

#include <array>

namespace Lcdprobe {
namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 64;
constexpr std::size_t kBytes = glyphDataBytes(kWidth, kHeight);
using Picture = std::array<unsigned char, kBytes>;

constexpr bool checkerboard(int x, int y) { return (x / 8 + y / 8) % 2 == 0; }
constexpr bool smallCheckerboard(int x, int y) { return (x / 4 + y / 4) % 2 == 0; }

// Rings 8 pixels wide across, 4 down, around the centre: in doubled
// coordinates the oval of ring k reaches 16 k across.
constexpr bool ovals(int x, int y)
{
    const long dx = 2 * x - (kWidth - 1);
    const long dy = 2 * (2 * y - (kHeight - 1));
    const long r2 = dx * dx + dy * dy;
    int ring = 0;
    while ((16L * (ring + 1)) * (16L * (ring + 1)) <= r2) {
        ++ring;
    }
    return ring % 2 == 0;
}

// The glyph layout: rows back to back, most significant bit first.
template <bool (*Lit)(int, int)> constexpr Picture draw()
{
    Picture bytes{};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int bit = y * kWidth + x;
            if (Lit(x, y)) {
                bytes[static_cast<std::size_t>(bit / 8)] =
                    static_cast<unsigned char>(bytes[static_cast<std::size_t>(bit / 8)] | (0x80 >> (bit % 8)));
            }
        }
    }
    return bytes;
}

constexpr Picture kCheckerboard = draw<checkerboard>();
constexpr Picture kSmallCheckerboard = draw<smallCheckerboard>();
constexpr Picture kOvals = draw<ovals>();

constexpr std::array<sGlyph, BMP_TEST_COUNT> glyphs()
{
    std::array<sGlyph, BMP_TEST_COUNT> table{};
    table[BMP_CHECKERBOARD] = {kWidth, kHeight, 0, 0, kCheckerboard.data()};
    table[BMP_SMALL_CHECKERBOARD] = {kWidth, kHeight, 0, 0, kSmallCheckerboard.data()};
    table[BMP_OVALS] = {kWidth, kHeight, 0, 0, kOvals.data()};
    return table;
}

constexpr std::array<sGlyph, BMP_TEST_COUNT> kGlyphs = glyphs();

} // namespace

const sFont BitMapsFont = {kGlyphs.data(), BMP_TEST_COUNT, 0};

} // namespace Lcdprobe
