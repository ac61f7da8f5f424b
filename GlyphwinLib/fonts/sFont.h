#ifndef GLYPHWIN_SFONT_H
#define GLYPHWIN_SFONT_H

#include <cstdint>

// One character (or one picture) of a constant font table.
//
// The width x height pixels lie row after row, left to right, as one
// continuous bit string, most significant bit first; a row does not start on
// a byte boundary, so a glyph takes (width x height + 7) / 8 bytes. A set bit
// is ink. The height counts from the top of the text line down to the
// glyph's lowest row. A glyph of width 0 or height 0 is empty: it draws
// nothing and only moves the pen by its x offset and spacing.
struct sGlyph {
    std::uint32_t width;
    std::uint32_t height;
    std::int32_t xOffset; // added to the pen before drawing (left bearing)
    std::int32_t spacing; // added to the pen after the glyph's width
    unsigned char const* data;
};

// A font: a table of glyphs for the codes firstCode .. firstCode + glyphCount - 1.
// Codes outside that range are drawn and measured with the display's invalid glyph.
// Fonts are constant tables of static storage, never copied into or freed.
struct sFont {
    sGlyph const* glyphs;
    std::uint32_t glyphCount;
    std::uint32_t firstCode;
};

// The number of data bytes a glyph or picture of the given size occupies.
constexpr std::uint32_t glyphDataBytes(std::uint32_t width, std::uint32_t height) { return (width * height + 7) / 8; }

#endif
