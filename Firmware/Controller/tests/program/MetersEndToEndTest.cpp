// The controller program's meters, clip LEDs and limiter threshold LEDs, end
// to end: the recording fake model console stands in for the model, pushes
// meter values over the shared-memory channel, and the simulated panel's LED
// image shows what the controller made of them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontpanel/FrontPanelIds.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/program/PanelMeterLeds.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/support/UnitEvidence.h"

namespace {

using ControllerTest::FakeModelConsole;
using Image = ProgramTest::LedImage;
using ProgramTest::dualLedState;
using ProgramTest::meterPicture;
using ProgramTest::segmentsLit;

std::string describe(const std::array<int, 8>& picture)
{
    std::string text;
    for (int lit : picture)
        text += std::to_string(lit) + " ";
    return text;
}

std::string hex(const Image& image)
{
    std::string text;
    char byte[4];
    for (uint8_t b : image) {
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    return text;
}

std::string meterPath(const std::string& object, const std::string& sv)
{
    return "\\\\Preset\\" + object + "\\SV\\" + sv;
}

const char* const kLoadedConfigPath = "\\\\Node\\Wizard\\SV\\LoadedConfigString";
const char* const kChain =
    "PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,StereoMixer,NumInputs,2,NumOutputs,2,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,"
    "CLASS,TarvoxCrossover,Crossover,MonoSub,0,NumBands,3,NumSlots,2";

// The level sources in the order of the meters they drive (meter 0 to 7):
// input left and right, then the outputs Low L, Low R, Mid L, Mid R, High L,
// High R.
const std::string kLevelSource[8] = {
    meterPath("InputMeters", "LeftInput"),       meterPath("InputMeters", "RightInput"),
    meterPath("OutputMeters", "LowLeftOutput"),  meterPath("OutputMeters", "LowRightOutput"),
    meterPath("OutputMeters", "MidLeftOutput"),  meterPath("OutputMeters", "MidRightOutput"),
    meterPath("OutputMeters", "HighLeftOutput"), meterPath("OutputMeters", "HighRightOutput"),
};
const std::string kClipSource[2] = {meterPath("InputMeters", "LeftInputClip"),
                                    meterPath("InputMeters", "RightInputClip")};
// Limiter bands low, mid and high; band b drives two-colour LEDs 2b and 2b+1.
const std::string kThresholdSource[3] = {meterPath("Low Outputs Limiter", "ThresholdMeter"),
                                         meterPath("Mid Outputs Limiter", "ThresholdMeter"),
                                         meterPath("High Outputs Limiter", "ThresholdMeter")};

FakeModelConsole::Variable valueOf(double units)
{
    FakeModelConsole::Variable v;
    v.units = units;
    v.percent = units;
    std::ostringstream text;
    text << units;
    v.text = text.str();
    v.raw = v.text;
    return v;
}

class MetersEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        evidence.addProgram("controller", controller, unit.flashRoot() + "/controller.log");
        fake.addVariable(kLoadedConfigPath, {kChain, 0, 0, kChain, {}});
        // Every meter dark, no clip, every limiter threshold LED off.
        for (const std::string& path : kLevelSource)
            fake.addVariable(path, valueOf(-100));
        for (const std::string& path : kClipSource)
            fake.addVariable(path, valueOf(0));
        for (const std::string& path : kThresholdSource)
            fake.addVariable(path, valueOf(5));
        // The lock-out file says unlocked, so the main mode starts at once.
        std::ofstream(unit.flashRoot() + "/PelkoLockOut.xml")
            << "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>";
        std::map<std::string, std::string> settings = fake.programSettings();
        settings["PELKO_PANEL_SERIAL"] = panel.devicePath();
        const std::vector<std::string> environment = unit.environment(settings);
        ASSERT_TRUE(controller.startLogged({PELKO_CONTROLLER_PROGRAM, "127.0.0.1", "0", "JunctraIPC", "19272"}, unit.flashRoot() + "/controller.log", environment));
        ASSERT_TRUE(metersPolled()) << log();
    }
    void TearDown() override
    {
        evidence.atEnd(unit.flashRoot());
        controller.kill();
    }

    std::string log() const
    {
        std::ifstream in(unit.flashRoot() + "/controller.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The main mode binds the meters at a configuration done. The model
    // reports its loaded configuration when the controller subscribes and
    // again whenever a configuration loads: a report the controller takes
    // before its main mode is current reaches no mode, so the loaded
    // configuration is reported again until the meters are asked for.
    bool metersPolled()
    {
        const std::string lastMeter = "asyncget \"" + kLevelSource[7] + "\\f\"\n";
        if (!ControllerTest::eventually([&] { return log().find("Enter Main Mode") != std::string::npos; },
                                        std::chrono::seconds(120)))
            return false;
        for (int report = 0; report < 10; ++report) {
            if (fake.waitForLine(lastMeter, 1, std::chrono::seconds(10)))
                return true;
            fake.pushChange(kLoadedConfigPath, kChain);
        }
        return false;
    }

    // Bounded wait until the panel's image satisfies the condition.
    bool panelShows(const std::function<bool(const Image&)>& condition)
    {
        return ControllerTest::eventually([&] { return condition(panel.ledImage()); }, std::chrono::seconds(30));
    }

    FakeModelConsole fake{FakeModelConsole::Options{false, true, "admin", ""}};
    // The flash root, ports and host settings of a unit; no model runs.
    ControllerTest::ModelProgramRig unit{"meters"};
    Platform::SimulatedPanel panel;
    Platform::test::ChildProcess controller;
    // What a failed test reports and keeps.
    ControllerTest::UnitEvidence evidence;
};

// One level source stepped across every threshold: each value gives the
// state of the row, and each row changes the state, so every row shows.
TEST_F(MetersEndToEnd, LevelsLightTheLowestSegmentsByThreshold)
{
    struct Row {
        const char* level;
        int segments;
    };
    const Row rows[] = {
        // Each edge from above, then just below it.
        {"-48", 1},
        {"-48.1", 0},
        {"-20", 2},
        {"-20.1", 1},
        {"-15", 3},
        {"-15.1", 2},
        {"-10", 4},
        {"-10.1", 3},
        {"-3", 5},
        {"-3.1", 4},
        {"-1.5", 6},
        {"-1.6", 5},
        // Full scale and beyond, dark far below.
        {"0", 6},
        {"-100", 0},
        {"12", 6},
    };
    // Output 4 (low left) drives meter 2.
    const int meter = 2;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("level ") + row.level);
        fake.pushChange(kLevelSource[meter], row.level);
        ASSERT_TRUE(panelShows([&](const Image& image) { return segmentsLit(image, meter) == row.segments; }))
            << "meter 2 shows " << segmentsLit(panel.ledImage(), meter) << " segments";
    }
    std::array<int, 8> others{};
    others[meter] = 6;
    EXPECT_EQ(describe(others), describe(meterPicture(panel.ledImage()))) << "only meter 2 moved";
}

// Each source in turn goes full scale; the whole meter picture shows that
// exactly its meter followed.
TEST_F(MetersEndToEnd, EachSourceDrivesItsOwnMeter)
{
    std::array<int, 8> expected{};
    for (int meter = 0; meter < 8; ++meter) {
        SCOPED_TRACE(kLevelSource[meter]);
        fake.pushChange(kLevelSource[meter], "-1");
        expected[meter] = 6;
        ASSERT_TRUE(panelShows([&](const Image& image) { return meterPicture(image) == expected; }))
            << "expected " << describe(expected) << "shown " << describe(meterPicture(panel.ledImage()));
    }
}

TEST_F(MetersEndToEnd, ClipValuesLightTheirInputsClipLed)
{
    using ProgramTest::clipLit;
    struct Row {
        int input;
        const char* clip;
        bool left;
        bool right;
    };
    const Row rows[] = {{0, "1", true, false}, {1, "1", true, true}, {0, "0", false, true}, {1, "0", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(kClipSource[row.input] + " = " + row.clip);
        fake.pushChange(kClipSource[row.input], row.clip);
        ASSERT_TRUE(panelShows([&](const Image& image) {
            return clipLit(image, 0) == row.left && clipLit(image, 1) == row.right;
        })) << "image "
            << hex(panel.ledImage());
    }
}

// A limiter band's threshold meter lights both two-colour LEDs of its band:
// 0 green, 1 yellow, 2 red, anything else off.
TEST_F(MetersEndToEnd, ThresholdValuesDriveTheirBandsTwoColourLeds)
{
    struct Row {
        int band;
        const char* value;
        std::array<int, 6> leds;
    };
    const Row rows[] = {
        {0, "0", {3, 3, 0, 0, 0, 0}}, {1, "1", {3, 3, 2, 2, 0, 0}}, {2, "2", {3, 3, 2, 2, 1, 1}},
        {0, "2", {1, 1, 2, 2, 1, 1}}, {1, "5", {1, 1, 0, 0, 1, 1}}, {2, "0", {1, 1, 0, 0, 3, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kThresholdSource[row.band] + " = " + row.value);
        fake.pushChange(kThresholdSource[row.band], row.value);
        ASSERT_TRUE(panelShows([&](const Image& image) {
            for (int led = 0; led < 6; ++led)
                if (dualLedState(image, led) != row.leds[led])
                    return false;
            return true;
        })) << "image "
            << hex(panel.ledImage());
    }
}

} // namespace
