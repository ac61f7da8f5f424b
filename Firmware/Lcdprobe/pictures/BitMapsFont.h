#ifndef LCDPROBE_BITMAPSFONT_H
#define LCDPROBE_BITMAPSFONT_H

#include "fonts/sFont.h"

namespace Lcdprobe {

// The LCD test's pictures: 64 entries, three of them 128 x 64 (0 a
// checkerboard of 8 x 8 squares, 1 one of 4 x 4 squares, 2 concentric ovals),
// the rest empty. Its own table, apart from the library's pictures.
enum eTestBitmap : unsigned { BMP_CHECKERBOARD = 0, BMP_SMALL_CHECKERBOARD = 1, BMP_OVALS = 2, BMP_TEST_COUNT = 64 };

extern const sFont BitMapsFont;

} // namespace Lcdprobe

#endif
