/*
 * Drives the string editor through encoder turns, presses, holds and back, and reads the result
 * off the display as text. Each step acts on the editor, paints, flushes and then turns the frame
 * back into characters, with inverted stretches in brackets. The steps share one editor, so each
 * expected screen depends on all the steps before it. A mirror client has to receive the same
 * frame as the LCD after every flush. A second test fills the editor to its limit and checks which
 * part of the text stays in view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "widgets/EncoderStringEditWindow.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;

namespace {

// One user action and the screen expected after it. An action may hold expectations of its own, as
// the two back steps do for the result of OnBack().
struct EndToEndStep {
    char const* event;
    std::function<void(EncoderStringEditWindow&)> act;
    char const* editLine; // the edit line, the cursor character in [ ]
    std::vector<std::string> lower; // the rows under it, inverted stretches in [ ]
};

} // namespace

// The editor on the display singleton, as the menus drive it: after every
// paint and flush the LCD and a mirror viewer hold the same frame, and the
// frame reads as the screen should.
TEST(EditorEndToEndTest, EventSequencesShowOnTheLcdAndTheMirror)
{
    LcdSingletonRig& rig = LcdSingletonRig::Get();
    LcdDisplay& lcd = rig.Display();
    LoopbackClient viewer(rig.MirrorPort());
    // This must be taken off the stream before the first step, or the viewer would lag by one
    // frame.
    ASSERT_EQ(1024u, viewer.receive(1024).size()); // the last frame at connection

    EncoderStringEditWindow editor(lcd, 16, true);
    editor.title = "DEVICE NAME";
    editor.titleFont = &Font5x8Font;
    const std::vector<std::string> editing = {"<ROTATE> - MOVE CURSOR", "<PRESS> - TOGGLE MODE", "<HOLD> - EDIT MENU"};
    // The order matters. Two clicks move the cursor from R to c; in modify mode two clicks back
    // turn c into a. The menu then switches overwrite to insert, after which a press puts a blank
    // at the cursor and moves "ak 1" to the right.
    const std::vector<EndToEndStep> steps = {
        {"load", [](EncoderStringEditWindow& e) { e.SetString("Rack 1"); }, "[R]ack 1", editing},
        {"turn +2", [](EncoderStringEditWindow& e) { e.OnEncoderChanged(2); }, "Ra[c]k 1", editing},
        {"select", [](EncoderStringEditWindow& e) { e.OnSelect(); }, "Ra[c]k 1",
         {"<ROTATE> - MODIFY CHARACTER", "<PRESS> - TOGGLE MODE", "<HOLD> - EDIT MENU"}},
        {"turn -2", [](EncoderStringEditWindow& e) { e.OnEncoderChanged(-2); }, "Ra[a]k 1",
         {"<ROTATE> - MODIFY CHARACTER", "<PRESS> - TOGGLE MODE", "<HOLD> - EDIT MENU"}},
        {"select", [](EncoderStringEditWindow& e) { e.OnSelect(); }, "Ra[a]k 1", editing},
        {"hold", [](EncoderStringEditWindow& e) { e.OnSelectHold(); }, "Ra[a]k 1",
         {"[CLEAR FROM CURSOR TO END]", "EDIT MODE OVERWRITE"}},
        {"turn +1", [](EncoderStringEditWindow& e) { e.OnEncoderChanged(1); }, "Ra[a]k 1",
         {"CLEAR FROM CURSOR TO END", "[EDIT MODE] OVERWRITE"}},
        {"select", [](EncoderStringEditWindow& e) { e.OnSelect(); }, "Ra[a]k 1",
         {"CLEAR FROM CURSOR TO END", "EDIT MODE [OVERWRITE]"}},
        {"turn +1", [](EncoderStringEditWindow& e) { e.OnEncoderChanged(1); }, "Ra[a]k 1",
         {"CLEAR FROM CURSOR TO END", "EDIT MODE [INSERT]"}},
        {"select", [](EncoderStringEditWindow& e) { e.OnSelect(); }, "Ra[a]k 1",
         {"CLEAR FROM CURSOR TO END", "[EDIT MODE] INSERT"}},
        {"back", [](EncoderStringEditWindow& e) { EXPECT_TRUE(e.OnBack()); }, "Ra[a]k 1",
         {"<ROTATE> - MOVE CURSOR", "<PRESS> - INSERT SPACE", "<HOLD> - EDIT MENU"}},
        {"select inserts", [](EncoderStringEditWindow& e) { e.OnSelect(); }, "Ra[ ]ak 1",
         {"<ROTATE> - MOVE CURSOR", "<PRESS> - INSERT SPACE", "<HOLD> - EDIT MENU"}},
        {"hold, clear", [](EncoderStringEditWindow& e) {
             // The menu opens on its first row, which is the clear command, so hold and press cut
             // the text from the cursor on. The help rows expected afterwards show that the menu
             // has closed by itself.
             e.OnSelectHold();
             e.OnSelect();
         },
         "Ra[ ]", {"<ROTATE> - MOVE CURSOR", "<PRESS> - INSERT SPACE", "<HOLD> - EDIT MENU"}},
        {"back without a menu", [](EncoderStringEditWindow& e) { EXPECT_FALSE(e.OnBack()); }, "Ra[ ]",
         {"<ROTATE> - MOVE CURSOR", "<PRESS> - INSERT SPACE", "<HOLD> - EDIT MENU"}},
    };
    for (EndToEndStep const& step : steps) {
        SCOPED_TRACE(step.event);
        step.act(editor);
        editor.OnPaint();
        // Each step is expected to put out one frame of 1024 bytes. The read below takes exactly
        // that much, so a surplus frame would upset the comparison in the next step.
        lcd.FlushIfNeeded();
        LcdFrame shown = rig.LastFrame();
        std::string mirrored = viewer.receive(1024);
        EXPECT_EQ(shown.AsText(), mirrored);

        LcdTextReader reader(shown);
        EXPECT_EQ("DEVICE NAME", reader.ReadAt(0, 0, Font5x8Font).text);
        LcdTextReader::Run line = reader.ReadAt(1, 15, Font8x16Font);
        std::string marked = line.Marked();
        // A cursor on a blank shows as an inverted blank at the end.
        EXPECT_EQ(step.editLine, marked);
        std::vector<std::string> lower;
        // The lower area is read by rows, so a surplus row fails the comparison just as a lost one
        // does.
        for (LcdTextReader::Row const& row : reader.Rows(Font3x5Font, rectangle(0, 33, 127, 63))) {
            lower.push_back(row.Marked());
        }
        EXPECT_EQ(step.lower, lower);
    }
    // The blank under the cursor is display only and is not part of the stored string.
    EXPECT_EQ("Ra", editor.GetString());
}

TEST(EditorEndToEndTest, AFullLongTextShowsEllipsesAroundTheCursor)
{
    LcdSingletonRig& rig = LcdSingletonRig::Get();
    EncoderStringEditWindow editor(rig.Display(), 40, true);
    editor.title = "PRESET NAME";
    editor.titleFont = &Font5x8Font;
    std::string text = "Main hall left array with sub cardioid x";
    // The text must fill the editor exactly, since its limit is 40 characters.
    ASSERT_EQ(40u, text.size());
    editor.SetString(text);
    // Index 20 is the blank after "array", so the marked piece looked for below is "[ ]". There is
    // hidden text on both sides of it.
    editor.OnEncoderChanged(20);
    editor.OnPaint();
    rig.Display().FlushIfNeeded();
    LcdTextReader::Run line = LcdTextReader(rig.LastFrame()).ReadAt(1, 15, Font8x16Font);
    // Room for both ellipses and at least three characters, which also keeps front(), back() and
    // the substr below within bounds.
    ASSERT_GE(line.text.size(), 5u);
    EXPECT_EQ('\x80', line.text.front());
    EXPECT_EQ('\x80', line.text.back());
    std::string marked = line.Marked();
    EXPECT_NE(std::string::npos, marked.find("[" + text.substr(20, 1) + "]")) << marked;
    // Without its ellipses the line must be one unbroken piece of the text. It starts at or before
    // index 20 and ends after it, so the cursor is inside.
    std::string shown = line.text.substr(1, line.text.size() - 2);
    std::size_t at = text.find(shown);
    ASSERT_NE(std::string::npos, at) << shown;
    EXPECT_LE(at, 20u);
    EXPECT_GT(at + shown.size(), 20u);
    // Shortening affects the display; the stored text stays whole.
    EXPECT_EQ(text, editor.GetString());
}
