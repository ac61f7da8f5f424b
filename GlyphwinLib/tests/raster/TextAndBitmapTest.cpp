#include <gtest/gtest.h>

#include "tests/support/TestDisplay.h"
#include "tests/support/TestFonts.h"

namespace {

using testfonts::FixedFont;
using testfonts::OddFont;
const auto TEXT_NORMAL = window_types::DRAW_NORMAL;

// The pixels of "A" of the fixed font with its top-left at (x, y).
PixelSet LetterA(int x, int y)
{
    PixelSet set;
    const char* rows[] = {".#.", "#.#", "###", "#.#", "#.#"};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (rows[r][c] == '#') {
                set.insert({x + c, y + r});
            }
        }
    }
    return set;
}

TEST(MeasureString, WidthsFollowTheGlyphMetrics)
{
    struct Case {
        sFont const* font;
        const char* text;
        unsigned len, width, height;
    } const cases[] = {
        {&FixedFont, "A", 0, 4, 5},    {&FixedFont, "AB A", 0, 16, 5},
        {&FixedFont, "AB A", 2, 8, 5},                           // len counts characters
        {&FixedFont, " ", 0, 4, 0},                              // an empty glyph still advances
        {&FixedFont, "", 0, 0, 0},     {&OddFont, "a", 0, 3, 2}, // the first glyph's negative bearing does not count
        {&OddFont, "b", 0, 2, 3},                                // nor does the last glyph's negative spacing
        {&OddFont, "ab", 0, 5, 3},     {&OddFont, "ba", 0, 3, 3},
        {&OddFont, "cb", 0, 5, 3}, // the empty glyph moves by its bearing and spacing
        {&OddFont, "z", 0, 7, 7},  // past the last code: the invalid glyph, 5 wide
        {&OddFont, "`", 0, 7, 7},  // below the first code too
        {&FixedFont, "\x10", 0, 7, 7},
    };
    TestDisplay d;
    for (auto const& c : cases) {
        unsigned w = 99, h = 99;
        d.MeasureString(*c.font, w, h, c.text, c.len);
        EXPECT_EQ(c.width, w) << c.text;
        EXPECT_EQ(c.height, h) << c.text;
    }
    unsigned w = 99, h = 99;
    d.MeasureString(sFont{nullptr, 0, 0}, w, h, "A", 0);
    EXPECT_EQ(0u, w + h);
    d.MeasureString(FixedFont, w, h, nullptr, 0);
    EXPECT_EQ(0u, w + h);
}

TEST(PutString, EveryJustification)
{
    using J = window_types::eJustification;
    struct Case {
        const char* name;
        J justification;
        int x, y;
        PixelSet expected;
    } const cases[] = {
        // "AA" measures 8 x 5.
        {"left", window_types::JUSTIFY_LEFT, 10, 20, Union(LetterA(10, 20), LetterA(14, 20))},
        {"right: ends at x", window_types::JUSTIFY_RIGHT, 127, 20, Union(LetterA(120, 20), LetterA(124, 20))},
        {"center", window_types::JUSTIFY_CENTER, 20, 20, Union(LetterA(16, 20), LetterA(20, 20))},
        {"center middle", window_types::JUSTIFY_CENTER_MIDDLE, 20, 20, Union(LetterA(16, 18), LetterA(20, 18))},
        {"right middle", window_types::JUSTIFY_RIGHT_MIDDLE, 20, 20, Union(LetterA(13, 18), LetterA(17, 18))},
        // Stacked: the first character is 4 x 5, two of them 10 high.
        {"vertical", window_types::JUSTIFY_VERTICAL, 20, 20, Union(LetterA(18, 15), LetterA(18, 20))},
        {"above the known values: left", static_cast<J>(6), 10, 20, Union(LetterA(10, 20), LetterA(14, 20))},
    };
    for (auto const& c : cases) {
        TestDisplay d;
        d.PutString(FixedFont, d.GetBounds(), c.x, c.y, "AA", 0, 1, 0, c.justification, TEXT_NORMAL);
        EXPECT_EQ(c.expected, d.Pixels()) << c.name;
        EXPECT_EQ(0, d.writesOutsideSection) << c.name;
        EXPECT_EQ(0, d.depth) << c.name;
    }
}

TEST(PutString, TextIsTransparentAndClipped)
{
    TestDisplay d;
    d.Fill(1, rectangle(0, 0, 127, 63), TEXT_NORMAL);
    d.PutString(FixedFont, d.GetBounds(), 10, 20, "A", 0, 0, 1, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    // Foreground 0 clears the ink; the background colour is not drawn.
    EXPECT_EQ(Lines({"#.#", ".#.", "...", ".#.", ".#."}), d.Art(10, 20, 12, 24));

    TestDisplay clipped;
    clipped.PutString(FixedFont, rectangle(11, 21, 30, 30), 10, 20, "AB", 0, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    EXPECT_EQ(Lines({".......", "..#.#.#", ".##.##.", "..#.#.#", "..#.##."}), clipped.Art(10, 20, 16, 24));

    TestDisplay limited, none;
    limited.PutString(FixedFont, limited.GetBounds(), 10, 20, "AAA", 1, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    EXPECT_EQ(LetterA(10, 20), limited.Pixels());
    EXPECT_EQ(1, limited.yields); // one yield per drawn character
    limited.PutString(FixedFont, limited.GetBounds(), 10, 30, "AAA", 0, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    EXPECT_EQ(4, limited.yields);
    none.PutString(sFont{nullptr, 0, 0}, none.GetBounds(), 10, 20, "A", 0, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    none.PutString(FixedFont, none.GetBounds(), 10, 20, nullptr, 0, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    EXPECT_TRUE(none.Pixels().empty());
}

TEST(PutString, BearingAndSpacing)
{
    // The first glyph's negative bearing is not applied; later ones are.
    TestDisplay d;
    d.PutString(OddFont, d.GetBounds(), 10, 10, "a", 0, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    EXPECT_EQ((PixelSet{{10, 10}, {11, 10}, {10, 11}, {11, 11}}), d.Pixels());

    // b: bearing 1, then width 1 and spacing -1 leave the pen at 11; a's
    // bearing -1 draws it from 10.
    TestDisplay ba;
    ba.PutString(OddFont, ba.GetBounds(), 10, 10, "ba", 0, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    EXPECT_EQ((PixelSet{{11, 10}, {11, 11}, {11, 12}, {10, 10}, {10, 11}}), ba.Pixels());

    // The empty glyph draws nothing but moves the pen by 2 + 1.
    TestDisplay cb;
    cb.PutString(OddFont, cb.GetBounds(), 10, 10, "cb", 0, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
    EXPECT_EQ((PixelSet{{14, 10}, {14, 11}, {14, 12}}), cb.Pixels());
}

TEST(PutString, InvalidGlyphForCodesOutsideTheFont)
{
    const std::string crossed = Lines({"#...#", ".#.#.", ".#.#.", "#.#.#", ".#.#.", ".###.", "#...#"});
    for (const char* text : {"\x10", "\x90", "\xff"}) {
        TestDisplay d;
        d.PutString(FixedFont, d.GetBounds(), 10, 10, text, 0, 1, 0, window_types::JUSTIFY_LEFT, TEXT_NORMAL);
        // Its bearing of 1 moves it one column right.
        EXPECT_EQ(crossed, d.Art(11, 10, 15, 16));
        EXPECT_EQ(Lines({".", ".", ".", ".", ".", ".", "."}), d.Art(10, 10, 10, 16));
    }
}

TEST(Bitmaps, OpaqueAndTransparentRowsNotByteAligned)
{
    // 3 x 3, rows 101 010 110: bits 1010 1011 0(000 0000).
    const unsigned char bits[] = {0xAB, 0x00};
    const sBitMap bmp{3, 3, bits};

    TestDisplay opaque;
    opaque.Fill(1, rectangle(0, 0, 127, 63), TEXT_NORMAL);
    opaque.DrawMonoBmp(5, 5, &bmp, 0, 1, opaque.GetBounds(), TEXT_NORMAL);
    EXPECT_EQ(Lines({"#####", "#.#.#", "##.##", "#..##", "#####"}), opaque.Art(4, 4, 8, 8));

    // Transparent: only the set bits are drawn, in the foreground (0 here).
    TestDisplay overlay;
    overlay.Fill(1, rectangle(0, 0, 127, 63), TEXT_NORMAL);
    overlay.OverlayMonoBmp(5, 5, &bmp, 0, overlay.GetBounds(), TEXT_NORMAL);
    EXPECT_EQ(Lines({".#.", "#.#", "..#"}), overlay.Art(5, 5, 7, 7));
    EXPECT_EQ(0, overlay.writesOutsideSection);

    TestDisplay clipped;
    clipped.DrawMonoBmp(5, 5, &bmp, 1, 0, rectangle(6, 0, 127, 63), TEXT_NORMAL);
    EXPECT_EQ(Lines({"..#", ".#.", ".#."}), clipped.Art(5, 5, 7, 7));

    TestDisplay nothing;
    nothing.DrawMonoBmp(5, 5, nullptr, 1, 0, nothing.GetBounds(), TEXT_NORMAL);
    nothing.BitBlt(5, 5, &bmp, nothing.GetBounds(), TEXT_NORMAL);
    sBitMap target{0, 0, nullptr};
    nothing.ExtractBmp(0, 0, &target);
    EXPECT_TRUE(nothing.Pixels().empty());
}

} // namespace
