/*
 * Drives a minimal DSP block through its base class and checks sensor reads on a tick, name
 * look-ups below a module path, and how a failure of either is handled. A probe block overrides
 * the read hook to log requests, so the tick tests run without a browser. startSensorRead marks an
 * element and the mark waits until a timerTick uses it up. The look-up tests need a browser from
 * connect and a path from compile, in either order, and compare handles and exact error texts.
 */
#include <gmock/gmock.h>

#include "DspTestRig.h"

namespace dsptest {
namespace {

using OV2Tolvane::DATolvane;
using OV2Tolvane::SensorReadException;
using Element = std::pair<uint32_t, uint32_t>; // column, row

// A block that records which sensor elements its tick asks for, and can
// fail a read.
class ProbeBlock : public DATolvane {
public:
    using DATolvane::DATolvane;
    // Keeps the path exactly as passed, so a test chooses the prefix of later look-ups: after
    // compiling with "OA/P1", connectParam("Level") searches for "OA/P1/Level".
    void compile(Tolvane::String& className, CPropertyCollection&, Tolvane::String& modulePath) override
    {
        className = "CProbe";
        setModulePath(modulePath);
    }
    // Logs the request before it may throw, so a failed read still counts in reads. The flag is
    // cleared before the throw, which makes a single read fail and lets the next one through.
    void readSensor(uint32_t id, const DAParameterIndex& index) override
    {
        reads.push_back({id, {index.column, index.row}});
        if (failNext) {
            failNext = false;
            throw SensorReadException("no answer");
        }
    }
    using DATolvane::connectMeter;
    using DATolvane::connectParam;
    bool failNext = false;
    std::vector<std::pair<uint32_t, Element>> reads;
};

std::unique_ptr<OV2::DeviceAbstractionInterface> probeType()
{
    auto type = std::make_unique<OV2::DeviceAbstractionInterface>(99, "Probe");
    addParameter<float>(*type, 1, "Plain", 0, 3, 2, -10.0f, 10.0f);
    // Dimensions are given as columns, then rows: Level has 3 columns and 2 rows, so
    // DAParameterIndex(2, 1) is its last element.
    addParameter<float>(*type, 2, "Level", OV2::DAParameterBase::FLAG_SENSOR, 3, 2, -100.0f, 100.0f);
    addParameter<float>(*type, 3, "Peak", OV2::DAParameterBase::FLAG_SENSOR, 1, 1, -100.0f, 100.0f);
    return type;
}

class BlockBase : public DspRig {
protected:
    // The initialiser of block dereferences type, so type has to be declared first: members are
    // built in the order of declaration. Destruction runs the other way, so the interface outlives
    // the block made from it.
    BlockBase() : type(probeType()), block(7, "Probe", *type, nullptr) { block.setParentPO(&parent); }
    std::unique_ptr<OV2::DeviceAbstractionInterface> type;
    ProbeBlock block;
};

// Level is asked for at (2, 1) and then at (0, 0), but the reads come out the other way round: a
// tick goes through the elements in index order, whatever the order of asking. The second tick
// shows that a read uses up its mark.
TEST_F(BlockBase, TickReadsEachMarkedSensorElementOnceRowsOuterAndNothingElse)
{
    block.startSensorRead(2, DAParameterIndex(2, 1));
    block.startSensorRead(2, DAParameterIndex(0, 0));
    for (int i = 0; i < 3; ++i) {
        block.startSensorRead(3, DAParameterIndex(0, 0)); // three asks, one read
    }
    block.setParameterFromDouble(1, 4.0, DAParameterIndex(1, 1)); // dirty, but no sensor
    EXPECT_TRUE(block.isDirty(1, DAParameterIndex(1, 1), false));

    block.timerTick(50);
    const std::vector<std::pair<uint32_t, Element>> expected = {{2, {0, 0}}, {2, {2, 1}}, {3, {0, 0}}};
    EXPECT_EQ(expected, block.reads);
    // The mark also survived the first check, because isDirty with false as its last argument only
    // looks and does not clear.
    EXPECT_TRUE(block.isDirty(1, DAParameterIndex(1, 1), false));

    block.reads.clear();
    block.timerTick(50);
    EXPECT_TRUE(block.reads.empty());
}

// A block that remembers its sensors from the first tick would miss the ones that come later. The
// test first adds one sensor, then exchanges the whole set.
TEST_F(BlockBase, TickFollowsSensorsAddedOrReplacedAfterTheFirstTick)
{
    block.timerTick(50); // the sensors are looked for here
    const auto sensor = [](uint32_t id) {
        return new OV2::DAParameter<float>(id, "Added", OV2::DAParameterBase::FLAG_SENSOR, 0, 1, 1, "", "", -1.0f,
                                           1.0f, 0.0f);
    };
    block.addParameter(sensor(4));
    block.startSensorRead(4, DAParameterIndex(0, 0));
    block.timerTick(50);
    ASSERT_EQ(1u, block.reads.size());
    EXPECT_EQ(4u, block.reads[0].first);

    // All gone and as many new ones: the tick reads the new ones only.
    const std::size_t count = block.getParameterMap().size();
    // The number of parameters is the same before and after the exchange, so a block that only
    // compared counts would not notice it. The new ids start at 10, and id 12 exists if at least
    // three parameters were replaced, which the probe type alone provides.
    block.removeParameters();
    for (uint32_t id = 10; id < 10 + count; ++id)
        block.addParameter(sensor(id));
    block.reads.clear();
    block.startSensorRead(12, DAParameterIndex(0, 0));
    block.timerTick(50);
    ASSERT_EQ(1u, block.reads.size());
    EXPECT_EQ(12u, block.reads[0].first);
}

// The read of (0, 0) throws and the tick stops there, so (1, 0) is not asked for and reads holds
// one entry. The failed element's own mark is used up: the next tick adds just one read, and it is
// (1, 0).
TEST_F(BlockBase, AFailedReadEndsThisTickQuietlyAndLeavesTheOtherMarksForTheNext)
{
    block.startSensorRead(2, DAParameterIndex(0, 0));
    block.startSensorRead(2, DAParameterIndex(1, 0));
    block.failNext = true;
    ::testing::internal::CaptureStderr();
    // The exception ends inside the tick; its text goes to standard error behind the block's name.
    EXPECT_NO_THROW(block.timerTick(50));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("Probe: no answer"));
    ASSERT_EQ(1u, block.reads.size());

    block.timerTick(50);
    ASSERT_EQ(2u, block.reads.size());
    EXPECT_EQ((Element{1, 0}), block.reads[1].second);
}

// One ParamID goes through all three look-ups: a failure while it is empty, a success that fills
// it, and another failure. Reusing it lets the last check prove that a failure does not overwrite
// a good handle.
TEST_F(BlockBase, LooksNamesUpBelowTheModulePathAndNamesTheWholePathWhenMissing)
{
    IModuleBrowser::ParamID id;
    block.connect(&browser);
    EXPECT_EQ(&browser, block.getBrowser());
    // Never compiled: the path is "/" and the name, which the DSP never has.
    try {
        block.connectParam("Mute", id);
        FAIL() << "no error";
    } catch (const OV2::OV2Exception& e) {
        EXPECT_STREQ("Cannot locate tolvane parameter : /Mute", e.what());
    }

    const uint32_t module = server.addModule(server.find("OA"), "P1");
    const uint32_t level = server.addParam(module, "Level", -10, 10);
    Tolvane::String className;
    CPropertyCollection properties;
    Tolvane::String path("OA/P1");
    block.compile(className, properties, path);
    block.connectParam("Level", id);
    EXPECT_EQ(level, id.address.GetUint());
    try {
        block.connectParam("Gain", id);
        FAIL() << "no error";
    } catch (const OV2::OV2Exception& e) {
        EXPECT_STREQ("Cannot locate tolvane parameter : OA/P1/Gain", e.what());
    }
    EXPECT_EQ(level, id.address.GetUint()); // a failed look-up leaves the handle
}

// The real browser, except that every param and meter look-up ends with the
// given result and writes no id.
class FailingLookupBrowser : public RecordingBrowser {
public:
    FailingLookupBrowser(IModuleBrowser::RC result, IPort* port)
        : RecordingBrowser(Tolvane::String("DSP"), port), m_result(result)
    {
    }
    // Neither override touches its out parameter, so a handle that changes in the test was changed
    // by the block and not by the browser.
    RC GetParamID(String const&, ParamID*) override { return m_result; }
    RC GetMeterID(String const&, MeterID*) override { return m_result; }

private:
    RC m_result;
};

// The block turns all four result codes into the same exception and text, so its caller cannot
// tell an unknown name from a DSP that gave no answer.
TEST_F(BlockBase, EveryFailedLookUpFailsTheConnectionAndLeavesTheHandle)
{
    const uint32_t module = server.addModule(server.find("OA"), "P1");
    const uint32_t level = server.addParam(module, "Level", -10, 10);
    compileAt(block, "OA/P1");
    block.connect(&browser);
    IModuleBrowser::ParamID param;
    block.connectParam("Level", param);
    ASSERT_EQ(level, param.address.GetUint());
    // Starts from a non-zero address, so that overwriting it with an empty id would show in the
    // comparison.
    const IModuleBrowser::MeterID meterBefore(CBrisantAddress(77u));

    const struct {
        const char* name;
        IModuleBrowser::RC result;
    } cases[] = {
        {"not resolved", IModuleBrowser::kNotResolved},
        {"no response", IModuleBrowser::kNoResponse},
        {"unexpected response", IModuleBrowser::kUnexpectedResponse},
        {"failure response", IModuleBrowser::kFailureResponse},
    };
    for (const auto& c : cases) {
        FailingLookupBrowser failing(c.result, &port);
        block.connect(&failing);
        EXPECT_EQ("Cannot locate tolvane parameter : OA/P1/Level",
                  messageOf<OV2::OV2Exception>([&] { block.connectParam("Level", param); }))
            << c.name;
        EXPECT_EQ(level, param.address.GetUint()) << c.name;
        IModuleBrowser::MeterID meter = meterBefore;
        EXPECT_EQ("Cannot locate tolvane parameter : OA/P1/Peak",
                  messageOf<OV2::OV2Exception>([&] { block.connectMeter("Peak", meter); }))
            << c.name;
        EXPECT_EQ(meterBefore, meter) << c.name;
    }
}

// A look-up the DSP never answers: the real browser's wait runs out.
TEST_F(BlockBase, ALookUpTheDspNeverAnswersFailsTheConnection)
{
    compileAt(block, "OA/P1");
    block.connect(&browser);
    // Set after connect, so that the look-ups are what runs into the wait. The server has no
    // module P1 here, which makes no difference as no answer arrives.
    port.silent = true;
    IModuleBrowser::ParamID param;
    EXPECT_EQ("Cannot locate tolvane parameter : OA/P1/Level",
              messageOf<OV2::OV2Exception>([&] { block.connectParam("Level", param); }));
    IModuleBrowser::MeterID meter;
    EXPECT_EQ("Cannot locate tolvane parameter : OA/P1/Peak",
              messageOf<OV2::OV2Exception>([&] { block.connectMeter("Peak", meter); }));
}

// Reporting to the parent does not depend on a connection: the set gives one report. The request
// count covers the whole test, so it also shows that connecting and disconnecting this block send
// nothing.
TEST_F(BlockBase, ADisconnectedBlockHasNoBrowserAndStillReportsChanges)
{
    block.connect(&browser);
    block.disconnect();
    EXPECT_EQ(nullptr, block.getBrowser());
    block.setParameterFromDouble(1, 2.0, DAParameterIndex(0, 0));
    ASSERT_EQ(1u, parent.reports.size());
    EXPECT_EQ(0, server.totalRequests());
}

} // namespace
} // namespace dsptest
