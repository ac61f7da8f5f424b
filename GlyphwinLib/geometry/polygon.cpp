/*
 * Finds the bounds in one pass by widening a start rectangle to each point; the resulting edges
 * are coordinates of the outline itself.
 */
#include "geometry/polygon.h"

#include <algorithm>

rectangle polygon::BoundingRectangle() const
{
    rectangle bounds(999999, 999999, 0, 0);
    for (point const& p : points) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return bounds;
}
