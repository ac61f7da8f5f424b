// Table tests of the picture table: every picture's size, the empty entries,
// the total pixel data and the patterns that graphs draw as grid lines.

#include "fonts/BitMapsFont.h"

#include "GlyphBits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A run of consecutive pictures that share one size: {31, 37, 122, 25} stands for seven pictures
// of 122 x 25.
struct SizeRange {
    unsigned first;
    unsigned last;
    unsigned width;
    unsigned height;
};

// The picture sizes, index ranges inclusive.
std::vector<SizeRange> const kSizes = {
    {0, 4, 128, 64},    {5, 5, 1, 1},       {6, 6, 7, 24},      {7, 7, 4, 15},      {8, 9, 7, 5},
    {10, 10, 123, 1},   {11, 11, 1, 25},    {12, 12, 124, 1},   {13, 14, 3, 7},     {15, 15, 32, 5},
    {16, 16, 1, 1},     {17, 18, 29, 11},   {19, 19, 122, 16},  {20, 20, 3, 2},     {21, 21, 122, 8},
    {22, 22, 7, 4},     {23, 23, 7, 32},    {24, 24, 4, 4},     {25, 25, 7, 1},     {26, 27, 2, 25},
    {28, 28, 3, 2},     {29, 29, 1, 25},    {30, 30, 1, 29},    {31, 37, 122, 25},  {38, 38, 102, 5},
    {39, 42, 6, 24},    {43, 43, 26, 7},    {44, 45, 25, 15},   {46, 46, 25, 23},   {47, 52, 6, 24},
    {53, 56, 5, 12},    {57, 60, 6, 12},    {61, 62, 6, 23},    {63, 63, 25, 15},   {64, 67, 26, 9},
    {68, 69, 26, 15},   {70, 71, 11, 1},    {72, 74, 26, 8},    {75, 77, 26, 7},    {78, 79, 6, 24},
    {80, 87, 128, 64},  {93, 95, 9, 5},     {96, 97, 10, 7},    {98, 99, 64, 64},   {100, 101, 52, 35},
    {102, 103, 54, 47}, {104, 107, 49, 52}, {108, 111, 42, 42}, {112, 112, 36, 37}, {113, 113, 42, 42},
    {114, 115, 16, 16}, {116, 119, 16, 24}, {120, 120, 43, 41},
};

// The picture number is used as the index without an offset, which holds as long as firstCode is
// 0; the layout test below checks that. The index must be below 256.
sGlyph const& picture(unsigned index) { return BitMapsFont.glyphs[index]; }

TEST(BitMapsFont, LayoutOfTheTable)
{
    EXPECT_EQ(BitMapsFont.firstCode, 0u);
    EXPECT_EQ(BitMapsFont.glyphCount, 256u);
    EXPECT_EQ(unsigned(BMP_COUNT), 256u);
}

// Checks the font against kSizes and, through the two totals at the end, kSizes against itself. A
// new picture therefore needs a new range and new totals.
TEST(BitMapsFont, EveryPictureHasItsSizeAndTheRestAreEmpty)
{
    std::vector<bool> listed(256, false);
    unsigned bytes = 0;
    unsigned pictures = 0;
    for (SizeRange const& r : kSizes) {
        for (unsigned i = r.first; i <= r.last; ++i) {
            listed[i] = true;
            EXPECT_EQ(picture(i).width, r.width) << "picture " << i;
            EXPECT_EQ(picture(i).height, r.height) << "picture " << i;
            // Added up per visit, so a range listed twice raises both totals and fails the test,
            // although its sizes match.
            bytes += glyphDataBytes(picture(i).width, picture(i).height);
            ++pictures;
        }
    }
    for (unsigned i = 0; i < 256; ++i) {
        EXPECT_EQ(picture(i).xOffset, 0) << "picture " << i;
        EXPECT_EQ(picture(i).spacing, 0) << "picture " << i;
        if (!listed[i]) {
            EXPECT_EQ(picture(i).width, 0u) << "picture " << i;
            EXPECT_EQ(picture(i).height, 0u) << "picture " << i;
        } else {
            // A listed picture with the right size but no set pixel fails here.
            EXPECT_GT(inkCount(picture(i)), 0u) << "picture " << i << " is blank";
        }
    }
    EXPECT_EQ(pictures, 116u);
    EXPECT_EQ(bytes, 22760u);
    // These lie in the two gaps of kSizes, 88 to 92 and 121 to 255, and show that the loop above
    // took its empty branch there.
    for (unsigned i : {88u, 92u, 121u, 255u}) {
        EXPECT_FALSE(listed[i]);
    }
}

TEST(BitMapsFont, PicturesLieBackToBackWithoutOverlap)
{
    // One past the last byte of the latest picture that has pixels. Entries without pixels leave
    // it alone, so picture 93 is compared with the end of picture 87.
    unsigned char const* end = nullptr;
    for (unsigned i = 0; i < 256; ++i) {
        sGlyph const& g = picture(i);
        if (g.width == 0 || g.height == 0) {
            continue;
        }
        if (end != nullptr) {
            // Equal addresses mean no gap. Two entries sharing the same data would fail, as would
            // data stored in another order than the table.
            EXPECT_GE(g.data, end) << "picture " << i;
        }
        end = g.data + glyphDataBytes(g.width, g.height);
    }
}

TEST(BitMapsFont, GridLinePatterns)
{
    struct Case {
        unsigned index;
        unsigned period; // every period-th pixel along the line is set, from the first
    };
    for (Case c : {Case{10, 4}, Case{11, 2}, Case{12, 2}}) {
        sGlyph const& g = picture(c.index);
        // One side of each pattern is 1, so the product is the line's length and the division
        // below serves both directions: step 8 is pixel (8, 0) in the 123 x 1 picture and (0, 8)
        // in the 1 x 25 one.
        unsigned length = g.width * g.height;
        for (unsigned i = 0; i < length; ++i) {
            EXPECT_EQ(bitAt(g, i % g.width, i / g.width), i % c.period == 0) << "picture " << c.index << " at " << i;
        }
    }
    EXPECT_EQ(inkCount(picture(BMP_DOT)), 1u);
}

// The wizard pages place some pictures so that they run past the screen's
// edge; their ink stays in the part that is shown.
TEST(BitMapsFont, WizardPicturesKeepTheirInkOnScreen)
{
    struct Case {
        unsigned first;
        unsigned last;
        unsigned x; // where the page puts the picture
        unsigned y;
    };
    // Picture 108 has its own entry because it sits two rows lower than 109 to 111. At (88, 24)
    // its 42 x 42 pixels reach column 129 and row 65, so its ink must stay within its own columns
    // 0 to 39 and rows 0 to 39.
    Case const cases[] = {{98, 99, 64, 0},    {100, 101, 77, 29}, {102, 103, 74, 16}, {104, 107, 80, 12},
                          {108, 108, 88, 24}, {109, 111, 88, 22}, {112, 112, 88, 0},  {113, 113, 88, 24}};
    for (Case const& c : cases) {
        for (unsigned i = c.first; i <= c.last; ++i) {
            sGlyph const& g = picture(i);
            for (unsigned y = 0; y < g.height; ++y) {
                for (unsigned x = 0; x < g.width; ++x) {
                    if (bitAt(g, x, y)) {
                        EXPECT_TRUE(c.x + x < 128 && c.y + y < 64) << "picture " << i << " at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST(BitMapsFont, ScrollArrowsPointUpAndDown)
{
    sGlyph const& up = picture(BMP_ARROW_UP);
    sGlyph const& down = picture(BMP_ARROW_DOWN);
    // Less ink in a row means a narrower row, so the up arrow widens downwards and the down arrow
    // narrows.
    EXPECT_LT(rowInk(up, 0), rowInk(up, 3));
    EXPECT_GT(rowInk(down, 1), rowInk(down, 4));
}

TEST(BitMapsFont, FilledVariantsHoldMoreInkThanTheirOutlines)
{
    // The two-way speaker is checked as a chain: outline, then either part filled, then both
    // filled. The woofer and horn variants are not compared with each other.
    std::pair<unsigned, unsigned> const pairs[] = {
        {BMP_SPEAKER_OUTLINED, BMP_SPEAKER_FILLED},        {BMP_SUB_OUTLINED, BMP_SUB_FILLED},
        {BMP_TWO_WAY_OUTLINED, BMP_TWO_WAY_WOOFER_FILLED}, {BMP_TWO_WAY_OUTLINED, BMP_TWO_WAY_HORN_FILLED},
        {BMP_TWO_WAY_WOOFER_FILLED, BMP_TWO_WAY_FILLED},   {BMP_TWO_WAY_HORN_FILLED, BMP_TWO_WAY_FILLED},
    };
    for (auto const& p : pairs) {
        EXPECT_LT(inkCount(picture(p.first)), inkCount(picture(p.second))) << p.first << " " << p.second;
    }
}

} // namespace
