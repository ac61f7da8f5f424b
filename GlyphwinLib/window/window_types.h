#ifndef GLYPHWIN_WINDOW_TYPES_H
#define GLYPHWIN_WINDOW_TYPES_H

// The enumerations of `window`. They live in a base of `window` so that the
// raster engine, which windows call, can name them as `window::...` values
// without depending on the window class itself.
// Each has a fixed underlying type, so the "any other value" cases are
// well-defined values rather than undefined ones.
struct window_types {
    // DRAW_BOTH_BUFFERS also writes the output copy of the last flushed
    // frame; the concrete display decides. Other values act as DRAW_NORMAL.
    enum eDrawingMethod : int { DRAW_NORMAL = 0, DRAW_BOTH_BUFFERS = 1 };

    // Values above JUSTIFY_RIGHT_MIDDLE act as JUSTIFY_LEFT.
    enum eJustification : int {
        JUSTIFY_LEFT = 0,
        JUSTIFY_RIGHT = 1,
        JUSTIFY_CENTER = 2,
        JUSTIFY_VERTICAL = 3,
        JUSTIFY_CENTER_MIDDLE = 4,
        JUSTIFY_RIGHT_MIDDLE = 5
    };

    // Other values act as BORDER_NONE.
    enum border : int { BORDER_NONE = 0, BORDER_ONE_PIXEL = 1, BORDER_TWO_PIXELS = 2 };

    // Other values act as SHORTEN_NONE.
    enum ShortenMode : int { SHORTEN_NONE = 0, SHORTEN_TAIL = 1, SHORTEN_MIDDLE = 2, SHORTEN_AROUND = 3 };
};

#endif
