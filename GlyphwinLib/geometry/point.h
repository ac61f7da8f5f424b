#ifndef GLYPHWIN_POINT_H
#define GLYPHWIN_POINT_H

// One pixel position: x grows to the right, y downwards, (0, 0) is the
// display's top-left pixel.
class point {
public:
    point() = default;
    point(int px, int py) : x(px), y(py) {}

    int x = 0;
    int y = 0;
};

#endif
