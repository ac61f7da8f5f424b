// The main and lock-out modes in the controller program, beside the model
// program (nodsp) and the simulated panel: the lock-out level chosen at
// power-up, saved and applied by the main mode.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fonts/Fonts.h"
#include "frontpanel/FrontPanelIds.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FrameCompare.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/MirrorViewer.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/support/UnitEvidence.h"
#include "tests/support/PrintedPort.h"

namespace {

class ModesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        evidence.addProgram("controller", controller, root + "/controller.log");
        evidence.addModel(model);
        evidence.addPart([this] { return viewer.describe(); });
    }
    void TearDown() override
    {
        evidence.atEnd(root);
        viewer.close();
        controller.kill();
    }
    // The controller, its LCD mirror on a port of the system's choice.
    void StartController()
    {
        const std::vector<std::string> environment =
            model.environment({{"PELKO_LCD_MIRROR_PORT", "0"},
                               {"PELKO_PANEL_SERIAL", panel.devicePath()},
                               {"PELKO_MODEL_PID", std::to_string(model.pid())}});
        logFrom = ControllerTest::logSize(root + "/controller.log");
        ASSERT_TRUE(controller.startLogged({PELKO_CONTROLLER_PROGRAM, "127.0.0.1", "0", "JunctraIPC", "19272"}, root + "/controller.log", environment));
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Bounded wait for a line of the controller.
    bool Printed(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Read("controller.log").find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The viewer on the mirror of the controller started last, once it
    // printed the mirror's port (bounded).
    bool OpenViewer()
    {
        // A loaded machine may draw the next screen slowly: reads wait 30 s.
        return viewer.open();
    }
    std::optional<ControllerTest::LcdFrame> NextFrame()
    {
        return viewer.next();
    }
    // Frames until one shows every text in the font (bounded).
    std::optional<ControllerTest::LcdFrame> FrameShowing(const std::vector<std::string>& texts, sFont const& font)
    {
        for (int frames = 0; frames < 1000; ++frames) {
            const auto frame = NextFrame();
            if (!frame)
                return std::nullopt;
            const ControllerTest::LcdTextReader reader(*frame);
            bool all = true;
            for (const std::string& text : texts)
                all = all && reader.Find(text, font).has_value();
            if (all)
                return frame;
        }
        return std::nullopt;
    }
    // Frames until one shows the text in the font all inverted (bounded).
    std::optional<ControllerTest::LcdFrame> FrameMarking(const std::string& text, sFont const& font)
    {
        for (int frames = 0; frames < 1000; ++frames) {
            const auto frame = NextFrame();
            if (!frame)
                return std::nullopt;
            const auto run = ControllerTest::LcdTextReader(*frame).Find(text, font);
            if (run && run->AllInverted())
                return frame;
        }
        return std::nullopt;
    }
    // Bounded wait for the file to hold the text.
    bool FileHolds(const std::string& name, const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Read(name).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    ControllerTest::ModelProgramRig model{"modes"};
    const std::string root = model.flashRoot();
    Platform::SimulatedPanel panel;
    // Where the output of the controller started last begins in its log.
    std::size_t logFrom = 0;
    // The viewer on the mirror of the controller started last.
    ControllerTest::MirrorViewer viewer{
        [this] { return ControllerTest::printedPort(root + "/controller.log", "LCD mirror: TCP port ", logFrom); },
        std::chrono::seconds(30)};
    Platform::test::ChildProcess controller;
    // What a failed test reports and keeps.
    ControllerTest::UnitEvidence evidence;
};

TEST_F(ModesEndToEnd, RtaHeldAtPowerUpChoosesAndSavesTheLevelThatTheMainModeApplies)
{
    ASSERT_TRUE(model.start()) << model.log();
    panel.holdAtPowerUp(KEY_RTA);
    StartController();
    ASSERT_TRUE(Printed("Enter LockOut Mode")) << Read("controller.log");
    ASSERT_TRUE(OpenViewer()) << Read("controller.log");
    const auto chooser = FrameShowing({"System Lockout"}, Font5x8Font);
    ASSERT_TRUE(chooser.has_value()) << Read("controller.log");
    const ControllerTest::LcdTextReader reader(*chooser);
    for (const char* level : {"SYSTEM UNLOCKED", "SYSTEM LOCKED", "LOCKED WITH FENRIX CLEAR", "LOCKED WITH FENRIX AND MUTES"})
        EXPECT_TRUE(reader.Find(level, Font3x5Font).has_value()) << level;

    panel.release(KEY_RTA); // the key held at power-up: nothing happens
    panel.turn(2);
    // The encoder's steps and the keys reach the mode by different ways: a
    // SELECT pressed before the chooser shows the new level could confirm
    // the old one, as a person would not, who presses once the mark moved.
    const auto marked = FrameMarking("LOCKED WITH FENRIX CLEAR", Font3x5Font);
    ASSERT_TRUE(marked.has_value()) << Read("controller.log");
    // Each key stays down until its effect shows: a press and release
    // within one scan of the panel would not reach the controller.
    panel.press(KEY_SELECT);
    const auto confirm = FrameShowing({"Confirm Selection"}, Font5x8Font);
    ASSERT_TRUE(confirm.has_value()) << Read("controller.log");
    panel.release(KEY_SELECT);
    panel.press(KEY_RTA);
    ASSERT_TRUE(FileHolds("PelkoLockOut.xml", "<FrontPanelLockout>2</FrontPanelLockout>")) << Read("PelkoLockOut.xml");
    panel.release(KEY_RTA);
    ASSERT_TRUE(Printed("Enter Main Mode")) << Read("controller.log");

    // At level 2 a mute key is refused with the pop-up.
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    const auto locked = [&] {
        for (int attempt = 0; attempt < 20; ++attempt) {
            panel.press(KEY_MUTE_LOW_L);
            const bool shown = FrameShowing({"LOCKED"}, Font8x16Font).has_value();
            panel.release(KEY_MUTE_LOW_L);
            if (shown)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(locked()) << Read("controller.log");
}

// At level 0 a mute key toggles the model's output mute; the model's echo
// sets the key's LED (lit while muted) and rewrites the settings file.
TEST_F(ModesEndToEnd, AMuteKeyTogglesTheModelsMuteAndItsEchoDrivesTheLedAndTheFile)
{
    {
        std::ofstream(root + "/PelkoLockOut.xml") << "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>";
    }
    ASSERT_TRUE(model.start()) << model.log();
    StartController();
    ASSERT_TRUE(Printed("Enter Main Mode")) << Read("controller.log");
    // LED 13 is bit 0x04 of the image's byte 9.
    const auto lowLeftLed = [&] { return (panel.ledImage()[9] & 0x04) != 0; };
    const auto eventually = [](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    const auto within = [](std::chrono::seconds limit, const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    // The defaults mute every output at the first start; the model's echo lights the LED.
    ASSERT_TRUE(eventually(lowLeftLed)) << Read("controller.log");
    // One press toggles the model's mute and its echo the LED. Echoes before
    // the main mode has finished starting are not saved: press again until
    // the file follows (a press and its release each reach the controller).
    // On a loaded machine a press can be lost before the main mode takes
    // keys: one that shows no echo within a few seconds is released and,
    // unless its echo came late, made again.
    const auto toggle = [&] {
        const bool before = lowLeftLed();
        const auto changed = [&] { return lowLeftLed() != before; };
        for (int press = 0; press < 10; ++press) {
            panel.press(KEY_MUTE_LOW_L);
            const bool toggled = within(std::chrono::seconds(6), changed);
            panel.release(KEY_MUTE_LOW_L);
            // The release must reach the controller before the next press, or
            // the two merge into one unchanged key image.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (toggled || within(std::chrono::seconds(2), changed))
                return true;
        }
        return false;
    };
    const auto fileShows = [&](bool muted) {
        return Read("PelkoController.xml").find(muted ? "<MuteLowL>1</MuteLowL>" : "<MuteLowL>0</MuteLowL>") !=
               std::string::npos;
    };
    bool saved = false;
    for (int attempt = 0; attempt < 6 && !saved; ++attempt) {
        ASSERT_TRUE(toggle()) << Read("controller.log");
        saved = within(std::chrono::seconds(5), [&] { return fileShows(lowLeftLed()); });
    }
    ASSERT_TRUE(saved) << Read("PelkoController.xml");
    const bool muted = lowLeftLed();
    ASSERT_TRUE(toggle());
    EXPECT_EQ(!muted, lowLeftLed());
    EXPECT_TRUE(eventually([&] { return fileShows(!muted); })) << Read("PelkoController.xml");
}

} // namespace
