/*
 * Draws circles, arcs, filled polygons, arrow heads, pie slices and curved arrows on a TestDisplay
 * and compares the pixels with small pictures, where '#' is a set pixel. Angles run clockwise in
 * degrees from twelve o'clock, and y grows downwards. Each picture starts from a fresh display,
 * because drawing adds to what is already there. Besides the pixels, the tests check that writes
 * stay inside the guarded section, that its depth returns to 0 and that the memory around the
 * frame is untouched. Shapes that step through angles also run under a time limit, since a mistake
 * there can show as an endless loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/TestDisplay.h"
#include "tests/support/Watchdog.h"

namespace {

const auto NORMAL = window_types::DRAW_NORMAL;

TEST(DrawCircle, MidpointCircles)
{
    TestDisplay zero;
    zero.DrawCircle(point(5, 5), 0, zero.GetBounds(), 1, NORMAL);
    // Radius 0 still draws the centre pixel.
    EXPECT_EQ((PixelSet{{5, 5}}), zero.Pixels());

    TestDisplay one;
    one.DrawCircle(point(1, 1), 1, one.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({"###", "#.#", "###"}), one.Art(0, 0, 2, 2));

    TestDisplay three;
    three.DrawCircle(point(3, 3), 3, three.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}),
              three.Art(0, 0, 6, 6));
    // The picture holds 3 + 2 + 2 + 2 + 2 + 2 + 3 = 16 pixels, so an equal total shows that
    // nothing was drawn outside it.
    EXPECT_EQ(16u, three.Pixels().size());
    EXPECT_EQ(0, three.writesOutsideSection);

    // Clipped to the left half, and safe where it reaches off the display.
    TestDisplay clipped;
    clipped.DrawCircle(point(3, 3), 3, rectangle(0, 0, 2, 63), 1, NORMAL);
    EXPECT_EQ(Lines({"..#", ".#.", "#..", "#..", "#..", ".#.", "..#"}), clipped.Art(0, 0, 2, 6));
    EXPECT_EQ(Lines({"...", "...", "...", "...", "...", "...", "..."}), clipped.Art(3, 0, 5, 6));
    TestDisplay edge;
    // The clip is larger than the display, so it does not hold back the parts of the circle at
    // negative coordinates; the guards show whether any of them reached memory beside the frame.
    edge.DrawCircle(point(0, 0), 40, rectangle(-100, -100, 300, 300), 1, NORMAL);
    EXPECT_TRUE(edge.GuardsIntact());
}

TEST(DrawArc, FullRangeIsTheCircle)
{
    // Arc and circle have to agree pixel for pixel at each radius, so a change to the stepping of
    // one must be made in the other too.
    for (unsigned r = 1; r <= 20; ++r) {
        TestDisplay circle, arc;
        circle.DrawCircle(point(30, 30), r, circle.GetBounds(), 1, NORMAL);
        arc.DrawArc(point(30, 30), r, 0, 360, arc.GetBounds(), 1, NORMAL);
        EXPECT_EQ(circle.Pixels(), arc.Pixels()) << "radius " << r;
    }
}

TEST(DrawArc, RangesThroughZeroAndBack)
{
    // 300 to 60 degrees: the top of the circle.
    TestDisplay top;
    // A start greater than the end means the range passes through 0. The pixel at (1, 1) lies at
    // 315 degrees and is drawn; (0, 2) lies at about 288 and is not.
    top.DrawArc(point(3, 3), 3, 300, 60, top.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({"..###..", ".#...#.", ".......", ".......", ".......", ".......", "......."}),
              top.Art(0, 0, 6, 6));
    // 60 to 300 degrees: the rest.
    TestDisplay rest;
    // This range complements the one above: 5 pixels there and 11 here make up the 16 of the whole
    // circle, with no overlap.
    rest.DrawArc(point(3, 3), 3, 60, 300, rest.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({".......", ".......", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}),
              rest.Art(0, 0, 6, 6));
    // Both ends are inclusive: 90 to 90 is the rightmost pixel, 0 to 0 the top one.
    TestDisplay right, up;
    right.DrawArc(point(3, 3), 3, 90, 90, right.GetBounds(), 1, NORMAL);
    up.DrawArc(point(3, 3), 3, 0, 0, up.GetBounds(), 1, NORMAL);
    EXPECT_EQ((PixelSet{{6, 3}}), right.Pixels());
    EXPECT_EQ((PixelSet{{3, 0}}), up.Pixels());
    EXPECT_EQ(0, top.writesOutsideSection);
}

TEST(DrawArc, BoundsCheck)
{
    // The flag decides only about the end: 20 is in 10..20 when inclusive and out otherwise, while
    // the start 10 is in even without it. For 300..60 an angle passes if it is past the start or
    // before the end, so 330 and 30 pass and 180 fails.
    struct Case {
        float start, end, angle;
        bool inclusive, expected;
    } const cases[] = {
        {10, 20, 10, false, true},   {10, 20, 20, false, false},  {10, 20, 20, true, true},
        {10, 20, 9, true, false},    {300, 60, 330, false, true}, {300, 60, 30, false, true},
        {300, 60, 60, false, false}, {300, 60, 60, true, true},   {300, 60, 180, true, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.expected, display::ArcBoundsCheck(c.start, c.end, c.angle, c.inclusive))
            << c.start << ".." << c.end << " at " << c.angle;
    }
}

TEST(DegreeToPoint, ClockwiseFromTwelveTruncated)
{
    struct Case {
        float angle;
        int x, y;
    } const cases[] = {
        {0, 20, 10}, {90, 30, 20}, {180, 20, 30}, {270, 10, 20}, {45, 27, 13}, {360, 20, 10},
    };
    for (auto const& c : cases) {
        // The point goes in as the centre and comes back as the result, so each case needs a new
        // one.
        point p(20, 20);
        // The offset is truncated, not the final coordinate. At 45 degrees it is 7.07, cut to 7,
        // giving 20 + 7 = 27 and 20 - 7 = 13; truncating 12.93 instead would give 12.
        display::DegreeToPoint(c.angle, p, 10);
        EXPECT_EQ(c.x, p.x) << c.angle;
        EXPECT_EQ(c.y, p.y) << c.angle;
    }
    point p(20, 20);
    display::DegreeToPoint(std::numeric_limits<float>::quiet_NaN(), p, 10);
    EXPECT_EQ(20, p.x); // no undefined conversion of NaN
}

TEST(PolygonFill, EvenOddScanLines)
{
    // A rectangle outline: its top row has one crossing (the left edge) and
    // its bottom row one (the right edge); the rows between are filled.
    TestDisplay box;
    box.PolygonFill(polygon({point(2, 2), point(6, 2), point(6, 5), point(2, 5)}), box.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({"#....", "#####", "#####", "....#"}), box.Art(2, 2, 6, 5));
    EXPECT_EQ(0, box.writesOutsideSection);

    TestDisplay triangle;
    // Row 9 meets the slanted edge from (10, 10) to (14, 8) at x 12 and the vertical side at x 14,
    // which gives the three pixels of the second line.
    triangle.PolygonFill(polygon({point(10, 10), point(14, 12), point(14, 8)}), triangle.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({"....#", "..###", "#####", "..###", "....#"}), triangle.Art(10, 8, 14, 12));

    TestDisplay clipped;
    // The clip starts at column 4, so the top row loses its only pixel, at x 2, while the bottom
    // row keeps its one at x 6.
    clipped.PolygonFill(polygon({point(2, 2), point(6, 2), point(6, 5), point(2, 5)}), rectangle(4, 0, 127, 63), 1,
                        NORMAL);
    EXPECT_EQ(Lines({".....", "..###", "..###", "....#"}), clipped.Art(2, 2, 6, 5));

    TestDisplay empty;
    empty.PolygonFill(polygon(), empty.GetBounds(), 1, NORMAL);
    // Neither an empty polygon nor a single point has an edge to cross, so both leave the display
    // blank.
    empty.PolygonFill(polygon({point(3, 3)}), empty.GetBounds(), 1, NORMAL);
    EXPECT_TRUE(empty.Pixels().empty());
}

TEST(DrawTriangle, ArrowHeadPointsAwayFromTheSecondPoint)
{
    TestDisplay d;
    // The tip is the first point, and the head widens towards the second. Its five rows hold 2 + 4
    // + 5 + 4 + 2 = 17 pixels, which the total below confirms as the whole drawing.
    d.DrawTriangle(point(10, 10), point(20, 10), 4, d.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({"...##", ".####", "#####", ".####", "...##"}), d.Art(10, 8, 14, 12));
    EXPECT_EQ(17u, d.Pixels().size());
    EXPECT_EQ(0, d.depth);
}

TEST(DrawPieSlice, QuarterSlice)
{
    TestDisplay d;
    d.DrawPieSlice(point(10, 10), 5, 0, 90, d.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({".........", "..###....", "..####...", "..#####..", "..######.", "..######.", "..######.",
                     ".........", "........."}),
              d.Art(8, 4, 16, 12));
    // From 0 to 90 degrees is the quadrant right of and above the centre, edges included, so no
    // pixel may have x below 10 or y above 10.
    for (auto const& p : d.Pixels()) {
        EXPECT_GE(p.first, 10);
        EXPECT_LE(p.second, 10);
    }
    EXPECT_EQ(0, d.writesOutsideSection);
    EXPECT_EQ(0, d.depth);
}

TEST(DrawPieSlice, FullSliceIsAFilledDisc)
{
    TestDisplay d;
    d.DrawPieSlice(point(30, 30), 9, 0, 360, d.GetBounds(), 1, NORMAL);
    TestDisplay circle;
    circle.DrawCircle(point(30, 30), 9, circle.GetBounds(), 1, NORMAL);
    for (int y = 21; y <= 39; ++y) {
        for (int x = 21; x <= 39; ++x) {
            int dx = x - 30, dy = y - 30;
            // The interior is required only up to radius 8, one less than the slice's own. Between
            // 8 and 9 just the circle's outline pixels are demanded, because the fan's straight
            // edges need not fill that ring completely.
            if (dx * dx + dy * dy <= 8 * 8) {
                EXPECT_TRUE(d.Pixel(x, y)) << x << "," << y;
            }
        }
    }
    for (auto const& p : circle.Pixels()) {
        EXPECT_TRUE(d.Pixel(p.first, p.second)) << "outline " << p.first << "," << p.second;
    }
    // Nothing may spill over: the slice has to stay within 9 pixels of the centre in each
    // direction.
    for (auto const& p : d.Pixels()) {
        EXPECT_LE(std::abs(p.first - 30), 9);
        EXPECT_LE(std::abs(p.second - 30), 9);
    }
}

TEST(DrawPieSlice, WideSlicesEnd)
{
    // Stepping the fan 30 degrees at a time, these wrap past their end back
    // into their own range; the fan has to stop once the slice is covered.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float start, end;
    } const cases[] = {
        {0, 331}, {0, 340}, {0, 359.5f}, {0, 360}, {5, 0}, {350, 340}, {-10, 400}, {nan, 10}, {10, nan}, {0, inf},
    };
    for (auto const& c : cases) {
        TestDisplay d;
        MustFinishWithin(std::chrono::seconds(10), "a wide pie slice",
                         [&] { d.DrawPieSlice(point(30, 30), 12, c.start, c.end, d.GetBounds(), 1, NORMAL); });
        // These cases check only that drawing ends, leaves the section and stays within the frame;
        // they say nothing about the picture.
        EXPECT_EQ(0, d.depth) << c.start << ".." << c.end;
        EXPECT_TRUE(d.GuardsIntact());
    }
    // 0 to 340 covers everything but a narrow wedge left of twelve o'clock.
    TestDisplay wide;
    wide.DrawPieSlice(point(30, 30), 12, 0, 340, wide.GetBounds(), 1, NORMAL);
    EXPECT_TRUE(wide.Pixel(30, 25));  // above the centre, on the 0 degree edge
    EXPECT_TRUE(wide.Pixel(25, 30));  // left of it, 270 degrees
    EXPECT_TRUE(wide.Pixel(30, 35));  // below
    // This pixel is 2 left of and 10 above the centre, at about 349 degrees and distance 10.2, so
    // radius 12 would cover it if the wedge were filled.
    EXPECT_FALSE(wide.Pixel(28, 20)); // inside the wedge from 340 to 360
}

TEST(DrawPieSlice, RadiusZeroIsTheCentre)
{
    TestDisplay d;
    d.DrawPieSlice(point(5, 5), 0, 0, 90, d.GetBounds(), 1, NORMAL);
    EXPECT_EQ((PixelSet{{5, 5}}), d.Pixels());
}

TEST(DrawCurvedArrow, ArcWithAHead)
{
    TestDisplay d;
    // The head sits at 90 degrees, the end of the arc, so the arrow runs clockwise from twelve
    // o'clock and finishes at row 20, level with the centre.
    d.DrawCurvedArrow(point(20, 20), 10, 0, 90, 20, 90, 4, d.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({"................", "................", "................", "..####..........", "......##........",
                     "........#.......", ".........#......", "..........#.....", "..........#.#...", ".........####...",
                     "..........###...", "...........##...", "...........##...", "................", "................",
                     "................", "................"}),
              d.Art(18, 8, 33, 24));
    EXPECT_EQ(0, d.depth);

    // Head at the start, pointing back against the clockwise arc.
    TestDisplay atStart;
    atStart.DrawCurvedArrow(point(20, 20), 10, 0, 90, 20, 0, 4, atStart.GetBounds(), 1, NORMAL);
    EXPECT_EQ(Lines({"..................", "..................", "......#####.......", "......#####.......",
                     "........####......", ".........#..#.....", ".............#....", "..............#...",
                     "..............#...", "...............#..", "...............#..", "...............#..",
                     "...............#..", ".................."}),
              atStart.Art(14, 8, 31, 21));

    // A head longer than the arc (1.5 x 40 degrees over a 10 degree arc):
    // the arc grows back from its end, here to 310 degrees, left of twelve
    // o'clock, where neither a 0 to 10 degree arc nor the head reaches.
    auto leftOfTwelve = [](TestDisplay const& shown) {
        int count = 0;
        for (auto const& p : shown.Pixels()) {
            // Column 15 is five left of the centre. An arc grown back to 310 degrees reaches about
            // x 12 (20 - 10 x sin 50), well past that limit.
            count += p.first <= 15 ? 1 : 0;
        }
        return count;
    };
    TestDisplay longHead, shortHead;
    longHead.DrawCurvedArrow(point(20, 20), 10, 0, 10, 40, 10, 4, longHead.GetBounds(), 1, NORMAL);
    // Here 1.5 x 5 = 7.5 degrees fits into the 10 degree arc, so the arc keeps its start at 0 and
    // nothing appears on the left.
    shortHead.DrawCurvedArrow(point(20, 20), 10, 0, 10, 5, 10, 4, shortHead.GetBounds(), 1, NORMAL);
    EXPECT_GT(leftOfTwelve(longHead), 0);
    EXPECT_EQ(0, leftOfTwelve(shortHead));

    TestDisplay zero;
    MustFinishWithin(std::chrono::seconds(10), "a curved arrow of radius 0",
                     [&] { zero.DrawCurvedArrow(point(20, 20), 0, 0, 90, 20, 0, 3, zero.GetBounds(), 1, NORMAL); });
    EXPECT_TRUE(zero.GuardsIntact());
}

} // namespace
