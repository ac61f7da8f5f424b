// The compressor and limiter objects on the product's class files and the
// simulated DSP: controls reach the DSP blocks through the bindings, and the
// gain-reduction meter shows the DSP's reading with its sign flipped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "dsp/DATolvane.h"
#include "objects/Compressor.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Limiter.h"
#include "objects/PyxObjectSettings.h"
#include "parsers/DAParser.h"
#include "tests/support/ProductRig.h"
#include "tests/productdata/ProductDataSupport.h"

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

TEST_F(CompressorLimiter, OnlyTheMeterSVStartsAGainReductionReadAndOnlyTheMeterSetsIt)
{
    const uint32_t grHandle = rig.server.find(rig.dspBlock(kCompressor.name, kCompressor.daId) + "/Gain Reduction");
    rig.setDspValue(kCompressor.name, kCompressor.daId, "Gain Reduction", -9.0f);
    rig.setDspValue(kCompressor.name, kCompressor.daId, "Threshold Meter", 4.0f);
    rig.readSensor(*rig.user, kCompressor.name, "GainReductionMeter");
    EXPECT_EQ(9.0f, meter(kCompressor));
    {
        std::lock_guard<std::mutex> hold(globalLock);
        rig.object(kCompressor.name).setSvValue<float>(kCompressor.meterSV, 1.5f, Admin);
    }
    rig.browser.log.clear();
    // The threshold meter is read through its binding, not by the class.
    rig.readSensor(*rig.user, kCompressor.name, "ThresholdMeter");
    ASSERT_FALSE(rig.browser.log.empty());
    for (const dsptest::Request& r : rig.browser.log)
        EXPECT_NE(grHandle, r.handle);
    EXPECT_EQ(1.5f, meter(kCompressor));
    // A change of a control of the block leaves the meter SV alone too.
    rig.set(*rig.user, ProductRig::svPath(kCompressor.name, "Threshold"), "-30");
    EXPECT_EQ(-30.0f, rig.dspValue(kCompressor.name, kCompressor.daId, "Threshold"));
    EXPECT_EQ(1.5f, meter(kCompressor));
}

// The product's DA type of a block with its gain-reduction meter line
// replaced, read from a copy in the test's temporary folder.
DeviceAbstractionInterface* meterVariant(const std::string& daFile, const std::string& replacement)
{
    std::ifstream in(productdata::daPath(daFile));
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    const auto name = xml.find("Name=\"Gain Reduction\"");
    const auto start = xml.rfind('\n', name) + 1;
    xml.replace(start, xml.find('\n', name) - start, replacement);
    const std::string path = ::testing::TempDir() + "variant" + daFile;
    std::ofstream(path) << xml;
    return DAParser().pParseDefinitionFile(path);
}

TEST(GainReductionInit, AMissingOrWronglyTypedMeterParameterStopsTheObject)
{
    struct Case {
        const char* daFile;
        uint16_t classId;
        const char* parameter; // the replacement of the meter's line
        const char* message;
    };
    const char* const retypedCompressor = "<UByteParameter ID=\"6\" Name=\"Gain Reduction\" Min=\"0\" Max=\"200\" "
                                          "Default=\"0\" IsSensor=\"true\" WidthProperty=\"channels\"/>";
    const char* const retypedLimiter = "<UByteParameter ID=\"10\" Name=\"Gain Reduction\" Min=\"0\" Max=\"200\" "
                                       "Default=\"0\" IsSensor=\"true\" WidthProperty=\"channels\"/>";
    const Case cases[] = {
        {"vellCompressorDA.xml", Compressor::kClassId, "", "Control not found. Control ID = 6750214"},
        {"vellCompressorDA.xml", Compressor::kClassId, retypedCompressor,
         "Incorrect control type. Control ID = 6750214"},
        {"vellLimiterDA.xml", Limiter::kClassId, "", "Control not found. Control ID = 6553610"},
        {"vellLimiterDA.xml", Limiter::kClassId, retypedLimiter, "Incorrect control type. Control ID = 6553610"},
    };
    for (const Case& c : cases) {
        std::string message = "no error";
        try {
            ProductRig rig(
                [] {
                    registerClass<Compressor>(Compressor::kClassId, "Compressor");
                    registerClass<Limiter>(Limiter::kClassId, "Limiter");
                },
                [&c](ConfigVDInstance& preset) { preset.createChild(10, c.classId, "Object", PyxObjectSettings()); },
                [&c](OV2Tolvane::OATolvaneClient& client) {
                    std::unique_ptr<DeviceAbstractionInterface> type(meterVariant(c.daFile, c.parameter));
                    if (client.addInterface(type.get()))
                        type.release();
                });
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_THAT(message, ::testing::HasSubstr(c.message)) << c.daFile << " " << c.parameter;
    }
}

} // namespace
} // namespace objecttest
} // namespace OV2
