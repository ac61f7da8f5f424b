// The whole front panel from power-up: the controller program beside the
// model program (own ports, flash root and shared-memory prefix) and the
// simulated panel. Home shows the current preset and its four views (SELECT
// saves each), every key opens its screen with its LED and BACK returns Home
// with the LED off (nodsp). With the simulated DSP, the wizard's level-assist
// adjustment page follows the DSP block's meter without a key.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/program/FrontPanelUnit.h"

namespace {

// Where each state LED sits in the panel's LED image (byte, mask).
struct LedBit {
    int byte;
    unsigned char mask;
};
constexpr LedBit kStateLeds[13] = {{1, 0x03}, {1, 0x04}, {1, 0x10}, {1, 0x40}, {1, 0x08}, {1, 0x20}, {1, 0x80},
                                   {3, 0x04}, {3, 0x10}, {3, 0x40}, {3, 0x08}, {3, 0x20}, {3, 0x80}};

class FrontPanelEndToEnd : public ControllerTest::FrontPanelUnit {
protected:
    bool Led(int led) const { return (panel.ledImage()[kStateLeds[led].byte] & kStateLeds[led].mask) != 0; }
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
