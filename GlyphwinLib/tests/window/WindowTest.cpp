/*
 * Checks the drawing and coordinate handling of a window against a display held in memory. Most
 * tests draw in client coordinates and compare the lit pixels in display coordinates, so they
 * cover the translation by the window's position and border as well as the clipping. Rectangle
 * edges are inclusive throughout. Where a result depends on erasing, the area is filled first so
 * that the cleared pixels show up as a hole.
 */
#include <gtest/gtest.h>

#include "tests/support/TestDisplay.h"
#include "tests/support/TestFonts.h"
#include "window/window.h"

namespace {

using testfonts::FixedFont;

TEST(Window, ConstructionClearsItsAreaWithoutFlushing)
{
    TestDisplay d;
    // Lights the whole display, so that the area cleared by the constructor becomes visible.
    d.Fill(1, window_types::DRAW_NORMAL);
    window w(d, rectangle(10, 10, 20, 15));
    EXPECT_EQ(Minus(AreaPixels(0, 0, 127, 63), AreaPixels(10, 10, 20, 15)), d.Pixels());
    rectangle client;
    w.GetClientRect(client);
    // Columns 10 to 20 are 11 pixels, so the client runs from 0 to 10.
    EXPECT_EQ(rectangle(0, 0, 10, 5), client);
    // A flush request left over from construction would be carried out and counted here.
    d.FlushIfNeeded();
    EXPECT_EQ(0, d.flushes);
    EXPECT_EQ(~0ul, w.foreground);
    EXPECT_EQ(0ul, w.background);
}

TEST(Window, BordersInsetTheClientArea)
{
    // A border takes its thickness from both sides: with two pixels the client is 128 - 4 = 124
    // wide and 64 - 4 = 60 high, so its last column is 123 and its last row 59. An unknown border
    // value behaves like no border.
    struct Case {
        window::border b;
        rectangle client;
        PixelSet frame;
    } const cases[] = {
        {window::BORDER_TWO_PIXELS, {0, 0, 123, 59}, Minus(AreaPixels(0, 0, 127, 63), AreaPixels(2, 2, 125, 61))},
        {window::BORDER_ONE_PIXEL, {0, 0, 125, 61}, Minus(AreaPixels(0, 0, 127, 63), AreaPixels(1, 1, 126, 62))},
        {window::BORDER_NONE, {0, 0, 127, 63}, {}},
        {static_cast<window::border>(7), {0, 0, 127, 63}, {}},
    };
    for (auto const& c : cases) {
        TestDisplay d;
        window w(d, rectangle(0, 0, 127, 63));
        w.DrawBorder(c.b);
        rectangle client;
        w.GetClientRect(client);
        EXPECT_EQ(c.client, client) << c.b;
        EXPECT_EQ(c.frame, d.Pixels()) << c.b;
        // Drawing now happens inside the frame.
        w.Fill();
        EXPECT_EQ(AreaPixels(0, 0, 127, 63), d.Pixels()) << c.b;
    }
}

TEST(Window, CoordinateTransforms)
{
    TestDisplay d;
    window w(d, rectangle(10, 20, 50, 40));
    w.DrawBorder(window::BORDER_ONE_PIXEL);
    rectangle r(0, 0, 5, 5);
    w.TransformToReal(r);
    // The window starts at (10, 20) and the border adds one pixel, so client (0, 0) is display
    // (11, 21), and the point (3, 4) below becomes (14, 25).
    EXPECT_EQ(rectangle(11, 21, 16, 26), r);
    w.TransformToClient(r);
    EXPECT_EQ(rectangle(0, 0, 5, 5), r);
    point p(3, 4);
    w.TransformToReal(p);
    EXPECT_EQ(14, p.x);
    EXPECT_EQ(25, p.y);
    w.TransformToClient(p);
    EXPECT_EQ(3, p.x);
    EXPECT_EQ(4, p.y);
}

TEST(Window, AdjustForJustifyAnchors)
{
    // The anchor comes back in left and top, with right and bottom set to 0. The middle values fit
    // (left + right + 1) / 2, here (0 + 9 + 1) / 2 = 5. JUSTIFY_CENTER moves x alone and leaves y
    // at the top; an unknown value acts like JUSTIFY_LEFT.
    struct Case {
        window::eJustification j;
        int x, y;
    } const cases[] = {
        {window::JUSTIFY_LEFT, 0, 0},
        {window::JUSTIFY_RIGHT, 9, 9},
        {window::JUSTIFY_CENTER, 5, 0},
        {window::JUSTIFY_VERTICAL, 5, 5},
        {window::JUSTIFY_CENTER_MIDDLE, 5, 5},
        {window::JUSTIFY_RIGHT_MIDDLE, 9, 5},
        {static_cast<window::eJustification>(9), 0, 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(rectangle(c.x, c.y, 0, 0), window::AdjustForJustify(rectangle(0, 0, 9, 9), c.j)) << c.j;
    }
    // (2 + 10 + 1) / 2 is 6.5 and gives 6; y stays at the top edge, 3.
    EXPECT_EQ(rectangle(6, 3, 0, 0), window::AdjustForJustify(rectangle(2, 3, 10, 3), window::JUSTIFY_CENTER));
    // Halves round towards zero.
    EXPECT_EQ(rectangle(-4, -4, 0, 0), window::AdjustForJustify(rectangle(-10, -10, 0, 0), window::JUSTIFY_VERTICAL));
}

TEST(Window, FillAndClearOfClientRectangles)
{
    // The window's client origin is added to each corner: (3, 1) becomes (13, 21) and (10, 5)
    // becomes (20, 25). The client's last column is 19 and its last row 9, so a rectangle starting
    // at column 20 or row 10 lies just outside.
    struct Case {
        const char* name;
        rectangle r;
        PixelSet filled; // display pixels, window client origin at (10, 20), size 20 x 10
    } const cases[] = {
        {"inside", {3, 1, 10, 5}, AreaPixels(13, 21, 20, 25)},
        {"reversed fills the same", {10, 5, 3, 1}, AreaPixels(13, 21, 20, 25)},
        {"wholly before the origin", {-5, -5, -1, -1}, {}},
        {"wholly right", {20, 0, 30, 5}, {}},
        {"wholly below", {0, 10, 5, 12}, {}},
        {"clamped on every side", {-5, -5, 100, 100}, AreaPixels(10, 20, 29, 29)},
        {"clamped on the right", {15, 2, 40, 3}, AreaPixels(25, 22, 29, 23)},
    };
    for (auto const& c : cases) {
        TestDisplay d;
        window w(d, rectangle(10, 20, 29, 29));
        w.Fill(c.r);
        EXPECT_EQ(c.filled, d.Pixels()) << c.name;
    }

    // Clear does not turn a reversed rectangle round, and one wholly outside
    // the client area clears nothing, not even its edge.
    struct ClearCase {
        const char* name;
        rectangle r;
        PixelSet cleared;
    } const clears[] = {
        {"inside", {3, 1, 10, 5}, AreaPixels(13, 21, 20, 25)},
        {"reversed", {10, 5, 3, 1}, {}},
        {"wholly left", {-8, 0, -2, 5}, {}},
        {"wholly below", {0, 12, 5, 14}, {}},
        {"clamped on every side", {-5, -5, 100, 100}, AreaPixels(10, 20, 29, 29)},
    };
    for (auto const& c : clears) {
        TestDisplay d;
        window w(d, rectangle(10, 20, 29, 29));
        // Every case starts from a full client, and what Clear removed is the difference.
        w.Fill();
        w.Clear(c.r);
        EXPECT_EQ(Minus(AreaPixels(10, 20, 29, 29), c.cleared), d.Pixels()) << c.name;
    }
}

TEST(Window, AreasPastTheDisplayStayInsideTheFrame)
{
    // Windows whose client areas reach past every edge of the display.
    const rectangle windows[] = {
        {100, 50, 150, 80}, {-20, -10, 10, 5}, {-30, 30, 20, 100}, {-500, -500, 500, 500}, {120, -3, 127, 2},
    };
    for (auto const& area : windows) {
        TestDisplay d;
        window w(d, area);
        w.DrawBorder(window::BORDER_ONE_PIXEL);
        w.Fill();
        // Frame and client together cover the window without a gap.
        EXPECT_EQ(AreaPixels(area.left, area.top, area.right, area.bottom), d.Pixels());
        // Far larger than any of the windows: the clear must stop at the client's edge and leave
        // the one pixel frame.
        w.Clear(rectangle(-1000, -1000, 1000, 1000));
        EXPECT_EQ(Minus(AreaPixels(area.left, area.top, area.right, area.bottom),
                        AreaPixels(area.left + 1, area.top + 1, area.right - 1, area.bottom - 1)),
                  d.Pixels());
        w.Fill(rectangle(-1000, -1000, 1000, 1000));
        // Takes display coordinates and is not held to the client area, so the whole display is
        // lit afterwards, also where the window does not reach.
        w.FillRealRect(rectangle(-7, -7, 300, 300));
        w.ClearRealRect(rectangle(200, 3, -200, 5)); // reversed: nothing
        EXPECT_EQ(AreaPixels(0, 0, 127, 63), d.Pixels());
        EXPECT_TRUE(d.GuardsIntact());
        EXPECT_EQ(0, d.writesOutsideSection);
    }
}

TEST(Window, DrawsTranslatedAndClippedToTheClientArea)
{
    TestDisplay d;
    window w(d, rectangle(10, 10, 19, 19));
    w.DrawBorder(window::BORDER_ONE_PIXEL); // client (11, 11) .. (18, 18)
    w.Clear(rectangle(-100, -100, 100, 100));
    // The reference frame is drawn straight on a second display, so it does not depend on the
    // window code under test.
    TestDisplay expected;
    expected.Fill(1, rectangle(10, 10, 19, 19), window_types::DRAW_NORMAL);
    expected.Fill(0, rectangle(11, 11, 18, 18), window_types::DRAW_NORMAL);
    PixelSet frame = expected.Pixels();

    // Client row 0 is display row 11; the line overshoots on both sides and is cut to columns 11
    // to 18.
    w.LineDraw(-5, 0, 20, 0);
    EXPECT_EQ(Minus(d.Pixels(), frame), AreaPixels(11, 11, 18, 11));
    w.LineDraw(0, 2, 3, 2, 3u);
    PixelSet lines = AreaPixels(11, 11, 18, 11);
    PixelSet thick = AreaPixels(11, 12, 14, 14); // rows 12 to 14 around row 13, x from 11 to 14
    lines.insert(thick.begin(), thick.end());
    EXPECT_EQ(Minus(d.Pixels(), frame), lines);
    w.Clear();
    // Column 2 is display column 13. Rows -3 to 3 would be display rows 8 to 14, and the part
    // above row 11 is cut.
    w.VertLineDraw(2, -3, 3);
    EXPECT_EQ(Minus(d.Pixels(), frame), AreaPixels(13, 11, 13, 14));
    w.Clear();
    // The centre is the corner of the client, so just the pixels to the right, below and
    // diagonally between are inside; the others would fall on or beyond the frame.
    w.DrawCircle(point(0, 0), 1);
    EXPECT_EQ(Minus(d.Pixels(), frame), (PixelSet{{12, 11}, {11, 12}, {12, 12}}));
    w.Clear();
    polygon shape({point(0, 1), point(3, 1), point(3, 3), point(0, 3)});
    w.PolygonFill(shape);
    EXPECT_EQ(0, shape.points[0].x); // the caller's polygon is not moved
    EXPECT_EQ(Minus(d.Pixels(), frame), (PixelSet{{11, 12}, {11, 13}, {12, 13}, {13, 13}, {14, 13}, {14, 14}}));
    w.Clear();
    // The angles run from 300 through 0 to 60. The expected pixels lie above the centre, display
    // (14, 14), so angle 0 points up and an end smaller than the start wraps round.
    w.DrawArc(point(3, 3), 3, 300, 60);
    EXPECT_EQ(Minus(d.Pixels(), frame), (PixelSet{{13, 11}, {14, 11}, {15, 11}, {12, 12}, {16, 12}}));
    w.Clear();
    w.foreground = 0;
    w.DrawPieSlice(point(3, 3), 3, 0, 90);
    EXPECT_TRUE(Minus(d.Pixels(), frame).empty()); // drawn in the foreground colour: off
    w.foreground = ~0ul;
    w.DrawTriangle(point(0, 3), point(10, 3), 2);
    w.DrawCurvedArrow(point(3, 3), 3, 0, 90, 20, 90, 2);
    // Both shapes are too large for the client, so the test checks just that no pixel is drawn
    // outside it, not the exact outline.
    for (auto const& p : Minus(d.Pixels(), frame)) {
        EXPECT_TRUE(rectangle(11, 11, 18, 18).IsIntersection(p.first, p.second));
    }
    // The pixels outside the frame plus the whole frame must add up to everything lit; a frame
    // pixel switched off by the drawing would break the sum.
    EXPECT_EQ(frame.size() + Minus(d.Pixels(), frame).size(), d.Pixels().size()); // the frame stays
}

TEST(Window, TextWithTheWindowFont)
{
    TestDisplay d;
    window w(d, rectangle(20, 10, 60, 30));
    w.PutString(0, 0, "A");
    EXPECT_TRUE(d.Pixels().empty()); // no font yet
    // Starts at 9 so that the 0 expected below proves that MeasureString wrote a value even
    // without a font.
    unsigned width = 9, height = 9;
    w.MeasureString(width, height, "AB");
    EXPECT_EQ(0u, width);

    w.SetFont(FixedFont);
    w.MeasureString(width, height, "AB");
    EXPECT_EQ(8u, width);
    EXPECT_EQ(5u, height);
    // The text is 8 pixels wide and the anchor is its last column: it covers client columns 33 to
    // 40, display columns 53 to 60.
    w.PutString(40, 0, "AB", window::JUSTIFY_RIGHT); // ends at client column 40, display 60
    EXPECT_EQ(".#..##..\n#.#.#.#.\n", d.Art(53, 10, 60, 11));
    w.Clear();
    // A starts at display column 58 and its three columns end at 60, the client's last; B would
    // start at 62.
    w.PutString(38, 0, "AB");                     // clipped at the client's right edge
    EXPECT_EQ("..\n..\n", d.Art(61, 10, 62, 11)); // B falls outside the client area
    EXPECT_EQ(".#.\n#.#\n", d.Art(58, 10, 60, 11));
    w.Fill();
    // This form takes the colour per call. Colour 0 on a filled client leaves the glyph as a dark
    // shape, the inverse of the picture above.
    w.PutString(0, 0, 0ul, "A", window::JUSTIFY_LEFT, 0, window::DRAW_BOTH_BUFFERS);
    EXPECT_EQ("#.#\n.#.\n", d.Art(20, 10, 22, 11));
    EXPECT_EQ(window::DRAW_BOTH_BUFFERS, d.lastMethod);
}

TEST(Window, FontEntriesAsPictures)
{
    TestDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    // Entry 0x21 of the fixed font is the glyph of code 0x41 ('A'): the index
    // is taken as it is, without the first code.
    w.DrawMonoBmp(10, 10, FixedFont, 'A' - 0x20);
    EXPECT_EQ(".#.\n#.#\n###\n#.#\n#.#\n", d.Art(10, 10, 12, 14));
    w.Fill();
    w.foreground = 0;
    // Foreground and background are both 0 here, so the lit pixels can only be the earlier fill,
    // which shows through wherever the glyph has no bit.
    w.OverlayMonoBmp(10, 10, FixedFont, 'A' - 0x20);
    EXPECT_EQ("#.#\n.#.\n...\n.#.\n.#.\n", d.Art(10, 10, 12, 14));
    w.Clear();
    w.foreground = ~0ul;
    w.DrawMonoBmp(10, 10, FixedFont, 0x61); // past the table: nothing
    w.OverlayMonoBmp(10, 10, FixedFont, 5000);
    w.DrawMonoBmp(10, 10, sFont{nullptr, 0, 0}, 0);
    EXPECT_TRUE(d.Pixels().empty());

    sBitMap extracted{0, 0, nullptr};
    w.DrawBorder(window::BORDER_TWO_PIXELS);
    w.ExtractBmp(&extracted);
    // The size is that of the client inside the border: 128 - 4 by 64 - 4.
    EXPECT_EQ(124u, extracted.width);
    EXPECT_EQ(60u, extracted.height);
}

TEST(Window, InvalidateFlushAndLock)
{
    TestDisplay d;
    window w(d, rectangle(10, 10, 20, 20));
    w.DrawBorder(window::BORDER_TWO_PIXELS);
    // Only marks the window; the display is not flushed until InvalidateAndFlush, and then once
    // for both requests.
    w.Invalidate();
    EXPECT_EQ(0, d.flushes);
    w.InvalidateAndFlush();
    ASSERT_EQ(1, d.flushes);
    EXPECT_EQ(rectangle(10, 10, 20, 20), d.flushed[0]); // the whole window, frame included
    w.InvalidateAndFlush();
    EXPECT_EQ(2, d.flushes);

    w.Lock();
    w.Lock();
    // Locks nest, so each Lock needs its own Unlock before the depth is back at 0.
    EXPECT_EQ(2, d.depth);
    w.Unlock();
    w.Unlock();
    EXPECT_EQ(0, d.depth);
}

} // namespace
