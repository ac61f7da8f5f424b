// The technician mode and its factory-test list: the rows in production
// order, key routing (presses only; SELECT and BACK to the host, the other
// keys as events), leaving a test with BACK, and the same menu under both
// mode ids.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "menus/factorytest/MfgAudioTestEditor.h"
#include "menus/factorytest/MfgButtonTestEditor.h"
#include "menus/factorytest/MfgCPUTestEditor.h"
#include "menus/factorytest/MfgDSPTestEditor.h"
#include "menus/factorytest/MfgEncoderTestEditor.h"
#include "menus/factorytest/MfgEngineerTestEditor.h"
#include "menus/factorytest/MfgEthernetTestEditor.h"
#include "menus/factorytest/MfgLCDTestEditor.h"
#include "menus/factorytest/MfgLEDTestEditor.h"
#include "process/ProcessObjects.h"
#include "supervisor/Supervisor.h"
#include "tests/menus/FactoryTestRig.h"

namespace {

using FactoryTest::FactoryTestRig;
using Rows = std::vector<std::string>;

class FactoryTestMenu : public FactoryTestRig {};

// Threads of this process now.
int threadCount()
{
    int count = 0;
    // Linux shows each thread of a process as an entry in this folder. The names starting with a
    // dot are the folder itself and its parent, so they are left out.
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks))
            if (entry->d_name[0] != '.')
                ++count;
        ::closedir(tasks);
    }
    return count;
}

TEST_F(FactoryTestMenu, TheRowsStandInProductionOrderAndOpenTheirTests)
{
    struct RowCase {
        const char* text;
        // A reference, because type_info cannot be copied; the object that typeid names lives
        // until the program ends.
        const std::type_info& screen;
        const char* title;
    };
    const RowCase rowCases[] = {
        {"LCD TEST", typeid(MfgLCDTestEditor), "LCD Test"},
        {"CPU TEST", typeid(MfgCPUTestEditor), "CPU Test"},
        {"LED TEST", typeid(MfgLEDTestEditor), "LED Test"},
        {"BUTTON TEST", typeid(MfgButtonTestEditor), "Button Test"},
        {"ENCODER TEST", typeid(MfgEncoderTestEditor), "Encoder Test"},
        {"ETHERNET TEST", typeid(MfgEthernetTestEditor), "Ethernet Test"},
        {"DSP TEST", typeid(MfgDSPTestEditor), "DSP Test"},
        {"AUDIO TEST", typeid(MfgAudioTestEditor), "Audio Test"},
        {"ENGINEER TEST", typeid(MfgEngineerTestEditor), "Engineer Test"},
    };
    // An ASSERT, since the loop below uses the index of one table in the other and must not run
    // with different lengths.
    ASSERT_EQ(std::size(rowCases), std::size(MenuMfgTestItems));
    EXPECT_EQ(&MenuMfgTest, MfgTestMenu::GetRootMenu());
    for (std::size_t row = 0; row < std::size(rowCases); ++row) {
        SCOPED_TRACE(rowCases[row].text);
        EXPECT_EQ(rowCases[row].text, MenuMfgTestItems[row].text());
        std::lock_guard<std::recursive_mutex> state(getStateMutex());
        // The factory hands over a new screen that the caller has to delete. It is made, looked at
        // and deleted under the state mutex.
        IEditor* screen = MenuMfgTestItems[row].factory(&_MfgTestMenu);
        ASSERT_NE(nullptr, screen);
        // Comparing type ids asks for exactly this class; a dynamic_cast would also accept a class
        // derived from it.
        EXPECT_EQ(rowCases[row].screen, typeid(*screen));
        EXPECT_EQ(rowCases[row].title, static_cast<MfgTestScreen*>(screen)->Title());
        delete screen;
    }

    EXPECT_TRUE(Shows("Manufacturing Tests"));
    EXPECT_EQ((Rows{"[LCD TEST]", "CPU TEST", "LED TEST", "BUTTON TEST", "ENCODER TEST", "ETHERNET TEST", "DSP TEST"}),
              ListRows());
    // From row 0 to row 8. With seven rows visible the first one shown is then 8 - 6 = 2, the LED
    // test. The turn by -7 that follows ends on row 1, the CPU test.
    Turn(8);
    EXPECT_EQ((Rows{"LED TEST", "BUTTON TEST", "ENCODER TEST", "ETHERNET TEST", "DSP TEST", "AUDIO TEST",
                    "[ENGINEER TEST]"}),
              ListRows())
        << "nine rows in seven: the list scrolls";
    Turn(-7);
    Press(KEY_SELECT);
    EXPECT_NE(nullptr, TopAs<MfgCPUTestEditor>());
    EXPECT_TRUE(Shows("CPU Test"));
    EXPECT_TRUE(Shows("Start of CPU Tests"));
}

TEST_F(FactoryTestMenu, OnlyPressesActAndTheOtherKeysReachTheScreenAsEvents)
{
    // On the list, no key but SELECT opens anything, and BACK answers 1.
    const ControllerTest::LcdFrame listFrame = Frame();
    for (int key = KEY_WIZARD; key <= KEY_MUTE_HIGH_R; ++key) {
        SCOPED_TRACE(key);
        Press(static_cast<KEY_ID>(key));
        EXPECT_EQ(1u, _MfgTestMenu.Depth());
        EXPECT_TRUE(Frame() == listFrame);
    }
    // The handler answers true on the list and false while a test is open, where BACK is used up
    // by leaving the test.
    EXPECT_TRUE(mode->OnBackKey(KEY_PRESS, 0)) << "BACK on the list itself";
    EXPECT_TRUE(Frame() == listFrame);
    for (KEY_STATE state : {KEY_RELEASE, KEY_HELD, KEY_REPEAT}) {
        // Routed by hand, because the rig's Press sends nothing but KEY_PRESS.
        routeKeyToMode(*mode, KEY_SELECT, state, 0);
        EXPECT_EQ(1u, _MfgTestMenu.Depth()) << "SELECT in state " << state;
    }

    OpenRow(3);
    ASSERT_NE(nullptr, TopAs<MfgButtonTestEditor>());
    // Opening the key test has already switched the LEDs on, so the log is emptied to count just
    // what the STORE calls below cause.
    fakes.panel->log.clear();
    ::testing::internal::CaptureStdout();
    for (KEY_STATE state : {KEY_PRESS, KEY_RELEASE, KEY_HELD, KEY_REPEAT})
        EXPECT_FALSE(mode->OnStoreKey(state, 0));
    EXPECT_EQ("TechMode OnStoreKey\nTechMode OnStoreKey\nTechMode OnStoreKey\nTechMode OnStoreKey\n",
              ::testing::internal::GetCapturedStdout())
        << "one trace line per handler call, whatever the state";
    EXPECT_EQ(1u, fakes.panel->log.count("ledOnOff 2 0")) << "one event for the press, none after";
    // Bit 0 is set before any key arrives, so after one STORE the mask holds that bit and STORE's
    // own.
    EXPECT_EQ(1u | 1u << KEY_STORE, TopAs<MfgButtonTestEditor>()->KeysSeen());

    // No other key acts but on a press.
    for (int key = KEY_BACK; key <= KEY_MUTE_HIGH_R; ++key)
        for (KEY_STATE state : {KEY_RELEASE, KEY_HELD, KEY_REPEAT})
            routeKeyToMode(*mode, static_cast<KEY_ID>(key), state, 0);
    EXPECT_EQ(1u | 1u << KEY_STORE, TopAs<MfgButtonTestEditor>()->KeysSeen());

    // Each key handler sends its own KEY_ID.
    for (int key = KEY_WIZARD; key <= KEY_MUTE_HIGH_R; ++key)
        Press(static_cast<KEY_ID>(key));
    // BACK is the one key not pressed in this test, so its bit is the only one missing.
    EXPECT_EQ(MfgButtonTestEditor::kAllKeys & ~(1u << KEY_BACK), TopAs<MfgButtonTestEditor>()->KeysSeen());
}

TEST_F(FactoryTestMenu, BackLeavesATestToTheListOnItsRowAndReopeningStartsAfresh)
{
    struct BackCase {
        int row;
        const char* text;
        int selects; // presses before BACK, to leave the first step
    };
    // Row 3, the key test, is left out because BACK does not leave it; it is checked on its own at
    // the end.
    const BackCase backCases[] = {
        {0, "LCD TEST", 0},      {1, "CPU TEST", 0},     {2, "LED TEST", 3},      {4, "ENCODER TEST", 0},
        {5, "ETHERNET TEST", 0}, {6, "DSP TEST", 0},     {7, "AUDIO TEST", 2},    {8, "ENGINEER TEST", 1},
    };
    for (const BackCase& c : backCases) {
        SCOPED_TRACE(c.text);
        OpenRow(c.row);
        ASSERT_EQ(2u, _MfgTestMenu.Depth());
        for (int i = 0; i < c.selects; ++i)
            Press(KEY_SELECT);
        // Calls the handler and not Press, because its answer is needed: false, as a test was
        // open.
        EXPECT_FALSE(mode->OnBackKey(KEY_PRESS, 0));
        ASSERT_EQ(1u, _MfgTestMenu.Depth());
        const Rows rows = ListRows();
        // The row is searched for by its bracketed text, since its place depends on the scrolling:
        // row 8 can only be visible in a scrolled list.
        EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), "[" + std::string(c.text) + "]"));
    }
    // BACK on the DSP and CPU screens before SELECT ran no test; the audio
    // and engineering screens ran their tool on opening and on leaving.
    for (const std::string& run : ToolRuns())
        EXPECT_EQ(0u, run.rfind("Plantcheck ", 0)) << run;
    // A test opened anew starts from its first step.
    OpenRow(2);
    Press(KEY_SELECT);
    Press(KEY_BACK);
    OpenRow(2);
    ASSERT_NE(nullptr, TopAs<MfgLEDTestEditor>());
    EXPECT_EQ(0, TopAs<MfgLEDTestEditor>()->Step());
    EXPECT_TRUE(Shows("Confirm all LED's Off."));
    Press(KEY_BACK);
    // BACK never leaves the key test.
    OpenRow(3);
    Press(KEY_BACK);
    Press(KEY_BACK);
    EXPECT_NE(nullptr, TopAs<MfgButtonTestEditor>());
}

TEST_F(FactoryTestMenu, OpeningAndLeavingTheLedAndKeyTestsLeavesNoThreadBehind)
{
    // Counted after the rig's SetUp, so threads the mode or the fakes keep running are in both
    // counts.
    const int before = threadCount();
    // Ten rounds make a leak plain: a single thread left behind in each round would end ten above
    // the first count.
    for (int round = 0; round < 10; ++round) {
        OpenRow(2);
        ASSERT_NE(nullptr, TopAs<MfgLEDTestEditor>());
        Press(KEY_BACK);
        OpenRow(3);
        ASSERT_NE(nullptr, TopAs<MfgButtonTestEditor>());
        for (int key = KEY_WIZARD; key <= KEY_MUTE_HIGH_R; ++key)
            Press(static_cast<KEY_ID>(key));
        // BACK is the last key still unseen here. It completes the key test without leaving it,
        // and the SELECT after it moves on.
        Press(KEY_BACK);
        Press(KEY_SELECT); // done: on to the encoder test
        ASSERT_NE(nullptr, TopAs<MfgEncoderTestEditor>());
        Press(KEY_BACK);
        ASSERT_EQ(1u, _MfgTestMenu.Depth());
    }
    EXPECT_EQ(before, threadCount());
}

// The program's supervisor: ids 1 and 2 select the one technician mode.
TEST(FactoryTestModeIds, BothIdsShowTheSameMenuWithTheSameRouting)
{
    ControllerTest::LcdSingletonRig::Get();
    // This test does not use the fixture, so it makes its own fakes. They are declared before the
    // supervisor and so outlive it.
    ControllerTest::PublishedFakes fakes;
    Supervisor supervisor;
    publishSupervisor(&supervisor);
    std::vector<ControllerTest::LcdFrame> shown;
    for (UIModeId id : {UI_MODE_TECH, UI_MODE_TECH_WIZARD}) {
        SCOPED_TRACE(id);
        // Without clearing, the title found in the second round could be left over from the first,
        // and a mode change that drew nothing would pass.
        ControllerTest::LcdSingletonRig::Get().ClearScreen();
        supervisor.changeMode(id);
        EXPECT_EQ(&supervisor.getTechModeInstance(), _MfgTestMenu.Mode());
        EXPECT_TRUE(ControllerTest::LcdTextReader(FactoryTestRig::Frame()).Find("Manufacturing Tests", Font5x8Font).has_value());
        supervisor.FrontPanelOnEncoderChange(ENCODER_MAIN, 1, 0);
        supervisor.FrontPanelOnKeyChange(KEY_SELECT, KEY_PRESS, 0);
        EXPECT_NE(nullptr, dynamic_cast<MfgCPUTestEditor*>(FactoryTestRig::Top()));
        // BACK comes in through the view and SELECT came through the front panel, so both key
        // sources must reach the same menu.
        supervisor.ViewOnKeyChange(KEY_BACK, KEY_PRESS);
        EXPECT_EQ(1u, _MfgTestMenu.Depth());
        shown.push_back(FactoryTestRig::Frame());
        // The menu keeps its highlight between modes, so it is put back on row 0. Otherwise the
        // second round's step would open the row after the CPU test, and its frame would differ.
        supervisor.FrontPanelOnEncoderChange(ENCODER_MAIN, -1, 0);
    }
    EXPECT_TRUE(shown[0] == shown[1]);
    supervisor.changeMode(UI_MODE_IDLE);
    // The published pointer is to a local object, so it is withdrawn before the supervisor is
    // destroyed.
    publishSupervisor(nullptr);
}

} // namespace
