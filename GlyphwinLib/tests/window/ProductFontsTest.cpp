/*
 * Checks the fonts and pictures of the library itself by drawing them on a TestDisplay or
 * measuring them there. The expected numbers depend on the real glyph tables, so a change to a
 * font's widths, spacing or code range can fail these tests without any change to the drawing
 * code.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "tests/support/TestDisplay.h"
#include "window/window.h"

namespace {

TEST(ProductFonts, MeasuredSizes)
{
    TestDisplay d;
    struct Case {
        sFont const* font;
        const char* text;
        unsigned width, height;
    } const cases[] = {
        {&Font5x8Font, "A", 6, 8},
        {&Font7x13Font, "A", 7, 13},
        {&Font3x5Font, "\x10", 7, 7},  // below the first code: the invalid glyph
        {&Prop10ptFont, "\x80", 7, 7}, // no ellipsis in this font
    };
    for (auto const& c : cases) {
        unsigned w = 0, h = 0;
        d.MeasureString(*c.font, w, h, c.text, 0);
        EXPECT_EQ(c.width, w) << c.text;
        EXPECT_EQ(c.height, h) << c.text;
    }
}

TEST(ProductFonts, RightJustifiedTextEndsBeforeTheLastSpacing)
{
    for (const char* letter : {"H", "M", "W"}) {
        TestDisplay d;
        window w(d, rectangle(0, 0, 127, 63));
        w.SetFont(Font5x8Font);
        w.PutString(127, 10, letter, window::JUSTIFY_RIGHT);
        PixelSet on = d.Pixels();
        ASSERT_FALSE(on.empty());
        // The pairs sort by x first, so the largest one lies in the rightmost lit column. Column
        // 127 stays dark because it holds the letter's spacing.
        int last = std::max_element(on.begin(), on.end())->first;
        EXPECT_EQ(126, last) << letter;
    }
}

TEST(ProductFonts, InvalidGlyphDrawnForMissingCodes)
{
    TestDisplay expected;
    expected.PutString(Font3x5Font, expected.GetBounds(), 10, 10, "\x10", 0, 1, 0, window::JUSTIFY_LEFT,
                       window::DRAW_NORMAL);
    // The glyph measures 7 x 7 but its art is read from column 11, one right of where it was
    // drawn. The full comparison below also covers the columns left out here.
    EXPECT_EQ(Lines({"#...#", ".#.#.", ".#.#.", "#.#.#", ".#.#.", ".###.", "#...#"}), expected.Art(11, 10, 15, 16));
    TestDisplay prop;
    prop.PutString(Prop10ptFont, prop.GetBounds(), 10, 10, "\x80", 0, 1, 0, window::JUSTIFY_LEFT, window::DRAW_NORMAL);
    EXPECT_EQ(expected.Pixels(), prop.Pixels());
}

TEST(ProductFonts, PicturesByIndex)
{
    TestDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.DrawMonoBmp(20, 20, BitMapsFont, 121); // empty entry
    EXPECT_TRUE(d.Pixels().empty());
    w.OverlayMonoBmp(20, 20, BitMapsFont, BMP_DOT);
    EXPECT_EQ((PixelSet{{20, 20}}), d.Pixels());
}

TEST(ProductFonts, ShortenedWithTheEllipsisGlyph)
{
    TestDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.SetFont(Font5x8Font);
    // Every capital of the menu font is 5 wide with spacing 1, like the ellipsis.
    ShortenedText r = w.TextShorten(window::SHORTEN_TAIL, "ABCDEFGHIJ", 0, 30);
    // Four capitals and the ellipsis take 5 * 6 = 30 pixels, exactly the limit; a fifth capital
    // would need 36.
    EXPECT_EQ(std::string("ABCD\x80"), r.text);
    EXPECT_EQ(1u, r.trailingEllipsis);
}

} // namespace
