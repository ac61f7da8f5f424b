// The controller program beside the model program (nodsp) and the simulated
// panel on a pseudo-terminal, each run on its own flash root, free ports and
// shared-memory prefix.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "frontpanel/FrontPanelIds.h"
#include "sim/panel/PanelFirstScreen.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/FrameCompare.h"
#include "tests/support/HeldPort.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/MirrorViewer.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/support/UnitEvidence.h"
#include "tests/support/PrintedPort.h"
#include "tests/support/ReferenceDisplay.h"
#include "window/window.h"

namespace {

class UnitEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tuning folders and their factory copies, laid by the test.
        evidence.addProgram("controller", controller, root + "/controller.log");
        evidence.addModel(modelRig);
        evidence.addPart([this] { return viewer.describe(); });
        for (const char* sub : {"pelkoftp/SpeakerTunings", "pelkoftp/AmplifierData", "usr/factorytunings",
                                "usr/factoryAmpData"}) {
            std::filesystem::create_directories(root + "/" + sub);
        }
    }
    void TearDown() override
    {
        evidence.atEnd(root);
        closeViewer();
        controller.kill();
    }

    void startModel() { ASSERT_TRUE(modelRig.start()) << modelRig.log(); }
    // The controller on the model's root, ports and names, the simulated
    // panel's line and the model's process id for its "slay"; its LCD
    // mirror on a port of the system's choice.
    void startController(std::vector<std::string> arguments = {},
                         const std::map<std::string, std::string>& extraSettings = {})
    {
        arguments.insert(arguments.begin(), PELKO_CONTROLLER_PROGRAM);
        std::map<std::string, std::string> settings = {
            {"PELKO_LCD_MIRROR_PORT", "0"},
            {"PELKO_PANEL_SERIAL", panel.devicePath()},
            {"PELKO_MODEL_PID", std::to_string(modelRig.pid())},
        };
        settings.insert(extraSettings.begin(), extraSettings.end());
        if (recordedModelPid) {
            settings["PELKO_MODEL_PID"] = *recordedModelPid;
        }
        if (!shutdownCommand.empty()) {
            settings["PELKO_SHUTDOWN_COMMAND"] = shutdownCommand;
        }
        std::vector<std::string> environment = modelRig.environment(settings);
        // An empty recorded id stands for none given.
        environment.erase(std::remove(environment.begin(), environment.end(), "PELKO_MODEL_PID="), environment.end());
        logFrom = ControllerTest::logSize(root + "/controller.log");
        ASSERT_TRUE(controller.startLogged(arguments, root + "/controller.log", environment));
    }
    std::string controllerLog() const
    {
        std::ifstream in(root + "/controller.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Bounded wait for a line of the controller (the model's start can take a while).
    bool controllerPrinted(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            if (controllerLog().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // ---- the LCD mirror, as a viewer sees it ----

    // The port the controller started last printed after the prefix; 0
    // when it has not (yet).
    int printedPort(const std::string& prefix) const
    {
        return ControllerTest::printedPort(root + "/controller.log", prefix, logFrom);
    }
    // The same, waited for (bounded); 0 when it never came.
    int printedPortOnceShown(const std::string& prefix) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int port = printedPort(prefix);
        while (port == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            port = printedPort(prefix);
        }
        return port;
    }
    // Connects a new viewer (the mirror sends it the current frame at once);
    // bounded retries while the controller has not opened the mirror yet.
    bool openViewer()
    {
        // A loaded machine may draw the next screen slowly: reads wait 30 s.
        return viewer.open();
    }
    void closeViewer()
    {
        viewer.close();
    }
    // Bounded wait for the view server to take a connection on the port.
    static bool viewServerAccepts(int port)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            const int client = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(port));
            const bool accepted = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(client);
            if (accepted) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The next whole frame the mirror sends; nullopt when the line ends or
    // stays silent too long.
    std::optional<ControllerTest::LcdFrame> nextFrame()
    {
        return viewer.next();
    }
    static bool shows(const ControllerTest::LcdFrame& frame, const std::string& text)
    {
        return ControllerTest::LcdTextReader(frame).Find(text, Font5x8Font).has_value();
    }
    // Reads frames until one shows the text (in the screens' small font).
    std::optional<ControllerTest::LcdFrame> frameShowing(const std::string& text)
    {
        for (int frames = 0; frames < 1000; ++frames) {
            const auto frame = nextFrame();
            if (!frame) {
                return std::nullopt;
            }
            if (shows(*frame, text)) {
                return frame;
            }
        }
        return std::nullopt;
    }
    bool screenShows(const std::string& text) { return frameShowing(text).has_value(); }
    // The frame on the LCD now, through a fresh viewer.
    std::optional<ControllerTest::LcdFrame> currentFrame()
    {
        if (!openViewer()) {
            return std::nullopt;
        }
        return nextFrame();
    }

    // ---- the flash tree a reset works on ----

    void layFile(const std::string& path, const std::string& text = "x")
    {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
        std::ofstream(root + "/" + path) << text;
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(root + "/" + path); }
    std::vector<std::string> namesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(root + "/" + folder, ignored)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Presets, both settings files, a stale tuning in each tuning folder and
    // factory files (with a non-.hdf file the restore must leave behind);
    // the shutdown command only leaves a mark.
    void layResetTree()
    {
        layFile("pelkoftp/presets/Preset1.xml");
        layFile("PelkoController.xml", "<Pelko/>");
        layFile("PelkoLockOut.xml", "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>");
        layFile("pelkoftp/SpeakerTunings/Stale.hdf");
        layFile("pelkoftp/AmplifierData/StaleAmp.hdf");
        layFile("usr/factorytunings/FactoryA.hdf");
        layFile("usr/factorytunings/FactoryB.hdf");
        layFile("usr/factorytunings/Notes.txt");
        layFile("usr/factoryAmpData/FactoryAmp.hdf");
        shutdownCommand = root + "/shutdown.sh";
        std::ofstream(shutdownCommand) << "#!/bin/sh\ntouch \"$PELKO_FLASH_ROOT/shutdown-requested\"\n";
        std::filesystem::permissions(shutdownCommand, std::filesystem::perms::owner_all);
    }
    // Bounded wait for the controller to end; its exit status, -1 when it
    // did not end normally or in time.
    int controllerExit()
    {
        const std::optional<int> status = controller.waitForEnd(std::chrono::seconds(30));
        controller.kill();
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }
    // Bounded wait for a file the programs make.
    bool appears(const std::string& path) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (exists(path)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    ControllerTest::ModelProgramRig modelRig{"unit"};
    const std::string root = modelRig.flashRoot();
    Platform::SimulatedPanel panel;
    std::string shutdownCommand;
    // Where the output of the controller started last begins in its log.
    std::size_t logFrom = 0;
    // The viewer on the mirror of the controller started last.
    ControllerTest::MirrorViewer viewer{
        [this] { return ControllerTest::printedPort(root + "/controller.log", "LCD mirror: TCP port ", logFrom); },
        std::chrono::seconds(30)};
    Platform::test::ChildProcess controller;
    // The model's process id given to the controller; unset: the rig's model.
    std::optional<std::string> recordedModelPid;
    // What a failed test reports and keeps.
    ControllerTest::UnitEvidence evidence;
};

TEST_F(UnitEndToEnd, NormalStartConnectsAndShowsTheStartUpPicture)
{
    startModel();
    startController({"127.0.0.1", "0", "JunctraIPC", "19272"});
    ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
    const std::string log = controllerLog();
    const auto mailbox = log.find("Mailbox started");
    const auto server = log.find("Starting Server");
    const auto mainMode = log.find("Enter Main Mode");
    EXPECT_LT(mailbox, server) << log;
    EXPECT_LT(server, mainMode) << log;
    EXPECT_EQ(std::string::npos, log.find("Enter LockOut Mode")) << log;
    // The LCD is on the board's SPI bus: its configuration succeeds.
    EXPECT_EQ(std::string::npos, log.find("spi_setcfg failed.")) << log;
    EXPECT_EQ(std::string::npos, log.find("SPI open failed")) << log;
    // The six output-mute LEDs of the start-up picture; the LED frame may
    // still be on its way to the panel when the line is printed.
    std::array<uint8_t, 12> expected{};
    expected[9] = 0xFC;
    EXPECT_TRUE(ControllerTest::eventually([&] { return panel.ledImage() == expected; }))
        << "LED image byte 9: " << int(panel.ledImage()[9]);
    // The model program runs on.
    EXPECT_TRUE(modelRig.isRunning());
    // The LCD keeps the boot screen: picture 0 with the firmware's name and
    // version beside it, drawn here with the display library itself.
    ControllerTest::ReferenceDisplay reference;
    window screen(reference, rectangle(0, 0, 127, 63));
    screen.foreground = 0;
    screen.background = 1;
    screen.Clear();
    screen.DrawMonoBmp(0, 0, BitMapsFont, 0);
    screen.SetFont(Prop10ptFont);
    screen.PutString(94, 5, "Firmware", window::JUSTIFY_CENTER);
    screen.SetFont(Font5x8Font);
    screen.PutString(94, 19, "V 1.2.0", window::JUSTIFY_CENTER);
    const auto frame = currentFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(ControllerTest::FramesMatch(reference.Frame(), *frame));
}

TEST_F(UnitEndToEnd, StoreThenWizardRestoresTheFactoryTreeAndShutsDown)
{
    layResetTree();
    panel.holdAtPowerUp(KEY_STORE);
    startController({"127.0.0.1", "0", "JunctraIPC", "0"});
    ASSERT_TRUE(openViewer()) << controllerLog();
    ASSERT_TRUE(screenShows("Release STORE button")) << controllerLog();
    // Nothing is touched before the choice.
    EXPECT_TRUE(exists("pelkoftp/presets/Preset1.xml"));
    panel.release(KEY_STORE);
    ASSERT_TRUE(screenShows("Presets will be lost..")) << controllerLog();
    EXPECT_TRUE(exists("PelkoController.xml"));
    closeViewer();
    panel.press(KEY_WIZARD);
    // The reset ends with the system's shutdown command.
    ASSERT_TRUE(appears("shutdown-requested")) << controllerLog();
    // The unit would be off: the controller ends with status 0.
    EXPECT_EQ(0, controllerExit()) << controllerLog();
    EXPECT_FALSE(exists("pelkoftp/presets"));
    EXPECT_FALSE(exists("PelkoController.xml"));
    EXPECT_FALSE(exists("PelkoLockOut.xml"));
    // Exactly the factory .hdf files (the laid ones beside the model's own).
    auto factoryTunings = namesIn("usr/factorytunings");
    ASSERT_EQ(1, std::count(factoryTunings.begin(), factoryTunings.end(), "Notes.txt"));
    factoryTunings.erase(std::find(factoryTunings.begin(), factoryTunings.end(), "Notes.txt"));
    EXPECT_EQ(factoryTunings, namesIn("pelkoftp/SpeakerTunings"));
    EXPECT_EQ(1, std::count(factoryTunings.begin(), factoryTunings.end(), "FactoryA.hdf"));
    EXPECT_EQ(namesIn("usr/factoryAmpData"), namesIn("pelkoftp/AmplifierData"));
    EXPECT_EQ(0, std::count(factoryTunings.begin(), factoryTunings.end(), "Stale.hdf"));
    EXPECT_EQ(std::string::npos, controllerLog().find("Mailbox started")) << controllerLog();
}

TEST_F(UnitEndToEnd, StoreAgainKeepsEverythingAndStartsUp)
{
    layResetTree();
    panel.holdAtPowerUp(KEY_STORE);
    startController({"127.0.0.1", "0", "JunctraIPC", "0"});
    ASSERT_TRUE(openViewer()) << controllerLog();
    ASSERT_TRUE(screenShows("Release STORE button")) << controllerLog();
    panel.release(KEY_STORE);
    ASSERT_TRUE(screenShows("Presets will be lost..")) << controllerLog();
    panel.press(KEY_STORE);
    ASSERT_TRUE(screenShows("V 1.2.0")) << controllerLog();
    panel.release(KEY_STORE);
    ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
    EXPECT_FALSE(exists("shutdown-requested"));
    EXPECT_TRUE(exists("pelkoftp/presets/Preset1.xml"));
    EXPECT_TRUE(exists("PelkoController.xml"));
    EXPECT_TRUE(exists("PelkoLockOut.xml"));
    EXPECT_EQ((std::vector<std::string>{"Stale.hdf"}), namesIn("pelkoftp/SpeakerTunings"));
}

TEST_F(UnitEndToEnd, UtilityThenWizardRemovesOnlyTheSettingsFiles)
{
    layResetTree();
    panel.holdAtPowerUp(KEY_UTILITY);
    startController({"127.0.0.1", "0", "JunctraIPC", "0"});
    ASSERT_TRUE(openViewer()) << controllerLog();
    ASSERT_TRUE(screenShows("Release UTILITY button")) << controllerLog();
    panel.release(KEY_UTILITY);
    ASSERT_TRUE(screenShows("Utility settings will")) << controllerLog();
    closeViewer();
    panel.press(KEY_WIZARD);
    ASSERT_TRUE(appears("shutdown-requested")) << controllerLog();
    // The unit would be off: the controller ends with status 0.
    EXPECT_EQ(0, controllerExit()) << controllerLog();
    EXPECT_FALSE(exists("PelkoController.xml"));
    EXPECT_FALSE(exists("PelkoLockOut.xml"));
    EXPECT_TRUE(exists("pelkoftp/presets/Preset1.xml"));
    EXPECT_EQ((std::vector<std::string>{"Stale.hdf"}), namesIn("pelkoftp/SpeakerTunings"));
    EXPECT_EQ((std::vector<std::string>{"StaleAmp.hdf"}), namesIn("pelkoftp/AmplifierData"));
}

// The panel simulator tells a reset question by its picture, as the mirror
// sends it (a change at a question waits there for the question's next
// screen): it must tell each of the four, and not the boot picture drawn
// again after a "no". STORE and UTILITY held: the factory reset's screens
// come first, then the soft reset's.
TEST_F(UnitEndToEnd, ThePanelTellsEachResetQuestionByItsPicture)
{
    layResetTree();
    panel.holdAtPowerUp(KEY_STORE);
    panel.holdAtPowerUp(KEY_UTILITY);
    startController({"127.0.0.1", "0", "JunctraIPC", "0"});
    ASSERT_TRUE(openViewer()) << controllerLog();
    struct Step {
        const char* text;
        bool question;
        std::function<void()> keys; // what leads on to the next screen
    };
    const Step steps[] = {
        {"Release STORE button", true, [this] { panel.release(KEY_STORE); }},
        {"Presets will be lost..", true, [this] { panel.press(KEY_STORE); }},
        {"Release UTILITY button", true, [this] { panel.setKeyImage(0); }},
        {"Utility settings will", true, [this] { panel.press(KEY_UTILITY); }},
        {"V 1.2.0", false, [this] { panel.release(KEY_UTILITY); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        const auto frame = frameShowing(step.text);
        ASSERT_TRUE(frame.has_value()) << controllerLog();
        EXPECT_EQ(step.question, Platform::PanelFirstScreen::isResetQuestion(frame->Bytes()))
            << ControllerTest::FrameArt(*frame, rectangle(0, 0, 127, 63));
        step.keys();
    }
    ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
    EXPECT_TRUE(exists("PelkoController.xml"));
}

// A held output-mute key forces the mute with its screen, unless the stored
// lock-out level locks the mute keys. The panel simulator tells the screen
// by its picture, as the mirror sends it (the key lines wait for the screen
// after it): it must tell this one, and not the boot picture.
TEST_F(UnitEndToEnd, AHeldMuteKeyShowsTheForcedMuteScreenUnlessLockedOut)
{
    struct MuteCase {
        const char* name;
        const char* lockOut; // nullptr: no lock-out file
        bool forced;
    };
    const MuteCase cases[] = {
        {"no lock-out file", nullptr, true},
        {"level 0", "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>", true},
        {"level 1", "<Pelko><FrontPanelLockout>1</FrontPanelLockout></Pelko>", false},
    };
    for (const MuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(root + "/PelkoLockOut.xml");
        if (c.lockOut != nullptr) {
            layFile("PelkoLockOut.xml", c.lockOut);
        }
        ::unlink((root + "/controller.log").c_str());
        panel.setKeyImage(0);
        panel.holdAtPowerUp(KEY_MUTE_MID_R);
        startController({"127.0.0.1", "0", "JunctraIPC", "0"});
        ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
        const auto frame = currentFrame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(c.forced, shows(*frame, "All outputs will be")) << ControllerTest::FrameArt(*frame, rectangle(0, 0, 127, 63));
        EXPECT_EQ(!c.forced, shows(*frame, "V 1.2.0")) << ControllerTest::FrameArt(*frame, rectangle(0, 0, 127, 63));
        EXPECT_EQ(c.forced, Platform::PanelFirstScreen::isForcedMuteNotice(frame->Bytes()))
            << ControllerTest::FrameArt(*frame, rectangle(0, 0, 127, 63));
        closeViewer();
        controller.kill();
    }
}

// A view port of 0 is the system's choice, which the controller prints so
// that a remote view can find it; a port that was given is served there and
// not printed.
TEST_F(UnitEndToEnd, TheViewServerPrintsThePortTheSystemChose)
{
    const ControllerTest::HeldPort given; // until the view server serves it
    struct ViewPortCase {
        const char* name;
        int port;
        bool printed;
    };
    const ViewPortCase cases[] = {{"the system's choice", 0, true}, {"given", given.port(), false}};
    for (const ViewPortCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink((root + "/controller.log").c_str());
        startController({"127.0.0.1", std::to_string(c.port), "JunctraIPC", "0"});
        // The view server starts before the main mode is entered.
        ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
        const int printed = printedPort("View server: TCP port ");
        EXPECT_EQ(c.printed, printed != 0) << controllerLog();
        EXPECT_TRUE(viewServerAccepts(c.printed ? printed : c.port)) << controllerLog();
        controller.kill();
    }
}

TEST_F(UnitEndToEnd, OneArgumentGivesTheUsageLines)
{
    startController({"only"});
    const std::optional<int> status = controller.waitForEnd(std::chrono::seconds(120));
    ASSERT_TRUE(status) << "the controller did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(1, WEXITSTATUS(*status));
    EXPECT_NE(std::string::npos,
              controllerLog().find("Useage: Pelko_Controller ViewHost ViewPort ModelHost ModelPort\nType exit to exit\n"))
        << controllerLog();
}

// SELECT and BACK held, with or without WIZARD: the model program is ended
// (both test modes end it), the model connection is never opened, the
// start-up picture is not set and the main mode is not entered.
TEST_F(UnitEndToEnd, SelectAndBackEndTheModelAndSkipTheMainMode)
{
    struct TestKeysCase {
        const char* name;
        std::vector<int> keys;
    };
    const TestKeysCase cases[] = {
        {"select and back", {KEY_SELECT, KEY_BACK}},
        {"select, back and wizard", {KEY_SELECT, KEY_BACK, KEY_WIZARD}},
    };
    for (const TestKeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink((root + "/controller.log").c_str());
        startModel();
        ASSERT_TRUE(modelRig.waitUntilReady()) << modelRig.log();
        panel.setKeyImage(0);
        for (int key : c.keys) {
            panel.holdAtPowerUp(key);
        }
        const unsigned ledFramesBefore = panel.ledFrames();
        startController({"127.0.0.1", "0", "JunctraIPC", std::to_string(modelRig.consolePort())});
        const auto status = modelRig.waitForEnd(std::chrono::seconds(120));
        ASSERT_TRUE(status.has_value()) << controllerLog();
        // The model takes the SIGTERM as a stop and ends in order.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        ASSERT_TRUE(controllerPrinted("Starting Server")) << controllerLog();
        // The view server is up: the start-up has passed its last wait.
        ASSERT_TRUE(viewServerAccepts(printedPortOnceShown("View server: TCP port "))) << controllerLog();
        const std::string log = controllerLog();
        EXPECT_LT(log.find("Mailbox started"), log.find("Starting Server")) << log;
        EXPECT_EQ(std::string::npos, log.find("Enter Main Mode")) << log;
        EXPECT_EQ(std::string::npos, log.find("slay Pelko_Model")) << log;
        EXPECT_EQ(ledFramesBefore, panel.ledFrames()) << "no start-up picture in a test mode";
        // The controller runs on in its test mode.
        EXPECT_TRUE(controller.running());
        controller.kill();
    }
}

// The slay ends only the model program whose process id the controller was
// given: without one, or with the id of another program, it reports that and
// ends nothing, and the start-up goes on into the test mode.
TEST_F(UnitEndToEnd, TheSlayEndsNoProcessButTheRecordedModel)
{
    Platform::test::ChildProcess bystanderProgram;
    ASSERT_TRUE(bystanderProgram.startLogged({"/bin/sleep", "120"}, root + "/bystander.log", modelRig.environment()));
    const pid_t bystander = bystanderProgram.pid();
    struct SlayCase {
        const char* name;
        std::string recordedPid; // empty: not given
        std::string report;
    };
    const SlayCase cases[] = {
        {"no process id", "", "slay Pelko_Model: no process id recorded"},
        {"another program", std::to_string(bystander),
         "slay Pelko_Model: process " + std::to_string(bystander) + " is not Pelko_Model"},
    };
    startModel();
    ASSERT_TRUE(modelRig.waitUntilReady()) << modelRig.log();
    for (const SlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink((root + "/controller.log").c_str());
        panel.setKeyImage(0);
        panel.holdAtPowerUp(KEY_SELECT);
        panel.holdAtPowerUp(KEY_BACK);
        recordedModelPid = c.recordedPid;
        startController({"127.0.0.1", "0", "JunctraIPC", std::to_string(modelRig.consolePort())});
        ASSERT_TRUE(controllerPrinted("Starting Server")) << controllerLog();
        EXPECT_NE(std::string::npos, controllerLog().find(c.report)) << controllerLog();
        EXPECT_EQ(std::string::npos, controllerLog().find("Enter Main Mode")) << controllerLog();
        EXPECT_TRUE(bystanderProgram.running()) << "the other program runs on";
        EXPECT_TRUE(modelRig.isRunning()) << "the model was not the recorded process";
        controller.kill();
    }
}

// With no key held a missing tuning folder is refilled from its factory copy
// (the regular .hdf files only), and a folder that is there is left alone.
TEST_F(UnitEndToEnd, AMissingTuningFolderIsRestoredAtStartUp)
{
    struct MissingFolderCase {
        const char* name;
        bool speakerTunings;
        bool amplifierData;
    };
    const MissingFolderCase cases[] = {
        {"speaker tunings", true, false},
        {"amplifier data", false, true},
        {"both", true, true},
    };
    layFile("usr/factorytunings/Notes.txt");
    layFile("usr/factoryAmpData/AmpNotes.txt");
    std::vector<std::string> factoryTunings = namesIn("usr/factorytunings");
    factoryTunings.erase(std::find(factoryTunings.begin(), factoryTunings.end(), "Notes.txt"));
    std::vector<std::string> factoryAmps = namesIn("usr/factoryAmpData");
    factoryAmps.erase(std::find(factoryAmps.begin(), factoryAmps.end(), "AmpNotes.txt"));
    ASSERT_FALSE(factoryTunings.empty());
    ASSERT_FALSE(factoryAmps.empty());
    for (const MissingFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink((root + "/controller.log").c_str());
        for (const char* folder : {"pelkoftp/SpeakerTunings", "pelkoftp/AmplifierData"}) {
            std::filesystem::remove_all(root + "/" + folder);
        }
        if (!c.speakerTunings) {
            layFile("pelkoftp/SpeakerTunings/Stale.hdf");
        }
        if (!c.amplifierData) {
            layFile("pelkoftp/AmplifierData/StaleAmp.hdf");
        }
        startController({"127.0.0.1", "0", "JunctraIPC", "0"});
        ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
        const std::string log = controllerLog();
        const auto speakerLine = log.find("Speaker tuning directory not found.\n");
        const auto ampLine = log.find("Amp data directory not found.\n");
        EXPECT_EQ(c.speakerTunings, speakerLine != std::string::npos) << log;
        EXPECT_EQ(c.amplifierData, ampLine != std::string::npos) << log;
        // Both lines come before the model driver starts.
        for (const std::size_t line : {speakerLine, ampLine}) {
            if (line != std::string::npos) {
                EXPECT_LT(line, log.find("Mailbox started")) << log;
            }
        }
        EXPECT_EQ(c.speakerTunings ? factoryTunings : std::vector<std::string>{"Stale.hdf"},
                  namesIn("pelkoftp/SpeakerTunings"));
        EXPECT_EQ(c.amplifierData ? factoryAmps : std::vector<std::string>{"StaleAmp.hdf"},
                  namesIn("pelkoftp/AmplifierData"));
        controller.kill();
    }
}

TEST_F(UnitEndToEnd, ModelPortZeroRunsWithoutTheModel)
{
    // No model program: the start-up must not wait for one. A recording
    // console stands on the channel the controller would use, to hear any
    // line it might send.
    ControllerTest::FakeModelConsole channel;
    startController({"127.0.0.1", "0", "JunctraIPC", "0"}, channel.programSettings());
    ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
    EXPECT_NE(std::string::npos, controllerLog().find("Opening Model Client on JunctraIPC:0")) << controllerLog();
    // The main mode binds its menus and presets after it starts: for ten
    // seconds from then on nothing opens the channel or sends a line, and
    // no console device tries to connect.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    EXPECT_EQ(0, channel.channelConversations());
    EXPECT_EQ(std::vector<std::string>{}, channel.lines());
    EXPECT_EQ(std::string::npos, controllerLog().find("connect IPC")) << controllerLog();
}

TEST_F(UnitEndToEnd, AControllerStartedBeforeTheModelWaitsAndThenConnects)
{
    startController({"127.0.0.1", "0", "JunctraIPC", "19272"});
    ASSERT_TRUE(controllerPrinted("Starting Server")) << controllerLog();
    // Still waiting for the model's console: no final mode yet.
    EXPECT_EQ(std::string::npos, controllerLog().find("Enter Main Mode")) << controllerLog();
    startModel();
    EXPECT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
}

// A model host other than the IPC name links over TCP to the model's console
// and logs in with the controller's default login; the start-up goes on only
// once the model took it.
TEST_F(UnitEndToEnd, TheTcpFormLogsInToTheModel)
{
    startModel();
    ASSERT_TRUE(modelRig.waitUntilReady()) << modelRig.log();
    startController({"127.0.0.1", "0", "127.0.0.1", std::to_string(modelRig.consolePort())});
    ASSERT_TRUE(controllerPrinted("Enter Main Mode")) << controllerLog();
    EXPECT_NE(std::string::npos, controllerLog().find("Opening Model Client on 127.0.0.1:" + std::to_string(modelRig.consolePort())))
        << controllerLog();
    EXPECT_EQ(std::string::npos, controllerLog().find("login refused")) << controllerLog();
}

TEST_F(UnitEndToEnd, ABadPortIsRefusedWithTheUsageLines)
{
    startController({"127.0.0.1", "12ab", "JunctraIPC", "19272"});
    const std::optional<int> status = controller.waitForEnd(std::chrono::seconds(120));
    ASSERT_TRUE(status) << "the controller did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(1, WEXITSTATUS(*status));
    EXPECT_NE(std::string::npos, controllerLog().find("Useage: Pelko_Controller")) << controllerLog();
}

} // namespace
