#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WidgetTestSupport.h"
#include "widgets/StringSelectionWindow.h"
#include "fonts/Fonts.h"
#include "tests/support/FrameCompare.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ReferenceDisplay.h"

using ControllerTest::LcdTextReader;
using ControllerTest::ReferenceDisplay;

namespace {

struct EditCase {
    char const* name;
    unsigned maximum;
    char const* text;
    int cursor;
    std::function<void(StringEditWindow&)> act;
    std::string buffer; // the whole buffer afterwards
    int cursorAfter;
};

} // namespace

TEST(StringEditWindowTest, EditsTheBufferAsTheEdgeCasesSay)
{
    const EditCase cases[] = {
        {"fresh window of 16", 16, nullptr, 0, [](StringEditWindow&) {}, std::string(16, ' '), 0},
        {"a name and its filler", 16, "Pelko", 0, [](StringEditWindow&) {}, "Pelko" + std::string(11, ' '), 0},
        {"maximum 200 edits 128", 200, "", 0, [](StringEditWindow&) {}, std::string(128, ' '), 0},
        {"too long a text is cut", 4, "ABCDEFG", 0, [](StringEditWindow&) {}, "ABCD", 0},
        {"cursor below 0 stops at 0", 8, "ABCDEFGH", 2, [](StringEditWindow& w) { w.BumpCursorPos(-5); },
         "ABCDEFGH", 0},
        {"cursor at the end stays", 8, "ABCDEFGH", 7, [](StringEditWindow& w) { w.BumpCursorPos(1); }, "ABCDEFGH",
         7},
        {"a huge step stays in range", 8, "ABCDEFGH", 3, [](StringEditWindow& w) { w.BumpCursorPos(2147483647); },
         "ABCDEFGH", 7},
        {"insert loses the last", 8, "ABCDEFGH", 3, [](StringEditWindow& w) { w.InsertChar(); }, "ABC DEFG", 3},
        {"delete blanks the end", 8, "ABCDEFGH", 3, [](StringEditWindow& w) { w.DeleteCurrentChar(); }, "ABCEFGH ",
         3},
        {"delete on the last", 8, "ABCDEFGH", 7, [](StringEditWindow& w) { w.DeleteCurrentChar(); }, "ABCDEFG ", 7},
        {"insert on the last", 8, "ABCDEFGH", 7, [](StringEditWindow& w) { w.InsertChar(); }, "ABCDEFG ", 7},
        {"clear to the end", 8, "ABCDEFGH", 2, [](StringEditWindow& w) { w.ClearToEnd(); }, "AB      ", 2},
        {"clear one", 8, "ABCDEFGH", 2, [](StringEditWindow& w) { w.ClearCurrentChar(); }, "AB DEFGH", 2},
        {"maximum 1 insert", 1, "Q", 0, [](StringEditWindow& w) { w.InsertChar(); }, " ", 0},
        {"maximum 1 delete", 1, "Q", 0, [](StringEditWindow& w) { w.DeleteCurrentChar(); }, " ", 0},
        {"maximum 1 clear", 1, "Q", 0, [](StringEditWindow& w) { w.ClearToEnd(); }, " ", 0},
        {"128 filled, insert at the last", 128, nullptr, 127, [](StringEditWindow& w) { w.InsertChar(); },
         std::string(127, 'x') + " ", 127},
        {"128 filled, clear from the last", 128, nullptr, 127, [](StringEditWindow& w) { w.ClearToEnd(); },
         std::string(127, 'x') + " ", 127},
        {"hidden cursor: insert", 8, "ABCDEFGH", -1, [](StringEditWindow& w) { w.InsertChar(); }, "ABCDEFGH", -1},
        {"hidden cursor: delete", 8, "ABCDEFGH", -1, [](StringEditWindow& w) { w.DeleteCurrentChar(); }, "ABCDEFGH",
         -1},
        {"hidden cursor: clear", 8, "ABCDEFGH", -1, [](StringEditWindow& w) { w.ClearToEnd(); }, "ABCDEFGH", -1},
        {"hidden cursor: bump", 8, "ABCDEFGH", -1, [](StringEditWindow& w) { w.BumpCurrentChar(1); }, "ABCDEFGH",
         -1},
    };
    for (EditCase const& c : cases) {
        ReferenceDisplay d;
        ExposedStringEditWindow w(d, c.maximum);
        if (c.text != nullptr) {
            w.SetString(c.text);
        } else if (c.maximum == 128) {
            w.SetString(std::string(128, 'x'));
        }
        w.SetCursorPos(c.cursor);
        c.act(w);
        EXPECT_EQ(c.buffer, w.Whole()) << c.name;
        EXPECT_EQ(c.cursorAfter, w.GetCursorPos()) << c.name;
    }
}

TEST(StringEditWindowTest, GetStringDropsOnlyTheTrailingBlanksAndKeepsForeignBytes)
{
    ReferenceDisplay d;
    StringEditWindow w(d, 16);
    EXPECT_EQ("", w.GetString());
    w.SetString("A B  ");
    EXPECT_EQ("A B", w.GetString());
    // A preset name from the model may hold bytes outside the legal set.
    w.SetString("Caf\xE9*/\"");
    EXPECT_EQ("Caf\xE9*/\"", w.GetString());
}

TEST(StringEditWindowTest, BumpsAlongTheLegalSetAndLandsOnTheOtherEnd)
{
    const struct {
        char from;
        int delta;
        char to;
    } cases[] = {{'z', 1, '0'},  {'9', 1, '!'},  {'_', 1, '`'},  {'A', -1, ' '}, {'A', 1, 'B'},
                 {'~', 1, ' '},  {' ', -1, '~'}, {' ', 1, 'A'},  {'*', 1, ' '},  {'*', -1, '~'},
                 {'\xE9', 1, ' '}, {'\xE9', -1, '~'}, {'A', 200, ' '}, {'A', -200, '~'}, {'~', -1, '}'}};
    for (auto const& c : cases) {
        ReferenceDisplay d;
        StringEditWindow w(d, 4);
        w.SetString(std::string(1, c.from) + "xyz");
        w.BumpCurrentChar(c.delta);
        EXPECT_EQ(std::string(1, c.to) + "xyz", w.GetString().substr(0, 4) + std::string(4 - w.GetString().size(), ' '))
            << c.from << " by " << c.delta;
    }
    EXPECT_EQ(85u, std::string(StringEditWindow::_legalCharacters).size());
}

namespace {

// The expected edit screen, drawn with the tested primitives at the
// places the window uses: title (0, 0), edit line (1, 15) in Font8x16
// with the cursor block one pixel larger to the left and above, help lines
// at y 33, 39 and 45 in Font3x5.
ControllerTest::LcdFrame ExpectedEditScreen(std::string const& title, std::string const& text, unsigned cursor,
                                            std::string const& l1, std::string const& l2, std::string const& l3)
{
    ReferenceDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.foreground = 0;
    w.background = 1;
    w.Clear();
    w.SetFont(Font5x8Font);
    w.PutString(0, 0, title.c_str());
    w.SetFont(Font8x16Font);
    unsigned w1 = 0, h = 0, wc = 0, hc = 0;
    if (cursor > 0) {
        w.MeasureString(w1, h, text.c_str(), cursor);
        w.PutString(1, 15, text.c_str(), window::JUSTIFY_LEFT, cursor);
    }
    w.MeasureString(wc, hc, text.c_str() + cursor, 1);
    int x1 = 1 + static_cast<int>(w1), x2 = x1 + static_cast<int>(wc);
    w.Fill(rectangle(x1 - 1, 14, x2 - 1, 15 + static_cast<int>(hc)));
    w.foreground = 1;
    w.PutString(static_cast<unsigned>(x1), 15, text.c_str() + cursor, window::JUSTIFY_LEFT, 1);
    w.foreground = 0;
    if (cursor + 1 < text.size()) {
        w.PutString(static_cast<unsigned>(x2), 15, text.c_str() + cursor + 1);
    }
    w.SetFont(Font3x5Font);
    w.PutString(0, 33, l1.c_str());
    w.PutString(0, 39, l2.c_str());
    w.PutString(0, 45, l3.c_str());
    return d.Frame();
}

} // namespace

// Oracle: a reference composition of the screen.
TEST(StringEditWindowTest, PaintMatchesTheReferenceComposition)
{
    ReferenceDisplay d;
    StringEditWindow w(d, 16);
    w.title = "DEVICE NAME";
    w.titleFont = &Font5x8Font;
    w.SetString("Stage Left");
    w.SetCursorPos(3);
    w.SetInstructions1String("LINE ONE");
    w.SetInstructions2String("LINE TWO");
    w.SetInstructions3String("LINE THREE");
    w.OnPaint();
    EXPECT_TRUE(ControllerTest::FramesMatch(
        ExpectedEditScreen("DEVICE NAME", "Stage Left      ", 3, "LINE ONE", "LINE TWO", "LINE THREE"), d.Frame()));

    LcdTextReader reader(d.Frame());
    EXPECT_EQ("Sta[g]e Left", reader.ReadAt(1, 15, Font8x16Font).Marked());
    EXPECT_EQ("DEVICE NAME", reader.ReadAt(0, 0, Font5x8Font, LcdTextReader::Normal).text);
}

TEST(StringEditWindowTest, WithoutACursorTheTextDrawsWithoutABlock)
{
    ReferenceDisplay d;
    StringEditWindow w(d, 8);
    w.titleFont = &Font5x8Font;
    w.SetString("ABC");
    w.SetCursorPos(-1);
    w.OnPaint();
    LcdTextReader reader(d.Frame());
    LcdTextReader::Run run = reader.ReadAt(1, 15, Font8x16Font);
    EXPECT_EQ("ABC", run.text);
    EXPECT_FALSE(run.AnyInverted());
    // No block: the row above the text stays lit.
    for (int x = 0; x < 60; ++x) {
        EXPECT_TRUE(d.Frame().Pixel(x, 14)) << x;
    }
}

TEST(StringEditWindowTest, MaskedEditLineShowsStarsButTheCursorCharacter)
{
    ReferenceDisplay d;
    StringEditWindow w(d, 16);
    w.titleFont = &Font5x8Font;
    w.SetString("se cret");
    w.SetCursorPos(4);
    w.SetMasked(true);
    w.OnPaint();
    LcdTextReader reader(d.Frame());
    EXPECT_EQ("** *[r]**", reader.ReadAt(1, 15, Font8x16Font).Marked());
    EXPECT_EQ("se cret", w.GetString());

    w.SetMasked(false);
    w.OnPaint();
    EXPECT_EQ("se c[r]et", LcdTextReader(d.Frame()).ReadAt(1, 15, Font8x16Font).Marked());
}

TEST(StringEditWindowTest, ALongTextIsShortenedAroundTheCursor)
{
    ReferenceDisplay d;
    StringEditWindow w(d, 40);
    w.titleFont = &Font5x8Font;
    std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    w.SetString(text);
    w.SetCursorPos(20);
    w.OnPaint();
    LcdTextReader::Run run = LcdTextReader(d.Frame()).ReadAt(1, 15, Font8x16Font);
    ASSERT_GE(run.text.size(), 3u);
    EXPECT_EQ('\x80', run.text.front());
    EXPECT_EQ('\x80', run.text.back());
    std::size_t at = run.Marked().find("[U]");
    ASSERT_NE(std::string::npos, at) << run.Marked();
    // What shows around the cursor is the text around position 20.
    std::string inner = run.text.substr(1, run.text.size() - 2);
    EXPECT_NE(std::string::npos, text.find(inner)) << inner;
}

TEST(StringSelectionWindowTest, SelectsScrollsAndPaintsItsRows)
{
    const std::string entries[] = {"first", "second", "third"};
    ReferenceDisplay d;
    StringSelectionWindow w(d, entries, 3, 2);
    w.title = "CHOOSE";
    w.BumpSelection(10);
    EXPECT_EQ(2, w.GetSelectedIndex());
    EXPECT_EQ("third", w.GetSelectedString());
    w.OnPaint();
    LcdTextReader reader(d.Frame());
    std::vector<LcdTextReader::Row> rows = reader.Rows(Font3x5Font, rectangle(8, 8, 127, 63));
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("SECOND", rows[0].Text());
    EXPECT_FALSE(rows[0].Inverted());
    EXPECT_EQ("THIRD", rows[1].Text());
    EXPECT_TRUE(rows[1].Inverted());
    EXPECT_EQ("CHOOSE", reader.ReadAt(0, 0, Font5x8Font).text);

    w.BumpSelection(-10);
    EXPECT_EQ(0, w.GetSelectedIndex());
    w.SetSelectedIndex(7); // out of range: the selection stays, scrolled to the top
    EXPECT_EQ(0, w.GetSelectedIndex());
    w.SetSelectedIndex(1);
    w.OnPaint();
    rows = LcdTextReader(d.Frame()).Rows(Font3x5Font, rectangle(8, 8, 127, 63));
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("SECOND", rows[0].Text());
    EXPECT_TRUE(rows[0].Inverted());
}

TEST(StringSelectionWindowTest, AnEmptyListDrawsItsTitleOnlyAndSelectsNothing)
{
    ReferenceDisplay d;
    StringSelectionWindow w(d, nullptr, 0, 4);
    w.title = "EMPTY";
    w.BumpSelection(3);
    w.SetSelectedIndex(2);
    EXPECT_EQ("", w.GetSelectedString());
    w.OnPaint();
    ReferenceDisplay expected;
    window e(expected, rectangle(0, 0, 127, 63));
    e.foreground = 0;
    e.background = 1;
    e.Clear();
    e.SetFont(Font5x8Font);
    e.PutString(0, 0, "EMPTY");
    EXPECT_TRUE(ControllerTest::FramesMatch(expected.Frame(), d.Frame()));
}
