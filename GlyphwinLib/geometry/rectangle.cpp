/*
 * Works on a rectangle whose four edges all belong to it, which shapes both the size and the hit
 * test.
 */
#include "geometry/rectangle.h"

void rectangle::CalculateWidthHeight(unsigned& width, unsigned& height) const
{
    // The + 1 counts both edges: left 0 and right 127 give a width of 128.
    width = static_cast<unsigned>(right) - static_cast<unsigned>(left) + 1u;
    height = static_cast<unsigned>(bottom) - static_cast<unsigned>(top) + 1u;
}

bool rectangle::IsIntersection(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }

bool rectangle::IsIntersection(rectangle& other) const
{
    return IsIntersection(other.left, other.top) || IsIntersection(other.right, other.top) ||
           IsIntersection(other.left, other.bottom) || IsIntersection(other.right, other.bottom);
}

// Only moves edges outwards. A rectangle that already lies inside changes nothing and gives false.
bool rectangle::ExpandToInclude(rectangle const& other)
{
    bool moved = false;
    if (other.left < left) {
        left = other.left;
        moved = true;
    }
    if (other.top < top) {
        top = other.top;
        moved = true;
    }
    if (other.right > right) {
        right = other.right;
        moved = true;
    }
    if (other.bottom > bottom) {
        bottom = other.bottom;
        moved = true;
    }
    return moved;
}
