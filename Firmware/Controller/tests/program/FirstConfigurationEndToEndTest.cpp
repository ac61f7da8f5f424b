// The unit before its first configuration, on the whole unit through the
// simulated panel: the controller's settings file (its elements as a save
// writes them, so a save of the same values leaves the same bytes) is left
// byte for byte as it was by every key that saves it (leaving the utility
// menu, Select on Home, leaving a block menu) while nothing has read it:
// without the model, and while the model is stopped from before the
// controller's start until after the main mode's wait for it; and so is a
// file that cannot be read, for the whole run. Keys typed while the model
// is stopped act, in order, once the configuration has come (the last
// screen is the one typed), and what they save then is what the file held
// and what they set; the panel shows the file's contrast, time-out and
// mutes, and the next start restores them.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "sim/panel/PanelKeys.h"
#include "tests/program/FrontPanelUnit.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelConsoleClient.h"

namespace {

using ControllerTest::LcdTextReader;

// The state LEDs (FrontPanelSession's numbering) of the screens the keys open.
constexpr int kUtilityLed = 3;
constexpr int kGeqLed = 4;
constexpr int kRtaLed = 12;

const char* const kMuteNames[6] = {"MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR"};
const char* const kMuteSvs[6] = {"LowLeftOutputMute", "LowRightOutputMute", "MidLeftOutputMute",
                                 "MidRightOutputMute", "HighLeftOutputMute", "HighRightOutputMute"};
// The user's mutes: the high right output muted, the others not.
constexpr int kMuted[6] = {0, 0, 0, 0, 0, 1};

// The settings file as a save writes it: the home view, a contrast of 30, a
// time-out of 4 min (index 5) and the mutes above.
std::string SettingsFile(int homeView)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                       "<Pelko xmlns=\"http://www.pelkoaudio.example/Pelko/Settings\">\n";
    const auto element = [&text](const std::string& name, const std::string& value) {
        text += "    <" + name + ">" + value + "</" + name + ">\n";
    };
    element("HomeView", std::to_string(homeView));
    element("LcdContrast", "30");
    element("HomeTimeOut", "5");
    element("SalesBanner", "0");
    element("PresetPowerup", "0");
    element("MutesPowerup", "0");
    for (int i = 0; i < 6; ++i)
        element(kMuteNames[i], std::to_string(kMuted[i]));
    element("RtaGraphType", "0");
    element("RtaGraphHold", "0.5");
    return text + "</Pelko>\n";
}

// Whether the LED image lights a state LED (the panel's own calls hand the
// image over: they hold its lock).
bool StateLedLit(const std::array<uint8_t, 12>& leds, int led)
{
    const ProgramTest::LedBit bit = ProgramTest::kStateLeds[led];
    return (leds[static_cast<std::size_t>(bit.byte)] & bit.mask) != 0;
}

class FirstConfigurationEndToEnd : public ControllerTest::FrontPanelUnit {
protected:
    FirstConfigurationEndToEnd() : FrontPanelUnit("firstconfig")
    {
        // Every state LED lit since the mark, in the order each first lit.
        panel.setFrameListener([this](const std::array<uint8_t, 12>& leds) {
            std::lock_guard<std::mutex> guard(ledLock);
            for (int led : {kUtilityLed, kGeqLed, kRtaLed}) {
                if (StateLedLit(leds, led) && std::find(lit.begin(), lit.end(), led) == lit.end())
                    lit.push_back(led);
            }
        });
    }
    void TearDown() override
    {
        panel.setFrameListener(nullptr);
        // A stopped model would not hear the rig's end.
        if (model.pid() > 0)
            ::kill(model.pid(), SIGCONT);
        FrontPanelUnit::TearDown();
    }

    void LayTheFile() { std::ofstream(root + "/PelkoController.xml") << SettingsFile(0); }
    std::vector<int> LitSinceMark()
    {
        std::lock_guard<std::mutex> guard(ledLock);
        return lit;
    }
    void Mark()
    {
        std::lock_guard<std::mutex> guard(ledLock);
        lit.clear();
    }
    // A key line, then the state LED it lights or darkens: the key has then
    // acted whole (a save on leaving a screen comes before its LED goes).
    ::testing::AssertionResult Key(const std::string& line, int led, bool on)
    {
        Paste(line + "\n");
        if (panel.waitForLedImage([&](const std::array<uint8_t, 12>& leds) { return StateLedLit(leds, led) == on; },
                                  std::chrono::seconds(60)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << line << ": LED " << led << " never " << (on ? "lit" : "dark")
                                             << LastTexts();
    }
    // The mute LEDs show the user's mutes.
    ::testing::AssertionResult MuteLedsShowTheFile()
    {
        const auto shown = [](const std::array<uint8_t, 12>& leds) {
            std::string mutes;
            for (const char* mute : kMuteNames)
                mutes += Platform::panelKeyLedLit(leds, Platform::panelKeyIdByName(mute)) ? '1' : '0';
            return mutes;
        };
        std::string file;
        for (int muted : kMuted)
            file += muted != 0 ? '1' : '0';
        if (panel.waitForLedImage([&](const std::array<uint8_t, 12>& leds) { return shown(leds) == file; },
                                  std::chrono::seconds(60)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the mute LEDs show " << shown(panel.ledImage()) << ", the file "
                                             << file << LastTexts();
    }
    // The utility menu shows the file's contrast and time-out; Back leaves it.
    ::testing::AssertionResult UtilityMenuShowsTheFile()
    {
        if (!Key("Utility", kUtilityLed, true))
            return ::testing::AssertionFailure() << "no utility menu" << LastTexts();
        const bool shown = FrameShowing({"LCD CONTRAST : 30%", "TIME OUT : 4min"}, Font3x5Font);
        if (!Key("Back", kUtilityLed, false))
            return ::testing::AssertionFailure() << "the utility menu stayed" << LastTexts();
        if (!shown)
            return ::testing::AssertionFailure() << "not the file's contrast and time-out" << LastTexts();
        return ::testing::AssertionSuccess();
    }
    // Home, with or without the chain (the preset edited or not).
    ::testing::AssertionResult HomeShown()
    {
        if (FrameWhere([](const LcdTextReader& reader) {
                return ProgramTest::HomeHeader(reader, "1", "USER") || ProgramTest::HomeHeader(reader, "1", "EDIT");
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no Home" << LastTexts();
    }

    std::mutex ledLock;
    std::vector<int> lit;
};

// Without the model no configuration ever comes and the file is never read:
// each key that saves the settings acts (its LED says so) and the file stays.
TEST_F(FirstConfigurationEndToEnd, WithoutTheModelTheKeysThatSaveLeaveTheFileAsItWas)
{
    LayTheFile();
    StartController(0, {}, "0");
    ASSERT_TRUE(ViewerOpen());
    ASSERT_TRUE(Within(std::chrono::seconds(120),
                       [&] { return Read("controller.log").find("Enter Main Mode") != std::string::npos; }))
        << LastTexts();
    ASSERT_TRUE(HomeShown());
    // Without a configuration the menus have no pages, and BACK leaves none:
    // each key here leaves the screen before it for its own, and its LED
    // tells that the key before it has acted whole.
    Paste("Select\n");
    ASSERT_TRUE(Key("Utility", kUtilityLed, true));
    EXPECT_EQ(SettingsFile(0), Read("PelkoController.xml")) << "Select on Home";
    ASSERT_TRUE(Key("RTA", kRtaLed, true));
    EXPECT_FALSE(Led(kUtilityLed));
    EXPECT_EQ(SettingsFile(0), Read("PelkoController.xml")) << "leaving the utility menu";
    ASSERT_TRUE(Key("GEQ", kGeqLed, true));
    EXPECT_FALSE(Led(kRtaLed));
    EXPECT_EQ(SettingsFile(0), Read("PelkoController.xml")) << "leaving the RTA menu";
}

// A file that cannot be read (here as the unit once wrote it before its
// first configuration: elements without a name) is told at the start and
// stays as it is for the whole run, the defaults standing in for it: the
// keys that save the settings save nothing, and say so.
TEST_F(FirstConfigurationEndToEnd, AFileThatCannotBeReadIsLeftAsItIs)
{
    const std::string broken = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                               "<Pelko xmlns=\"http://www.pelkoaudio.example/Pelko/Settings\">\n"
                               "    <HomeView>0</HomeView>\n    <LcdContrast>0</LcdContrast>\n"
                               "    <HomeTimeOut>0</HomeTimeOut>\n    <>0</>\n    <>0</>\n</Pelko>\n";
    std::ofstream(root + "/PelkoController.xml") << broken;
    ASSERT_TRUE(model.start()) << model.log();
    StartController();
    ASSERT_TRUE(ViewerOpen());
    ASSERT_TRUE(HomeShown());
    ASSERT_TRUE(Within(std::chrono::seconds(60), [&] {
        return Read("controller.log").find("Global parameters defaulted") != std::string::npos;
    })) << LastTexts();
    EXPECT_NE(std::string::npos, Read("controller.log").find("PelkoController.xml cannot be read"));
    ASSERT_TRUE(Key("Utility", kUtilityLed, true));
    ASSERT_TRUE(Key("Back", kUtilityLed, false));
    Paste("Select\n");
    ASSERT_TRUE(Key("RTA", kRtaLed, true));
    ASSERT_TRUE(Key("Back", kRtaLed, false));
    EXPECT_EQ(broken, Read("PelkoController.xml"));
    EXPECT_NE(std::string::npos,
              Read("controller.log").find("PelkoController.xml was not saved: it could not be read at the start"));
}

// The model stopped before the controller starts: the main mode's wait for
// the first configuration runs out and Home shows without it. The keys typed
// then wait for the configuration; once the model goes on they act in
// order and the last screen is the one typed. Until then the file stays as
// it was; then it holds the file's values and the one view Select stepped.
TEST_F(FirstConfigurationEndToEnd, KeysTypedBeforeALateConfigurationActOnceItCame)
{
    LayTheFile();
    ASSERT_TRUE(model.start()) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ASSERT_EQ(0, ::kill(model.pid(), SIGSTOP));
    StartController();
    ASSERT_TRUE(ViewerOpen());
    ASSERT_TRUE(HomeShown());
    ASSERT_EQ(std::string::npos, Read("controller.log").find("Config changed")) << "the model was not held back";
    Mark();
    Paste("Utility\n2\nBack\nSelect\nRTA\nBack\nGEQ\n");
    // Every key has been taken; none acts while the model is stopped (the
    // LED thread would light a screen's LED within 10 ms of its key).
    EXPECT_FALSE(Within(std::chrono::seconds(3), [&] { return !LitSinceMark().empty(); }))
        << "a key acted before the configuration" << LastTexts();
    EXPECT_EQ(SettingsFile(0), Read("PelkoController.xml")) << "saved before it was read";
    ASSERT_EQ(0, ::kill(model.pid(), SIGCONT));
    ASSERT_TRUE(FrameShowing({"GRAPHIC EQ MENU"}, Font5x8Font)) << LastTexts();
    EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return LitSinceMark().size() == 3; })) << LastTexts();
    EXPECT_EQ((std::vector<int>{kUtilityLed, kRtaLed, kGeqLed}), LitSinceMark()) << "not in the order typed";
    // A save before the model has answered the mutes the read set writes
    // them as it last reported them; its answers save them again.
    EXPECT_TRUE(Within(std::chrono::seconds(60), [&] { return Read("PelkoController.xml") == SettingsFile(1); }))
        << Read("PelkoController.xml");
    // The panel shows the file's settings.
    EXPECT_TRUE(MuteLedsShowTheFile());
    Paste("Back\n");
    EXPECT_TRUE(UtilityMenuShowsTheFile());
    EXPECT_EQ(SettingsFile(1), Read("PelkoController.xml"));
    // The next start restores them, whatever the model's mutes are by then.
    ASSERT_TRUE(controller.signal(SIGTERM));
    ASSERT_EQ(std::optional<int>(0), EndStatus()) << Read("controller.log");
    {
        ControllerTest::ModelConsoleClient console(model.consolePort());
        ASSERT_TRUE(console.connected());
        for (const char* sv : kMuteSvs)
            console.set(std::string("\\\\Preset\\OutputGains\\SV\\") + sv, "1");
    }
    StartController();
    ASSERT_TRUE(ViewerOpen());
    ASSERT_TRUE(HomeShown());
    EXPECT_TRUE(MuteLedsShowTheFile());
    EXPECT_TRUE(UtilityMenuShowsTheFile());
    EXPECT_EQ(SettingsFile(1), Read("PelkoController.xml"));
}

} // namespace
