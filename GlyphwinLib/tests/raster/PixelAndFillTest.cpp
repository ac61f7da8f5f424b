/*
 * Checks the lowest drawing layer on a TestDisplay: single pixels, vertical lines, rectangle
 * fills, and the marking and flushing of changed areas. The raw frame bytes are compared first,
 * which fixes the memory layout that the later pixel sets rest on. The invalidation test is one
 * sequence on one display, so its counts and flushed rectangles depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include "tests/support/TestDisplay.h"

namespace {

TEST(DisplayPixels, FrameLayoutAndSetBit)
{
    TestDisplay d;
    EXPECT_EQ(128u, d.GetWidth());
    EXPECT_EQ(64u, d.GetHeight());
    EXPECT_EQ(rectangle(0, 0, 127, 63), d.GetBounds());

    d.SetBit(0, 0, 1, window_types::DRAW_NORMAL);
    d.SetBit(127, 63, 1, window_types::DRAW_NORMAL);
    d.SetBit(5, 9, 7, window_types::DRAW_NORMAL);
    // A byte holds eight rows of one column, the top row in the lowest bit: index x + 128 * (y /
    // 8), bit y % 8. For (5, 9) that is 5 + 128 = 133 and bit 1, or 0x02; (127, 63) gives 127 +
    // 896 = 1023 and bit 7, or 0x80. Any non-zero colour sets the bit, as the 7 shows.
    EXPECT_EQ(0x01, d.Frame()[0]);
    EXPECT_EQ(0x80, d.Frame()[1023]);
    EXPECT_EQ(0x02, d.Frame()[133]);
    d.SetBit(5, 9, 0, window_types::DRAW_NORMAL);
    EXPECT_EQ(0x00, d.Frame()[133]);

    // SetBit does not clip: pixels off the display are left to the display.
    d.SetBit(-1, 0, 1, window_types::DRAW_NORMAL);
    d.SetBit(128, 64, 1, window_types::DRAW_NORMAL);
    // Only the two corner pixels remain, since (5, 9) was cleared and the two calls above fall
    // outside the display.
    EXPECT_EQ(2u, d.Pixels().size());
    EXPECT_TRUE(d.GuardsIntact());
    EXPECT_EQ(0, d.writesOutsideSection);
}

TEST(DisplayPixels, ClippedPixelAndVerticalLine)
{
    TestDisplay d;
    rectangle clip(10, 10, 20, 20);
    d.privateSetBitClip(9, 10, 1, clip, window_types::DRAW_NORMAL);
    d.privateSetBitClip(21, 15, 1, clip, window_types::DRAW_NORMAL);
    EXPECT_TRUE(d.Pixels().empty());
    // The clip's edges are inclusive, so its corner (10, 20) is drawn, while 9 and 21 just miss.
    d.privateSetBitClip(10, 20, 1, clip, window_types::DRAW_NORMAL);
    EXPECT_EQ((PixelSet{{10, 20}}), d.Pixels());

    TestDisplay v;
    v.VertLineDraw(12, 25, 5, clip, 1, window_types::DRAW_NORMAL); // reversed ends, clipped to rows 10..20
    EXPECT_EQ(AreaPixels(12, 10, 12, 20), v.Pixels());
    TestDisplay one;
    one.VertLineDraw(3, 4, 4, one.GetBounds(), 1, window_types::DRAW_NORMAL);
    EXPECT_EQ((PixelSet{{3, 4}}), one.Pixels());
}

TEST(DisplayFill, SetsExactlyTheRectangleInsideTheDisplay)
{
    struct Case {
        const char* name;
        rectangle r;
    } const cases[] = {
        {"inside", {3, 2, 9, 5}},
        {"one pixel", {7, 7, 7, 7}},
        {"page boundaries", {0, 6, 4, 9}},
        {"past the left edge", {-5, 10, 2, 12}},
        {"past the top edge", {10, -9, 12, 1}},
        {"past the right edge", {120, 10, 200, 12}},
        {"past the bottom edge", {10, 60, 12, 1000}},
        {"past every edge", {-100, -100, 1000, 1000}},
        {"wholly left", {-10, 0, -1, 63}},
        {"wholly below", {0, 64, 127, 70}},
        {"reversed", {9, 5, 3, 2}},
        {"reversed rows", {3, 5, 9, 2}},
    };
    for (auto const& c : cases) {
        TestDisplay d;
        d.Fill(1, c.r, window_types::DRAW_NORMAL);
        EXPECT_EQ(AreaPixels(c.r.left, c.r.top, c.r.right, c.r.bottom), d.Pixels()) << c.name;
        EXPECT_TRUE(d.GuardsIntact()) << c.name;
        EXPECT_EQ(0, d.depth) << c.name;
        EXPECT_EQ(0, d.writesOutsideSection) << c.name;
    }
}

TEST(DisplayFill, ColourZeroClearsAndWholeDisplayFill)
{
    TestDisplay d;
    d.Fill(5, window_types::DRAW_NORMAL);
    EXPECT_EQ(128u * 64u, d.Pixels().size());
    // Starting from full bytes, clearing bits 6 and 7 leaves 0x3F and clearing bits 0 and 1 leaves
    // 0xFC; the other rows in those bytes must survive.
    d.Fill(0, rectangle(2, 6, 4, 9), window_types::DRAW_NORMAL);
    EXPECT_EQ(0x3F, d.Frame()[2]);       // rows 6 and 7 cleared in page 0
    EXPECT_EQ(0xFC, d.Frame()[128 + 3]); // rows 8 and 9 cleared in page 1
    d.FillBuffer(0, window_types::DRAW_NORMAL);
    EXPECT_TRUE(d.Pixels().empty());
    EXPECT_TRUE(d.GuardsIntact());
}

TEST(DisplayFill, MethodReachesThePixelWrite)
{
    TestDisplay d;
    d.Fill(1, rectangle(0, 0, 1, 1), window_types::DRAW_BOTH_BUFFERS);
    EXPECT_EQ(window_types::DRAW_BOTH_BUFFERS, d.lastMethod);
    d.SetBit(0, 0, 1, window_types::DRAW_NORMAL);
    EXPECT_EQ(window_types::DRAW_NORMAL, d.lastMethod);
}

TEST(DisplayInvalidation, FlushWritesTheUnionOnceAndResets)
{
    TestDisplay d;
    d.FlushIfNeeded();
    EXPECT_EQ(0, d.flushes); // nothing marked yet
    // Zeroed so that the count below covers the two markings alone, whatever the flush above
    // entered.
    d.entries = 0;

    d.InvalidateRectangle(rectangle(10, 10, 20, 20));
    d.InvalidateRectangle(rectangle(5, 15, 12, 30));
    EXPECT_EQ(2, d.entries); // marking is guarded like the flush that reads it
    EXPECT_EQ(0, d.depth);
    d.FlushIfNeeded();
    ASSERT_EQ(1, d.flushes);
    // The union takes the outermost edges: left min(10, 5) = 5, top min(10, 15) = 10, right
    // max(20, 12) = 20, bottom max(20, 30) = 30.
    EXPECT_EQ(rectangle(5, 10, 20, 30), d.flushed[0]);
    d.FlushIfNeeded();
    EXPECT_EQ(1, d.flushes); // a second flush right after writes nothing

    // After a flush the area starts empty again: the next one is exactly
    // what was marked since.
    d.InvalidateRectangle(rectangle(100, 50, 110, 60));
    d.FlushIfNeeded();
    ASSERT_EQ(2, d.flushes);
    EXPECT_EQ(rectangle(100, 50, 110, 60), d.flushed[1]);

    d.InvalidateRectangle(rectangle(1, 1, 2, 2));
    // The reset drops the pending mark without writing it, so the next flush covers 3..4 and not
    // 1..4.
    d.ResetInvalidRectangle();
    d.InvalidateRectangle(rectangle(3, 3, 4, 4));
    d.FlushIfNeeded();
    EXPECT_EQ(rectangle(3, 3, 4, 4), d.flushed[2]);
    EXPECT_EQ(0, d.depth);
}

} // namespace
