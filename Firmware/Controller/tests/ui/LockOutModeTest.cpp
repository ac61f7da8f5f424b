// The lock-out chooser and the power-up lock-out mode: the level's limits,
// the chooser's pages as drawn, and which keys save the level and end the
// power-up step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "flash/FlashPath.h"
#include "fonts/Fonts.h"
#include "menus/lockout/CLockOutMenu.h"
#include "menus/lockout/FrontPanelLockoutEditor.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "modes/LockOutMode.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/PublishedFakes.h"

using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;

namespace {

// Gives each test its own flash folder and starts with LockOutFound at 1, the state of a power-up
// step still waiting. Both are process-wide, so TearDown puts them back before the next test runs.
class LockOutModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LcdSingletonRig::Get();
        char folder[] = "/tmp/controller-lockoutmode-XXXXXX";
        // mkdtemp writes the unique name over the six X characters, so folder has to be a writable
        // array and is copied to root only after the call succeeded.
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        Platform::setFlashRoot(root);
        LockOutFound = 1;
    }
    void TearDown() override
    {
        LockOutFound = 0;
        Platform::resetHostSettings();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    void StoreLevel(const char* level)
    {
        // The stream is a temporary, so the file is flushed and closed when the statement ends,
        // before a mode reads it. SetUp must have set the flash root by then, or the path would
        // lead elsewhere.
        std::ofstream(Platform::flashPath(LockOutMode::kLockOutFile))
            << "<Pelko><FrontPanelLockout>" << level << "</FrontPanelLockout></Pelko>";
    }
    std::string StoredText()
    {
        std::ifstream in(Platform::flashPath(LockOutMode::kLockOutFile));
        std::ostringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const auto start = all.find("<FrontPanelLockout>");
        const auto end = all.find("</FrontPanelLockout>");
        // A missing file or element gives an empty string, which a test can tell from a stored
        // level "0".
        if (start == std::string::npos || end == std::string::npos)
            return "";
        // 19 is the length of the opening tag. With the file StoreLevel writes for "2", start is 7
        // and end is 27, so one character is taken from position 26.
        return all.substr(start + 19, end - start - 19);
    }
    FrontPanelLockoutEditor<FrontPanelLockoutType>* Chooser()
    {
        // The cast gives null when the top of the menu stack is something other than the lock-out
        // editor.
        return dynamic_cast<FrontPanelLockoutEditor<FrontPanelLockoutType>*>(_LockOutMenu.Top());
    }

    std::string root;
    ControllerTest::PublishedFakes fakes;
};

TEST_F(LockOutModeTest, TheChooserTurnsWithinTheLevelsWithoutWrapping)
{
    _LockOutMenu.initialize(nullptr);
    EXPECT_EQ("System Lockout", FrontPanelLockout.label);
    EXPECT_EQ(3, FrontPanelLockout.max);
    // Both turns overshoot on purpose: -2 from 0 stays at 0 and 9 from 0 stops at 3. With wrapping
    // over the four levels they would give 2 and then 3, so the first check is the one that tells.
    _LockOutMenu.OnMainEncoder(-2, 0);
    EXPECT_EQ(0, FrontPanelLockout.value);
    _LockOutMenu.OnMainEncoder(9, 0);
    EXPECT_EQ(3, FrontPanelLockout.value);
    EXPECT_EQ(3u, Chooser()->Current());
    EXPECT_EQ(0u, Chooser()->FirstVisible()) << "four rows: the list never scrolls";
    EXPECT_EQ("LOCKED WITH FENRIX AND MUTES", FrontPanelLockout.Display());
    // 4 is one past the maximum and gives a text of its own instead of a level's name.
    EXPECT_EQ("Error", FrontPanelLockout.Display(4));
    EXPECT_EQ("FRONT PANEL LOCKOUT : LOCKED WITH FENRIX AND MUTES", LockOutMenu::GetRootMenu().text());
    EXPECT_EQ(0, _LockOutMenu.OnMenuKeyPressed()) << "not confirmed";
    EXPECT_EQ(1, _LockOutMenu.OnBackKeyPressed());
}

TEST_F(LockOutModeTest, TheChooserAndTheConfirmationPageAsDrawn)
{
    // The level has to be in the file before Initialize, which reads it; level 1 then puts the
    // mark on the second row.
    StoreLevel("1");
    LockOutMode mode;
    mode.Initialize();
    EXPECT_EQ(1, FrontPanelLockout.value);
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    const auto title = reader.ReadAt(0, 0, Font5x8Font, LcdTextReader::Normal);
    EXPECT_EQ("System Lockout", title.text);
    const auto rows = reader.Rows(Font3x5Font, rectangle(10, 8, 127, 40));
    // A fatal check, because the lines below index rows up to 3.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ("SYSTEM UNLOCKED", rows[0].Marked());
    EXPECT_EQ("[SYSTEM LOCKED]", rows[1].Marked());
    EXPECT_EQ("LOCKED WITH FENRIX CLEAR", rows[2].Marked());
    EXPECT_EQ("LOCKED WITH FENRIX AND MUTES", rows[3].Marked());
    EXPECT_TRUE(reader.Find("<SELECT> - TO CONTINUE", Font3x5Font).has_value());

    mode.OnSelectKey(KEY_PRESS, 0);
    // A second reader takes the frame drawn after SELECT; the first was built from the page before
    // it.
    const LcdTextReader confirm(LcdSingletonRig::Get().LastFrame());
    EXPECT_TRUE(confirm.Find("Press <RTA> to", Font5x8Font).has_value());
    EXPECT_TRUE(confirm.Find("Confirm Selection", Font5x8Font).has_value());
    EXPECT_EQ(1, LockOutFound.load()) << "SELECT does not leave";
    mode.CleanUp();
}

TEST_F(LockOutModeTest, WhichKeysSaveTheLevelAndLeave)
{
    struct FlowCase {
        const char* name;
        std::function<void(LockOutMode&)> keys;
        const char* stored;
        int stillWaiting; // LockOutFound after the keys
    };
    // Each case starts from a stored "0", so a "0" afterwards means nothing new was saved. In the
    // first case 0 + 2 gives "2"; in the third the level is turned to 1, yet the file keeps "0".
    const FlowCase cases[] = {
        {"encoder +2, SELECT, RTA saves 2",
         [](LockOutMode& m) {
             m.OnMainEncoder(2, 0);
             m.OnSelectKey(KEY_PRESS, 0);
             m.OnRTAKey(KEY_PRESS, 0);
         },
         "2", 0},
        {"SELECT, another turn, RTA saves the level reached",
         [](LockOutMode& m) {
             m.OnSelectKey(KEY_PRESS, 0);
             m.OnMainEncoder(3, 0);
             m.OnRTAKey(KEY_PRESS, 0);
         },
         "3", 0},
        {"RTA before SELECT leaves without saving",
         [](LockOutMode& m) {
             m.OnMainEncoder(1, 0);
             m.OnRTAKey(KEY_PRESS, 0);
         },
         "0", 0},
        {"releasing the RTA held at power-up does nothing",
         [](LockOutMode& m) {
             m.OnSelectKey(KEY_PRESS, 0);
             m.OnRTAKey(KEY_RELEASE, 0);
         },
         "0", 1},
        {"a mute key leaves without saving",
         [](LockOutMode& m) {
             m.OnMainEncoder(1, 0);
             m.OnSelectKey(KEY_PRESS, 0);
             m.OnMuteLowLKey(KEY_PRESS, 0);
         },
         "0", 0},
        {"BACK released leaves too",
         [](LockOutMode& m) {
             m.OnSelectKey(KEY_PRESS, 0);
             m.OnBackKey(KEY_RELEASE, 0);
         },
         "0", 0},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // File and flag are set again for each case, as an earlier one may have saved a level or
        // cleared LockOutFound. The file comes first because Initialize reads it.
        StoreLevel("0");
        LockOutFound = 1;
        LockOutMode mode;
        mode.Initialize();
        c.keys(mode);
        EXPECT_EQ(c.stored, StoredText());
        EXPECT_EQ(c.stillWaiting, LockOutFound.load());
        mode.CleanUp();
    }
}

TEST_F(LockOutModeTest, WithoutAFileTheDefaultLevelIsWritten)
{
    ::testing::internal::CaptureStdout();
    LockOutMode mode;
    mode.Initialize();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("XML file not found and LockOut parameters defaulted\n"));
    // Initialize alone creates the file here; no key has been pressed yet.
    EXPECT_EQ("0", StoredText());
    ::testing::internal::CaptureStdout();
    // The Store key's trace is captured apart from the start-up output, so the whole text can be
    // compared.
    mode.OnStoreKey(KEY_HELD, 0);
    EXPECT_EQ("LockOutMode OnStoreKey\n", ::testing::internal::GetCapturedStdout());
    mode.CleanUp();
}

} // namespace
