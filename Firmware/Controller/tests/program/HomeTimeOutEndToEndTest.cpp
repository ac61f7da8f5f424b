// The home time-out of the controller program, run in this process so that
// the test owns the clock of its main loop: the program beside the model
// program (nodsp) and the simulated panel, with the 10 s time-out chosen in
// its settings file. The test moves the loop's time of day past the time-out
// and watches the timer fire: a block menu returns Home, the recall, store
// and utility screens stay.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lcd/LcdDisplay.h"
#include "modes/CMain.h"
#include "modes/MainMode.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "process/Timer.h"
#include "program/ControllerProgram.h"
#include "program/PowerUpCommands.h"
#include "settings/HostSettings.h"
#include "tests/program/FrontPanelSession.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/support/UnitEvidence.h"

namespace {

using ProgramTest::HomeHeader;
using ProgramTest::Within;

class HomeTimeOutEndToEnd : public ::testing::Test, protected ProgramTest::FrontPanelSession {
protected:
    void SetUp() override
    {
        // The controller runs in this process, its output kept by the test.
        evidence.addModel(model);
        evidence.addPart([this] { return viewer.describe(); });
        unitState = [this] { return evidence.report(); };
        std::ofstream(root + "/PelkoLockOut.xml") << "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>";
        // Time-out index 0: 10 s. The outputs play, as preset 1 has them.
        std::string settings = "<Pelko><HomeTimeOut>0</HomeTimeOut>";
        for (const char* mute : {"MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR"})
            settings += std::string("<") + mute + ">0</" + mute + ">";
        std::ofstream(root + "/PelkoController.xml") << settings << "</Pelko>";
        model.useInThisProcess();
        // The process's LCD, started here rather than by the program's thread,
        // on a mirror port of the system's choice that the viewer reads back.
        Platform::setLcdMirrorPort(0);
        LcdDisplay::getInstance().Start();
        const int port = LcdDisplay::getInstance().GetMirrorPort();
        ASSERT_GT(port, 0);
        mirrorPort = [port] { return port; };
        Platform::setPanelSerialDevice(panel.devicePath());
        ASSERT_TRUE(model.start()) << model.log();

        ControllerProgram::Timing timing = ControllerProgram::realTiming();
        const auto pause = timing.loopPause;
        timing.loopPause = [this, pause] {
            ++loops;
            pause();
        };
        // The system's time of day, moved on by the test's offset.
        timing.clock = [this](int64_t& seconds, int64_t& microseconds) {
            if (!systemTimeOfDay(seconds, microseconds))
                return false;
            const int64_t total = seconds * 1000000 + microseconds + offsetMs.load() * 1000;
            seconds = total / 1000000;
            microseconds = total % 1000000;
            return true;
        };
        timing.keepRunning = [this] { return running.load(); };
        program = std::make_unique<ControllerProgram>(commands, std::move(timing), programOutput);
        runner = std::thread([this] { program->Run(4, kArguments); });
    }
    void TearDown() override
    {
        evidence.atEnd(root);
        running = false;
        if (runner.joinable())
            runner.join();
    }

    // The controller's main-mode state, as the statechart holds it.
    CMain::eCMainState State() const
    {
        MainMode* mode = getMainMode();
        return mode ? mode->getCMainState() : CMain::eCMainState{};
    }
    // Moves the loop's clock past the running time-out and back, once the
    // timer has fired and the loop has passed on from its handler.
    bool ExpireHomeTimer()
    {
        const std::shared_ptr<Timer> timer = getHomeTimer();
        if (!timer || timer->count.load() == 0)
            return false; // not running: nothing would fire
        offsetMs = 11000;
        const bool fired = Within(std::chrono::seconds(30), [&] { return timer->count.load() == 0; });
        const unsigned after = loops.load();
        const bool handled = Within(std::chrono::seconds(30), [&] { return loops.load() > after; });
        offsetMs = 0;
        return fired && handled;
    }
    bool ShowsHome()
    {
        return FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                   return HomeHeader(reader, "1", "USER") || HomeHeader(reader, "1", "EDIT");
               }).has_value();
    }

    static constexpr const char* kArguments[] = {"Pelko_Controller", "127.0.0.1", "0", "JunctraIPC", "19272"};

    ControllerTest::ModelProgramRig model{"hometimeout"};
    const std::string root = model.flashRoot();
    PlatformPowerUpCommands commands;
    std::ostringstream programOutput;
    std::atomic<unsigned> loops{0};
    std::atomic<int64_t> offsetMs{0};
    std::atomic<bool> running{true};
    std::unique_ptr<ControllerProgram> program;
    std::thread runner;
    ControllerTest::UnitEvidence evidence;
};

TEST_F(HomeTimeOutEndToEnd, ReturnsABlockMenuHomeButNotTheRecallStoreOrUtilityScreen)
{
    ASSERT_TRUE(viewer.open());
    ASSERT_TRUE(ShowsHome()) << LastTexts();

    // A block key starts the time-out; its menu returns Home when it expires.
    ASSERT_TRUE(Press(KEY_GEQ, [&] { return FrameShowing({"GRAPHIC EQ MENU"}, Font5x8Font); })) << LastTexts();
    ASSERT_EQ(CMain::GEQ, State());
    ASSERT_TRUE(ExpireHomeTimer());
    EXPECT_EQ(CMain::Home, State());
    EXPECT_TRUE(ShowsHome()) << LastTexts();

    // RECALL, STORE and UTILITY leave the time-out running (the block key
    // before them started it): it expires on their screens, which stay.
    struct StayCase {
        KEY_ID key;
        CMain::eCMainState state;
        const char* title;
    };
    const StayCase stays[] = {
        {KEY_RECALL, CMain::Recall, "RECALL PRESET"},
        {KEY_STORE, CMain::Store, "Edit Name (Preset1)"},
        {KEY_UTILITY, CMain::Utility, "UTILITY MENU"},
    };
    for (const StayCase& c : stays) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(Press(KEY_GEQ, [&] { return FrameShowing({"GRAPHIC EQ MENU"}, Font5x8Font); })) << LastTexts();
        ASSERT_TRUE(Press(c.key, [&] { return FrameShowing({c.title}, Font5x8Font); })) << LastTexts();
        ASSERT_EQ(c.state, State());
        ASSERT_TRUE(ExpireHomeTimer());
        EXPECT_EQ(c.state, State());
        ASSERT_TRUE(Press(KEY_BACK, [&] { return ShowsHome(); })) << LastTexts();
    }
}

} // namespace
