#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "tests/support/TestDisplay.h"
#include "widgets/cEditBox.h"
#include "window/window.h"

namespace {

constexpr int kEditGuard = 8;
constexpr char kEditGuardByte = '#';

// A buffer of `size` bytes with guard bytes on both sides.
struct GuardedBuffer {
    explicit GuardedBuffer(int bytesUsed)
        : bytes(static_cast<std::size_t>(bytesUsed + 2 * kEditGuard), kEditGuardByte), size(bytesUsed)
    {
        std::memset(Data(), 0, static_cast<std::size_t>(bytesUsed));
    }
    char* Data() { return bytes.data() + kEditGuard; }
    bool GuardsIntact() const
    {
        for (int i = 0; i < kEditGuard; ++i) {
            if (bytes[static_cast<std::size_t>(i)] != kEditGuardByte ||
                bytes[static_cast<std::size_t>(kEditGuard + size + i)] != kEditGuardByte) {
                return false;
            }
        }
        return true;
    }
    std::vector<char> bytes;
    int size;
};

struct EditBoxCase {
    char const* name;
    int size;
    std::string text;
    int cursor;
    std::function<void(cEditBox&)> act;
    std::string after;
};

} // namespace

// Each edit stays inside the buffer: at the last position, with a buffer of
// two bytes (one character) and with 128 characters filled.
TEST(EditBoxTest, EditsNeverWritePastTheTextsLastCharacter)
{
    const std::string full(128, 'x');
    const std::vector<EditBoxCase> cases = {
        {"insert mid", 9, "ABCDEFGH", 3, [](cEditBox& b) { b.InsertCursorChar('_'); }, "ABC_DEFG"},
        {"insert last", 9, "ABCDEFGH", 7, [](cEditBox& b) { b.InsertCursorChar('_'); }, "ABCDEFG_"},
        {"delete mid", 9, "ABCDEFGH", 3, [](cEditBox& b) { b.DeleteCursorChar(); }, "ABCEFGH "},
        {"delete last", 9, "ABCDEFGH", 7, [](cEditBox& b) { b.DeleteCursorChar(); }, "ABCDEFG "},
        {"clear from 2", 9, "ABCDEFGH", 2, [](cEditBox& b) { b.ClearFromCursor(); }, "AB      "},
        {"clear a short text to the end", 9, "AB", 1, [](cEditBox& b) { b.ClearFromCursor(); }, "A       "},
        {"one character: insert", 2, "Q", 0, [](cEditBox& b) { b.InsertCursorChar('_'); }, "_"},
        {"one character: delete", 2, "Q", 0, [](cEditBox& b) { b.DeleteCursorChar(); }, " "},
        {"one character: clear", 2, "Q", 0, [](cEditBox& b) { b.ClearFromCursor(); }, " "},
        {"128 filled: insert last", 129, full, 127, [](cEditBox& b) { b.InsertCursorChar('_'); },
         full.substr(0, 127) + "_"},
        {"128 filled: delete first", 129, full, 0, [](cEditBox& b) { b.DeleteCursorChar(); },
         full.substr(0, 127) + " "},
        {"128 filled: clear last", 129, full, 127, [](cEditBox& b) { b.ClearFromCursor(); }, full.substr(0, 127) + " "},
        {"no cursor: insert", 9, "ABC", -1, [](cEditBox& b) { b.InsertCursorChar('_'); }, "ABC"},
        {"no cursor: delete", 9, "ABC", -1, [](cEditBox& b) { b.DeleteCursorChar(); }, "ABC"},
        {"no cursor: clear", 9, "ABC", -1, [](cEditBox& b) { b.ClearFromCursor(); }, "ABC"},
        {"no cursor: set", 9, "ABC", -1, [](cEditBox& b) { b.SetCursorChar('_'); }, "ABC"},
    };
    for (EditBoxCase const& c : cases) {
        GuardedBuffer buffer(c.size);
        cEditBox box(nullptr, 0, 0, buffer.Data(), c.size);
        box.SetText(c.text.c_str());
        box.SetCursorPos(c.cursor);
        c.act(box);
        EXPECT_EQ(c.after, std::string(box.GetText())) << c.name;
        EXPECT_EQ('\0', buffer.Data()[c.size - 1]) << c.name;
        EXPECT_TRUE(buffer.GuardsIntact()) << c.name;
    }
}

// A cursor placed before the text got shorter no longer counts: nothing is
// written past the new end.
TEST(EditBoxTest, ACursorPastAShortenedTextEditsNothing)
{
    GuardedBuffer buffer(9);
    cEditBox box(nullptr, 0, 0, buffer.Data(), 9);
    box.SetText("ABCDEFGH");
    box.SetCursorPos(6);
    box.SetText("AB");
    box.InsertCursorChar('_');
    box.DeleteCursorChar();
    box.SetCursorChar('_');
    EXPECT_EQ("AB", std::string(box.GetText()));
    EXPECT_EQ(' ', box.GetCursorChar());
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(EditBoxTest, SetTextAndCursorPlacement)
{
    GuardedBuffer buffer(5);
    cEditBox box(nullptr, 0, 0, buffer.Data(), 5);
    EXPECT_EQ(-1, box.GetCursorPos());
    box.SetText("ABCDEFG");
    EXPECT_EQ("ABCD", std::string(box.GetText()));
    const struct {
        int pos, cursor;
    } cases[] = {{2, 2}, {9, 3}, {4, 3}, {-1, -1}, {-7, -7}};
    for (auto const& c : cases) {
        box.SetCursorPos(c.pos);
        EXPECT_EQ(c.cursor, box.GetCursorPos()) << c.pos;
    }
    box.SetText("");
    box.SetCursorPos(0);
    EXPECT_EQ(-1, box.GetCursorPos());
    EXPECT_TRUE(buffer.GuardsIntact());
}

// The block is one pixel larger than the glyph to the left and above, and
// the cursor character shows in the background colour inside it.
TEST(EditBoxTest, DrawsTheCursorBlockAroundItsCharacter)
{
    TestDisplay d;
    window w(d, rectangle(0, 0, 127, 63));
    w.SetFont(Font5x8Font);
    char text[8] = "AB";
    cEditBox box(&w, 10, 10, text, 8);
    box.SetCursorPos(1);
    box.Draw();
    // "A" (x 10 .. 14, its spacing at 15) is 6 wide, "B" too: the block
    // spans x 15 .. 21 and y 9 .. 18, with "B" dark inside it.
    EXPECT_EQ(Lines({"........",
                     ".#######",
                     ".#######",
                     ".#....##",
                     "##.###.#",
                     "##.###.#",
                     "##....##",
                     "##.###.#",
                     "##.###.#",
                     "##....##",
                     ".#######"}),
              d.Art(14, 8, 21, 18));
    EXPECT_FALSE(d.Pixel(22, 12));
    // Drawn again without the cursor, the area it drew last is erased and
    // "B" shows lit.
    box.SetCursorPos(-1);
    box.Draw();
    EXPECT_FALSE(d.Pixel(21, 12));
    EXPECT_FALSE(d.Pixel(15, 12));
    EXPECT_TRUE(d.Pixel(16, 12));
}

// The blanks that pad a name to the buffer's length are no hidden text: the
// box draws the padded name as it draws the name alone, without an ellipsis
// after it, and a cursor out in the padding shows as on a blank typed there.
TEST(EditBoxTest, PaddingBlanksAreNoHiddenText)
{
    struct Case {
        char const* name;
        std::string padded;
        std::string alone;
        int cursor;
    };
    std::string const blanks(40, ' ');
    std::vector<Case> const cases = {
        {"the name with the cursor on it", "Lecture" + blanks, "Lecture", 0},
        {"the cursor out in the padding", "Lecture" + blanks, "Lecture" + std::string(14, ' '), 20},
        {"blanks only, without a cursor", blanks, "", -1},
    };
    for (Case const& c : cases) {
        TestDisplay padded;
        TestDisplay alone;
        for (auto [display, text] : {std::pair<TestDisplay*, std::string>{&padded, c.padded}, {&alone, c.alone}}) {
            window w(*display, rectangle(0, 0, 60, 20));
            w.SetFont(Font5x8Font);
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back('\0');
            cEditBox box(&w, 1, 1, buffer.data(), static_cast<int>(buffer.size()));
            box.SetCursorPos(c.cursor);
            box.Draw();
        }
        EXPECT_EQ(alone.Art(0, 0, 60, 20), padded.Art(0, 0, 60, 20)) << c.name;
    }
}
