/*
 * Checks a reader that turns LCD pixels back into text, and a comparison of two frames. The tests
 * draw known text through a window on a ReferenceDisplay, take its Frame and hand it to an
 * LcdTextReader, so that what is read can be held against what was drawn. ReaderDraw makes such a
 * frame from one string; the later tests compose their own pictures, as they need a highlighted
 * row, a cursor block or single pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FrameCompare.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ReferenceDisplay.h"
#include "fonts/Fonts.h"
#include "window/window.h"

using ControllerTest::FrameCompare;
using ControllerTest::LcdFrame;
using ControllerTest::LcdTextReader;
using ControllerTest::ReferenceDisplay;

namespace {

struct ReaderFont {
    char const* name;
    sFont const* font;
};

const ReaderFont kReaderFixedFonts[] = {{"Font3x5", &Font3x5Font}, {"Font3x7", &Font3x7Font},
                                        {"Font4x5", &Font4x5Font}, {"Font5x8", &Font5x8Font},
                                        {"Font7x13", &Font7x13Font}, {"Font8x16", &Font8x16Font}};

// Draws text as the screens do: normal is ink 0 on a lit ground, inverted
// ink 1 on a dark ground.
LcdFrame ReaderDraw(sFont const& font, int x, int y, std::string const& text, bool inverted)
{
    ReferenceDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    // The ground takes the opposite colour of the ink, and foreground is switched before the text
    // is put. Without the switch, text and ground would share one colour and nothing could be
    // read.
    w.foreground = inverted ? 0 : 1;
    w.Fill();
    w.foreground = inverted ? 1 : 0;
    w.SetFont(font);
    w.PutString(static_cast<unsigned>(x), static_cast<unsigned>(y), text.c_str(), window::JUSTIFY_LEFT,
                static_cast<unsigned>(text.size()));
    return d.Frame();
}

// The printable codes of the font, as lines that fit 120 pixels.
std::vector<std::string> ReaderPrintableLines(sFont const& font)
{
    // Starts with one empty line, so that back() below is valid before any code is added.
    std::vector<std::string> lines(1);
    unsigned width = 0;
    for (unsigned code = 0x20; code <= 0x7E; ++code) {
        // A code without a glyph is left out, which keeps the index into glyphs between 0 and
        // glyphCount - 1.
        if (code < font.firstCode || code - font.firstCode >= font.glyphCount) {
            continue;
        }
        sGlyph const& g = font.glyphs[code - font.firstCode];
        unsigned advance = g.width + static_cast<unsigned>(g.spacing);
        // The width counts glyph and spacing columns. With an advance of 6, twenty characters make
        // exactly 120 and stay on the line; the next one starts a new line.
        if (width + advance > 120) {
            lines.emplace_back();
            width = 0;
        }
        lines.back() += static_cast<char>(code);
        width += advance;
    }
    return lines;
}

} // namespace

// Every printable code reads back, alone and among its neighbours, at the
// place it was drawn, in both polarities; the reader never draws.
TEST(LcdTextReaderTest, ReadsEveryPrintableCodeOfTheFixedFontsInBothPolarities)
{
    for (ReaderFont const& f : kReaderFixedFonts) {
        for (bool inverted : {false, true}) {
            LcdTextReader::Polarity polarity = inverted ? LcdTextReader::Inverted : LcdTextReader::Normal;
            // Starts above the blank 0x20, which on its own would be a trailing blank.
            for (unsigned code = 0x21; code <= 0x7E; ++code) {
                std::string one(1, static_cast<char>(code));
                LcdTextReader reader(ReaderDraw(*f.font, 7, 3, one, inverted));
                LcdTextReader::Run run = reader.ReadAt(7, 3, *f.font, polarity);
                EXPECT_EQ(one, run.text) << f.name << " code " << code << (inverted ? " inverted" : " normal");
                // The other polarity does not read it.
                EXPECT_EQ("", reader.ReadAt(7, 3, *f.font, inverted ? LcdTextReader::Normal : LcdTextReader::Inverted)
                                  .text)
                    << f.name << " code " << code;
            }
            for (std::string const& line : ReaderPrintableLines(*f.font)) {
                std::string text = line + "!"; // a trailing blank would not read
                LcdTextReader reader(ReaderDraw(*f.font, 2, 5, text, inverted));
                // Either leaves the polarity to the reader, so AllInverted has to report the one
                // the line was drawn in.
                LcdTextReader::Run run = reader.ReadAt(2, 5, *f.font, LcdTextReader::Either);
                EXPECT_EQ(text, run.text) << f.name;
                EXPECT_EQ(inverted, run.AllInverted()) << f.name;
            }
        }
    }
}

TEST(LcdTextReaderTest, ReadsNothingOneRowOrColumnOff)
{
    LcdTextReader reader(ReaderDraw(Font5x8Font, 10, 10, "MENU", false));
    EXPECT_EQ("MENU", reader.ReadAt(10, 10, Font5x8Font).text);
    // A shifted read may yield other characters; it just must not yield the text itself.
    EXPECT_NE("MENU", reader.ReadAt(11, 10, Font5x8Font).text);
    EXPECT_NE("MENU", reader.ReadAt(10, 11, Font5x8Font).text);
    EXPECT_NE("MENU", reader.ReadAt(9, 10, Font5x8Font).text);
}

TEST(LcdTextReaderTest, FindAndRowsLocateTextWithItsInversion)
{
    ReferenceDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.foreground = 1;
    w.Fill();
    w.SetFont(Font3x5Font);
    w.foreground = 0;
    w.PutString(1, 2, "FIRST ROW");
    // foreground is still 0 from the first row, so this Fill darkens rows 9 to 15 and the text
    // over it needs ink 1.
    w.Fill(rectangle(0, 9, 60, 15)); // a highlighted row
    w.foreground = 1;
    w.PutString(1, 9, "SECOND");
    w.foreground = 0;
    w.PutString(1, 16, "THIRD");
    w.PutString(80, 16, "RIGHT");
    LcdTextReader reader(d.Frame());

    std::optional<LcdTextReader::Run> found = reader.Find("SECOND", Font3x5Font);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(1, found->x);
    EXPECT_EQ(9, found->y);
    EXPECT_TRUE(found->AllInverted());
    EXPECT_FALSE(reader.Find("FOURTH", Font3x5Font).has_value());

    std::vector<LcdTextReader::Row> rows = reader.Rows(Font3x5Font);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(2, rows[0].y);
    EXPECT_EQ("FIRST ROW", rows[0].Text());
    EXPECT_FALSE(rows[0].Inverted());
    EXPECT_EQ(9, rows[1].y);
    EXPECT_EQ("SECOND", rows[1].Text());
    EXPECT_TRUE(rows[1].Inverted());
    // The wide gap splits this row into two runs, which Text joins with a single blank.
    ASSERT_EQ(2u, rows[2].runs.size());
    EXPECT_EQ("THIRD", rows[2].runs[0].text);
    EXPECT_EQ(80, rows[2].runs[1].x);
    EXPECT_EQ("THIRD RIGHT", rows[2].Text());
}

TEST(LcdTextReaderTest, MarksTheInvertedCharactersOfAMixedRun)
{
    ReferenceDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.foreground = 1;
    w.Fill();
    w.SetFont(Font8x16Font);
    w.foreground = 0;
    w.PutString(1, 15, "AB");
    unsigned width = 0, height = 0;
    w.MeasureString(width, height, "AB", 2);
    // C starts where the measured width of AB ends. The block begins one column earlier, in the
    // last column measured for AB, and is 8 columns wide, so DE at x1 + 7 starts just right of it.
    int x1 = 1 + static_cast<int>(width);
    w.Fill(rectangle(x1 - 1, 14, x1 + 6, 15 + 16)); // a cursor block
    w.foreground = 1;
    w.PutString(static_cast<unsigned>(x1), 15, "C");
    w.foreground = 0;
    w.PutString(static_cast<unsigned>(x1 + 7), 15, "DE");
    LcdTextReader reader(d.Frame());
    EXPECT_EQ("AB[C]DE", reader.ReadAt(1, 15, Font8x16Font).Marked());
}

TEST(LcdTextReaderTest, FrameCompareCountsAndDrawsTheDifference)
{
    ReferenceDisplay a, b;
    a.SetBit(3, 2, 1, window_types::DRAW_NORMAL);
    a.SetBit(4, 2, 1, window_types::DRAW_NORMAL);
    b.SetBit(4, 2, 1, window_types::DRAW_NORMAL);
    b.SetBit(5, 3, 1, window_types::DRAW_NORMAL);
    // Both edges of the rectangle count: columns 2 to 6, rows 2 and 3. Pixel (3, 2) is set in a
    // alone and gives '-', (5, 3) in b alone gives '+', and (4, 2) in both gives '#'. The first
    // two are the 2 differing pixels.
    ControllerTest::FrameDifference d = FrameCompare(a.Frame(), b.Frame(), rectangle(2, 2, 6, 3));
    EXPECT_EQ(2, d.differing);
    EXPECT_EQ("    x 2 to 6\n  2 .-#..\n  3 ...+.\n", d.art);
    // Neither frame has a pixel set in this corner, so the differences elsewhere must not be
    // counted.
    EXPECT_EQ(0, FrameCompare(a.Frame(), b.Frame(), rectangle(0, 0, 2, 1)).differing);
    EXPECT_TRUE(ControllerTest::FramesMatch(a.Frame(), a.Frame()));
    EXPECT_FALSE(ControllerTest::FramesMatch(a.Frame(), b.Frame()));
}
