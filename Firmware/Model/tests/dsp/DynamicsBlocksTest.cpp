/*
 * Runs the compressor and limiter blocks against a simulated DSP and checks what they send, read
 * and refuse. A typical test builds a DA type, makes a block of it, downloads the block so that
 * the DSP has its module, and then connects it to the recording browser. Sets travel from the
 * block through browser and port to the server, where the log and the stored value show where they
 * landed. Meter readings go the other way: the test plants a value in the server, marks the sensor
 * and lets a timer tick fetch it. Logs and reports pile up within a test, so they are cleared just
 * before the step they are to measure.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "DspTestRig.h"
#include "dsp/DATolvaneCompressor.h"
#include "dsp/DATolvaneLimiter.h"

namespace dsptest {
namespace {

using OV2::DAParameterBase;
using OV2Tolvane::DATolvaneCompressor;
using OV2Tolvane::DATolvaneDynamics;
using OV2Tolvane::DATolvaneLimiter;
using OV2Tolvane::SensorReadException;

constexpr uint32_t kComp = DATolvaneCompressor::kClassId;
constexpr uint32_t kLim = DATolvaneLimiter::kClassId;

// A dynamics DA type: forwarded parameters of 2 x 4 elements, three meters
// of two channels; the threshold meter is a UByte of 0 to 100 unless told.
std::unique_ptr<OV2::DeviceAbstractionInterface> dynamicsType(uint32_t classId, std::vector<uint32_t> forwarded,
                                                              uint32_t firstMeter,
                                                              OV2::PyxDataType thresholdType = OV2::PyxUByte)
{
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(classId, "Dynamics");
    for (uint32_t n : forwarded) {
        // Two columns by four rows, so (1, 3) is the last valid element. The values set by the
        // tests stay within -100 to 100, so the parameter's own limits do not alter them.
        addParameter<float>(*type, pid(classId, n), "P", 0, 2, 4, -100.0f, 100.0f);
    }
    const uint32_t sensor = DAParameterBase::FLAG_SENSOR;
    addParameter<float>(*type, pid(classId, firstMeter), "GR", sensor, 2, 1, -100.0f, 100.0f);
    // The meter's data type is the point of this choice: a block connects with the UByte form and
    // refuses the Float32 one.
    if (thresholdType == OV2::PyxUByte) {
        addParameter<uint8_t>(*type, pid(classId, firstMeter + 1), "TM", sensor, 2, 1, 0, 100);
    } else {
        addParameter<float>(*type, pid(classId, firstMeter + 1), "TM", sensor, 2, 1, 0.0f, 100.0f);
    }
    addParameter<float>(*type, pid(classId, firstMeter + 2), "IL", sensor, 2, 1, -100.0f, 100.0f);
    return type;
}

struct ReadCase {
    uint32_t n;
    uint32_t column;
    float reading;
    double stored;
};

class Dynamics : public DspRig {
protected:
    // Makes a block that reports to the rig's parent object. With channels at 0 the property is
    // left unset, which is how a test reaches the default that compile falls back on.
    template <class Block> std::unique_ptr<Block> make(OV2::DeviceAbstractionInterface& type, long channels)
    {
        auto block = std::make_unique<Block>(5, "Dyn", type, nullptr);
        block->setParentPO(&parent);
        if (channels > 0) {
            block->setInstanceProperty("channels", OV2::PyxValue(static_cast<int32_t>(channels)));
        }
        return block;
    }
    // Checks the path from a DSP meter to the DA element, one case at a time. The first case must
    // be for the block's first meter, because names are picked by the distance from it: with 10 in
    // front, number 12 gives index 2, "Input Level". A number below the first would wrap around
    // and index outside the array.
    void checkReads(DATolvaneDynamics& block, uint32_t classId, const char* label, const std::vector<ReadCase>& cases)
    {
        const char* names[] = {"Gain Reduction", "Threshold Meter", "Input Level"};
        const uint32_t first = cases.front().n;
        for (const ReadCase& c : cases) {
            const std::string what = std::to_string(c.n) + " reading " + std::to_string(c.reading);
            server.setValue(handle(label, names[c.n - first]), 0, static_cast<int32_t>(c.column), c.reading);
            // Cleared for each case, so after the helper returns the reports are those of the last
            // case alone, and a caller can check them.
            parent.reports.clear();
            browser.log.clear();
            // This only marks the element; the request goes out in the timer tick that follows.
            block.startSensorRead(pid(classId, c.n), DAParameterIndex(c.column, 0));
            block.timerTick(50);
            // Stops before log[0] is touched when nothing was read. A fatal assertion leaves just
            // this helper, so the calling test carries on after it.
            ASSERT_EQ(1u, browser.log.size()) << what;
            EXPECT_EQ('G', browser.log[0].kind);
            EXPECT_EQ(0, browser.log[0].row);
            EXPECT_EQ(static_cast<int32_t>(c.column), browser.log[0].column);
            EXPECT_EQ(c.stored,
                      block.getParameterBase(pid(classId, c.n))->getValueAsDouble(DAParameterIndex(c.column, 0)))
                << what;
        }
    }
};

// The DA row plays no part in the DSP address: element (1, 3) of the threshold goes to row 0,
// column 1. The column is the channel.
TEST_F(Dynamics, CompressorSendsEachParameterToItsDspParamAtRowZero)
{
    auto type = dynamicsType(kComp, {1, 2, 3, 4, 5}, 6);
    auto comp = make<DATolvaneCompressor>(*type, 2);
    EXPECT_EQ("CCompressor", download(*comp, "Comp01000005"));
    EXPECT_STREQ("OA/Comp01000005", comp->getModulePath().c_str());
    EXPECT_EQ(2.0, server.download(server.find("OA")).blockProperties["Comp01000005"]["channels"]);
    comp->connect(&browser);
    checkSets(*comp, kComp, "Comp01000005",
              {{1, 0, 0, 1.0, "Bypass", 0, 0},
               {2, 1, 3, -12.5, "Threshold", 0, 1}, // the row is dropped
               {3, 1, 0, 4.0, "Ratio", 0, 1},
               {4, 0, 2, 6.0, "Gain", 0, 0},
               {5, 1, 1, 0.25, "Glidek", 0, 1}});

    // An unchanged value and a sensor set from outside send nothing; the
    // sensor's change still reaches the object.
    browser.log.clear();
    // Element (1, 3) still holds -12.5 from the second case of the table, so this is a repeat and
    // not a change.
    comp->setParameterFromDouble(pid(kComp, 2), -12.5, DAParameterIndex(1, 3));
    parent.reports.clear();
    comp->setParameterFromDouble(pid(kComp, 6), -3.0, DAParameterIndex(0, 0));
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(1u, parent.reports.size());
}

// The two Float32 meters keep sign and fraction, while the byte meter loses both: 50.9 becomes 50
// and -5.0 becomes 0.
TEST_F(Dynamics, CompressorReadsItsMetersAndTheThresholdMeterSaturatesToAByte)
{
    auto type = dynamicsType(kComp, {1, 2, 3, 4, 5}, 6);
    auto comp = make<DATolvaneCompressor>(*type, 2);
    download(*comp, "Comp01000005");
    comp->connect(&browser);
    checkReads(*comp, kComp, "Comp01000005",
               {{6, 1, -3.5f, -3.5},
                {7, 0, 2.7f, 2.0},
                {7, 1, 300.0f, 100.0}, // 255, then the parameter's own maximum
                {7, 0, -5.0f, 0.0},
                {7, 1, 50.9f, 50.0},
                {8, 1, -20.25f, -20.25}});
    EXPECT_EQ(1u, parent.reports.size()); // the last reading was told to the object
    EXPECT_EQ(pid(kComp, 8), parent.reports[0].id);
}

// Converting a float outside the range of a byte is undefined in C++, so NaN and the extremes have
// to be caught before the cast. Inside the range the fraction is cut and not rounded: 254.99 gives
// 254.
TEST(DynamicsByte, SaturatesInsteadOfWrapping)
{
    EXPECT_EQ(0, DATolvaneDynamics::toByte(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(0, DATolvaneDynamics::toByte(-1e30f));
    EXPECT_EQ(0, DATolvaneDynamics::toByte(0.99f));
    EXPECT_EQ(254, DATolvaneDynamics::toByte(254.99f));
    EXPECT_EQ(255, DATolvaneDynamics::toByte(256.0f));
    EXPECT_EQ(255, DATolvaneDynamics::toByte(1e30f));
}

TEST_F(Dynamics, AFailedMeterReadKeepsTheElementAndIsTheExplicitCallersError)
{
    auto type = dynamicsType(kComp, {1, 2, 3, 4, 5}, 6);
    auto comp = make<DATolvaneCompressor>(*type, 2);
    download(*comp, "Comp01000005");
    comp->connect(&browser);
    // A value other than the initial 0 makes an overwritten element show up. It is set before the
    // reports are cleared, so it does not count as one.
    comp->getParameter<float>(pid(kComp, 8)).setValue(-7.0f, DAParameterIndex(0, 0));
    // From here requests still go out but get no answer, so a read ends when the browser's short
    // wait runs out.
    port.silent = true;
    parent.reports.clear();
    EXPECT_THROW(comp->readSensor(pid(kComp, 8), DAParameterIndex(0, 0)), SensorReadException);

    // The same failure by way of the tick: it must not escape from timerTick, as one bad meter
    // would otherwise end the caller's tick.
    comp->startSensorRead(pid(kComp, 8), DAParameterIndex(0, 0));
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(comp->timerTick(50));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::HasSubstr("Cannot read tolvane meter : OA/Comp01000005/Input Level"));
    EXPECT_EQ(-7.0f, comp->getParameter<float>(pid(kComp, 8)).getValue(DAParameterIndex(0, 0)));
    EXPECT_TRUE(parent.reports.empty());
}

TEST_F(Dynamics, UnconnectedOrDisconnectedBlocksNeitherSendNorRead)
{
    auto type = dynamicsType(kComp, {1, 2, 3, 4, 5}, 6);
    // No channels property is set here, and the download succeeds all the same.
    auto comp = make<DATolvaneCompressor>(*type, 0);
    EXPECT_EQ("CCompressor", download(*comp, "Comp01000005"));
    // Taken after the download, which sends requests of its own.
    const int before = server.totalRequests();
    comp->setParameterFromDouble(pid(kComp, 1), 1.0, DAParameterIndex(0, 0));
    // Without a browser the read returns quietly; it is not an error as a failed exchange is.
    comp->readSensor(pid(kComp, 6), DAParameterIndex(0, 0));
    comp->connect(&browser);
    comp->disconnect();
    const int afterConnect = server.totalRequests();
    comp->setParameterFromDouble(pid(kComp, 2), 3.0, DAParameterIndex(0, 0));
    comp->startSensorRead(pid(kComp, 6), DAParameterIndex(0, 0));
    comp->timerTick(50);
    EXPECT_FALSE(comp->isDirty(pid(kComp, 6), DAParameterIndex(0, 0), false)); // the mark is used up
    EXPECT_GT(afterConnect, before);                                           // connect looked its names up
    EXPECT_EQ(afterConnect, server.totalRequests());
    EXPECT_TRUE(browser.log.empty());
    // One report is from the set before connect and one from the set after disconnect; the reports
    // are not cleared in between.
    EXPECT_EQ(2u, parent.reports.size()); // both sets reached the object
}

// Shows the order of the steps in connect, since that order decides what still works after it
// throws: parameters are bound by then, sensors only up to the one that failed.
TEST_F(Dynamics, ConnectChecksNamesThenTheSensorTypes)
{
    auto type = dynamicsType(kComp, {1, 2, 3, 4, 5}, 6, OV2::PyxFloat32);
    auto comp = make<DATolvaneCompressor>(*type, 1);
    download(*comp, "Comp01000005");
    try {
        comp->connect(&browser);
        FAIL() << "no error";
    } catch (const OV2::BadDAParameterTypeException& e) {
        // The number is the id of parameter 7, the threshold meter, which this type declares as
        // Float32 in place of UByte.
        EXPECT_STREQ("Incorrect control type. Control ID = 6750215", e.what());
    }
    // The names were all resolved before the type check: sets reach the DSP.
    comp->setParameterFromDouble(pid(kComp, 5), 0.5, DAParameterIndex(0, 0));
    ASSERT_EQ(1u, sets().size());
    EXPECT_EQ(handle("Comp01000005", "Glidek"), sets()[0].handle);
    // A sensor the failed connect never reached is not read.
    EXPECT_NO_THROW(comp->readSensor(pid(kComp, 8), DAParameterIndex(0, 0)));

    // The meters of this type are 7, 8 and 9, so the first sensor the compressor wants is absent.
    // That raises a different exception from a wrong type.
    auto bare = dynamicsType(kComp, {1, 2, 3, 4, 5}, 7); // no parameter 6
    auto other = make<DATolvaneCompressor>(*bare, 1);
    download(*other, "Comp01000006");
    try {
        other->connect(&browser);
        FAIL() << "no error";
    } catch (const OV2::BadDAParameterException& e) {
        EXPECT_STREQ("Control not found. Control ID = 6750214", e.what());
    }
}

TEST_F(Dynamics, CompileReadsChannelsTruncatedWithOneAsDefault)
{
    auto type = dynamicsType(kComp, {1}, 6);
    auto comp = make<DATolvaneCompressor>(*type, 0);
    Tolvane::String className;
    Tolvane::String path("M/L");
    struct Case {
        bool set;
        OV2::PyxValue value;
        long expected;
    };
    // The unset case has to come first, because the block keeps the property once a later case has
    // set it. Truncation is toward zero: -2.9 gives -2, where rounding down would give -3.
    const Case cases[] = {{false, OV2::PyxValue(), 1},
                          {true, OV2::PyxValue(2.9), 2},
                          {true, OV2::PyxValue(-2.9), -2},
                          {true, OV2::PyxValue(int32_t{4}), 4}};
    for (const Case& c : cases) {
        if (c.set) {
            comp->setInstanceProperty("channels", c.value);
        }
        // A new collection for each pass keeps the count at one; the block is the same throughout.
        CPropertyCollection properties;
        comp->compile(className, properties, path);
        ASSERT_EQ(1, properties.GetCount());
        EXPECT_STREQ("channels", properties.GetHead()->property->GetName().c_str());
        EXPECT_EQ(c.expected, properties.GetHead()->property->GetLongValue(nullptr));
    }
}

// The limiter's meters start at 10 and not 6, and several of its parameters share one DSP param.
// Numbers 3 and 9 at column 1 both write "Glidek" (0, 1), so the later set replaces the earlier:
// 0.5, then 0.125.
TEST_F(Dynamics, LimiterSendsToItsParamsAndReadsMetersTenToTwelve)
{
    auto type = dynamicsType(kLim, {1, 2, 3, 4, 9}, 10);
    auto lim = make<DATolvaneLimiter>(*type, 2);
    EXPECT_EQ("CLimiter", download(*lim, "Lim01000005"));
    lim->connect(&browser);
    checkSets(*lim, kLim, "Lim01000005",
              {{1, 1, 0, 1.0, "Bypass", 0, 1},
               {2, 0, 3, -6.0, "Threshold", 0, 0},
               {3, 1, 2, 0.5, "Glidek", 0, 1},
               {4, 0, 0, 0.75, "Glidek", 0, 0}, // numbers 4 to 9 also drive "Glidek"
               {9, 1, 1, 0.125, "Glidek", 0, 1}});
    checkReads(*lim, kLim, "Lim01000005", {{10, 0, -1.5f, -1.5}, {11, 1, 99.99f, 99.0}, {12, 1, 3.0f, 3.0}});
}

} // namespace
} // namespace dsptest
