// The whole front panel from power-up: the controller program beside the
// model program (own ports, flash root and shared-memory prefix) and the
// simulated panel. Home shows the current preset and its four views (SELECT
// saves each), every key opens its screen with its LED and BACK returns Home
// with the LED off (nodsp). With the simulated DSP, the wizard's level-assist
// adjustment page follows the DSP block's meter without a key.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fonts/Fonts.h"
#include "frontpanel/FrontPanelIds.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelProgramRig.h"

namespace {

int PanelTestFreePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// Where each state LED sits in the panel's LED image (byte, mask).
struct LedBit {
    int byte;
    unsigned char mask;
};
constexpr LedBit kStateLeds[13] = {{1, 0x03}, {1, 0x04}, {1, 0x10}, {1, 0x40}, {1, 0x08}, {1, 0x20}, {1, 0x80},
                                   {3, 0x04}, {3, 0x10}, {3, 0x40}, {3, 0x08}, {3, 0x20}, {3, 0x80}};

class FrontPanelEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(root + "/PelkoLockOut.xml") << "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>";
    }
    void TearDown() override
    {
        if (viewer >= 0)
            ::close(viewer);
        if (controller > 0) {
            ::kill(controller, SIGKILL);
            ::waitpid(controller, nullptr, 0);
        }
    }
    void StartController()
    {
        const std::vector<std::string> environment =
            model.environment({{"PELKO_LCD_MIRROR_PORT", std::to_string(mirrorPort)},
                               {"PELKO_PANEL_SERIAL", panel.devicePath()},
                               {"PELKO_MODEL_PID", std::to_string(model.pid())}});
        controller = ControllerTest::spawnProgram({PELKO_CONTROLLER_PROGRAM, "127.0.0.1", "0", "JunctraIPC", "19272"},
                                                  environment, root + "/controller.log");
        ASSERT_GT(controller, 0);
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool Within(std::chrono::seconds limit, const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool OpenViewer()
    {
        return Within(std::chrono::seconds(60), [&] {
            viewer = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(mirrorPort));
            if (::connect(viewer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                timeval limit{5, 0};
                ::setsockopt(viewer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                return true;
            }
            ::close(viewer);
            viewer = -1;
            return false;
        });
    }
    std::optional<ControllerTest::LcdFrame> NextFrame()
    {
        std::array<unsigned char, ControllerTest::LcdFrame::kBytes> bytes{};
        std::size_t have = 0;
        while (have < bytes.size()) {
            const ssize_t got = ::recv(viewer, bytes.data() + have, bytes.size() - have, 0);
            if (got <= 0)
                return std::nullopt;
            have += static_cast<std::size_t>(got);
        }
        return ControllerTest::LcdFrame(bytes);
    }
    // Frames until one satisfies the predicate (bounded). A still screen
    // sends no frames: a quiet spell is waited through.
    std::optional<ControllerTest::LcdFrame> FrameWhere(const std::function<bool(const ControllerTest::LcdTextReader&)>& ok)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto frame = NextFrame();
            if (frame)
                last = *frame;
            if (frame && ok(ControllerTest::LcdTextReader(*frame)))
                return frame;
        }
        return std::nullopt;
    }
    bool FrameShowing(const std::vector<std::string>& texts, sFont const& font)
    {
        return FrameWhere([&](const ControllerTest::LcdTextReader& reader) {
                   for (const std::string& text : texts)
                       if (!reader.Find(text, font))
                           return false;
                   return true;
               })
            .has_value();
    }
    // The texts of the last frame seen, for a failure's message.
    std::string LastTexts() const
    {
        std::string out;
        const ControllerTest::LcdTextReader reader(last);
        for (sFont const* font : {&Font3x5Font, &Font5x8Font, &Font7x13Font, &Font8x16Font})
            for (const auto& row : reader.Rows(*font))
                out += std::to_string(row.y) + ": " + row.Marked() + "\n";
        return out;
    }
    bool Led(int led) const { return (panel.ledImage()[kStateLeds[led].byte] & kStateLeds[led].mask) != 0; }
    // A key held down until its effect shows, then released; the release
    // reaches the controller before the next key.
    bool Press(KEY_ID key, const std::function<bool()>& effect)
    {
        panel.press(key);
        const bool shown = effect();
        panel.release(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return shown;
    }

    ControllerTest::ModelProgramRig model{"frontpanel"};
    const std::string root = model.flashRoot();
    Platform::SimulatedPanel panel;
    int mirrorPort = PanelTestFreePort();
    int viewer = -1;
    pid_t controller = 0;
    ControllerTest::LcdFrame last{std::array<unsigned char, ControllerTest::LcdFrame::kBytes>{}};
};

TEST_F(FrontPanelEndToEnd, HomeItsViewsAndEveryKeysScreenWithItsLed)
{
    ASSERT_TRUE(model.start()) << model.log();
    StartController();
    ASSERT_TRUE(OpenViewer());
    // Home: preset 1 of the user bank, with its name.
    const auto home = FrameWhere([](const ControllerTest::LcdTextReader& reader) {
        return (reader.Find("USER", Font3x5Font) || reader.Find("EDIT", Font3x5Font)) &&
               reader.Find("1", Font7x13Font).has_value();
    });
    ASSERT_TRUE(home.has_value()) << LastTexts();
    EXPECT_FALSE(ControllerTest::LcdTextReader(*home).Rows(Font8x16Font, rectangle(25, 0, 127, 20)).empty())
        << "the preset's name";
    // The model reports whether preset 1 holds unsaved changes: "EDIT" then,
    // with the STORE LED lit.
    if (ControllerTest::LcdTextReader(*home).Find("EDIT", Font3x5Font)) {
        EXPECT_TRUE(Within(std::chrono::seconds(10), [&] { return Led(2); }));
    }

    // SELECT steps through the views and saves each.
    struct ViewStep {
        int view;
        std::vector<std::string> texts;
        sFont const* font;
    };
    const ViewStep views[] = {
        {1, {"COMPRESSOR", "HIGH LIMITER"}, &Font3x5Font},
        {2, {"RTA"}, &Font3x5Font},
        {3, {"Version: 1.2.0.1", "IP: "}, &Font5x8Font},
    };
    for (const ViewStep& step : views) {
        SCOPED_TRACE(step.view);
        const std::string saved = "<HomeView>" + std::to_string(step.view) + "</HomeView>";
        ASSERT_TRUE(Press(KEY_SELECT, [&] {
            return Within(std::chrono::seconds(30), [&] { return Read("PelkoController.xml").find(saved) != std::string::npos; });
        })) << Read("controller.log");
        if (step.view == 3) {
            // The address follows the prefix: find the line by its start.
            EXPECT_TRUE(FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                            return reader.Find("Version: 1.2.0.1", Font5x8Font).has_value() &&
                                   reader.Find("IP:", Font5x8Font).has_value();
                        }).has_value());
        } else {
            EXPECT_TRUE(FrameShowing(step.texts, *step.font));
        }
    }
    ASSERT_TRUE(Press(KEY_SELECT, [&] {
        return Within(std::chrono::seconds(30),
                      [&] { return Read("PelkoController.xml").find("<HomeView>0</HomeView>") != std::string::npos; });
    }));

    // Every key opens its screen with its LED; BACK returns Home, LED off.
    struct KeyStep {
        KEY_ID key;
        int led;
        const char* title;
    };
    const KeyStep keys[] = {
        {KEY_WIZARD, 0, "WIZARD MENU"},       {KEY_RECALL, 1, "RECALL PRESET"},
        {KEY_STORE, 2, "Edit Name (Preset1)"}, {KEY_UTILITY, 3, "UTILITY MENU"},
        {KEY_GEQ, 4, "GRAPHIC EQ MENU"},      {KEY_XOVER, 5, "CROSSOVER MENU"},
        {KEY_PEQ, 6, "PARAMETRIC EQ MENU"},   {KEY_FENRIX, 7, "FENRIX MENU"},
        {KEY_COMPRESSOR, 8, "COMPRESSOR MENU"}, {KEY_DELAY, 9, "DELAY MENU"},
        {KEY_SUBHARMONIC, 10, "SUBHARMONIC SYNTH MENU"}, {KEY_LIMITER, 11, "LIMITER MENU"},
        {KEY_RTA, 12, "RTA MENU"},
    };
    for (const KeyStep& step : keys) {
        SCOPED_TRACE(step.title);
        EXPECT_TRUE(Press(step.key, [&] { return FrameShowing({step.title}, Font5x8Font); })) << Read("controller.log");
        EXPECT_TRUE(Within(std::chrono::seconds(10), [&] { return Led(step.led); }));
        EXPECT_TRUE(Press(KEY_BACK, [&] {
            return FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                       return reader.Find("USER", Font3x5Font) || reader.Find("EDIT", Font3x5Font);
                   }).has_value();
        }));
        // The STORE LED stays lit while the preset holds unsaved changes.
        if (step.led != 2) {
            EXPECT_TRUE(Within(std::chrono::seconds(10), [&] { return !Led(step.led); }));
        }
    }
}

// The model's wizard on the simulated DSP, driven over the console as a
// technician would: the level-assist run measures with the DSP block's
// meters steered (a quiet room, a chirp heard 30 dB above it, the reference
// output 5 dB low), so the wizard stops at the reference adjustment (state
// 64). WIZARD shows that page; a new reading of the block's single-speaker
// adjust meter then changes the page's sentence with no key pressed.
TEST_F(FrontPanelEndToEnd, TheLevelAdjustmentPageFollowsTheDspMeterWithoutAKey)
{
    ASSERT_TRUE(model.start(ControllerTest::ModelProgramRig::kWithSimulatedDsp)) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    StartController();
    ASSERT_TRUE(OpenViewer());
    ASSERT_TRUE(FrameWhere([](const ControllerTest::LcdTextReader& reader) {
                    return reader.Find("USER", Font3x5Font) || reader.Find("EDIT", Font3x5Font);
                }).has_value())
        << LastTexts();

    GeqMenuTest::GeqRawConsole console(model.consolePort());
    ASSERT_TRUE(console.LoggedIn());
    const std::string wizard = "\\\\Node\\Wizard\\SV\\";
    const auto set = [&](const std::string& sv, const std::string& value) {
        return console.Ask("set \"" + wizard + sv + "\" \"" + value + "\"");
    };
    const auto state = [&] {
        return GeqMenuTest::GeqRawConsole::ValueOf(console.Ask("get \"" + wizard + "WizardState\""));
    };
    const auto reaches = [&](const std::string& expected) {
        return Within(std::chrono::seconds(60), [&] { return state() == expected; });
    };

    // Room measurement: the measurement chain, with its level-assist block,
    // is loaded into the DSP before the choice of what to run.
    set("WizardState", "43");
    ASSERT_TRUE(reaches("45")) << state() << "\n" << model.log();
    std::string block;
    std::istringstream blocks(model.askDspcmd("module \"OA\" modules"));
    for (std::string name; blocks >> std::quoted(name);)
        if (name.rfind("da_LevelAssist", 0) == 0)
            block = "OA/" + name + "/";
    ASSERT_FALSE(block.empty()) << model.askDspcmd("module \"OA\" modules");
    const std::string single = block + "Single Speaker Adjust Amount";
    ASSERT_TRUE(model.steerDspMeter(block + "Current State", 0.0f));
    ASSERT_TRUE(model.steerDspMeter(block + "Noise Floor", -60.0f));
    ASSERT_TRUE(model.steerDspMeter(block + "Signal Level", -30.0f));
    ASSERT_TRUE(model.steerDspMeter(block + "Clip", 0.0f));
    ASSERT_TRUE(model.steerDspMeter(single, 5.0f));
    EXPECT_EQ("5", model.askDspcmd("meter \"" + single + "\" get"));

    set("TunoraChoice", "Level Assist Only");
    set("WizardEvent", "Next");
    ASSERT_TRUE(reaches("49")) << state();
    // The chirp level is found at once, the reference output measured: 5 dB
    // is more than it may be off by and less than the wizard can ask for.
    set("WizardEvent", "Next");
    ASSERT_TRUE(reaches("64")) << state() << "\n" << model.log();

    ASSERT_TRUE(Press(KEY_WIZARD, [&] { return FrameShowing({"Turn up 5 dB."}, Font7x13Font); }))
        << LastTexts() << Read("controller.log");

    // No key from here on: the DSP's next reading alone changes the page.
    ASSERT_TRUE(model.steerDspMeter(single, -3.0f));
    EXPECT_TRUE(FrameShowing({"Turn down 3 dB."}, Font7x13Font)) << LastTexts();
    ASSERT_TRUE(model.steerDspMeter(single, 7.4f));
    EXPECT_TRUE(FrameShowing({"Turn up 7 dB."}, Font7x13Font)) << LastTexts();
    EXPECT_EQ("64", state()) << "the page only shows the reading";
}

} // namespace
