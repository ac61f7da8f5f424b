/*
 * Runs the level meter and the real-time analyser against the rig's test server and checks what
 * passes between block and DSP. A block is downloaded first and then connected; from then on a
 * changed setting goes out as a DSP write, while a sensor value comes back when startSensorRead is
 * followed by a timer tick. The server supplies the values that reads return, the browser logs
 * reads and writes, and the parent records the reports. These records pile up within a test, so
 * they are cleared just before a step that is to be counted.
 */
#include <gmock/gmock.h>

#include "DspTestRig.h"
#include "dsp/DATolvaneLevelMeter.h"
#include "dsp/DATolvaneRealTimeAnalyzer.h"

namespace dsptest {
namespace {

using OV2::DAParameterBase;
using OV2Tolvane::DATolvaneLevelMeter;
using OV2Tolvane::DATolvaneRealTimeAnalyzer;

constexpr uint32_t kMeter = DATolvaneLevelMeter::kClassId;
constexpr uint32_t kRta = DATolvaneRealTimeAnalyzer::kClassId;

// The sensor type can be chosen so that one table serves both a meter that connects and, with
// PyxFloat64, one whose connect must throw. The two settings have two columns each, which lets a
// test set column 1 and see that the DSP position stays at 0.
std::unique_ptr<OV2::DeviceAbstractionInterface> meterType(OV2::PyxDataType sensorType = OV2::PyxFloat32)
{
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(kMeter, "LevelMeter");
    addParameter<float>(*type, pid(kMeter, 1), "p_Leak", 0, 2, 1, 0.0f, 100.0f);
    addParameter<float>(*type, pid(kMeter, 2), "p_Hold", 0, 2, 1, 0.0f, 10.0f);
    if (sensorType == OV2::PyxFloat32) {
        addParameter<float>(*type, pid(kMeter, 3), "p_Level", kSensor, 1, 1, -100.0f, 30.0f);
    } else {
        addParameter<double>(*type, pid(kMeter, 3), "p_Level", kSensor, 1, 1, -100.0, 30.0);
    }
    return type;
}

// Parameter 1 has an id the block does not bind. The sensor has 31 columns and 2 rows, so tests
// can reach the last band, column 30, and an element outside row 0.
std::unique_ptr<OV2::DeviceAbstractionInterface> analyserType()
{
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(kRta, "Analyser");
    addParameter<float>(*type, pid(kRta, 1), "Unbound", 0, 1, 1, 0.0f, 10.0f);
    addParameter<float>(*type, pid(kRta, 2), "p_Bands", kSensor, 31, 2, -100.0f, 20.0f);
    addParameter<float>(*type, pid(kRta, 3), "p_AveragingTime", 0, 2, 1, 0.0f, 10.0f);
    return type;
}

class MeterBlocks : public DspRig {
protected:
    // Marks the element, ticks, and gives the element's value; the one
    // request must be a read of "Level" at DSP (0, column).
    float tickRead(OV2Tolvane::DATolvane& block, uint32_t id, const char* label, DAParameterIndex index)
    {
        // Earlier writes and reads land in the same log and would spoil the count of one below.
        browser.log.clear();
        block.startSensorRead(id, index);
        block.timerTick(50);
        EXPECT_EQ(1u, browser.log.size());
        // EXPECT_EQ lets the helper run on after a failure, so an empty log has to be kept away
        // from the indexing.
        if (!browser.log.empty()) {
            EXPECT_EQ('G', browser.log[0].kind);
            EXPECT_EQ(handle(label, "Level"), browser.log[0].handle);
            EXPECT_EQ(0, browser.log[0].row);
            EXPECT_EQ(static_cast<int32_t>(index.column), browser.log[0].column);
        }
        return static_cast<float>(block.getParameterBase(id)->getValueAsDouble(index));
    }
};

TEST_F(MeterBlocks, LevelMeterSendsItsSettingsToElementZeroAndReadsTheLevel)
{
    auto type = meterType();
    DATolvaneLevelMeter meter(1, "Meter", *type, nullptr);
    meter.setParentPO(&parent);
    EXPECT_EQ("CLevelMeter", download(meter, "Meter01000001"));
    EXPECT_EQ((std::map<std::string, double>{{"max", 30.0}, {"min", -100.0}}), properties("Meter01000001"));
    EXPECT_THAT(sentProperties(), ::testing::ElementsAre("Meter01000001 min 3", "Meter01000001 max 3"));
    meter.connect(&browser);
    checkSets(meter, kMeter, "Meter01000001",
              {{2, 1, 0, 0.5, "Peak Hold Time", 0, 0}, {1, 0, 0, 12, "db Leak Per Second", 0, 0}});

    const uint32_t level = handle("Meter01000001", "Level");
    struct Case {
        float reading;
        float stored;
    };
    // A reading is held to the parameter's range of -100 to 30 before it is stored: 45 becomes 30
    // and -300 becomes -100, while -12.5 passes unchanged.
    for (const Case c : {Case{-12.5f, -12.5f}, Case{45.0f, 30.0f}, Case{-300.0f, -100.0f}}) {
        server.setValue(level, 0, 0, c.reading);
        EXPECT_EQ(c.stored, tickRead(meter, pid(kMeter, 3), "Meter01000001", DAParameterIndex(0, 0))) << c.reading;
    }
    // An unchanged reading still reaches the object.
    parent.reports.clear();
    // The loop left -300 on the server and -100 in the parameter, so this read stores the same
    // clamped -100 again.
    tickRead(meter, pid(kMeter, 3), "Meter01000001", DAParameterIndex(0, 0));
    EXPECT_EQ(1u, parent.reports.size());

    // One limit is given as an integer and the other as a double; both kinds must be accepted. The
    // new values are looked for after another download.
    meter.setInstanceProperty("min", OV2::PyxValue(int32_t{-60}));
    meter.setInstanceProperty("max", OV2::PyxValue(12.5));
    download(meter, "Meter01000001");
    EXPECT_EQ((std::map<std::string, double>{{"max", 12.5}, {"min", -60.0}}), properties("Meter01000001"));
}

TEST_F(MeterBlocks, AnalyserReadsOneBandPerColumnFromDspRowZero)
{
    auto type = analyserType();
    DATolvaneRealTimeAnalyzer rta(1, "Rta", *type, nullptr);
    rta.setParentPO(&parent);
    EXPECT_EQ("CRealTimeAnalyzer", download(rta, "Rta01000001"));
    EXPECT_EQ((std::map<std::string, double>{{"bands", 31}}), properties("Rta01000001"));
    rta.connect(&browser);
    checkSets(rta, kRta, "Rta01000001", {{3, 1, 0, 0.25, "Averaging Time", 0, 0}});
    browser.log.clear();
    rta.setParameterFromDouble(pid(kRta, 1), 2.0, DAParameterIndex(0, 0)); // not bound to the DSP
    EXPECT_TRUE(sets().empty());

    const uint32_t level = handle("Rta01000001", "Level");
    // setValue takes the row before the column, the reverse of DAParameterIndex: band 7 is (0, 7)
    // here and (7, 0) in the read below.
    server.setValue(level, 0, 7, -33.0f);
    server.setValue(level, 0, 30, -4.5f);
    EXPECT_EQ(-33.0f, tickRead(rta, pid(kRta, 2), "Rta01000001", DAParameterIndex(7, 0)));
    EXPECT_EQ(-4.5f, tickRead(rta, pid(kRta, 2), "Rta01000001", DAParameterIndex(30, 0)));
    EXPECT_EQ(-33.0f, tickRead(rta, pid(kRta, 2), "Rta01000001", DAParameterIndex(7, 1))); // row 1 from row 0

    browser.log.clear();
    // readSensor is called directly, without a tick, so the empty log shows that the block turns
    // these ids down itself.
    rta.readSensor(pid(kRta, 3), DAParameterIndex(0, 0)); // not the sensor
    rta.readSensor(pid(kRta, 1), DAParameterIndex(0, 0));
    EXPECT_TRUE(browser.log.empty());

    // The band count is cut to an integer, 15.9 to 15, and not rounded to 16.
    rta.setInstanceProperty("bands", OV2::PyxValue(15.9));
    download(rta, "Rta01000001");
    EXPECT_EQ((std::map<std::string, double>{{"bands", 15}}), properties("Rta01000001"));
}

TEST_F(MeterBlocks, ConnectRefusesASensorThatIsMissingOrNotFloat32)
{
    auto doubleType = meterType(OV2::PyxFloat64);
    DATolvaneLevelMeter meter(1, "Meter", *doubleType, nullptr);
    meter.setParentPO(&parent);
    download(meter, "Meter01000001");
    // The number in the message is the parameter's id: 7536643 is 115 * 65536 + 3, with the
    // level's number 3 in the low part.
    EXPECT_EQ("Incorrect control type. Control ID = 7536643",
              messageOf<OV2::BadDAParameterTypeException>([&] { meter.connect(&browser); }));
    // The settings were resolved, the sensor was not: no read.
    meter.setParameterFromDouble(pid(kMeter, 1), 5.0, DAParameterIndex(0, 0));
    EXPECT_EQ(1u, sets().size());
    browser.log.clear();
    meter.readSensor(pid(kMeter, 3), DAParameterIndex(0, 0));
    EXPECT_TRUE(browser.log.empty());

    // A type without parameters leads to the other refusal, not found instead of wrong type. The
    // id 7208962 is 110 * 65536 + 2, which is the bands sensor.
    OV2::DeviceAbstractionInterface bare(kRta, "Analyser");
    DATolvaneRealTimeAnalyzer rta(2, "Rta", bare, nullptr);
    download(rta, "Rta01000002");
    EXPECT_EQ("Control not found. Control ID = 7208962",
              messageOf<OV2::BadDAParameterException>([&] { rta.connect(&browser); }));
}

TEST_F(MeterBlocks, AFailedReadKeepsTheLevelAndIsReported)
{
    auto type = analyserType();
    DATolvaneRealTimeAnalyzer rta(1, "Rta", *type, nullptr);
    rta.setParentPO(&parent);
    download(rta, "Rta01000001");
    rta.connect(&browser);
    // The local value gives the element something that a failed read could visibly overwrite.
    rta.getParameter<float>(pid(kRta, 2)).setValue(-9.0f, DAParameterIndex(4, 0));
    server.failReads(handle("Rta01000001", "Level"));
    // The message gives the DSP position as row, then column, so element (4, 0) appears as (0, 4).
    checkFailedRead(rta, pid(kRta, 2), DAParameterIndex(4, 0),
                    "Cannot read tolvane meter : OA/Rta01000001/Level (0, 4)");
    EXPECT_EQ(-9.0f, rta.getParameter<float>(pid(kRta, 2)).getValue(DAParameterIndex(4, 0)));
}

TEST_F(MeterBlocks, UnconnectedTheyNeitherSendNorRead)
{
    auto type = meterType();
    DATolvaneLevelMeter meter(1, "Meter", *type, nullptr);
    meter.setParentPO(&parent);
    download(meter, "Meter01000001");
    // This set comes before connect and another follows disconnect. Both still reach the parent,
    // which makes the two reports counted at the end; the refused reads add none.
    meter.setParameterFromDouble(pid(kMeter, 2), 1.0, DAParameterIndex(0, 0));
    meter.readSensor(pid(kMeter, 3), DAParameterIndex(0, 0));
    meter.connect(&browser);
    meter.disconnect();
    meter.setParameterFromDouble(pid(kMeter, 1), 1.0, DAParameterIndex(0, 0));
    meter.startSensorRead(pid(kMeter, 3), DAParameterIndex(0, 0));
    meter.timerTick(50);
    // The block was connected for a moment in between, so the empty log also shows that connecting
    // neither writes the settings nor reads the sensor by itself.
    EXPECT_TRUE(browser.log.empty());
    EXPECT_EQ(2u, parent.reports.size());
}

} // namespace
} // namespace dsptest
