// The wizard's level-assist adjustment page on the whole unit: the
// controller program beside the model program on the simulated DSP (own
// ports, flash root and shared-memory prefix) and the simulated panel. The
// page follows the DSP block's meter without a key.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/program/FrontPanelUnit.h"

namespace {

class LevelAssistEndToEnd : public ControllerTest::FrontPanelUnit {};

// The model's wizard on the simulated DSP, driven over the console as a
// technician would: the level-assist run measures with the DSP block's
// meters steered (a quiet room, a chirp heard 30 dB above it, the reference
// output 5 dB low), so the wizard stops at the reference adjustment (state
// 64). WIZARD shows that page; a new reading of the block's single-speaker
// adjust meter then changes the page's sentence with no key pressed.
TEST_F(LevelAssistEndToEnd, TheLevelAdjustmentPageFollowsTheDspMeterWithoutAKey)
{
    ASSERT_TRUE(model.start(ControllerTest::ModelProgramRig::kWithSimulatedDsp)) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    StartController();
    ASSERT_TRUE(ViewerOpen());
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
    const std::string block = model.dspBlock("da_LevelAssist");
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

    // A tap: WIZARD held for a second on this page ends the wizard, and the
    // page may take that long to show on a loaded machine.
    ASSERT_TRUE(Tap(KEY_WIZARD, Showing({"Turn up 5 dB."}, Font7x13Font))) << LastTexts() << Read("controller.log");

    // No key from here on: the DSP's next reading alone changes the page.
    ASSERT_TRUE(model.steerDspMeter(single, -3.0f));
    EXPECT_TRUE(FrameShowing({"Turn down 3 dB."}, Font7x13Font)) << LastTexts();
    ASSERT_TRUE(model.steerDspMeter(single, 7.4f));
    EXPECT_TRUE(FrameShowing({"Turn up 7 dB."}, Font7x13Font)) << LastTexts();
    EXPECT_EQ("64", state()) << "the page only shows the reading";
}

} // namespace
