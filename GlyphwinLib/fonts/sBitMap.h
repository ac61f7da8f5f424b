#ifndef GLYPHWIN_SBITMAP_H
#define GLYPHWIN_SBITMAP_H

#include <cstdint>

// A picture handed to the bitmap operations. Its bits use the glyph layout
// (see sFont.h): rows packed back to back, most significant bit first.
struct sBitMap {
    std::uint32_t width;
    std::uint32_t height;
    unsigned char const* data;
};

#endif
