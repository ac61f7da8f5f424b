/*
 * Checks how the gain, mixer and source matrix blocks turn DA elements into DSP rows and columns,
 * and which properties they compile with. A test describes the DA type, sets the instance
 * properties, downloads the block and then connects it, in that order, since the properties travel
 * with the download and connect needs the module. Sets are then compared with the browser's log
 * and, for the source matrix, also with the server's values and the reports that reach the parent.
 */
#include <gmock/gmock.h>

#include "DspTestRig.h"
#include "dsp/DATolvaneGain.h"
#include "dsp/DATolvaneMixer.h"
#include "dsp/DATolvaneSourceMatrix.h"

namespace dsptest {
namespace {

using OV2Tolvane::DATolvaneGain;
using OV2Tolvane::DATolvaneMixer;
using OV2Tolvane::DATolvaneSourceMatrix;

constexpr uint32_t kGain = DATolvaneGain::kClassId;
constexpr uint32_t kMix = DATolvaneMixer::kClassId;
constexpr uint32_t kSrc = DATolvaneSourceMatrix::kClassId;

class LevelBlocks : public DspRig {};

// An element's column becomes the DSP column and its row is dropped: element (3, 5) of Gain goes
// to (0, 3). The three parameters differ in value type but are set through the same double
// interface.
TEST_F(LevelBlocks, GainSendsColumnsToRowZeroOfGainPolarityAndMute)
{
    OV2::DeviceAbstractionInterface type(kGain, "Gain");
    addParameter<float>(type, pid(kGain, 1), "Gain", 0, 4, 6, -100.0f, 20.0f);
    addParameter<int32_t>(type, pid(kGain, 2), "Polarity", 0, 4, 1, 0, 1);
    addParameter<uint8_t>(type, pid(kGain, 3), "Mute", 0, 4, 1, 0, 1);
    DATolvaneGain gain(1, "Gain", type, nullptr);
    gain.setParentPO(&parent);
    gain.setInstanceProperty("channels", OV2::PyxValue(int32_t{4}));
    EXPECT_EQ("CGain", download(gain, "Gain03000012"));
    EXPECT_EQ((std::map<std::string, double>{{"channels", 4}}), properties("Gain03000012"));
    gain.connect(&browser);
    checkSets(gain, kGain, "Gain03000012",
              {{1, 3, 5, -6.5, "Gain", 0, 3}, {2, 1, 0, 1, "Polarity Invert", 0, 1}, {3, 2, 0, 1, "Mute", 0, 2}});
}

TEST_F(LevelBlocks, MixerSendsElementXYToRowXColumnY)
{
    OV2::DeviceAbstractionInterface type(kMix, "Mixer");
    addParameter<float>(type, pid(kMix, 1), "Gain", 0, 4, 6, -100.0f, 20.0f);
    addParameter<uint8_t>(type, pid(kMix, 2), "Mute", 0, 4, 6, 0, 1);
    DATolvaneMixer mixer(1, "Mix", type, nullptr);
    mixer.setParentPO(&parent);
    mixer.setInstanceProperty("inputs", OV2::PyxValue(int32_t{6}));
    // A double is accepted for a count and cut to a whole number: 4.7 arrives as 4, not 5.
    mixer.setInstanceProperty("outputs", OV2::PyxValue(4.7));
    EXPECT_EQ("CMixer", download(mixer, "Mix01000001"));
    EXPECT_EQ((std::map<std::string, double>{{"inputs", 6}, {"outputs", 4}}), properties("Mix01000001"));
    mixer.connect(&browser);
    // The element's column picks the DSP row and its row the DSP column, so the 4 x 6 elements
    // fill 4 outputs by 6 inputs.
    checkSets(mixer, kMix, "Mix01000001", {{2, 3, 5, 1, "Mute", 3, 5}, {1, 0, 2, -3.25, "Gain", 0, 2}});
}

class SourceMatrix : public LevelBlocks {
protected:
    SourceMatrix() : type(kSrc, "Source")
    {
        // One zero-based input number for each of 3 outputs. The range goes up to 9, so a test can
        // choose an input that the matrix does not have.
        addParameter<uint32_t>(type, pid(kSrc, 1), "Source", 0, 3, 1, 0, 9);
        addParameter<float>(type, pid(kSrc, 2), "Other", 0, 1, 1, 0.0f, 9.0f);
    }
    OV2::DeviceAbstractionInterface type;
};

TEST_F(SourceMatrix, OneChoiceOpensOneInputOfTheOutputsRow)
{
    DATolvaneSourceMatrix matrix(1, "Src", type, nullptr);
    matrix.setParentPO(&parent);
    // The type matters: inputs is refused as an int32_t, while outputs is accepted as one.
    matrix.setInstanceProperty("inputs", OV2::PyxValue(uint8_t{4}));
    matrix.setInstanceProperty("outputs", OV2::PyxValue(int32_t{3}));
    EXPECT_EQ("CMixer", download(matrix, "Src01000001"));
    EXPECT_EQ(4u, matrix.getInputs());
    EXPECT_EQ((std::map<std::string, double>{{"inputs", 4}, {"outputs", 3}}), properties("Src01000001"));
    matrix.connect(&browser);
    const uint32_t gain = handle("Src01000001", "Gain");

    struct Case {
        uint32_t output;
        double source;
        std::vector<float> row;
    };
    // The cases build on each other. The last repeats the first, and as the two between touch
    // outputs 1 and 0, output 2 still holds source 1 and nothing is sent. With 4 inputs the
    // columns are 0 to 3, so source 4 matches none and the row is sent with -1000 throughout.
    const Case cases[] = {{2, 1, {-1000, 0, -1000, -1000}},
                          {0, 3, {-1000, -1000, -1000, 0}},
                          {1, 4, {-1000, -1000, -1000, -1000}}, // no such input: all closed
                          {2, 1, {}}};                          // unchanged: nothing sent
    for (const Case& c : cases) {
        browser.log.clear();
        parent.reports.clear();
        matrix.setParameterFromDouble(pid(kSrc, 1), c.source, DAParameterIndex(c.output, 0));
        // Ends the test on a wrong count, because the loop below indexes sets() up to the expected
        // length.
        ASSERT_EQ(c.row.size(), sets().size()) << c.output;
        for (std::size_t i = 0; i < c.row.size(); ++i) {
            const Request r = sets()[i];
            EXPECT_EQ(gain, r.handle);
            EXPECT_EQ(static_cast<int32_t>(c.output), r.row);
            EXPECT_EQ(static_cast<int32_t>(i), r.column);
            EXPECT_EQ(c.row[i], r.value);
            EXPECT_EQ(c.row[i], server.value(gain, r.row, r.column));
        }
        // The parent hears of the change once, not once per gain: four sets make one report.
        EXPECT_EQ(c.row.empty() ? 0u : 1u, parent.reports.size());
    }
    browser.log.clear();
    // Parameter 2 is not the source choice, so changing it sends no row.
    matrix.setParameterFromDouble(pid(kSrc, 2), 1, DAParameterIndex(0, 0));
    EXPECT_TRUE(sets().empty());
}

TEST_F(SourceMatrix, InputsMustBeAByteAndDefaultToOne)
{
    DATolvaneSourceMatrix matrix(1, "Src", type, nullptr);
    Tolvane::String className;
    Tolvane::String path("M/Src");
    {
        CPropertyCollection properties;
        matrix.compile(className, properties, path);
        EXPECT_EQ(1u, matrix.getInputs());
        ASSERT_EQ(2, properties.GetCount());
        EXPECT_EQ(1, properties.GetHead()->property->GetLongValue(nullptr));
    }
    matrix.setInstanceProperty("inputs", OV2::PyxValue(int32_t{3}));
    // A fresh collection, so the count of 0 below speaks for the second compile alone. That
    // compile throws before it adds a property or takes over the new path, which is why the module
    // path is still M/Src.
    CPropertyCollection properties;
    Tolvane::String other("M/Other");
    try {
        matrix.compile(className, properties, other);
        FAIL() << "no error";
    } catch (const OV2::PyxValueTypeException& e) {
        EXPECT_STREQ("PyxValue type missmatch", e.what());
    }
    EXPECT_EQ(0, properties.GetCount());
    EXPECT_STREQ("CMixer", className.c_str());
    EXPECT_STREQ("M/Src", matrix.getModulePath().c_str());
}

// The new value is stored and reported to the parent before the type mismatch throws. After the
// exception the element therefore holds 2.0 although the DSP was sent nothing.
TEST_F(SourceMatrix, ASourceParameterOfAnotherTypeStillReachesTheObject)
{
    OV2::DeviceAbstractionInterface floatType(kSrc, "Source");
    addParameter<float>(floatType, pid(kSrc, 1), "Source", 0, 3, 1, 0.0f, 9.0f);
    DATolvaneSourceMatrix matrix(1, "Src", floatType, nullptr);
    matrix.setParentPO(&parent);
    download(matrix, "Src01000002");
    matrix.connect(&browser);
    try {
        matrix.setParameterFromDouble(pid(kSrc, 1), 2.0, DAParameterIndex(1, 0));
        FAIL() << "no error";
    } catch (const OV2::BadDAParameterTypeException& e) {
        // The ID is 114 * 65536 + 1, that is, parameter 1 of the class.
        EXPECT_STREQ("Incorrect control type. Control ID = 7471105", e.what());
    }
    EXPECT_TRUE(sets().empty());
    ASSERT_EQ(1u, parent.reports.size());
    EXPECT_EQ(2.0, matrix.getParameterBase(pid(kSrc, 1))->getValueAsDouble(DAParameterIndex(1, 0)));
}

TEST_F(LevelBlocks, ConnectNamesTheMissingParam)
{
    OV2::DeviceAbstractionInterface type(kGain, "Gain");
    DATolvaneGain gain(1, "Gain", type, nullptr);
    download(gain, "Gain01000001");
    server.addModule(server.find("OA"), "Bare");
    // Points the block at a module without params. The DA type has no parameters either, so the
    // error shows that connect looks up the block's own DSP names whatever the type holds.
    compileAt(gain, "OA/Bare");
    EXPECT_EQ("Cannot locate tolvane parameter : OA/Bare/Gain",
              messageOf<OV2::OV2Exception>([&] { gain.connect(&browser); }));
}

} // namespace
} // namespace dsptest
