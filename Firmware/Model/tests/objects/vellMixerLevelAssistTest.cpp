// The input mixer and the level-assist objects on the product's class files
// and the simulated DSP: everything they do comes from their bindings.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObjectSettings.h"
#include "objects/vellLevelAssist.h"
#include "objects/vellMixer.h"
#include "tests/support/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

// Checks that values travel between state variables and DSP elements for two objects that share
// one rig. Mixer writes go in as console text and are read back both from the state variable and
// from the DSP block. The level assist is driven through its device abstraction instead, and its
// meters run the other way, from the DSP into the state variables by a sensor read. Both paths end
// with the rig's count of setting changes, which tells user settings from commands and readings.
const char* const kMixer = "StereoMixer";
const char* const kLevelAssist = "LevelAssist";

class MixerAndLevelAssist : public ::testing::Test {
protected:
    MixerAndLevelAssist()
        : rig(
              [] {
                  // The class ids registered here are the ones the second function names when it
                  // creates the two children.
                  registerClass<vellMixer>(vellMixer::kClassId, "vellMixer");
                  registerClass<vellLevelAssist>(vellLevelAssist::kClassId, "TarvoxLevelAssist");
              },
              [](ConfigVDInstance& preset) {
                  preset.createChild(30, vellMixer::kClassId, kMixer, PyxObjectSettings());
                  preset.createChild(31, vellLevelAssist::kClassId, kLevelAssist, PyxObjectSettings());
              })
    {
    }

    ProductRig rig;
};

TEST_F(MixerAndLevelAssist, TheClassesAreTheProductsOwn)
{
    // The rig hands out the base class, so the cast yields null if some other class was built
    // under this id.
    EXPECT_NE(nullptr, dynamic_cast<vellMixer*>(&rig.object(kMixer)));
    EXPECT_NE(nullptr, dynamic_cast<vellLevelAssist*>(&rig.object(kLevelAssist)));
}

TEST_F(MixerAndLevelAssist, EachMixerCrossPointReachesItsDspElement)
{
    // Three inputs, two outputs: "Output_o_Input_i_Gain" is SV
    // 50 + 100 (o - 1) + (i - 1), "..._Mute" SV 1 + 100 (o - 1) + (i - 1); both
    // go to DSP row o - 1, column i - 1.
    for (int output = 1; output <= 2; ++output) {
        for (int input = 1; input <= 3; ++input) {
            const std::string cross = "Output_" + std::to_string(output) + "_Input_" + std::to_string(input) + "_";
            // Output 2, input 3 gives 102, hence gain SV 152 and mute SV 103.
            const auto offset = static_cast<uint16_t>(100 * (output - 1) + (input - 1));
            // Each cross point gets its own gain, from -11 to -23, so a value landing on the wrong
            // element is noticed. Whole numbers survive the trip through text exactly, which
            // allows the comparison with EXPECT_EQ.
            const float gain = static_cast<float>(-output * 10 - input);
            EXPECT_EQ(
                std::string::npos,
                rig.set(*rig.user, ProductRig::svPath(kMixer, cross + "Gain"), std::to_string(gain)).find("error"))
                << cross;
            EXPECT_EQ(std::string::npos,
                      rig.set(*rig.user, ProductRig::svPath(kMixer, cross + "Mute"), "1").find("error"))
                << cross;
            EXPECT_EQ(gain, rig.object(kMixer).getSvValue<float>(static_cast<uint16_t>(50 + offset))) << cross;
            EXPECT_EQ(1, rig.object(kMixer).getSvValue<uint8_t>(static_cast<uint16_t>(1 + offset))) << cross;
            // Read after the mute was set, so this also shows that muting leaves the gain element
            // as it was.
            EXPECT_EQ(gain, rig.dspValue(kMixer, 1, "Gain", output - 1, input - 1)) << cross;
            EXPECT_EQ(1.0f, rig.dspValue(kMixer, 1, "Mute", output - 1, input - 1)) << cross;
        }
    }
    // Two outputs times three inputs, with a gain and a mute each: every write counts as one
    // change.
    EXPECT_EQ(12, rig.settings.changes);
}

TEST_F(MixerAndLevelAssist, LevelAssistDrivesItsBlockAndReadsItsMetersAsSensors)
{
    DeviceAbstraction& da = *rig.object(kLevelAssist).findDeviceAbstraction(1);
    {
        // The lock covers just the two direct calls on the device abstraction and is released
        // before the rig is used again.
        std::lock_guard<std::mutex> hold(globalLock);
        // Parameters are addressed by their names in the device abstraction; the DSP block knows
        // the same ones as "Level Assist Command" and "Chirp Gain".
        da.setParameterFromDouble("p_Command", 2.0, DAParameterIndex(0, 0));
        da.setParameterFromDouble("p_ChirpGain", -30.0, DAParameterIndex(0, 0));
    }
    EXPECT_EQ(2.0f, rig.dspValue(kLevelAssist, 1, "Level Assist Command"));
    EXPECT_EQ(-30.0f, rig.dspValue(kLevelAssist, 1, "Chirp Gain"));

    struct Meter {
        const char* sv;
        const char* dsp;
        float reading;
        uint16_t id;
    };
    for (const Meter& m : {Meter{"AdjustAmountMeter", "Adjust Amount", 4.5f, 0},
                           Meter{"SingleSpeakerAdjustAmountMeter", "Single Speaker Adjust Amount", -2.0f, 1}}) {
        // The DSP value must be in place before the sensor read, which is what carries it into the
        // state variable checked next.
        rig.setDspValue(kLevelAssist, 1, m.dsp, m.reading);
        rig.readSensor(*rig.user, kLevelAssist, m.sv);
        EXPECT_EQ(m.reading, rig.object(kLevelAssist).getSvValue<float>(m.id)) << m.sv;
    }
    // Neither the direct parameter writes nor the meter readings may count as changed settings.
    EXPECT_EQ(0, rig.settings.changes);
}

} // namespace
} // namespace objecttest
} // namespace OV2
