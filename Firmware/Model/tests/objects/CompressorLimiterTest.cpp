// The compressor and limiter objects on the product's class files and the
// simulated DSP: controls reach the DSP blocks through the bindings, and the
// gain-reduction meter shows the DSP's reading with its sign flipped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "addresses/InternalAddress.h"
#include "dsp/DATolvane.h"
#include "objects/Compressor.h"
#include "objects/Limiter.h"
#include "objects/PyxObjectSettings.h"
#include "tests/objects/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

struct MeterObject {
    const char* name;
    uint32_t daId;
    uint16_t meterSV;
};
const MeterObject kCompressor = {"Compressor", 1, 7};
const MeterObject kLimiter = {"Low Outputs Limiter", 100, 4};

class CompressorLimiter : public ::testing::Test {
protected:
    CompressorLimiter()
        : rig(
              [] {
                  registerClass<Compressor>(Compressor::kClassId, "Compressor");
                  registerClass<Limiter>(Limiter::kClassId, "Limiter");
              },
              [](ConfigVDInstance& preset) {
                  preset.createChild(10, Compressor::kClassId, kCompressor.name, PyxObjectSettings());
                  preset.createChild(11, Limiter::kClassId, kLimiter.name, PyxObjectSettings());
              })
    {
    }

    float meter(const MeterObject& o) { return rig.object(o.name).getSvValue<float>(o.meterSV); }

    ProductRig rig;
};

TEST_F(CompressorLimiter, ControlsSetByAUserReachBothChannelsOfTheDspBlock)
{
    struct Case {
        const MeterObject& object;
        const char* sv;
        const char* text;
        const char* member;
        float dsp;
    };
    const Case cases[] = {
        {kCompressor, "Threshold", "-20", "Threshold", -20.0f}, {kCompressor, "Gain", "6", "Gain", 6.0f},
        {kCompressor, "Glidek", "3", "Glidek", 3.0f},           {kCompressor, "Compressor", "On", "Bypass", 0.0f},
        {kLimiter, "Threshold", "-10", "Threshold", -10.0f},    {kLimiter, "Glidek", "10", "Glidek", 10.0f},
        {kLimiter, "Limiter", "Off", "Bypass", 1.0f},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.object.name) + " " + c.sv;
        const std::string reply = rig.set(*rig.user, ProductRig::svPath(c.object.name, c.sv), c.text);
        EXPECT_EQ(std::string::npos, reply.find("error")) << what << ": " << reply;
        for (int32_t channel : {0, 1})
            EXPECT_EQ(c.dsp, rig.dspValue(c.object.name, c.object.daId, c.member, 0, channel)) << what << channel;
    }
    // Control changes are settings: the preset store's tracking hears each.
    EXPECT_EQ(7, rig.settings.changes);
}

TEST_F(CompressorLimiter, GainReductionMeterShowsTheDspReadingNegated)
{
    for (const MeterObject* o : {&kCompressor, &kLimiter}) {
        SettingsWatch objectChanges;
        rig.object(o->name).addCallback(&objectChanges);
        for (const float reading : {-6.0f, 2.5f, 0.0f}) {
            rig.setDspValue(o->name, o->daId, "Gain Reduction", reading);
            const std::string shown = rig.readSensor(*rig.user, o->name, "GainReductionMeter");
            EXPECT_EQ(-reading, meter(*o)) << o->name << " " << reading << " shown as " << shown;
        }
        // Zero comes back as the negative zero the negation gives.
        EXPECT_TRUE(std::signbit(meter(*o))) << o->name;
        // Every reading is reported, also one that did not change.
        rig.readSensor(*rig.user, o->name, "GainReductionMeter");
        EXPECT_EQ(4, objectChanges.changes) << o->name;
        rig.object(o->name).removeCallback(&objectChanges);
    }
    // A meter is a sensor: reading it never marks the settings changed.
    EXPECT_EQ(0, rig.settings.changes);
}

TEST_F(CompressorLimiter, OnlyTheMeterSVStartsAGainReductionRead)
{
    const uint32_t grHandle = rig.server.find(rig.dspBlock(kCompressor.name, kCompressor.daId) + "/Gain Reduction");
    rig.setDspValue(kCompressor.name, kCompressor.daId, "Gain Reduction", -9.0f);
    rig.setDspValue(kCompressor.name, kCompressor.daId, "Threshold Meter", 4.0f);
    rig.browser.log.clear();
    // The threshold meter is read through its binding, not by the class.
    rig.readSensor(*rig.user, kCompressor.name, "ThresholdMeter");
    for (const dsptest::Request& r : rig.browser.log)
        EXPECT_NE(grHandle, r.handle);
    EXPECT_EQ(0.0f, meter(kCompressor));
    // A change of another parameter of the block leaves the meter SV alone.
    rig.set(*rig.user, ProductRig::svPath(kCompressor.name, "Threshold"), "-30");
    EXPECT_EQ(0.0f, meter(kCompressor));
    rig.readSensor(*rig.user, kCompressor.name, "GainReductionMeter");
    EXPECT_EQ(9.0f, meter(kCompressor));
}

} // namespace
} // namespace objecttest
} // namespace OV2
