#ifndef GLYPHWIN_FONTS_H
#define GLYPHWIN_FONTS_H

#include "fonts/sFont.h"

// The nine text fonts. Special codes: 0x80 is the ellipsis (three dots on the
// baseline) in Font5x8Font, Font7x13Font and Font8x16Font; 0x81 and 0x82 are
// the trade-mark and registered signs of Font7x13Font; 0x7F is a small
// right-pointing triangle in the four smallest fixed fonts.
extern const sFont Font3x5Font;       // smallest labels, codes 0x19 .. 0x8B
extern const sFont Font3x7Font;       // tall narrow labels, codes 0x1A .. 0x7F
extern const sFont Font4x5Font;       // small labels, codes 0x16 .. 0x7F
extern const sFont Font5x8Font;       // the standard menu font
extern const sFont Font7x13Font;      // large text
extern const sFont Font8x16Font;      // largest fixed text
extern const sFont Prop10ptFont;      // proportional 10 pt
extern const sFont PropBold10ptFont;  // proportional 10 pt bold
extern const sFont PropBlack20ptFont; // proportional 20 pt black

#endif
