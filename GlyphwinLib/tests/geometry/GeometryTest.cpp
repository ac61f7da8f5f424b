/*
 * Checks integer geometry: rectangles whose four edges are inclusive, and the bounding box of a
 * polygon. Is compares a rectangle with four expected edges and reports the actual ones on a
 * mismatch, so most tests build a shape, call one method and pass the result to it. The tests
 * share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "geometry/point.h"
#include "geometry/polygon.h"
#include "geometry/rectangle.h"

namespace {

::testing::AssertionResult Is(rectangle const& r, int left, int top, int right, int bottom)
{
    if (r == rectangle(left, top, right, bottom)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                                         << ")";
}

TEST(Rectangle, ConstructionKeepsValuesAsGiven)
{
    EXPECT_TRUE(Is(rectangle(), 0, 0, 0, 0));
    EXPECT_TRUE(Is(rectangle(9, 8, 1, 2), 9, 8, 1, 2)); // never normalised
    rectangle original(1, 2, 3, 4);
    rectangle copy(original);
    EXPECT_TRUE(Is(copy, 1, 2, 3, 4));
    EXPECT_EQ(0, point().x);
    EXPECT_EQ(0, point().y);
}

TEST(Rectangle, WidthAndHeightCountInclusiveEdges)
{
    // Both edges count, so a size is right - left + 1: the last case runs from -4 to -1, giving -1
    // + 4 + 1 = 4 columns, and a rectangle with equal edges is one pixel.
    struct Case {
        rectangle r;
        unsigned width, height;
    } const cases[] = {
        {{10, 20, 10, 20}, 1, 1},
        {{0, 0, 127, 63}, 128, 64},
        {{2, 3, 5, 3}, 4, 1},
        {{-4, -2, -1, 1}, 4, 4},
    };
    for (auto const& c : cases) {
        unsigned w = 0, h = 0;
        c.r.CalculateWidthHeight(w, h);
        EXPECT_EQ(c.width, w);
        EXPECT_EQ(c.height, h);
    }
}

TEST(Rectangle, PointTestIncludesEveryEdge)
{
    rectangle r(2, 3, 5, 6);
    struct Case {
        int x, y;
        bool inside;
    } const cases[] = {
        {2, 3, true},  {5, 6, true},  {5, 3, true},  {2, 6, true},  {3, 4, true},
        {1, 3, false}, {6, 3, false}, {2, 2, false}, {2, 7, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.inside, r.IsIntersection(c.x, c.y)) << c.x << "," << c.y;
    }
}

TEST(Rectangle, RectangleIntersectionTestsCornersOnly)
{
    // The expected values ask whether a corner of the argument lies in r, so operand order
    // matters: 0..30 encloses r and has no corner in it, while r's own corners do lie within
    // 0..30.
    rectangle r(10, 10, 20, 20);
    struct Case {
        rectangle other;
        bool expected;
    } const cases[] = {
        {{15, 15, 30, 30}, true},  // top-left corner inside
        {{0, 15, 15, 30}, true},   // top-right corner inside
        {{15, 0, 30, 15}, true},   // bottom-left corner inside
        {{0, 0, 15, 15}, true},    // bottom-right corner inside
        {{5, 15, 25, 16}, false},  // crosses without a corner inside
        {{0, 0, 30, 30}, false},   // encloses it
        {{21, 21, 30, 30}, false}, // beside it
    };
    for (auto c : cases) {
        EXPECT_EQ(c.expected, r.IsIntersection(c.other))
            << c.other.left << "," << c.other.top << "," << c.other.right << "," << c.other.bottom;
    }
}

TEST(Rectangle, ExpandToIncludeGrowsToTheUnion)
{
    // Left and top start beyond right and bottom, so the first rectangle included replaces all
    // four edges: min(128, 10) = 10 and max(0, 20) = 20.
    rectangle empty(128, 64, 0, 0);
    EXPECT_TRUE(empty.ExpandToInclude(rectangle(10, 10, 20, 20)));
    EXPECT_TRUE(Is(empty, 10, 10, 20, 20));

    rectangle r(10, 10, 20, 20);
    // The return value tells whether an edge moved; a rectangle already covered returns false and
    // changes nothing.
    EXPECT_FALSE(r.ExpandToInclude(rectangle(12, 12, 15, 15)));
    EXPECT_TRUE(Is(r, 10, 10, 20, 20));

    // Each edge alone moves and reports the move.
    struct Case {
        rectangle other;
        rectangle expected;
    } const cases[] = {
        {{9, 12, 15, 15}, {9, 10, 20, 20}},
        {{12, 9, 15, 15}, {10, 9, 20, 20}},
        {{12, 12, 21, 15}, {10, 10, 21, 20}},
        {{12, 12, 15, 21}, {10, 10, 20, 21}},
    };
    for (auto const& c : cases) {
        rectangle grown(10, 10, 20, 20);
        EXPECT_TRUE(grown.ExpandToInclude(c.other));
        EXPECT_TRUE(Is(grown, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
    }
}

TEST(Polygon, BoundingRectangleStartsFromTheFixedValue)
{
    EXPECT_TRUE(Is(polygon().BoundingRectangle(), 999999, 999999, 0, 0));

    polygon negative;
    negative.AddPoint(point(-5, -7));
    negative.AddPoint(point(-2, -1));
    // Right and bottom start at 0 and only grow, so max(0, -2) stays 0 and a wholly negative shape
    // gets a box reaching to the origin.
    EXPECT_TRUE(Is(negative.BoundingRectangle(), -5, -7, 0, 0));

    polygon shape({point(3, 9), point(12, 4), point(7, 20)});
    EXPECT_TRUE(Is(shape.BoundingRectangle(), 3, 4, 12, 20));

    // A copy owns its points: adding a fourth to it must leave three in the source.
    polygon copy(shape);
    copy.AddPoint(point(1, 1));
    EXPECT_EQ(3u, shape.points.size());
    EXPECT_EQ(4u, copy.points.size());
    EXPECT_EQ(1, copy.points.back().x);
}

} // namespace
