// Table tests of the nine fonts: code ranges, exactly which codes hold
// glyphs, line heights, widths, offsets, spacings and the special glyphs.

#include "fonts/Fonts.h"
#include "fonts/sFont.h"

#include "GlyphBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using CodeRanges = std::vector<std::pair<unsigned, unsigned>>;

// Expands inclusive ranges into single codes: {0x19, 0x1A} and {0x1F, 0x8B} give 2 + 109 = 111
// codes. Codes named twice collapse in the set.
std::set<unsigned> codesOf(CodeRanges const& ranges)
{
    std::set<unsigned> codes;
    for (auto const& r : ranges) {
        for (unsigned c = r.first; c <= r.second; ++c) {
            codes.insert(c);
        }
    }
    return codes;
}

// One zero side is enough to count as empty. The first test then requires both sides to be zero,
// so a 0 x 8 glyph is reported there.
bool isEmpty(sGlyph const& g) { return g.width == 0 || g.height == 0; }

// The code must lie between firstCode and firstCode + glyphCount - 1. The subtraction is unsigned,
// so a smaller code would wrap to a huge index. In Font3x5Font, 'A' (65) is entry 65 - 25 = 40.
sGlyph const& glyphOf(sFont const& font, unsigned code) { return font.glyphs[code - font.firstCode]; }

// What the tests expect of one font. The ranges in nonEmpty hold character codes, not table
// indexes.
struct FontCase {
    char const* name;
    sFont const& font;
    unsigned firstCode;
    unsigned count;
    CodeRanges nonEmpty;
    unsigned lineHeight;    // height of the typical glyph (capitals, digits)
    unsigned deepestHeight; // the tallest glyph (descenders of the proportional fonts)
};

std::vector<FontCase> const& fontCases()
{
    // Built on the first call and kept, so the returned reference stays valid for all tests that
    // loop over it.
    static std::vector<FontCase> const cases = {
        {"Font3x5Font", Font3x5Font, 25, 115, {{0x19, 0x1A}, {0x1F, 0x8B}}, 7, 7},
        {"Font3x7Font", Font3x7Font, 26, 102, {{0x1A, 0x7F}}, 9, 9},
        {"Font4x5Font", Font4x5Font, 0, 128, {{0x16, 0x1A}, {0x1F, 0x7F}}, 7, 7},
        {"Font5x8Font", Font5x8Font, 0, 256, {{0x16, 0x18}, {0x1A, 0x80}}, 8, 8},
        {"Font7x13Font", Font7x13Font, 0, 256, {{0x20, 0x7E}, {0x80, 0x82}}, 13, 13},
        {"Font8x16Font", Font8x16Font, 0, 256, {{0x20, 0x7E}, {0x80, 0x80}}, 16, 16},
        {"Prop10ptFont", Prop10ptFont, 32, 95, {{0x20, 0x7E}}, 12, 15},
        {"PropBold10ptFont", PropBold10ptFont, 32, 95, {{0x20, 0x7E}}, 12, 15},
        {"PropBlack20ptFont", PropBlack20ptFont, 32, 95, {{0x20, 0x7E}}, 30, 36},
    };
    return cases;
}

// Comparing whole sets catches both a missing glyph and one that has appeared at an unlisted code.
TEST(FontTables, FirstCodeCountAndExactlyTheListedCodesHoldGlyphs)
{
    for (FontCase const& c : fontCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.font.glyphs, nullptr);
        EXPECT_EQ(c.font.firstCode, c.firstCode);
        // Fatal, like the null check, because the loop below reads glyphCount entries. A failure
        // leaves the whole test, so the fonts after this one are not checked in that run.
        ASSERT_EQ(c.font.glyphCount, c.count);
        std::set<unsigned> expected = codesOf(c.nonEmpty);
        std::set<unsigned> actual;
        for (unsigned i = 0; i < c.font.glyphCount; ++i) {
            sGlyph const& g = c.font.glyphs[i];
            if (isEmpty(g)) {
                // An empty glyph moves the pen by nothing either.
                EXPECT_EQ(g.width + g.height, 0u) << "code " << c.firstCode + i;
                EXPECT_EQ(g.xOffset, 0) << "code " << c.firstCode + i;
                EXPECT_EQ(g.spacing, 0) << "code " << c.firstCode + i;
            } else {
                actual.insert(c.firstCode + i);
            }
        }
        EXPECT_EQ(actual, expected);
    }
}

TEST(FontTables, EveryGlyphMovesThePenForwardAndLiesInTheFontsOwnBits)
{
    for (FontCase const& c : fontCases()) {
        SCOPED_TRACE(c.name);
        unsigned char const* end = nullptr;
        for (unsigned i = 0; i < c.font.glyphCount; ++i) {
            sGlyph const& g = c.font.glyphs[i];
            // The advance is offset, width and spacing together; zero passes, which empty glyphs
            // need. The cast keeps the sum signed, so a negative advance stays negative and fails.
            EXPECT_GE(g.xOffset + int(g.width) + g.spacing, 0) << "code " << c.firstCode + i;
            if (isEmpty(g)) {
                continue;
            }
            // Must hold before the address arithmetic below, and is asked only of glyphs that have
            // pixels.
            ASSERT_NE(g.data, nullptr);
            // Glyphs lie back to back in one array: none overlaps the one before.
            if (end != nullptr) {
                EXPECT_GE(g.data, end) << "code " << c.firstCode + i;
            }
            end = g.data + glyphDataBytes(g.width, g.height);
        }
    }
}

TEST(FontTables, LineHeightsOfTypicalAndDeepestGlyphs)
{
    for (FontCase const& c : fontCases()) {
        SCOPED_TRACE(c.name);
        unsigned deepest = 0;
        for (unsigned i = 0; i < c.font.glyphCount; ++i) {
            // Runs over the whole table, so no symbol may be taller than the descenders checked
            // below.
            deepest = std::max(deepest, c.font.glyphs[i].height);
        }
        EXPECT_EQ(deepest, c.deepestHeight);
        // The std::string matters: looping over the bare literal would also visit its closing
        // null, and code 0 lies before the first code of several fonts.
        for (char ch : std::string("AHMWZ0123456789")) {
            EXPECT_EQ(glyphOf(c.font, unsigned(ch)).height, c.lineHeight) << ch;
        }
        // In the fixed fonts this equals the line height, as descenders fit into the cell. In
        // Prop10ptFont 'A' is 12 high and 'g' 15.
        for (char ch : std::string("gjpqy")) {
            EXPECT_EQ(glyphOf(c.font, unsigned(ch)).height, c.deepestHeight) << ch;
        }
    }
}

// Digits and the space have their own columns because they differ from the capitals in some fonts.
// In Font3x7Font a capital advances 3 + 1 = 4 pixels, the space 1 + 2 = 3.
struct FixedCase {
    char const* name;
    sFont const& font;
    unsigned capitalWidth;
    unsigned digitWidth;
    int spacing;
    unsigned spaceWidth;
    unsigned spaceHeight;
    int spaceSpacing;
};

// Widths are checked for capitals, digits and the space only; other glyphs of a fixed font may
// differ, as the 5 wide ellipsis in Font7x13Font does.
TEST(FontTables, FixedFontsHaveTheirCellWidthsAndSpacing)
{
    FixedCase const cases[] = {
        {"Font3x5Font", Font3x5Font, 3, 3, 1, 3, 7, 1},    {"Font3x7Font", Font3x7Font, 3, 3, 1, 1, 8, 2},
        {"Font4x5Font", Font4x5Font, 4, 3, 1, 3, 7, 1},    {"Font5x8Font", Font5x8Font, 5, 5, 1, 1, 8, 2},
        {"Font7x13Font", Font7x13Font, 7, 8, 0, 3, 13, 0}, {"Font8x16Font", Font8x16Font, 7, 8, 0, 3, 16, 0},
    };
    for (FixedCase const& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned code = 'A'; code <= 'Z'; ++code) {
            sGlyph const& g = glyphOf(c.font, code);
            EXPECT_EQ(g.width, c.capitalWidth) << char(code);
            EXPECT_EQ(g.spacing, c.spacing) << char(code);
            EXPECT_EQ(g.xOffset, 0) << char(code);
        }
        for (unsigned code = '0'; code <= '9'; ++code) {
            sGlyph const& g = glyphOf(c.font, code);
            EXPECT_EQ(g.width, c.digitWidth) << char(code);
            EXPECT_EQ(g.spacing, c.spacing) << char(code);
        }
        sGlyph const& space = glyphOf(c.font, ' ');
        EXPECT_EQ(space.width, c.spaceWidth);
        EXPECT_EQ(space.height, c.spaceHeight);
        EXPECT_EQ(space.spacing, c.spaceSpacing);
        // The space has a size but no ink, so it counts as a glyph in the first test, unlike an
        // empty entry.
        EXPECT_EQ(inkCount(space), 0u);
        // Repeats the offset check over the whole font, symbols included.
        for (unsigned i = 0; i < c.font.glyphCount; ++i) {
            EXPECT_EQ(c.font.glyphs[i].xOffset, 0) << "code " << c.font.firstCode + i;
        }
    }
}

// Lowest and highest value of one metric, both inclusive.
struct Range {
    int low;
    int high;
    bool operator==(Range const& o) const { return low == o.low && high == o.high; }
};

// GoogleTest uses this to print a failed comparison as "-1 to 3" instead of raw bytes. It finds
// the operator because it stands in the same namespace as Range.
std::ostream& operator<<(std::ostream& out, Range const& r) { return out << r.low << " to " << r.high; }

// Both ends must be reached by some glyph, so a change that narrows a range fails just like one
// that widens it.
TEST(FontTables, ProportionalFontsSpanExactlyTheirMetricRanges)
{
    struct Case {
        char const* name;
        sFont const& font;
        Range width;
        Range xOffset;
        Range spacing;
        int spaceSpacing;
    };
    Case const cases[] = {
        {"Prop10ptFont", Prop10ptFont, {1, 11}, {-1, 1}, {-1, 3}, 3},
        {"PropBold10ptFont", PropBold10ptFont, {1, 13}, {-2, 1}, {-1, 2}, 2},
        {"PropBlack20ptFont", PropBlack20ptFont, {1, 29}, {-2, 2}, {-1, 8}, 8},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with the ends reversed, so the first glyph replaces both. The three fonts have no
        // empty entries (95 codes, 95 glyphs), so no zero width pulls the low end down.
        Range width{1000, -1000}, xOffset{1000, -1000}, spacing{1000, -1000};
        for (unsigned i = 0; i < c.font.glyphCount; ++i) {
            sGlyph const& g = c.font.glyphs[i];
            width = {std::min(width.low, int(g.width)), std::max(width.high, int(g.width))};
            xOffset = {std::min(xOffset.low, g.xOffset), std::max(xOffset.high, g.xOffset)};
            spacing = {std::min(spacing.low, g.spacing), std::max(spacing.high, g.spacing)};
        }
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(xOffset, c.xOffset);
        EXPECT_EQ(spacing, c.spacing);
        EXPECT_EQ(glyphOf(c.font, ' ').width, 1u);
        // In each of the three fonts the expected value is also the top of the spacing range, so
        // changing the space alters that range too.
        EXPECT_EQ(glyphOf(c.font, ' ').spacing, c.spaceSpacing);
    }
}

// Layouts rely on these: "A" in Font5x8Font advances 6 and stands 8 high,
// "F" in Font3x5Font advances 4 and stands 7 high, "A" in Font7x13Font is 7 x 13.
TEST(FontTables, GlyphsThatScreenLayoutsRelyOn)
{
    struct Case {
        sFont const& font;
        unsigned code;
        int advance;
        unsigned height;
    };
    Case const cases[] = {
        {Font5x8Font, 'A', 6, 8}, {Font3x5Font, 'F', 4, 7}, {Font7x13Font, 'A', 7, 13}, {Font3x5Font, 'A', 4, 7}};
    for (Case const& c : cases) {
        sGlyph const& g = glyphOf(c.font, c.code);
        // For 'A' in Font5x8Font this is 0 + 5 + 1 = 6.
        EXPECT_EQ(g.xOffset + int(g.width) + g.spacing, c.advance) << char(c.code);
        EXPECT_EQ(g.height, c.height) << char(c.code);
    }
}

TEST(FontTables, EllipsisIsThreeDotsOnTheBaseline)
{
    struct Case {
        char const* name;
        sFont const& font;
        unsigned row;
    };
    Case const cases[] = {
        {"Font5x8Font", Font5x8Font, 7}, {"Font7x13Font", Font7x13Font, 11}, {"Font8x16Font", Font8x16Font, 14}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        sGlyph const& g = glyphOf(c.font, 0x80);
        // Fatal, as is the height check below, because bitAt then reads column 4 and the given
        // row.
        ASSERT_EQ(g.width, 5u);
        EXPECT_EQ(g.spacing, 1);
        ASSERT_GT(g.height, c.row);
        // Exactly three set pixels, together with the three positions tested next, leave no room
        // for stray ink.
        EXPECT_EQ(inkCount(g), 3u);
        EXPECT_TRUE(bitAt(g, 0, c.row) && bitAt(g, 2, c.row) && bitAt(g, 4, c.row));
    }
    // The smallest font carries a 9 x 7 symbol there instead.
    EXPECT_EQ(glyphOf(Font3x5Font, 0x80).width, 9u);
    EXPECT_EQ(glyphOf(Font3x5Font, 0x80).height, 7u);
}

TEST(FontTables, SpecialGlyphsHaveTheirSizes)
{
    struct Case {
        char const* what;
        sFont const& font;
        unsigned code;
        unsigned width;
        unsigned height;
    };
    std::vector<Case> cases = {
        {"trade-mark sign", Font7x13Font, 0x81, 10, 13},
        {"registered sign", Font7x13Font, 0x82, 11, 13},
    };
    // These stay 5 x 7 in both fonts, although the capitals are 9 and 8 high, so they cannot be
    // checked against the line height.
    for (unsigned code = 0x1B; code <= 0x1E; ++code) {
        cases.push_back({"inverted boxed character", Font3x7Font, code, 5, 7});
        cases.push_back({"inverted boxed character", Font5x8Font, code, 5, 7});
    }
    for (Case const& c : cases) {
        sGlyph const& g = glyphOf(c.font, c.code);
        EXPECT_EQ(g.width, c.width) << c.what << " " << c.code;
        EXPECT_EQ(g.height, c.height) << c.what << " " << c.code;
        EXPECT_GT(inkCount(g), 0u) << c.what << " " << c.code;
    }
    // Light on dark: the boxed characters are mostly ink.
    for (unsigned code = 0x1B; code <= 0x1E; ++code) {
        // Integer division gives 17, so at least 18 of the 35 pixels must be set, which is more
        // than half.
        EXPECT_GT(inkCount(glyphOf(Font5x8Font, code)), 35u / 2);
    }
}

TEST(FontTables, SmallFontSymbolsAndBlanks)
{
    // The eleven codes at the end of Font3x5Font, whose widths vary from symbol to symbol.
    for (unsigned code = 0x81; code <= 0x8B; ++code) {
        sGlyph const& g = glyphOf(Font3x5Font, code);
        EXPECT_GE(g.width, 3u) << code;
        EXPECT_LE(g.width, 9u) << code;
        EXPECT_EQ(g.height, 7u) << code;
        EXPECT_GT(inkCount(g), 0u) << code;
    }
    for (sFont const* font : {&Font3x5Font, &Font3x7Font, &Font4x5Font, &Font5x8Font}) {
        sGlyph const& blank = glyphOf(*font, 0x1A);
        EXPECT_EQ(blank.width, 1u);
        EXPECT_EQ(inkCount(blank), 0u);
        // The right-pointing triangle: its widest row lies between narrower ones.
        sGlyph const& tri = glyphOf(*font, 0x7F);
        // Rows without ink are left out. Otherwise a blank row above or below the triangle would
        // be first or last, and the comparisons below would pass for nearly any shape.
        std::vector<unsigned> inkRows;
        for (unsigned y = 0; y < tri.height; ++y) {
            if (rowInk(tri, y) != 0) {
                inkRows.push_back(rowInk(tri, y));
            }
        }
        // Guarantees that front, back and the maximum exist, and that a middle row is there to be
        // the widest.
        ASSERT_GE(inkRows.size(), 3u);
        auto widest = std::max_element(inkRows.begin(), inkRows.end());
        // Ink of 1, 2, 3, 2, 1 passes both checks, while 3, 2, 1 fails this one because its widest
        // row comes first.
        EXPECT_GT(*widest, inkRows.front());
        EXPECT_GT(*widest, inkRows.back());
    }
    for (sFont const* font : {&Font3x5Font, &Font4x5Font}) {
        sGlyph const& plus = glyphOf(*font, 0x19);
        // A 3 x 3 plus sign takes 3 + 3 pixels with the shared centre counted once, which makes 5.
        EXPECT_EQ(inkCount(plus), 5u);
    }
}

} // namespace
