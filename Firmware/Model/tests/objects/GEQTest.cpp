// The graphic EQ object on the product's class file and the simulated DSP:
// quick curves from the class file (and from the design) set every band and
// the DSP block, "Manual" brings back the user's own curve, and a band edit
// while a curve is shown makes the shown curve the user's.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "addresses/InternalAddress.h"
#include "objects/GEQ.h"
#include "objects/Node.h"
#include "objects/PyxObjectSettings.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/ProductRig.h"

namespace OV2 {
namespace objecttest {
namespace {

const char* const kBands[] = {"20 Hz",    "25 Hz",    "31.5 Hz", "40 Hz",   "50 Hz",    "63 Hz",   "80 Hz",
                              "100 Hz",   "125 Hz",   "160 Hz",  "200 Hz",  "250 Hz",   "315 Hz",  "400 Hz",
                              "500 Hz",   "630 Hz",   "800 Hz",  "1.0 kHz", "1.25 kHz", "1.6 kHz", "2.0 kHz",
                              "2.5 kHz",  "3.15 kHz", "4.0 kHz", "5.0 kHz", "6.3 kHz",  "8.0 kHz", "10.0 kHz",
                              "12.5 kHz", "16.0 kHz", "20.0 kHz"};
constexpr int kBandCount = 31;
constexpr uint32_t kDA = 1;
const char* const kGeq = "StereoGEQ";
// A GEQ whose design gives its "Speech" curve a line that names no band, and
// its "Music" curve as a number, which is no command text.
const char* const kDesignedGeq = "LeftGEQ";
const char* const kDesignedSpeech = "set \"20 Hz\" 3\nset \"No Such Band\" 1\nset \"25 Hz\" 4\n";

class GraphicEQ : public ::testing::Test {
protected:
    GraphicEQ()
        : rig([] { registerClass<GEQ>(GEQ::kClassId, "Geq"); },
              [](ConfigVDInstance& preset) {
                  preset.createChild(20, GEQ::kClassId, kGeq, PyxObjectSettings());
                  PyxObjectSettings designed;
                  designed.addProperty("Speech", PyxValue(PyxString(kDesignedSpeech)));
                  designed.addProperty("Music", PyxValue(uint8_t{3}));
                  preset.createChild(21, GEQ::kClassId, kDesignedGeq, designed);
              })
    {
    }

    std::string selector(const char* geq = kGeq) { return rig.get(*rig.user, ProductRig::svPath(geq, "QuickCurve")); }
    std::string choose(const std::string& curve, const char* geq = kGeq)
    {
        return rig.set(*rig.user, ProductRig::svPath(geq, "QuickCurve"), curve);
    }
    float band(int i, const char* geq = kGeq)
    {
        return rig.object(geq).getSvValue<float>(static_cast<uint16_t>(GEQ::kFirstBandSV + i));
    }
    std::string editBand(int i, const std::string& value, const char* geq = kGeq)
    {
        return rig.set(*rig.user, ProductRig::svPath(geq, kBands[i]), value);
    }
    // The band values a curve of the class file sets, from its own lines.
    std::map<std::string, float> classCurve(const std::string& curve)
    {
        std::map<std::string, float> values;
        std::istringstream lines(rig.object(kGeq).getProperty(curve, PyxValue(PyxString())).toString());
        std::string line;
        while (std::getline(lines, line)) {
            const auto open = line.find('"');
            const auto close = line.find('"', open + 1);
            values[line.substr(open + 1, close - open - 1)] = std::stof(line.substr(close + 1));
        }
        return values;
    }
    // Every band SV and both channels of the DSP block hold the curve.
    void expectCurve(const std::map<std::string, float>& curve, const std::string& what)
    {
        ASSERT_EQ(static_cast<size_t>(kBandCount), curve.size()) << what;
        for (int i = 0; i < kBandCount; ++i) {
            const float expected = curve.at(kBands[i]);
            EXPECT_EQ(expected, band(i)) << what << " " << kBands[i];
            for (int32_t channel : {0, 1})
                EXPECT_EQ(expected, rig.dspValue(kGeq, kDA, "Gain", channel, i)) << what << " " << kBands[i];
        }
    }

    ProductRig rig;
};

TEST_F(GraphicEQ, EveryQuickCurveOfTheClassFileReachesTheBandsAndTheDsp)
{
    EXPECT_EQ("Flat", selector()); // the class file's default
    for (const char* curve : {"Speech", "Music", "Loudness", "Bass Boost", "Flat"}) {
        const std::string reply = choose(curve);
        EXPECT_EQ(std::string::npos, reply.find("error")) << curve << ": " << reply;
        expectCurve(classCurve(curve), curve);
        // The curve's own band changes do not switch the selector to "Manual".
        EXPECT_EQ(curve, selector()) << curve;
    }
    EXPECT_NE(classCurve("Speech"), classCurve("Flat")); // the curves differ, so each check can fail
}

TEST_F(GraphicEQ, ManualBringsBackTheCurveFromBeforeTheQuickCurve)
{
    choose("Manual");
    EXPECT_EQ("Manual", selector());
    // Nothing edited yet: the bands as they were when the object started.
    expectCurve(classCurve("Flat"), "start");
    editBand(17, "5");
    editBand(0, "-4");
    choose("Speech");
    EXPECT_EQ(classCurve("Speech").at("1.0 kHz"), band(17));
    choose("Manual");
    std::map<std::string, float> user = classCurve("Flat");
    user["1.0 kHz"] = 5.0f;
    user["20 Hz"] = -4.0f;
    expectCurve(user, "manual");
}

TEST_F(GraphicEQ, EditingABandOfAQuickCurveMakesTheShownCurveTheUsers)
{
    editBand(17, "5"); // while "Flat" shows: the selector goes to Manual
    EXPECT_EQ("Manual", selector());
    EXPECT_EQ(5.0f, band(17));
    choose("Speech");
    editBand(3, "9");
    EXPECT_EQ("Manual", selector());
    std::map<std::string, float> edited = classCurve("Speech");
    edited["40 Hz"] = 9.0f;
    expectCurve(edited, "edited");
    // Another curve and back: the edited curve is the user's now.
    choose("Music");
    choose("Manual");
    expectCurve(edited, "restored");
}

TEST_F(GraphicEQ, OnlyTheThirtyOneBandsCountAsEdits)
{
    choose("Speech");
    // SV 0, the on/off switch, is no band.
    EXPECT_EQ(std::string::npos, rig.set(*rig.user, ProductRig::svPath(kGeq, "GraphicEQ"), "Off").find("error"));
    EXPECT_EQ("Speech", selector());
    EXPECT_EQ(1.0f, rig.dspValue(kGeq, kDA, "Bypass", 0, 0));
    // SV 32, the last band, is one.
    editBand(kBandCount - 1, "1");
    EXPECT_EQ("Manual", selector());
    EXPECT_EQ(1.0f, band(kBandCount - 1));
}

TEST_F(GraphicEQ, SettingTheShownEntryOrABandToItsValueDoesNothing)
{
    choose("Speech");
    // A band changed while validation is off does not reach the user's curve
    // and does not switch the selector.
    rig.node().enableValidation(false);
    rig.object(kGeq).setSvValue<float>(GEQ::kFirstBandSV, 7.0f, Admin);
    rig.node().enableValidation(true);
    EXPECT_EQ("Speech", selector());
    choose("Speech"); // the entry shown: no command runs
    EXPECT_EQ(7.0f, band(0));
    editBand(1, std::to_string(band(1))); // its own value: no switch
    EXPECT_EQ("Speech", selector());
    choose("Manual");
    expectCurve(classCurve("Flat"), "manual"); // the curve from before "Speech"
}

TEST_F(GraphicEQ, WithValidationOffTheSelectorRunsNothing)
{
    rig.node().enableValidation(false);
    rig.object(kGeq).setSvValue<uint8_t>(GEQ::kSelectorSV, 2, Admin); // "Speech"
    rig.node().enableValidation(true);
    expectCurve(classCurve("Flat"), "unchanged");
}

TEST_F(GraphicEQ, AFailingCurveLineIsReportedAndTheOtherLinesStillRun)
{
    test::OutputCapture diagnostics;
    const std::string reply = choose("Speech", kDesignedGeq);
    // The writer of the selector hears nothing of it.
    EXPECT_EQ(std::string::npos, reply.find("error")) << reply;
    EXPECT_EQ("Speech", selector(kDesignedGeq));
    EXPECT_EQ(3.0f, band(0, kDesignedGeq));
    EXPECT_EQ(4.0f, band(1, kDesignedGeq));
    EXPECT_EQ(1u, diagnostics.count("No Such Band"));
    // A property that is no text runs nothing and is reported.
    choose("Music", kDesignedGeq);
    EXPECT_EQ(3.0f, band(0, kDesignedGeq));
    EXPECT_EQ(1u, diagnostics.count("Music"));
    EXPECT_EQ("Music", selector(kDesignedGeq));
}

} // namespace
} // namespace objecttest
} // namespace OV2
