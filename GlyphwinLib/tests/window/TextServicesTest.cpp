/*
 * Checks how a window shortens text to a pixel width and breaks it into lines. The tests are
 * mostly tables run row by row, with the row's name printed on failure. The fixed font makes the
 * expected results countable by hand: a width divided by 4 is the number of characters that fit,
 * with the ellipsis taking one of those places.
 */
#include <gtest/gtest.h>

#include "tests/support/TestDisplay.h"
#include "tests/support/TestFonts.h"
#include "window/window.h"

namespace {

using testfonts::FixedFont;
const std::string E = "\x80"; // the ellipsis

// One call of TextShorten and its expected result. The leading, middle and trailing fields are 0
// or 1 and say whether an ellipsis stands there. The cursor is an index into the shortened text:
// position 5 of "ABCDEFGHIJ" is the F, which has index 3 once the text is ellipsis, DEF, ellipsis.
struct ShortenCase {
    const char* name;
    window::ShortenMode mode;
    std::string text;
    unsigned position, width;
    std::string expected;
    unsigned leading, middle, trailing, cursor;
};

void Check(window& w, ShortenCase const& c)
{
    ShortenedText r = w.TextShorten(c.mode, c.text, c.position, c.width);
    // EXPECT rather than ASSERT, so a failing row reports all its differences and the remaining
    // rows still run.
    EXPECT_EQ(c.expected, r.text) << c.name;
    EXPECT_EQ(c.leading, r.leadingEllipsis) << c.name;
    EXPECT_EQ(c.middle, r.middleEllipsis) << c.name;
    EXPECT_EQ(c.trailing, r.trailingEllipsis) << c.name;
    EXPECT_EQ(c.cursor, r.cursorIndex) << c.name;
}

// Every character and the ellipsis of the fixed font are 4 pixels wide;
// "ABCDEFGHIJ" measures 40.
TEST(TextShorten, Modes)
{
    TestDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.SetFont(FixedFont);
    const std::string t = "ABCDEFGHIJ";
    // A width of 24 has six places: one for the ellipsis and five letters, split as three before
    // and two after. A width of 5 has one place, which leaves no letter beside the ellipsis, so
    // the text comes back unchanged. Around the end, the cursor index 5 equals the length of the
    // result: it stands one past the last character.
    const ShortenCase cases[] = {
        {"none", window::SHORTEN_NONE, t, 3, 8, t, 0, 0, 0, 0},
        {"unknown mode", static_cast<window::ShortenMode>(9), t, 3, 8, t, 0, 0, 0, 0},
        {"fits", window::SHORTEN_TAIL, t, 0, 40, t, 0, 0, 0, 0},
        {"fits, around keeps the cursor", window::SHORTEN_AROUND, t, 4, 40, t, 0, 0, 0, 4},
        {"width 0", window::SHORTEN_AROUND, t, 4, 0, t, 0, 0, 0, 4},
        {"empty text", window::SHORTEN_TAIL, "", 0, 3, "", 0, 0, 0, 0},
        {"tail", window::SHORTEN_TAIL, t, 0, 20, "ABCD" + E, 0, 0, 1, 0},
        {"tail from a position that then fits", window::SHORTEN_TAIL, t, 3, 32, E + "DEFGHIJ", 1, 0, 0, 0},
        {"tail from a position", window::SHORTEN_TAIL, t, 3, 20, E + "DEF" + E, 1, 0, 1, 0},
        {"middle, odd count keeps one more before", window::SHORTEN_MIDDLE, t, 0, 24, "ABC" + E + "IJ", 0, 1, 0, 0},
        {"middle, even count", window::SHORTEN_MIDDLE, t, 0, 28, "ABC" + E + "HIJ", 0, 1, 0, 0},
        {"middle ignores the position", window::SHORTEN_MIDDLE, t, 7, 24, "ABC" + E + "IJ", 0, 1, 0, 0},
        {"around, cursor at 0: no leading ellipsis", window::SHORTEN_AROUND, t, 0, 20, "ABCD" + E, 0, 0, 1, 0},
        {"around the middle", window::SHORTEN_AROUND, t, 5, 20, E + "DEF" + E, 1, 0, 1, 3},
        {"around the end", window::SHORTEN_AROUND, t, 10, 20, E + "GHIJ", 1, 0, 0, 5},
        {"nothing fits", window::SHORTEN_TAIL, t, 0, 5, t, 0, 0, 0, 0},
        {"narrower than one character", window::SHORTEN_MIDDLE, t, 0, 3, t, 0, 0, 0, 0},
    };
    for (auto const& c : cases) {
        Check(w, c);
    }
}

TEST(TextShorten, PositionPastTheEndCountsAsTheEnd)
{
    TestDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.SetFont(FixedFont);
    const std::string t = "ABCDEFGHIJ";
    // Position 50 is taken as 10, the length of the text. For the tail mode nothing is left after
    // that position, so the result is just the leading ellipsis if its 4 pixels fit, and the
    // unchanged text if they do not.
    const ShortenCase cases[] = {
        {"around", window::SHORTEN_AROUND, t, 50, 20, E + "GHIJ", 1, 0, 0, 5},
        {"around, fits", window::SHORTEN_AROUND, t, 50, 40, t, 0, 0, 0, 10},
        {"tail: the ellipsis alone fits", window::SHORTEN_TAIL, t, 50, 20, E, 1, 0, 0, 0},
        // Not even the ellipsis fits and nothing is left to shorten.
        {"tail: empty work text", window::SHORTEN_TAIL, t, 50, 3, t, 0, 0, 0, 0},
        {"tail at the end: empty work text", window::SHORTEN_TAIL, t, 10, 3, t, 0, 0, 0, 0},
    };
    for (auto const& c : cases) {
        Check(w, c);
    }
}

TEST(TextShorten, ZeroAverageGlyphWidthCountsAsOne)
{
    // Three 3-pixel 'y' and seventeen 'x' of no width: 9 pixels over 20
    // characters, an average of 0.
    TestDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.SetFont(testfonts::ZeroWidthFont);
    const std::string t = "yyy" + std::string(17, 'x');
    Check(w, {"tail", window::SHORTEN_TAIL, t, 0, 8, "yy" + E, 0, 0, 1, 0});
    // The two x after the ellipsis have no width, so this result is as wide as the one above.
    Check(w, {"middle", window::SHORTEN_MIDDLE, t, 0, 8, "yy" + E + "xx", 0, 1, 0, 0});
}

TEST(BreakIntoLines, Paragraphs)
{
    TestDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    using Lines = std::vector<std::string>;
    // With width 20, "AB CD" takes 5 x 4 = 20 pixels and fits exactly, while adding " EF" would
    // need 32. In "AB  CD" the second space follows an empty word: "AB" plus a space plus that
    // word takes 12 pixels, which is why the first line keeps a blank at its end.
    struct Case {
        const char* name;
        std::string text;
        int width;
        Lines expected;
    } const cases[] = {
        {"empty text: one empty line", "", 20, {""}},
        {"empty paragraph stays", "A\n\nB", 20, {"A", "", "B"}},
        {"trailing newline", "  AB  \n", 20, {"AB", ""}},
        {"trimmed paragraph that fits", "\t AB CD \r", 20, {"AB CD"}},
        {"word wider than the line", "ABCDEFGHIJ", 20, {"ABCDEFGHIJ"}},
        {"packed", "AB CD EF", 20, {"AB CD", "EF"}},
        {"first word fits only without the space", "AB CD", 8, {"AB", "CD"}},
        {"wide word between others", "AB ABCDEFGHIJ CD", 20, {"AB", "ABCDEFGHIJ", "CD"}},
        {"double space keeps an empty word", "AB  CD", 12, {"AB ", "CD"}},
        {"no line limit", "A B C D", 4, {"A", "B", "C", "D"}},
    };
    for (auto const& c : cases) {
        // Rectangle edges are inclusive, so a width of 20 starting at 3 ends at 22. The left edge
        // of 3 shows that the width counts and not the right edge alone.
        EXPECT_EQ(c.expected, w.BreakIntoLines(c.text, &FixedFont, rectangle(3, 0, 3 + c.width - 1, 0))) << c.name;
    }
    // The font stays set.
    unsigned width = 0, height = 0;
    // This test never calls SetFont, so the measured 8 pixels can only come from the font handed
    // to BreakIntoLines.
    w.MeasureString(width, height, "AB");
    EXPECT_EQ(8u, width);
}

} // namespace
