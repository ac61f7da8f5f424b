#ifndef GLYPHWIN_TESTS_TESTFONTS_H
#define GLYPHWIN_TESTS_TESTFONTS_H

#include <array>

#include "fonts/sFont.h"

// Small fonts with known bitmaps, so that text tests do not depend on the
// product's fonts.
namespace testfonts {

// Glyph bits, 3 x 5, most significant bit first, rows back to back.
//   A: .#.  B: ##.  box: ###
//      #.#     #.#       #.#
//      ###     ##.       #.#
//      #.#     #.#       #.#
//      #.#     ##.       ###
inline constexpr unsigned char kBits[] = {
    0x57, 0xDA, // A: 010 101 111 101 101 -> 0101 0111 1101 101(0)
    0xD7, 0x5C, // B: 110 101 110 101 110 -> 1101 0111 0101 110(0)
    0xF6, 0xDE, // box: 111 101 101 101 111 -> 1111 0110 1101 111(0)
    0x00,       // space (empty glyph, never read)
};

// Codes 0x20 .. 0x80, every glyph 3 x 5 with spacing 1 (4 pixels a
// character): 'A' and 'B' have their own bitmaps, the space is empty, every
// other code (the ellipsis 0x80 too) is a box.
inline std::array<sGlyph, 0x61> MakeFixedGlyphs()
{
    std::array<sGlyph, 0x61> glyphs{};
    for (auto& g : glyphs) {
        g = sGlyph{3, 5, 0, 1, kBits + 4};
    }
    glyphs['A' - 0x20].data = kBits;
    glyphs['B' - 0x20].data = kBits + 2;
    glyphs[0] = sGlyph{3, 0, 0, 1, kBits + 6};
    return glyphs;
}

inline const std::array<sGlyph, 0x61> kFixedGlyphs = MakeFixedGlyphs();
inline const sFont FixedFont{kFixedGlyphs.data(), 0x61, 0x20};

// Codes 'a' .. 'c' with the metrics that need care: negative bearing,
// negative spacing, an empty glyph.
//   a: 2 x 2 full block, x offset -1, spacing 1
//   b: 1 x 3 bar, x offset 1, spacing -1
//   c: empty, x offset 2, spacing 1
inline constexpr unsigned char kOddBits[] = {0xF0, 0xE0};
inline const sGlyph kOddGlyphs[] = {
    {2, 2, -1, 1, kOddBits},
    {1, 3, 1, -1, kOddBits + 1},
    {0, 0, 2, 1, kOddBits},
};
inline const sFont OddFont{kOddGlyphs, 3, 'a'};

// Codes 'x' .. 0x80: 'x' is empty and does not advance, 'y' is 3 pixels
// wide without spacing, 0x80 (the ellipsis) 1 pixel. A text mostly of 'x'
// measures less than one pixel a character on average.
inline const sGlyph kZeroGlyphs[] = {
    {0, 0, 0, 0, kOddBits}, {3, 1, 0, 0, kOddBits}, {0, 0, 0, 0, kOddBits},
    {0, 0, 0, 0, kOddBits}, {0, 0, 0, 0, kOddBits}, {0, 0, 0, 0, kOddBits},
    {0, 0, 0, 0, kOddBits}, {0, 0, 0, 0, kOddBits}, {1, 1, 0, 0, kOddBits},
};
inline const sFont ZeroWidthFont{kZeroGlyphs, 9, 'x'};

} // namespace testfonts

#endif
