/*
 * Drives the string editor as the panel would, with encoder turns, presses, holds and Back, on an
 * in-memory display. Each test builds its own rig, sends a chain of events and checks both the
 * editor's state and the small text read back from the painted frame. The same events mean
 * different things by state: while the menu is open, turns and presses go to its rows instead of
 * the string. The events in a test therefore build on one another and can't be reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "fonts/Fonts.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ReferenceDisplay.h"

using ControllerTest::LcdTextReader;
using ControllerTest::ReferenceDisplay;
using Editor = EncoderStringEditWindow;

namespace {

// The display is declared before the editor because members are built in declaration order and the
// editor's constructor is given the display.
struct EditorRig {
    ReferenceDisplay display;
    ExposedEncoderEditWindow editor;
    EditorRig(unsigned maximum, bool menu) : editor(display, maximum, menu) { editor.titleFont = &Font5x8Font; }

    std::vector<LcdTextReader::Row> Help()
    {
        editor.OnPaint();
        // Only the lower part of the screen, from y 33 down, is read and only in the small font.
        // With the menu closed that yields the help lines, with it open the menu's rows.
        return LcdTextReader(display.Frame()).Rows(Font3x5Font, rectangle(0, 33, 127, 63));
    }
    std::vector<std::string> HelpTexts()
    {
        std::vector<std::string> texts;
        for (LcdTextReader::Row const& row : Help()) {
            // Marked() puts highlighted runs in brackets, so the menu tests can see which part of
            // a row is selected.
            texts.push_back(row.Marked());
        }
        return texts;
    }
};

} // namespace

TEST(EncoderStringEditWindowTest, HelpLinesFollowTheModes)
{
    EditorRig on(16, true);
    EXPECT_EQ((std::vector<std::string>{"<ROTATE> - MOVE CURSOR", "<PRESS> - TOGGLE MODE", "<HOLD> - EDIT MENU"}),
              on.HelpTexts());
    EditorRig off(16, false);
    EXPECT_EQ((std::vector<std::string>{"<ROTATE> - MOVE CURSOR", "<PRESS> - TOGGLE MODE"}), off.HelpTexts());
    // Without the menu option a hold is ignored, in step with the missing third help line.
    off.editor.OnSelectHold();
    EXPECT_FALSE(off.editor.IsMenuOpen());

    // Choosing press-to-move also changes what a turn does: the press now moves the cursor, so the
    // encoder modifies the character.
    on.editor.SetCursorMode(Editor::CURSOR_MODE_PRESS_TO_MOVE);
    EXPECT_EQ(Editor::ROTATE_MODIFIES_CHARACTER, on.editor.GetRotateMode());
    EXPECT_EQ((std::vector<std::string>{"<ROTATE> - MODIFY CHARACTER", "<PRESS> - MOVE CURSOR",
                                        "<HOLD> - EDIT MENU"}),
              on.HelpTexts());
    // Another cursor mode leaves the lines and a Select press does nothing.
    on.editor.SetString("ABC");
    on.editor.SetCursorMode(static_cast<Editor::CursorMode>(7));
    // Under press-to-move this press would take the cursor from 0 to 1; staying at 0 shows that it
    // had no effect.
    on.editor.OnSelect();
    EXPECT_EQ(0, on.editor.GetCursorPos());
    EXPECT_EQ("<ROTATE> - MODIFY CHARACTER", on.HelpTexts().at(0));
}

TEST(EncoderStringEditWindowTest, ToggleModeSwitchesBetweenMovingAndModifying)
{
    EditorRig r(16, true);
    r.editor.SetString("ABCD");
    r.editor.OnEncoderChanged(2);
    EXPECT_EQ(2, r.editor.GetCursorPos());
    r.editor.OnSelect();
    EXPECT_EQ("<ROTATE> - MODIFY CHARACTER", r.HelpTexts().at(0));
    // The cursor stands on C at position 2, so one step up makes it D, ABCD becomes ABDD, and the
    // cursor doesn't advance.
    r.editor.OnEncoderChanged(1);
    EXPECT_EQ("ABDD", r.editor.GetString());
    EXPECT_EQ(2, r.editor.GetCursorPos());
    r.editor.OnSelect();
    EXPECT_EQ("<ROTATE> - MOVE CURSOR", r.HelpTexts().at(0));
    r.editor.OnEncoderChanged(-1);
    EXPECT_EQ(1, r.editor.GetCursorPos());
    EXPECT_EQ("ABDD", r.editor.GetString());
}

TEST(EncoderStringEditWindowTest, SixteenPressesToMoveWrapTheCursor)
{
    // A maximum of 16 gives positions 0 to 15, and the cursor walks through them all although no
    // string was set. Press 15 reaches the last one and press 16 returns to 0.
    EditorRig r(16, true);
    r.editor.SetCursorMode(Editor::CURSOR_MODE_PRESS_TO_MOVE);
    for (int press = 1; press <= 15; ++press) {
        r.editor.OnSelect();
        EXPECT_EQ(press, r.editor.GetCursorPos());
    }
    r.editor.OnSelect();
    EXPECT_EQ(0, r.editor.GetCursorPos());
    r.editor.OnEncoderChanged(1); // turns change the character
    // One step up from an unset position gives A, and the untouched positions after it are not
    // part of the string.
    EXPECT_EQ("A", r.editor.GetString());
}

TEST(EncoderStringEditWindowTest, TheMenuChoosesInsertModeAndBackClosesIt)
{
    EditorRig r(16, true);
    r.editor.SetString("ABCD");
    r.editor.OnSelectHold();
    ASSERT_TRUE(r.editor.IsMenuOpen());
    EXPECT_EQ((std::vector<std::string>{"[CLEAR FROM CURSOR TO END]", "EDIT MODE OVERWRITE"}), r.HelpTexts());
    r.editor.OnEncoderChanged(1);
    EXPECT_EQ((std::vector<std::string>{"CLEAR FROM CURSOR TO END", "[EDIT MODE] OVERWRITE"}), r.HelpTexts());
    // A press on the edit mode row moves the highlight from the label to the value. Turns then
    // change the value until the next press returns to choosing rows.
    r.editor.OnSelect();
    EXPECT_EQ((std::vector<std::string>{"CLEAR FROM CURSOR TO END", "EDIT MODE [OVERWRITE]"}), r.HelpTexts());
    r.editor.OnEncoderChanged(1);
    // The new mode applies at once, before the value is confirmed or the menu closed.
    EXPECT_EQ(Editor::EDIT_INSERT, r.editor.GetEditMode());
    EXPECT_EQ((std::vector<std::string>{"CLEAR FROM CURSOR TO END", "EDIT MODE [INSERT]"}), r.HelpTexts());
    r.editor.OnSelect();
    // True tells the owner that the editor used the key, here to close the menu.
    EXPECT_TRUE(r.editor.OnBack());
    EXPECT_FALSE(r.editor.IsMenuOpen());
    EXPECT_EQ((std::vector<std::string>{"<ROTATE> - MOVE CURSOR", "<PRESS> - INSERT SPACE", "<HOLD> - EDIT MENU"}),
              r.HelpTexts());
    // The turn moves the cursor to 1, then the press inserts a space there and pushes BCD to the
    // right.
    r.editor.OnEncoderChanged(1);
    r.editor.OnSelect();
    EXPECT_EQ("A BCD", r.editor.GetString());
    EXPECT_FALSE(r.editor.OnBack()); // no menu: the owner's key
}

TEST(EncoderStringEditWindowTest, MenuEndsStayAndClearActionCloses)
{
    EditorRig r(16, true);
    r.editor.SetString("ABCDEFGH");
    r.editor.OnEncoderChanged(3);
    r.editor.OnSelectHold();
    // Menu rows stop at their ends instead of wrapping as the cursor does: -5 from row 0 stays at
    // 0, and +9 stops at row 1.
    r.editor.OnEncoderChanged(-5);
    EXPECT_EQ(0, r.editor.GetMenuSelection());
    r.editor.OnEncoderChanged(9);
    EXPECT_EQ(1, r.editor.GetMenuSelection());
    r.editor.OnSelect();
    // Values stop at their ends too. The order is overwrite 0, insert 1, delete 2, so +9 lands on
    // 2 and -9 returns to 0.
    r.editor.OnEncoderChanged(9);
    EXPECT_EQ(2, r.editor.GetMenuItems()[1].chosen);
    EXPECT_EQ(Editor::EDIT_DELETE, r.editor.GetEditMode());
    r.editor.OnEncoderChanged(-9);
    EXPECT_EQ(0, r.editor.GetMenuItems()[1].chosen);
    EXPECT_EQ(Editor::EDIT_OVERWRITE, r.editor.GetEditMode());
    // Ends value editing first; otherwise the next turn would change the mode rather than go back
    // up to the action row.
    r.editor.OnSelect();
    r.editor.OnEncoderChanged(-1);
    r.editor.OnSelect(); // the action row: clear from the cursor and close
    EXPECT_FALSE(r.editor.IsMenuOpen());
    // The cursor was at 3 before the menu opened, so D to H are cleared and it now stands just
    // past the last character.
    EXPECT_EQ("ABC", r.editor.GetString());
    EXPECT_EQ(3, r.editor.GetCursorPos());
    EXPECT_EQ("<PRESS> - TOGGLE MODE", r.HelpTexts().at(1));
}

TEST(EncoderStringEditWindowTest, SetStringBringsBackOverwriteAndAFreshMenu)
{
    EditorRig r(16, true);
    r.editor.SetString("ABCD");
    r.editor.OnSelectHold();
    r.editor.OnEncoderChanged(1);
    r.editor.OnSelect();
    r.editor.OnEncoderChanged(2);
    // Back comes while the value is still being edited, and one call closes the whole menu: the
    // turn and press that follow act on the string and delete B at position 1.
    r.editor.OnBack();
    ASSERT_EQ(Editor::EDIT_DELETE, r.editor.GetEditMode());
    r.editor.OnEncoderChanged(1);
    r.editor.OnSelect();
    EXPECT_EQ("ACD", r.editor.GetString());
    // A new string drops all that was left from the old one: delete mode, the menu's chosen value
    // and the cursor at 1.
    r.editor.SetString("WXYZ");
    EXPECT_EQ(Editor::EDIT_OVERWRITE, r.editor.GetEditMode());
    EXPECT_EQ(0, r.editor.GetMenuItems()[1].chosen);
    EXPECT_EQ(0, r.editor.GetCursorPos());
    EXPECT_FALSE(r.editor.IsMenuOpen());
    EXPECT_EQ("<PRESS> - TOGGLE MODE", r.HelpTexts().at(1));
}
