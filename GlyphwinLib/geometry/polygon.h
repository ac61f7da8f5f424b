#ifndef GLYPHWIN_POLYGON_H
#define GLYPHWIN_POLYGON_H

#include <vector>

#include "geometry/point.h"
#include "geometry/rectangle.h"

// A closed outline: the last point joins the first.
class polygon {
public:
    polygon() = default;
    explicit polygon(std::vector<point> const& p) : points(p) {}

    void AddPoint(point const& p) { points.push_back(p); }

    // Starts from (999999, 999999, 0, 0): right and bottom never fall below 0,
    // and a polygon without points gives that start value. The polygon fill
    // takes its scan range from here, so the start value is part of its result.
    rectangle BoundingRectangle() const;

    std::vector<point> points;
};

#endif
