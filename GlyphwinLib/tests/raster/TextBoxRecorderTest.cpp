// The layout recorder: the boxes of the texts a display draws, the areas
// its windows fill and the ink of its pictures, only while installed and
// only for its own display; and the layout rules checked on what it
// recorded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "raster/TextBoxRecorder.h"
#include "raster/TextLayoutCheck.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFonts.h"
#include "window/window.h"

namespace {

using testfonts::FixedFont;
using Entry = TextBoxRecorder::Entry;

// Rectangles include both corners, so this is the full 128 x 64 display, used as window, expected
// clip and bounds for the layout check.
const rectangle kScreen(0, 0, 127, 63);

// A window over the whole test display in the menus' colours, with the
// test font.
struct Screen {
    // The display comes first because the recorder and the window are built on it. Members are
    // constructed in this order and destroyed in reverse, so it outlives both.
    TestDisplay display;
    TextBoxRecorder recorder{display};
    window whole{display, kScreen};

    Screen()
    {
        whole.foreground = 1;
        whole.background = 0;
        whole.SetFont(FixedFont);
        // Everything drawn after construction is therefore recorded. The recorder's destructor
        // uninstalls it, which lets a test build one Screen after another in a loop.
        recorder.Install();
    }
    std::vector<std::string> Findings() const { return TextLayoutFindings(recorder.Entries(), kScreen); }
};

TEST(TextBoxRecorder, RecordsOnlyWhileInstalledAndOnlyItsOwnDisplay)
{
    TestDisplay display;
    TestDisplay other;
    window w(display, kScreen);
    window elsewhere(other, kScreen);
    w.SetFont(FixedFont);
    elsewhere.SetFont(FixedFont);
    {
        // The inner block ends the recorder's life before the last check, which can then see what
        // the destructor did.
        TextBoxRecorder recorder(display);
        w.PutString(0, 0, "AB");
        w.Clear();
        EXPECT_TRUE(recorder.Entries().empty()) << "not installed";
        recorder.Install();
        EXPECT_EQ(&recorder, TextBoxRecorder::Installed());
        elsewhere.PutString(0, 0, "AB");
        elsewhere.Clear();
        EXPECT_TRUE(recorder.Entries().empty()) << "another display";
        w.PutString(0, 0, "AB");
        EXPECT_EQ(1u, recorder.Entries().size());
        recorder.Clear();
        EXPECT_TRUE(recorder.Entries().empty());
        recorder.Uninstall();
        w.PutString(0, 0, "AB");
        EXPECT_TRUE(recorder.Entries().empty()) << "uninstalled";
        // Installed again on purpose: after the Uninstall above, Installed() would be null anyway
        // and the last check would prove nothing about the destructor.
        recorder.Install();
    }
    EXPECT_EQ(nullptr, TextBoxRecorder::Installed()) << "the destructor uninstalls";
}

// The box bounds the pixels the glyphs set as laid out (no spacing after
// the last glyph, no blank at either end), whatever the clipping.
TEST(TextBoxRecorder, TheBoxBoundsTheGlyphsPixelsAsLaidOut)
{
    // With the 4 pixel advance of FixedFont, "AB" at x 10 has ink in columns 10 to 10 + 4 + 3 - 1
    // = 16 and moves the pen to 18. In " AB  " the leading blank moves the ink to 14, and five
    // characters move the pen to 30. Right justified at 20, the pen ends at 21 and the ink at 19;
    // centred, half of the 8 pixel advance puts the start at 16.
    struct Case {
        const char* text;
        unsigned x, y;
        window::eJustification justification;
        rectangle box;
        rectangle pen;
    } const cases[] = {
        {"AB", 10, 5, window::JUSTIFY_LEFT, rectangle(10, 5, 16, 9), rectangle(10, 5, 18, 5)},
        {" AB  ", 10, 5, window::JUSTIFY_LEFT, rectangle(14, 5, 20, 9), rectangle(10, 5, 30, 5)},
        {"AB", 20, 5, window::JUSTIFY_RIGHT, rectangle(13, 5, 19, 9), rectangle(13, 5, 21, 5)},
        {"AB", 20, 5, window::JUSTIFY_CENTER, rectangle(16, 5, 22, 9), rectangle(16, 5, 24, 5)},
        {"AB", 20, 10, window::JUSTIFY_VERTICAL, rectangle(18, 5, 20, 14), rectangle(18, 5, 18, 5)},
        {"ABAB", 125, 60, window::JUSTIFY_LEFT, rectangle(125, 60, 139, 64),
         rectangle(125, 60, 141, 60)}, // past the display
    };
    for (Case const& c : cases) {
        Screen s;
        s.whole.PutString(c.x, c.y, c.text, c.justification);
        std::vector<Entry> entries = s.recorder.Entries();
        ASSERT_EQ(1u, entries.size()) << c.text;
        EXPECT_EQ(Entry::Text, entries[0].kind);
        EXPECT_EQ(c.box, entries[0].box) << c.text;
        EXPECT_EQ(kScreen, entries[0].clip);
        EXPECT_EQ(c.pen, entries[0].pen) << c.text;
        EXPECT_EQ(1u, entries[0].colour);
        EXPECT_EQ(c.text, entries[0].text);
    }
    Screen s;
    s.whole.PutString(0, 0, "   ");
    EXPECT_TRUE(s.recorder.Entries().empty()) << "a text without ink";
    // A dash: one row of ink in a 3 x 5 cell.
    static const unsigned char dashBits[] = {0x03, 0x80};
    static const sGlyph dash[] = {{3, 5, 0, 1, dashBits}};
    s.whole.SetFont(sFont{dash, 1, '-'});
    s.whole.PutString(10, 5, "--");
    std::vector<Entry> entries = s.recorder.Entries();
    ASSERT_EQ(1u, entries.size());
    // The cell covers rows 5 to 9 but the box only row 7, so its height comes from the ink. Two
    // dashes, 3 wide with 1 between, give columns 10 to 16.
    EXPECT_EQ(rectangle(10, 7, 16, 7), entries[0].box);
}

// A fill in the background colour is expected as Erase and one in the foreground colour as Block,
// in the order drawn, with boxes in display coordinates.
TEST(TextBoxRecorder, FillsAreErasesOrBlocksWithinTheDisplay)
{
    Screen s;
    window small(s.display, rectangle(10, 10, 29, 19));
    small.foreground = 1;
    small.background = 0;
    s.recorder.Clear();
    small.Clear();
    // Window coordinates: moved by the window's corner this is (5,12)-(13,50), and clipping to
    // (10,10)-(29,19) leaves (10,12)-(13,19).
    small.Fill(rectangle(-5, 2, 3, 40));
    // Display coordinates, clipped to the display and not to the window, which lies elsewhere:
    // (120,60)-(130,70) becomes (120,60)-(127,63).
    small.FillRealRect(rectangle(120, 60, 130, 70));
    small.FillRealRect(rectangle(5, 5, 4, 4)); // reversed: fills nothing
    // A border counts as two fills: the whole window as a block, then the inside, one pixel in on
    // each side, as an erase. With the three recorded fills before it that makes five entries.
    small.DrawBorder(window::BORDER_ONE_PIXEL);
    std::vector<Entry> entries = s.recorder.Entries();
    ASSERT_EQ(5u, entries.size());
    EXPECT_EQ(Entry::Erase, entries[0].kind);
    EXPECT_EQ(rectangle(10, 10, 29, 19), entries[0].box);
    EXPECT_EQ(0u, entries[0].colour);
    EXPECT_EQ(Entry::Block, entries[1].kind);
    EXPECT_EQ(rectangle(10, 12, 13, 19), entries[1].box);
    EXPECT_EQ(1u, entries[1].colour);
    EXPECT_EQ(rectangle(120, 60, 127, 63), entries[2].box);
    EXPECT_EQ(Entry::Block, entries[3].kind);
    EXPECT_EQ(rectangle(10, 10, 29, 19), entries[3].box);
    EXPECT_EQ(Entry::Erase, entries[4].kind);
    EXPECT_EQ(rectangle(11, 11, 28, 18), entries[4].box);
}

// Each rule with the drawing that only it stops, beside the same drawing
// laid out so that it fits.
TEST(TextLayoutCheck, EveryRuleFindsTheTextThatBreaksIt)
{
    // The findings are compared as a whole list, so a missing, extra, reordered or reworded one
    // fails the case. An empty list means the drawing is accepted.
    struct Case {
        const char* name;
        std::function<void(Screen&)> draw;
        std::vector<std::string> findings;
    };
    // Draws a highlighted row: a block in the foreground colour, then the text in colour 0 on it.
    // For "AB" at (20,10) the findings give the block (18,9)-(33,15) as the text's box, not its
    // ink (20,10)-(26,14). Foreground returns to 1 so that later drawing in the same case is lit
    // again.
    auto row = [](Screen& s, int x, int y, const char* text) {
        s.whole.Fill(rectangle(x - 2, y - 1, x + 13, y + 5));
        s.whole.foreground = 0;
        s.whole.PutString(x, y, text);
        s.whole.foreground = 1;
    };
    // Boxes include their last pixel, so "AB" at 0 ends at column 6: a text at 7 touches it, while
    // one at 8 leaves column 7 free. Between two plain lines of text rows 4 and 5 may follow each
    // other; the gap is asked for sideways.
    const std::vector<Case> cases = {
        {"side by side", [](Screen& s) { s.whole.PutString(0, 0, "AB"), s.whole.PutString(8, 0, "AB"); }, {}},
        {"off the display",
         [](Screen& s) { s.whole.PutString(126, 0, "AB", window::JUSTIFY_CENTER); },
         {"\"AB\" (122,0)-(128,4) leaves the display"}},
        {"outside its window",
         [](Screen& s) {
             window w(s.display, rectangle(10, 10, 15, 30));
             w.SetFont(FixedFont);
             w.PutString(0, 0, "AB");
             w.PutString(0, 6, "A");
         },
         {"\"AB\" (10,10)-(16,14) leaves its window (10,10)-(15,30)"}},
        // Only what the window lets through can meet another text.
        {"a text its window clips, beside what it would have run into",
         [](Screen& s) {
             window w(s.display, rectangle(10, 10, 15, 16));
             w.SetFont(FixedFont);
             w.PutString(0, 0, "AAAA");
             // Column 18 is inside the full box of "AAAA", which runs to 24, but clear of its
             // visible part, which ends at 15. Hence one finding and no overlap.
             s.whole.PutString(18, 10, "B");
         },
         {"\"AAAA\" (10,10)-(24,14) leaves its window (10,10)-(15,16)"}},
        {"a text its window clips away wholly, and another across its place",
         [](Screen& s) {
             window w(s.display, rectangle(10, 10, 15, 16));
             w.SetFont(FixedFont);
             w.PutString(0, 0, "    AB"); // its ink right of the window
             s.whole.PutString(0, 12, "AAAAAAAAAAAA");
         },
         {"\"    AB\" (26,10)-(32,14) leaves its window (10,10)-(15,16)"}},
        {"overlapping texts",
         [](Screen& s) { s.whole.PutString(0, 0, "AB"), s.whole.PutString(6, 4, "AB"); },
         {"\"AB\" (0,0)-(6,4) overlaps \"AB\" (6,4)-(12,8)"}},
        {"texts without a column between",
         [](Screen& s) { s.whole.PutString(0, 0, "AB"), s.whole.PutString(7, 2, "AB"); },
         {"\"AB\" (0,0)-(6,4) touches \"AB\" (7,2)-(13,6)"}},
        {"lines without a row between",
         [](Screen& s) { s.whole.PutString(0, 0, "AB"), s.whole.PutString(0, 5, "AB"); },
         {}},
        {"a text touching an inverted row's block",
         [&](Screen& s) { row(s, 20, 10, "AB"), s.whole.PutString(11, 10, "AB"); },
         {"\"AB\" (18,9)-(33,15) touches \"AB\" (11,10)-(17,14)"}},
        {"an inverted row apart", [&](Screen& s) { row(s, 20, 10, "AB"), s.whole.PutString(0, 10, "AB"); }, {}},
        {"a text under an inverted row's block",
         [&](Screen& s) { row(s, 20, 10, "AB"), s.whole.PutString(12, 10, "AB"); },
         {"\"AB\" (18,9)-(33,15) overlaps \"AB\" (12,10)-(18,14)"}},
        {"a text later drawn over by a block",
         [&](Screen& s) { s.whole.PutString(12, 10, "AB"), row(s, 20, 10, "AB"); },
         {"\"AB\" (12,10)-(18,14) overlaps \"AB\" (18,9)-(33,15)"}},
        {"an inverted text off its block",
         [&](Screen& s) { row(s, 20, 10, "ABAB"); },
         {"\"ABAB\" (20,10)-(34,14) leaves its highlight (18,9)-(34,15)"}},
        {"caption and value on one block",
         [](Screen& s) {
             // Both texts lie on this one block. Judged by their whole highlight they would
             // overlap each other, so texts sharing a block have to be told apart by their own
             // boxes.
             s.whole.Fill(rectangle(0, 0, 127, 6));
             s.whole.foreground = 0;
             s.whole.PutString(2, 1, "AB");
             s.whole.PutString(100, 1, "BA");
         },
         {}},
        {"a text wiped by a later clear",
         [](Screen& s) { s.whole.PutString(0, 0, "AB"), s.whole.Clear(), s.whole.PutString(2, 2, "AB"); },
         {}},
        {"the same text drawn again",
         [](Screen& s) { s.whole.PutString(0, 0, "AB"), s.whole.PutString(0, 0, "AB"); },
         {}},
        {"an edit line around its cursor",
         [](Screen& s) {
             // The cursor block starts at column 3, right beside the ink of this "A" (0 to 2), and
             // ends at 7, right beside the next one at 8. The three texts share row 10, so the
             // closeness is accepted as one line being edited.
             s.whole.PutString(0, 10, "A");
             s.whole.Fill(rectangle(3, 9, 7, 15));
             s.whole.foreground = 0;
             s.whole.PutString(4, 10, "B");
             s.whole.foreground = 1;
             s.whole.PutString(8, 10, "A");
         },
         {}},
        {"a cursor block beside a text, on another row",
         [](Screen& s) {
             s.whole.PutString(0, 10, "A");
             s.whole.Fill(rectangle(3, 10, 7, 16));
             s.whole.foreground = 0;
             // One row lower than the "A" at row 10, so the two do not form one line, and the
             // block's column 3 counts as touching the ink in column 2.
             s.whole.PutString(4, 11, "B");
         },
         {"\"A\" (0,10)-(2,14) touches \"B\" (3,10)-(7,16)"}},
    };
    for (Case const& c : cases) {
        // New for each case, as some draws leave the foreground at 0 and all of them leave entries
        // behind.
        Screen s;
        s.whole.Clear();
        c.draw(s);
        EXPECT_EQ(c.findings, s.Findings()) << c.name;
    }
}

// Pictures, 3 x 3: one ink pixel in the middle, and none.
const unsigned char kDotBits[] = {0x08, 0x00};
const sBitMap kDot{3, 3, kDotBits};
const unsigned char kBlankBits[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const sBitMap kBlank{3, 3, kBlankBits};
// Eight by six pixels use all six bytes of kBlankBits, more than a 3 x 3 picture needs. Drawn at
// (10,10) it covers (10,10)-(17,15), and so the whole ink of "AB" there.
const sBitMap kWideBlank{8, 6, kBlankBits};

TEST(TextBoxRecorder, PicturesAreRecordedWithTheirInkWithinTheClip)
{
    // 4 x 3: #..#  .##.  #..#
    static const unsigned char crossBits[] = {0x96, 0x90};
    static const sBitMap cross{4, 3, crossBits};
    static const sGlyph crossGlyph{4, 3, 0, 0, crossBits};
    static const sFont crossFont{&crossGlyph, 1, 0};
    Screen s;
    window small(s.display, rectangle(10, 10, 29, 19));
    small.foreground = 1;
    small.background = 0;
    s.recorder.Clear();
    // Window position (-1,0) is (9,10) on the display. The recorded text keeps that place and the
    // full 4 x 3 size, while box and ink lose column 9.
    small.DrawMonoBmp(-1, 0, &cross);          // its first column left of the window
    small.OverlayMonoBmp(16, 8, crossFont, 0); // its last row below the window
    small.DrawMonoBmp(30, 0, &cross);          // wholly outside the window
    s.whole.DrawMonoBmp(126, 62, &cross);      // off the display's corner
    std::vector<Entry> entries = s.recorder.Entries();
    ASSERT_EQ(3u, entries.size());
    using Ink = std::vector<std::pair<int, int>>;
    // Turns the points into pairs for comparing. The lists are ordered, so the ink is expected row
    // by row from the top, and from left to right within a row.
    auto ink = [](Entry const& e) {
        Ink pixels;
        for (point const& p : e.ink) {
            pixels.emplace_back(p.x, p.y);
        }
        return pixels;
    };
    EXPECT_EQ(Entry::Picture, entries[0].kind);
    EXPECT_EQ("picture 4x3 at (9,10)", entries[0].text);
    EXPECT_EQ(rectangle(10, 10, 12, 12), entries[0].box);
    EXPECT_EQ((Ink{{12, 10}, {10, 11}, {11, 11}, {12, 12}}), ink(entries[0]));
    EXPECT_TRUE(entries[0].opaque);
    EXPECT_EQ(1u, entries[0].colour);
    EXPECT_EQ(Entry::Picture, entries[1].kind);
    EXPECT_EQ("picture 4x3 at (26,18)", entries[1].text);
    EXPECT_EQ(rectangle(26, 18, 29, 19), entries[1].box);
    EXPECT_EQ((Ink{{26, 18}, {29, 18}, {27, 19}, {28, 19}}), ink(entries[1]));
    EXPECT_FALSE(entries[1].opaque);
    EXPECT_EQ(rectangle(126, 62, 127, 63), entries[2].box);
    EXPECT_EQ((Ink{{126, 62}, {127, 63}}), ink(entries[2]));
}

// A picture's ink must keep off every text's box and every highlight's, by
// a pixel on every side; what a later fill or opaque picture covers no
// longer counts.
TEST(TextLayoutCheck, PictureInkNeitherLiesInNorTouchesATextOrItsHighlight)
{
    struct Case {
        const char* name;
        std::function<void(Screen&)> draw;
        std::vector<std::string> findings;
    };
    // The dot's ink at (x, y).
    auto dot = [](Screen& s, int x, int y) { s.whole.DrawMonoBmp(x - 1, y - 1, &kDot); };
    // The reference for the dots: ink at column 17 or row 15 touches it, ink at column 18 or row
    // 16 is far enough. Unlike a second line of text, ink directly below counts, and so does a
    // diagonal neighbour such as (17,15).
    auto text = [](Screen& s) { s.whole.PutString(10, 10, "AB"); }; // (10,10)-(16,14)
    // The block's last column is 33, so ink at 34 touches and ink at 35 is free, although the
    // letters themselves end at 26.
    auto row = [](Screen& s) {
        s.whole.Fill(rectangle(18, 9, 33, 15));
        s.whole.foreground = 0;
        s.whole.PutString(20, 10, "AB");
        s.whole.foreground = 1;
    };
    // Drawing order matters where something is covered: the blank picture at (16,11) hides the dot
    // at (17,12) but also reaches column 16 of "AB", so the text is drawn after it. A text covered
    // only in part still counts, as where the dot is drawn over it.
    const std::vector<Case> cases = {
        {"a column between", [&](Screen& s) { dot(s, 18, 12), text(s); }, {}},
        {"right beside",
         [&](Screen& s) { dot(s, 17, 12), text(s); },
         {"the ink of picture 3x3 at (16,11) at (17,12) touches \"AB\" (10,10)-(16,14)"}},
        {"at a corner",
         [&](Screen& s) { dot(s, 17, 15), text(s); },
         {"the ink of picture 3x3 at (16,14) at (17,15) touches \"AB\" (10,10)-(16,14)"}},
        {"right below",
         [&](Screen& s) { dot(s, 12, 15), text(s); },
         {"the ink of picture 3x3 at (11,14) at (12,15) touches \"AB\" (10,10)-(16,14)"}},
        {"a row between", [&](Screen& s) { dot(s, 12, 16), text(s); }, {}},
        {"in the box, the text drawn over it",
         [&](Screen& s) { dot(s, 13, 12), text(s); },
         {"the ink of picture 3x3 at (12,11) at (13,12) lies in \"AB\" (10,10)-(16,14)"}},
        {"in the box, drawn over the text",
         [&](Screen& s) { text(s), dot(s, 13, 12); },
         {"the ink of picture 3x3 at (12,11) at (13,12) lies in \"AB\" (10,10)-(16,14)"}},
        {"a picture's blank beside the text", [&](Screen& s) { s.whole.DrawMonoBmp(17, 11, &kBlank), text(s); }, {}},
        {"beside a highlight",
         [&](Screen& s) { dot(s, 34, 12), row(s); },
         {"the ink of picture 3x3 at (33,11) at (34,12) touches \"AB\" (18,9)-(33,15)"}},
        {"a column off a highlight", [&](Screen& s) { dot(s, 35, 12), row(s); }, {}},
        {"hidden by a later fill",
         [&](Screen& s) { dot(s, 17, 12), text(s), s.whole.ClearRealRect(rectangle(17, 11, 19, 13)); },
         {}},
        {"hidden by a later opaque picture",
         [&](Screen& s) { dot(s, 17, 12), s.whole.DrawMonoBmp(16, 11, &kBlank), text(s); },
         {}},
        {"beside the part of a text its window clips away",
         [&](Screen& s) {
             window w(s.display, rectangle(10, 10, 15, 16));
             w.SetFont(FixedFont);
             w.PutString(0, 0, "AAAA");
             dot(s, 20, 12);
         },
         {"\"AAAA\" (10,10)-(24,14) leaves its window (10,10)-(15,16)"}},
        {"a text wiped by an opaque picture",
         [&](Screen& s) { text(s), s.whole.DrawMonoBmp(10, 10, &kWideBlank), s.whole.PutString(12, 10, "AB"); },
         {}},
    };
    for (Case const& c : cases) {
        Screen s;
        s.whole.Clear();
        c.draw(s);
        EXPECT_EQ(c.findings, s.Findings()) << c.name;
    }
}

} // namespace
