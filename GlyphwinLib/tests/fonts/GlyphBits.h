#ifndef GLYPHWIN_TESTS_GLYPHBITS_H
#define GLYPHWIN_TESTS_GLYPHBITS_H

#include "fonts/sFont.h"

// Reading a glyph's or picture's pixels in the tests: rows packed back to
// back, most significant bit first.

inline bool bitAt(sGlyph const& g, unsigned x, unsigned y)
{
    unsigned i = y * g.width + x;
    return (g.data[i / 8] & (0x80u >> (i % 8))) != 0;
}

inline unsigned rowInk(sGlyph const& g, unsigned y)
{
    unsigned n = 0;
    for (unsigned x = 0; x < g.width; ++x) {
        n += bitAt(g, x, y);
    }
    return n;
}

inline unsigned inkCount(sGlyph const& g)
{
    unsigned n = 0;
    for (unsigned y = 0; y < g.height; ++y) {
        n += rowInk(g, y);
    }
    return n;
}

#endif
