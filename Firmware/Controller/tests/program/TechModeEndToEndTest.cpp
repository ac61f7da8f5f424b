// The controller program started with SELECT and BACK held on the simulated
// panel (and again with WIZARD too), without a model: the factory-test list
// on the LCD mirror and the production chain driven from the panel, with
// stand-in factory tools in a tools folder of the test's own.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <array>
#include <initializer_list>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fonts/Fonts.h"
#include "frontpanel/FrontPanelIds.h"
#include "frontpanel/FrontPanelMailBox.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FactoryLedSteps.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/MirrorViewer.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/support/UnitEvidence.h"
#include "tests/support/PrintedPort.h"

namespace {

// Waits, polling, until the condition holds; false after the limit.
bool techEventually(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// The panel image a picture gives, as the controller's own panel driver
// encodes it (a driver on no line).
std::array<uint8_t, 12> techPanelImage(const ControllerTest::PanelPicture& picture)
{
    FrontPanelMailBox inert("/nonexistent/ser3");
    for (int led = 0; led < kNumberOfLeds; ++led)
        inert.ledOnOff(static_cast<LED_ID>(led), static_cast<LED_STATE>(picture.leds[static_cast<std::size_t>(led)]));
    for (int led = 0; led < kNumberOfDualLeds; ++led)
        inert.dualLedOnOff(static_cast<DLED_ID>(led),
                           static_cast<DLED_STATE>(picture.dual[static_cast<std::size_t>(led)]));
    for (int meter = 0; meter < kNumberOfMeters; ++meter)
        inert.setMeter(static_cast<METER_ID>(meter),
                       static_cast<METER_STATE>(picture.meters[static_cast<std::size_t>(meter)]));
    const auto image = inert.ledImage();
    std::array<uint8_t, 12> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = image[i];
    return bytes;
}

// The technician mode's handler of each key, as its trace names it.
const char* const kTechHandlers[kNumberOfKeys] = {
    "OnSelectKey",     "OnBackKey",     "OnWizardKey",      "OnRecallKey",   "OnStoreKey",    "OnUtilityKey",
    "OnGEQKey",        "OnXOVERKey",    "OnPEQKey",         "OnFenrixKey",   "OnCompressorKey", "OnDelayKey",
    "OnSubharmonicKey", "OnLimiterKey", "OnRTAKey",         "OnMuteLowLKey", "OnMuteLowRKey", "OnMuteMidLKey",
    "OnMuteMidRKey",   "OnMuteHighLKey", "OnMuteHighRKey"};

class TechModeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/controller-tech-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        std::filesystem::create_directories(root + "/tools");
        for (const char* tool : {"Plantcheck", "Dspramcheck"}) {
            const std::string path = root + "/tools/" + tool;
            std::ofstream(path) << "#!/bin/sh\n"
                                << "echo \"" << tool << " $*\" >> \"" << root << "/tools.log\"\n"
                                << "status=$(cat \"" << root << "/" << tool << ".status\" 2>/dev/null)\n"
                                << "exit ${status:-0}\n";
            ::chmod(path.c_str(), 0700);
        }
        prefix = "tech" + std::to_string(::getpid()) + "_";
        evidence.addProgram("controller", controller, root + "/controller.log");
        evidence.addPart([this] { return viewer.describe(); });
    }
    void TearDown() override
    {
        evidence.atEnd(root);
        closeViewer();
        stopController();
        std::error_code ignored;
        if (ControllerTest::UnitEvidence::keepsThisTest())
            std::cout << "Kept the flash root with the controller's log: " << root << std::endl;
        else
            std::filesystem::remove_all(root, ignored);
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                std::filesystem::remove(entry.path(), ignored);
    }

    // Everything is prepared before the fork (the panel's thread runs in
    // this process), so the child only executes the program. Its LCD mirror
    // serves on a port of the system's choice, which it prints.
    void startController()
    {
        const std::map<std::string, std::string> settings = {
            {"PELKO_FLASH_ROOT", root},
            {"PELKO_SHM_PREFIX", prefix},
            {"PELKO_LCD_MIRROR_PORT", "0"},
            {"PELKO_PANEL_SERIAL", panel.devicePath()},
            {"PELKO_TOOLS_DIR", root + "/tools"},
        };
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            // No recorded model process: the start-up's "slay" ends nothing.
            if (settings.count(name) == 0 && name != "PELKO_MODEL_PID" && name != "PELKO_RAMTEST_FREE_BYTES")
                environment.push_back(text);
        }
        for (const auto& setting : settings)
            environment.push_back(setting.first + "=" + setting.second);
        logFrom = ControllerTest::logSize(root + "/controller.log");
        ASSERT_TRUE(controller.startLogged({PELKO_CONTROLLER_PROGRAM, "127.0.0.1", "0", "JunctraIPC", "19272"}, root + "/controller.log", environment));
    }
    void stopController()
    {
        controller.kill();
    }
    std::string controllerLog() const
    {
        std::ifstream in(root + "/controller.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> toolRuns() const
    {
        std::vector<std::string> runs;
        std::ifstream in(root + "/tools.log");
        for (std::string line; std::getline(in, line);)
            runs.push_back(line);
        return runs;
    }

    // The viewer on the mirror of the controller started last, once it
    // printed the mirror's port (bounded).
    bool openViewer()
    {
        // A loaded machine may draw the next screen slowly: reads wait 30 s.
        return viewer.open();
    }
    void closeViewer()
    {
        viewer.close();
    }
    std::optional<ControllerTest::LcdFrame> nextFrame()
    {
        return viewer.next();
    }
    // Reads mirror frames until one satisfies the condition; that frame.
    std::optional<ControllerTest::LcdFrame> frameWhere(const std::function<bool(const ControllerTest::LcdFrame&)>& ok)
    {
        for (int frames = 0; frames < 2000; ++frames) {
            auto frame = nextFrame();
            if (!frame)
                return std::nullopt;
            if (ok(*frame))
                return frame;
        }
        return std::nullopt;
    }
    bool screenShows(const std::string& text)
    {
        lastFrame = frameWhere([&](const ControllerTest::LcdFrame& frame) {
            return ControllerTest::LcdTextReader(frame).Find(text, Font5x8Font).has_value();
        });
        return lastFrame.has_value();
    }
    bool screenAll(uint8_t byte)
    {
        return frameWhere([byte](const ControllerTest::LcdFrame& frame) {
                   for (uint8_t b : frame.Bytes())
                       if (b != byte)
                           return false;
                   return true;
               })
            .has_value();
    }
    // The list's seven rows in the last frame read, the highlighted one in brackets.
    std::vector<std::string> listRows() const
    {
        std::vector<std::string> rows;
        const ControllerTest::LcdTextReader reader(*lastFrame);
        for (int row = 0; row < 7; ++row) {
            const auto run = reader.ReadAt(10, 8 + 8 * row, Font3x5Font);
            rows.push_back(run.AllInverted() && !run.text.empty() ? "[" + run.text + "]" : run.text);
        }
        return rows;
    }
    // How often the technician mode traced the handler so far.
    std::size_t traced(const std::string& handler) const
    {
        const std::string log = controllerLog();
        const std::string line = "TechMode " + handler + "\n";
        std::size_t count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    }
    bool handled(const std::string& handler, std::size_t times)
    {
        return techEventually([&] { return traced(handler) >= times; });
    }
    // Presses and releases a key, each once the mode has taken the step
    // before, so no change of the key image goes unseen.
    void tap(int key)
    {
        const std::string handler = kTechHandlers[key];
        const std::size_t before = traced(handler);
        panel.press(key);
        ASSERT_TRUE(handled(handler, before + 1)) << handler << " press\n" << controllerLog();
        panel.release(key);
        ASSERT_TRUE(handled(handler, before + 2)) << handler << " release\n" << controllerLog();
    }
    // Releases the keys held at power-up. Each reaches the mode as a
    // release, perhaps after a held report (when the key machine's hold time
    // ran out while the mode was current); once the mode's trace has stopped
    // growing, the releases are through and the next press is seen as one.
    void releasePowerUpKeys(std::initializer_list<int> keys)
    {
        for (int key : keys)
            panel.release(key);
        for (int key : keys)
            ASSERT_TRUE(handled(kTechHandlers[key], 1)) << kTechHandlers[key] << " released\n" << controllerLog();
        std::string before = controllerLog();
        for (int round = 0; round < 50; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const std::string now = controllerLog();
            if (now == before)
                return;
            before = now;
        }
        FAIL() << "the controller's trace does not settle\n" << before;
    }
    void turn(int steps)
    {
        const std::size_t before = traced("OnMainEncoder");
        panel.turn(steps);
        ASSERT_TRUE(handled("OnMainEncoder", before + 1)) << controllerLog();
    }

    Platform::SimulatedPanel panel;
    std::string root;
    std::string prefix;
    // Where the output of the controller started last begins in its log.
    std::size_t logFrom = 0;
    // The viewer on the mirror of the controller started last.
    ControllerTest::MirrorViewer viewer{
        [this] { return ControllerTest::printedPort(root + "/controller.log", "LCD mirror: TCP port ", logFrom); },
        std::chrono::seconds(30)};
    Platform::test::ChildProcess controller;
    std::optional<ControllerTest::LcdFrame> lastFrame;
    // What a failed test reports and keeps.
    ControllerTest::UnitEvidence evidence;
};

TEST_F(TechModeEndToEnd, SelectAndBackRunTheProductionChainFromThePanel)
{
    std::ofstream(root + "/Dspramcheck.status") << "1\n";
    panel.holdAtPowerUp(KEY_SELECT);
    panel.holdAtPowerUp(KEY_BACK);
    startController();
    ASSERT_TRUE(openViewer()) << controllerLog();
    ASSERT_TRUE(screenShows("Manufacturing Tests")) << controllerLog();
    EXPECT_EQ((std::vector<std::string>{"[LCD TEST]", "CPU TEST", "LED TEST", "BUTTON TEST", "ENCODER TEST",
                                        "ETHERNET TEST", "DSP TEST"}),
              listRows());
    EXPECT_EQ(std::string::npos, controllerLog().find("Enter Main Mode")) << controllerLog();
    releasePowerUpKeys({KEY_SELECT, KEY_BACK});

    // LCD test, by the encoder and SELECT.
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Turn SELECT left CCW to")) << controllerLog();
    turn(-40);
    ASSERT_TRUE(screenShows("Low Contrast verified."));
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Turn SELECT right CW to"));
    turn(40);
    ASSERT_TRUE(screenShows("High Contrast verified"));
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Confirm all on."));
    tap(KEY_SELECT);
    EXPECT_TRUE(screenAll(0x00)) << "all dark";
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Confirm all off."));
    tap(KEY_SELECT);
    EXPECT_TRUE(screenAll(0xFF)) << "all light";
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Test Complete."));

    // CPU test on the host's amount.
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Start of CPU Tests"));
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Passed")) << controllerLog();
    EXPECT_NE(std::string::npos, controllerLog().find("Testing 8388608\n")) << controllerLog();

    // LED test: the panel's picture at every step.
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Confirm all LED's Off."));
    for (int step = 0; step <= 23; ++step) {
        SCOPED_TRACE(step);
        const auto wanted = techPanelImage(ControllerTest::LedStepPicture(step));
        EXPECT_TRUE(techEventually([&] { return panel.ledImage() == wanted; }));
        tap(KEY_SELECT);
    }

    // Key test: twenty presses (STORE twice, MuteHighR not yet) are not enough.
    ASSERT_TRUE(screenShows("Press every button."));
    tap(KEY_BACK);
    for (int key = KEY_WIZARD; key < KEY_MUTE_HIGH_R; ++key)
        tap(key);
    tap(KEY_STORE);
    std::array<uint8_t, 12> onlyLast = techPanelImage([] {
        ControllerTest::PanelPicture picture;
        picture.leds[LED_MUTE_HIGH_R] = 1;
        return picture;
    }());
    EXPECT_TRUE(techEventually([&] { return panel.ledImage() == onlyLast; })) << "one key LED left";
    tap(KEY_SELECT);
    tap(KEY_MUTE_HIGH_R);
    ASSERT_TRUE(screenShows("All buttons confirmed.")) << controllerLog();
    EXPECT_TRUE(techEventually([&] { return panel.ledImage() == std::array<uint8_t, 12>{}; }));

    // Encoder test: ten numbers, then none.
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Rotate SELECT right CW."));
    turn(10);
    ASSERT_TRUE(screenShows("Rotate SELECT left CCW."));
    EXPECT_EQ("10", ControllerTest::LcdTextReader(*lastFrame).ReadAt(90, 24, Font5x8Font).text);
    turn(-10);
    ASSERT_TRUE(screenShows("Encoder Verified."));

    // Network test: the host has at least its loopback address.
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Ethernet Verified."));

    // DSP test with the stand-in's status 1.
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Start of DSP Tests"));
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Passed"));

    // Audio test, to its end.
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Input Gain Switch."));
    for (const char* line : {"to Low Outputs.", "to Mid Outputs.", "to High Outputs.", "Test RTA Input", "Test Muted."}) {
        tap(KEY_SELECT);
        ASSERT_TRUE(screenShows(line));
    }
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Manufacturing Tests"));
    EXPECT_EQ("[AUDIO TEST]", listRows().back());
    EXPECT_EQ((std::vector<std::string>{"Dspramcheck ", "Plantcheck Unity", "Plantcheck UnityLow",
                                        "Plantcheck UnityMid", "Plantcheck UnityHigh", "Plantcheck RtaToAll",
                                        "Plantcheck RtaToAll", "Plantcheck Unity"}),
              toolRuns());
}

TEST_F(TechModeEndToEnd, WithWizardHeldTooTheSameMenuRunsTheDspTest)
{
    std::ofstream(root + "/Dspramcheck.status") << "0\n";
    panel.holdAtPowerUp(KEY_SELECT);
    panel.holdAtPowerUp(KEY_BACK);
    panel.holdAtPowerUp(KEY_WIZARD);
    startController();
    ASSERT_TRUE(openViewer()) << controllerLog();
    ASSERT_TRUE(screenShows("Manufacturing Tests")) << controllerLog();
    EXPECT_EQ("[LCD TEST]", listRows().front());
    releasePowerUpKeys({KEY_SELECT, KEY_BACK, KEY_WIZARD});
    turn(6);
    ASSERT_TRUE(frameWhere([](const ControllerTest::LcdFrame& frame) {
        return ControllerTest::LcdTextReader(frame).ReadAt(10, 56, Font3x5Font).AllInverted();
    })) << controllerLog();
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Start of DSP Tests")) << controllerLog();
    tap(KEY_SELECT);
    ASSERT_TRUE(screenShows("Failed!!"));
    tap(KEY_BACK);
    ASSERT_TRUE(screenShows("Manufacturing Tests"));
    EXPECT_EQ("[DSP TEST]", listRows().back());
    EXPECT_EQ((std::vector<std::string>{"Dspramcheck "}), toolRuns());
}

} // namespace
