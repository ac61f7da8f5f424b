/*
 * Runs a DATolvaneFenrix block against the test rig's server and browser, and checks what it
 * sends, what it polls and where the readings land. A test builds a DA type, and make() then
 * downloads a block made from it and connects it; connect comes after the download because DSP
 * nodes are found by the module's path. Settings are checked through checkSets. Polling is driven
 * by timerTick and followed through browser.log, the cursor and the block's elements, so tests
 * that count the requests of one step clear the log first.
 */
#include <gmock/gmock.h>

#include "DspTestRig.h"
#include "dsp/DATolvaneFenrix.h"

namespace dsptest {
namespace {

using OV2::DAParameterBase;
using OV2Tolvane::DATolvaneFenrix;
using OV2Tolvane::SensorReadException;

constexpr uint32_t kFen = DATolvaneFenrix::kClassId;
const char* const kLabel = "Fen01000005";

// The Fenrix DA type: settings 1 to 16 of 4 x 3 elements; the filter count
// (sensor 20) and the per-filter sensors 21 to 24 of one row, 12 columns
// unless told (0 leaves a sensor out).
std::unique_ptr<OV2::DeviceAbstractionInterface> fenrixType(std::vector<uint32_t> widths = {12, 12, 12, 12})
{
    // Callers pass four widths or none: parameter n takes entry n - 21, so 21 uses entry 0 and 24
    // uses entry 3.
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(kFen, "Fenrix");
    for (uint32_t n = 1; n <= 16; ++n) {
        // Settings have more elements than the DSP side uses, which lets a test set element (3, 2)
        // and see it arrive at (0, 0).
        addParameter<float>(*type, pid(kFen, n), "S", 0, 4, 3, -20000.0f, 20000.0f);
    }
    addParameter<float>(*type, pid(kFen, 20), "NumFilters", DAParameterBase::FLAG_SENSOR, 1, 1, 0.0f, 100.0f);
    for (uint32_t n = 21; n <= 24; ++n) {
        if (widths[n - 21] > 0) {
            addParameter<float>(*type, pid(kFen, n), "F", DAParameterBase::FLAG_SENSOR, widths[n - 21], 1, -20000.0f,
                                20000.0f);
        }
    }
    return type;
}

class Fenrix : public DspRig {
protected:
    // The type is passed by reference, so a test declares it before the block and destruction then
    // runs the other way round. With connect false the block has its DSP module but no browser.
    std::unique_ptr<DATolvaneFenrix> make(OV2::DeviceAbstractionInterface& type, bool connect = true)
    {
        auto block = std::make_unique<DATolvaneFenrix>(5, "Fen", type, nullptr);
        block->setParentPO(&parent);
        // Set before the download, which carries it to the DSP module; a block without it compiles
        // with 31 channels.
        block->setInstanceProperty("channels", OV2::PyxValue(int32_t{12}));
        EXPECT_EQ("CFenrix", download(*block, kLabel));
        if (connect) {
            block->connect(&browser);
        }
        return block;
    }
    // The DSP's handle of a meter (the param "FilterMode" shares its name).
    uint32_t meter(const char* name)
    {
        IModuleBrowser::MeterID id;
        EXPECT_EQ(IModuleBrowser::kSuccess,
                  browser.GetMeterID(Tolvane::String((std::string("OA/") + kLabel + "/" + name).c_str()), &id));
        return id.address.GetUint();
    }
    // The meter and DSP column of each read of the last tick.
    std::vector<std::pair<uint32_t, int32_t>> reads() const
    {
        // Sets and rows other than 0 fail here, so callers compare just handle and column; the
        // pairs keep the order of the requests.
        std::vector<std::pair<uint32_t, int32_t>> out;
        for (const Request& r : browser.log) {
            EXPECT_EQ('G', r.kind);
            EXPECT_EQ(0, r.row);
            out.emplace_back(r.handle, r.column);
        }
        return out;
    }
    double element(DATolvaneFenrix& block, uint32_t n, uint32_t column)
    {
        return block.getParameterBase(pid(kFen, n))->getValueAsDouble(DAParameterIndex(column, 0));
    }
};

TEST_F(Fenrix, EverySettingGoesToItsDspParamAtZeroZero)
{
    auto type = fenrixType();
    auto fen = make(*type);
    EXPECT_EQ(12.0, server.download(server.find("OA")).blockProperties[kLabel]["channels"]);
    // An entry holds the parameter number, the element's column and row, the value, the DSP name,
    // and the DSP's row and column. The one for parameter 9 sets element (3, 2) to 30 and expects
    // 30 at LiftTime (0, 0).
    checkSets(*fen, kFen, kLabel,
              {{1, 0, 0, 1.0, "Bypass", 0, 0},
               {2, 1, 0, 2.0, "ContentMode", 0, 0},
               {3, 0, 1, 1.0, "FilterMode", 0, 0}, // the param, not the meter of that name
               {4, 0, 0, 1.0, "ClearAllFilters", 0, 0},
               {5, 0, 0, 1.0, "ClearLiveFilters", 0, 0},
               {6, 0, 0, 12.0, "MaxTotalFilters", 0, 0},
               {7, 0, 0, 6.0, "MaxFixedFilters", 0, 0},
               {8, 0, 0, 1.0, "LiveLiftEnable", 0, 0},
               {9, 3, 2, 30.0, "LiftTime", 0, 0},
               {10, 0, 0, 5.0, "Sensitivity", 0, 0},
               {11, 0, 0, 1.0, "VirtualHighPass", 0, 0},
               {12, 0, 0, 1.0, "ChannelLogicEnable", 0, 0},
               {14, 0, 0, 1250.0, "NewFixedFilterFreq", 0, 0},
               {15, 0, 0, -6.0, "NewFixedFilterGain", 0, 0},
               {16, 0, 0, 8.5, "NewFixedFilterQ", 0, 0},
               {13, 0, 0, 1.0, "SetFixedFilter", 0, 0}});
}

TEST_F(Fenrix, CompileDefaultsToThirtyOneChannels)
{
    auto type = fenrixType();
    DATolvaneFenrix fen(5, "Fen", *type, nullptr);
    Tolvane::String className;
    CPropertyCollection properties;
    Tolvane::String path("M/L");
    fen.compile(className, properties, path);
    EXPECT_STREQ("CFenrix", className.c_str());
    ASSERT_EQ(1, properties.GetCount());
    EXPECT_STREQ("channels", properties.GetHead()->property->GetName().c_str());
    EXPECT_EQ(31, properties.GetHead()->property->GetLongValue(nullptr));
}

// Fourteen ticks over twelve filters: ticks 0 to 11 read filters 0 to 11, then ticks 12 and 13
// read filters 0 and 1 again. The count is read first, followed by parameters 21 to 24 in that
// order.
TEST_F(Fenrix, EachTickReadsTheCountAndOneFilterAndTheCursorWraps)
{
    auto type = fenrixType();
    auto fen = make(*type);
    const uint32_t count = meter("NumFilters");
    const uint32_t per[] = {meter("Magnitude"), meter("Frequency"), meter("FilterQ"), meter("FilterMode")};
    EXPECT_NE(server.find(std::string("OA/") + kLabel + "/FilterMode"), per[3]);
    server.setValue(count, 0, 0, 7.0f);
    for (int32_t filter = 0; filter < 12; ++filter) {
        for (int k = 0; k < 4; ++k) {
            // The value tells its source, 100 times the meter's index plus the filter, so a
            // swapped meter or column shows up: frequency (index 1) of filter 5 is 105, mode
            // (index 3) of filter 11 is 311.
            server.setValue(per[k], 0, filter, 100.0f * k + filter);
        }
    }
    for (uint32_t tick = 0; tick < 14; ++tick) {
        const int32_t filter = static_cast<int32_t>(tick % 12);
        EXPECT_EQ(static_cast<uint32_t>(filter), fen->getCursor());
        browser.log.clear();
        fen->timerTick(50);
        EXPECT_EQ((std::vector<std::pair<uint32_t, int32_t>>{
                      {count, 0}, {per[0], filter}, {per[1], filter}, {per[2], filter}, {per[3], filter}}),
                  reads())
            << tick;
    }
    EXPECT_EQ(7.0, element(*fen, 20, 0));
    EXPECT_EQ(105.0, element(*fen, 22, 5)); // filter 5's frequency, from DSP column 5
    EXPECT_EQ(311.0, element(*fen, 24, 11));
}

// Parameter 24 holds 8 columns here, so filters 8 to 11 take four requests instead of five. The
// cursor still runs over twelve filters: the thirteenth tick is back at filter 0 with five reads
// and leaves the cursor at 1.
TEST_F(Fenrix, NarrowerSensorsAreReadOnlyForTheFiltersTheyHold)
{
    auto type = fenrixType({12, 12, 12, 8});
    auto fen = make(*type);
    std::vector<std::size_t> readsPerTick;
    for (int tick = 0; tick < 13; ++tick) {
        browser.log.clear();
        fen->timerTick(50);
        readsPerTick.push_back(browser.log.size());
    }
    EXPECT_EQ((std::vector<std::size_t>{5, 5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4, 5}), readsPerTick);
    EXPECT_EQ(1u, fen->getCursor());
}

TEST_F(Fenrix, AFailedReadIsReportedAndEndsOnlyThisTicksReads)
{
    auto type = fenrixType();
    auto fen = make(*type);
    const uint32_t magnitude = meter("Magnitude");
    server.setValue(magnitude, 0, 0, 3.0f);
    // One good tick stores 3.0 for filter 0 and moves the cursor to 1, so the twelve failing ticks
    // visit filters 1 to 11 and then 0; the last gives (11 + 1) % 12 = 0.
    fen->timerTick(50);
    server.failReads(magnitude);
    server.setValue(meter("NumFilters"), 0, 0, 4.0f);
    for (int tick = 0; tick < 12; ++tick) { // around to filter 0 again
        browser.log.clear();
        ::testing::internal::CaptureStderr();
        // The tick reports the error on stderr instead of throwing. It gives up the filter's
        // frequency, Q and mode, but the cursor still advances, so one bad meter does not hold up
        // the poll.
        EXPECT_NO_THROW(fen->timerTick(50));
        const std::string reported = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(2u, browser.log.size()) << tick; // the count, then the failed magnitude
        EXPECT_THAT(reported, ::testing::HasSubstr(std::string("Cannot read tolvane meter : OA/") + kLabel +
                                                   "/Magnitude (0, " + std::to_string((tick + 1) % 12) + ")"));
    }
    EXPECT_EQ(4.0, element(*fen, 20, 0));
    EXPECT_EQ(3.0, element(*fen, 21, 0)); // the last good reading stays
    EXPECT_EQ(1u, fen->getCursor());
    // Called directly, the same failing read throws, so a caller of readSensor has to handle the
    // exception itself.
    EXPECT_THROW(fen->readSensor(pid(kFen, 21), DAParameterIndex(0, 0)), SensorReadException);
}

TEST_F(Fenrix, ReadsOutsideTheTablesAndOfOtherParametersAreIgnored)
{
    auto type = fenrixType();
    auto fen = make(*type);
    browser.log.clear();
    // Column 12 is one past the last of twelve, and row 1 is past the single row. Both are dropped
    // without an error, whereas a Tunora block throws for such an index.
    EXPECT_NO_THROW(fen->readSensor(pid(kFen, 21), DAParameterIndex(12, 0)));
    EXPECT_NO_THROW(fen->readSensor(pid(kFen, 22), DAParameterIndex(0, 1)));
    fen->readSensor(pid(kFen, 3), DAParameterIndex(0, 0));
    fen->readSensor(pid(kFen, 25), DAParameterIndex(0, 0));
    EXPECT_TRUE(browser.log.empty());
    // Marks from outside do not add reads to a tick: the poll reads five.
    fen->startSensorRead(pid(kFen, 23), DAParameterIndex(7, 0));
    fen->timerTick(50);
    EXPECT_EQ(5u, browser.log.size());
}

TEST_F(Fenrix, WithoutABrowserTheCursorMovesOnAndNothingIsRead)
{
    auto type = fenrixType();
    auto fen = make(*type, false);
    // Taken after make, so that the requests of the download do not count.
    const int before = server.totalRequests();
    fen->timerTick(50);
    fen->timerTick(50);
    EXPECT_EQ(2u, fen->getCursor());
    fen->setParameterFromDouble(pid(kFen, 1), 1.0, DAParameterIndex(0, 0));
    EXPECT_EQ(before, server.totalRequests());
}

// Unlike a failed read, a parameter absent from the type makes timerTick throw, and it does so
// before the first request, so even the count is not read.
TEST_F(Fenrix, AMissingSensorParameterFailsEveryTick)
{
    auto type = fenrixType({12, 12, 0, 12});
    auto fen = make(*type);
    try {
        fen->timerTick(50);
        FAIL() << "no error";
    } catch (const OV2::BadDAParameterException& e) {
        // The ID is 119 * 65536 + 23, so its low 16 bits name parameter 23, the one given width 0.
        EXPECT_STREQ("Control not found. Control ID = 7798807", e.what());
    }
    EXPECT_TRUE(browser.log.empty());
}

} // namespace
} // namespace dsptest
