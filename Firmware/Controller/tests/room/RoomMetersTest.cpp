// The whole unit on the simulated DSP in its built-in room, the outputs
// playing: the controller polls the model's meters while Home shows. The
// signal generator brings every output meter of the model to the DSP's own
// reading and lights all six output meters of the panel; muting the outputs
// from the panel, or switching the generator off, brings them to the floor.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/program/PanelMeterLeds.h"
#include "tests/program/WizardPanelWalk.h"

namespace {

using std::chrono::seconds;

// An output as the model, the DSP and the panel name it: the model's meter
// SV is <name>Output, the DSP's meter block da_<name> of the object
// OutputMeters (VD 1, object 1401), and the panel's meter its index in the
// meter picture.
struct MeteredOutput {
    const char* name;
    KEY_ID mute;
    int meter;
};
const MeteredOutput kMeteredOutputs[6] = {
    {"HighLeft", KEY_MUTE_HIGH_L, 6}, {"HighRight", KEY_MUTE_HIGH_R, 7}, {"MidLeft", KEY_MUTE_MID_L, 4},
    {"MidRight", KEY_MUTE_MID_R, 5},  {"LowLeft", KEY_MUTE_LOW_L, 2},    {"LowRight", KEY_MUTE_LOW_R, 3},
};
const char* const kOutputMetersLabel = "01000579";
const char* const kGeneratorPath = "\\\\Preset\\SignalGenerator\\SV\\";

// Below the lowest segment of a panel meter.
constexpr double kBelowTheMeters = -48.0;
// How far the model's reading may lie from the DSP's (the DSP's meter moves
// between the two reads).
constexpr double kFollowsWithin = 3.0;

class RoomMeters : public ControllerTest::WizardPanelWalk {
protected:
    RoomMeters() : WizardPanelWalk("roommeters") {}

    double DspLevel(const MeteredOutput& output)
    {
        const std::string answer =
            model.askDspcmd("meter \"OA/da_" + std::string(output.name) + kOutputMetersLabel + "/Level\" get");
        return answer.empty() ? NAN : std::strtod(answer.c_str(), nullptr);
    }
    double ModelLevel(const MeteredOutput& output)
    {
        return ModelNumber(std::string(kChain) + "OutputMeters\\SV\\" + output.name + "Output");
    }
    // Every output: the DSP reads at the level (full) or below the panel's
    // meters (not full), and the model's meter follows the DSP's.
    bool EveryOutputMeterFollows(bool full)
    {
        for (const MeteredOutput& output : kMeteredOutputs) {
            const double dsp = DspLevel(output);
            const bool atLevel = full ? dsp > -1.5 : dsp < kBelowTheMeters;
            if (!atLevel || !(std::fabs(ModelLevel(output) - dsp) <= kFollowsWithin))
                return false;
        }
        return true;
    }
    std::string Levels()
    {
        std::string text;
        for (const MeteredOutput& output : kMeteredOutputs)
            text += std::string(output.name) + ": DSP " + std::to_string(DspLevel(output)) + " dB, model " +
                    std::to_string(ModelLevel(output)) + " dB; ";
        return text;
    }
    // The panel's meter picture: no input, each output full or dark.
    bool PanelShowsOutputs(bool full)
    {
        std::array<int, 8> wanted{};
        for (const MeteredOutput& output : kMeteredOutputs)
            wanted[output.meter] = full ? 6 : 0;
        return Within(seconds(30), [&] { return ProgramTest::meterPicture(panel.ledImage()) == wanted; });
    }
    static std::string Picture(const ProgramTest::LedImage& image)
    {
        std::string text;
        for (int lit : ProgramTest::meterPicture(image))
            text += std::to_string(lit) + " ";
        return text;
    }
    bool Generator(const std::string& signal)
    {
        return console->Ask("set \"" + std::string(kGeneratorPath) + "Signal Generator\" \"" + signal + "\"")
                   .rfind("setr", 0) == 0;
    }
    // Each output's mute key, until the model holds the mute.
    bool PressEveryMute(const std::string& muted)
    {
        for (const MeteredOutput& output : kMeteredOutputs) {
            const std::string path = std::string(kChain) + "OutputGains\\SV\\" + output.name + "OutputMute";
            if (!Press(output.mute, [&] { return Within(seconds(20), [&] { return ModelValue(path) == muted; }); }))
                return false;
        }
        return true;
    }
};

TEST_F(RoomMeters, TheGeneratorFillsEveryOutputMeterAndMutesOrSilenceEmptyThem)
{
    StartUnitInRoom("");
    ASSERT_EQ("Off", ModelValue(std::string(kGeneratorPath) + "Signal Generator"));

    ASSERT_TRUE(Generator("Pink"));
    ASSERT_EQ("setr \"" + std::string(kGeneratorPath) + "Signal Amplitude\" \"0.0dB\"\n",
              console->Ask("set \"" + std::string(kGeneratorPath) + "Signal Amplitude\" \"0\""));
    EXPECT_TRUE(Within(seconds(30), [&] { return EveryOutputMeterFollows(true); })) << Levels();
    EXPECT_TRUE(PanelShowsOutputs(true)) << Picture(panel.ledImage());

    ASSERT_TRUE(PressEveryMute("1"));
    EXPECT_TRUE(Within(seconds(30), [&] { return EveryOutputMeterFollows(false); })) << Levels();
    EXPECT_TRUE(PanelShowsOutputs(false)) << Picture(panel.ledImage());

    ASSERT_TRUE(PressEveryMute("0"));
    EXPECT_TRUE(Within(seconds(30), [&] { return EveryOutputMeterFollows(true); })) << Levels();
    EXPECT_TRUE(PanelShowsOutputs(true)) << Picture(panel.ledImage());

    ASSERT_TRUE(Generator("Off"));
    EXPECT_TRUE(Within(seconds(30), [&] { return EveryOutputMeterFollows(false); })) << Levels();
    EXPECT_TRUE(PanelShowsOutputs(false)) << Picture(panel.ledImage());
}

} // namespace
