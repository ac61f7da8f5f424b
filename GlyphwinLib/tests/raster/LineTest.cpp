/*
 * Checks both forms of LineDraw, thin and with a thickness, against exact sets of pixels on a
 * fresh TestDisplay for each case. The sets fix the stepping itself, including how ties and
 * direction come out, so a line that merely looks right can still fail. Clipping is checked for
 * both forms, and the thin one is also run far beyond the display.
 */
#include <gtest/gtest.h>

#include "tests/support/TestDisplay.h"

namespace {

const auto LINE_NORMAL = window_types::DRAW_NORMAL;

TEST(LineDraw, ThinLinesSetTheSteppedPixels)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        PixelSet expected;
    } const cases[] = {
        {"flat", 0, 0, 3, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {"steep", 0, 0, 1, 3, {{0, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {"45 degrees steps as steep", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"flat backwards", 3, 1, 0, 0, {{3, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {"steep upwards", 1, 3, 0, 0, {{1, 3}, {0, 2}, {0, 1}, {0, 0}}},
        {"horizontal", 2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {"vertical", 4, 4, 4, 1, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"two pixels", 8, 8, 9, 8, {{8, 8}, {9, 8}}},
        {"zero length", 7, 7, 7, 7, {{7, 7}}},
        {"long flat", 0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
    };
    for (auto const& c : cases) {
        TestDisplay d;
        d.LineDraw(c.x1, c.y1, c.x2, c.y2, d.GetBounds(), 1, LINE_NORMAL);
        EXPECT_EQ(c.expected, d.Pixels()) << c.name;
        EXPECT_EQ(0, d.writesOutsideSection) << c.name;
        EXPECT_EQ(0, d.depth) << c.name;
    }
}

TEST(LineDraw, ClippedToTheRectangle)
{
    TestDisplay d;
    d.LineDraw(0, 10, 20, 10, rectangle(5, 0, 9, 63), 1, LINE_NORMAL);
    EXPECT_EQ((PixelSet{{5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}}), d.Pixels());

    TestDisplay zero;
    // A line of one pixel is clipped like any other: 7 is just past the inclusive edge 6.
    zero.LineDraw(7, 7, 7, 7, rectangle(0, 0, 6, 6), 1, LINE_NORMAL);
    EXPECT_TRUE(zero.Pixels().empty());

    // Off the display entirely: nothing, and no byte outside the frame.
    TestDisplay off;
    off.LineDraw(-50, -3, 200, 70, rectangle(-1000, -1000, 1000, 1000), 1, LINE_NORMAL);
    EXPECT_TRUE(off.GuardsIntact());
}

TEST(LineDraw, ThickLinesDrawRunsAcrossTheMajorDirection)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        unsigned thickness;
        PixelSet expected;
    } const cases[] = {
        {"flat, 3 thick",
         2,
         10,
         4,
         10,
         3,
         {{2, 9}, {2, 10}, {2, 11}, {3, 9}, {3, 10}, {3, 11}, {4, 9}, {4, 10}, {4, 11}}},
        {"flat, 2 thick: one above, none below", 2, 10, 3, 10, 2, {{2, 9}, {2, 10}, {3, 9}, {3, 10}}},
        {"steep, 4 thick", 10, 2, 10, 3, 4, {{8, 2}, {9, 2}, {10, 2}, {11, 2}, {8, 3}, {9, 3}, {10, 3}, {11, 3}}},
        {"sloped, 2 thick",
         10,
         10,
         13,
         11,
         2,
         {{10, 9}, {10, 10}, {11, 10}, {11, 11}, {12, 10}, {12, 11}, {13, 10}, {13, 11}}},
        {"1 thick is the thin line", 0, 0, 3, 1, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {"0 thick draws nothing", 2, 10, 6, 10, 0, {}},
        {"one pixel whatever the thickness", 5, 5, 5, 5, 5, {{5, 5}}},
    };
    for (auto const& c : cases) {
        TestDisplay d;
        d.LineDraw(c.x1, c.y1, c.x2, c.y2, d.GetBounds(), 1, c.thickness, LINE_NORMAL);
        EXPECT_EQ(c.expected, d.Pixels()) << c.name;
        EXPECT_EQ(0, d.writesOutsideSection) << c.name;
    }
    TestDisplay clipped;
    // The run covers rows 9 to 11 and the clip admits only row 10, so clipping applies to each
    // pixel of a run, not just to the line's centre.
    clipped.LineDraw(2, 10, 4, 10, rectangle(0, 10, 127, 10), 1, 3, LINE_NORMAL);
    EXPECT_EQ((PixelSet{{2, 10}, {3, 10}, {4, 10}}), clipped.Pixels());
}

} // namespace
