#ifndef GLYPHWIN_TEXTLAYOUTCHECK_H
#define GLYPHWIN_TEXTLAYOUTCHECK_H

#include <string>
#include <vector>

#include "geometry/rectangle.h"
#include "raster/TextBoxRecorder.h"

// What a screen's texts must keep, checked on the entries a TextBoxRecorder
// took while the screen was drawn on a display with the given bounds. One
// line for each text that breaks a rule (none when the screen fits):
// - it lies wholly on the display and inside the window it was drawn into;
// - an inverted text (one drawn on blocks of another colour that windows
//   filled) lies wholly on its blocks;
// - it neither overlaps another text nor stands right beside one (at least
//   one column lies between them where they share rows); an inverted text
//   takes the whole of its blocks, unless both texts stand on the same
//   block. Pieces of one line, each drawn where the one before it left the
//   pen (an edit line around its cursor), only must not overlap;
// - no picture's ink lies in its box (for an inverted text, the box of its
//   blocks) or beside it, not even diagonally: a line of the picture that
//   runs into a text or a highlight blurs both.
// Only what stays on the screen counts: the part of a text its window
// clips away meets nothing, a fill or an opaque picture that covers a
// text wholly erases it, the same text drawn again in the same box
// replaces it, and a fill or an opaque picture drawn over a picture's ink
// hides it.
std::vector<std::string> TextLayoutFindings(std::vector<TextBoxRecorder::Entry> const& entries,
                                            rectangle const& bounds);

#endif
