/*
 * Tests a device abstraction that is bound by its instance properties and reaches the DSP through
 * the driver. On init, a property whose name begins with "p_" has its value looked up as a path
 * below "Pelko Root", and the id found is filed under the parameter of the same name, as a meter
 * if that is a sensor. Sets and sensor reads then use these ids. A simulated DSP answers the
 * frames from a module tree, and the fixture logs look-ups and sets on their way there. The driver
 * has to be started before init for the ids to be found.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DspTestRig.h"
#include "driver/DSPDriver.h"
#include "dsp/DADefault.h"
#include "net/InterfaceTable.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "sim/SimulatedCodec.h"
#include "sim/SimulatedDsp.h"

namespace dsptest {
namespace {

using OV2::DAParameterBase;
using OV2::PyxString;
using OV2::PyxValue;

// A started DSP driver on the simulated board, its DSP answering from a
// module tree that holds "Pelko Root/Mixer/Out" with the param Level (3 x 2)
// and the meter Peak; the sets that reach the DSP are logged.
class DADefaultTest : public ::testing::Test {
protected:
    DADefaultTest() : type(1, "Default")
    {
        const uint32_t root = server.addModule(Platform::SimBrisantServer::kRoot, "Pelko Root");
        const uint32_t out = server.addModule(server.addModule(root, "Mixer"), "Out");
        // The server takes rows first, so this is 3 rows by 2 columns. The parameter type below
        // takes columns first and says 2, 3 for the same matrix.
        level = server.addParam(out, "Level", -100, 10, 3, 2);
        peak = server.addMeter(out, "Peak", 1, 1);
        addParameter<float>(type, 1, "p_Level", 0, 2, 3, -100.0f, 10.0f);
        addParameter<float>(type, 2, "p_Peak", DAParameterBase::FLAG_SENSOR, 1, 1, -100.0f, 10.0f);
        // Here "p_" stands in the middle of the name and not at its start, so the parameter stays
        // unbound.
        addParameter<float>(type, 3, "Level_p_x", 0, 1, 1, -100.0f, 10.0f);
    }

    void SetUp() override
    {
        Platform::board().reset();
        Platform::resetHostSettings();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/dadefault-test-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        flashRoot = folder;
        Platform::setFlashRoot(flashRoot);
        Platform::setDspcmdPort(0);
        // An empty table fakes a host without interfaces; the nullopt passed in TearDown ends the
        // faking.
        Platform::setFakeInterfaceTable(std::vector<Platform::InterfaceEntry>{});
        codec = std::make_unique<Platform::SimulatedCodec>();
        Platform::SimulatedDsp::Options options;
        options.running = true;
        dsp = std::make_unique<Platform::SimulatedDsp>(options);
        // Has to be in place before the driver starts, because Start already exchanges frames with
        // the DSP.
        dsp->setFrameHandler([this](const Bytes& frame) { return answer(frame); });
        driver = std::make_unique<DSPDriver>();
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(driver->Start(false));
        ::testing::internal::GetCapturedStderr();
        sets.clear(); // the driver's own start-up sets
        // Left without init, so that a test can change the properties first.
        da = make(*driver);
    }

    // Users go before what they use: da refers to the driver, and the driver talks to the DSP. The
    // shared board and host settings are reset last, so the next test does not inherit them.
    void TearDown() override
    {
        da.reset();
        driver.reset();
        dsp.reset();
        codec.reset();
        Platform::setFakeInterfaceTable(std::nullopt);
        Platform::resetHostSettings();
        Platform::board().reset();
        std::system(("rm -rf '" + flashRoot + "'").c_str());
    }

    std::unique_ptr<DADefault> make(DSPDriver& through)
    {
        auto made = std::make_unique<DADefault>(4, "Out", type, nullptr, through);
        made->setParentPO(&parent);
        made->setInstanceProperty("p_Level", PyxValue(PyxString("Mixer/Out/Level")));
        made->setInstanceProperty("p_Peak", PyxValue(PyxString("Mixer/Out/Peak")));
        // Has the same valid path as p_Level, so its name alone decides that it is not bound.
        made->setInstanceProperty("Level_p_x", PyxValue(PyxString("Mixer/Out/Level")));
        return made;
    }

    // Sits between the driver and the server: it logs named look-ups and messages of type 0x92,
    // then passes the frame on unchanged, so logging does not affect the reply.
    Bytes answer(const Bytes& frame)
    {
        const std::string named = Platform::simNamedLookUp(frame);
        if (!named.empty())
            lookUps.push_back(named);
        Platform::SimBrisantMessage request;
        std::string error;
        uint32_t handle = 0;
        if (Platform::decodeSimBrisant(frame, request, error) && request.type == 0x92 &&
            Platform::simHandleFromAddress(request.address, handle)) {
            // Each read moves the reader forward, so these have to follow the order of the
            // payload: value, row, column.
            Platform::SimPayloadReader in(request.payload);
            const float value = in.f32();
            const int32_t row = in.int32();
            const int32_t column = in.int32();
            sets.push_back({'S', handle, row, column, value});
        }
        return server.answer(frame);
    }

    Platform::SimBrisantServer server;
    OV2::DeviceAbstractionInterface type;
    ReportingObject parent;
    std::string flashRoot;
    std::unique_ptr<Platform::SimulatedCodec> codec;
    std::unique_ptr<Platform::SimulatedDsp> dsp;
    std::unique_ptr<DSPDriver> driver;
    std::unique_ptr<DADefault> da;
    std::vector<Request> sets;
    std::vector<std::string> lookUps; // "0x8C name" and the like, in order
    uint32_t level = 0, peak = 0;
};

TEST_F(DADefaultTest, BindsPPropertiesBelowPelkoRootAndSendsColumnByColumnThroughTheDriver)
{
    da->init();
    // Three properties give one param and one meter, filed under the parameter ids 1 and 2;
    // Level_p_x gives none.
    ASSERT_EQ(1u, da->getParamIds().size());
    EXPECT_EQ(level, da->getParamIds().at(1).address.GetUint());
    ASSERT_EQ(1u, da->getMeterIds().size());
    EXPECT_EQ(peak, da->getMeterIds().at(2).address.GetUint());

    // Changes made under the lock are only collected; unlock sends them together.
    da->lock();
    for (uint32_t row = 0; row < 3; ++row) {
        for (uint32_t column = 0; column < 2; ++column) {
            // The value tells its own place: row 2, column 1 gives -1 - 1 - 20 = -22. A swap of
            // row and column on the way would therefore show.
            da->setParameterFromDouble(1, -1.0 - column - 10 * row, DAParameterIndex(column, row));
        }
    }
    da->setParameterFromDouble(3, 5.0, DAParameterIndex(0, 0)); // unbound: cleared, not sent
    EXPECT_TRUE(sets.empty());
    da->unlock();
    // Pairs of row and column with the row running fastest. The loops above wrote row by row, so
    // the order of sending does not follow the order of setting.
    const std::vector<std::pair<int32_t, int32_t>> order = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    ASSERT_EQ(order.size(), sets.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Request r = sets[i];
        EXPECT_EQ(level, r.handle);
        EXPECT_EQ(order[i], std::make_pair(r.row, r.column));
        EXPECT_EQ(-1.0f - r.column - 10 * r.row, r.value);
        EXPECT_EQ(r.value, server.value(level, r.row, r.column));
    }
    EXPECT_FALSE(da->isDirty(3, DAParameterIndex(0, 0), false));
}

// Each binding resolves its module path on the DSP anew, the meter's too.
TEST_F(DADefaultTest, EachBindingWalksItsModulePathOnTheWire)
{
    // Drops whatever was logged while the driver started.
    lookUps.clear();
    // Two bindings make eight look-ups: three modules each, then 0x8D for the param or 0x8E for
    // the meter.
    da->init();
    EXPECT_EQ((std::vector<std::string>{"0x8C Pelko Root", "0x8C Mixer", "0x8C Out", "0x8D Level", "0x8C Pelko Root",
                                        "0x8C Mixer", "0x8C Out", "0x8E Peak"}),
              lookUps);
}

TEST_F(DADefaultTest, ReadsBoundSensorsAndKeepsTheValueWhenTheReadFails)
{
    da->init();
    server.setValue(peak, 0, 0, -4.5f);
    // Asking for a bound sensor's value reads it from the DSP on the spot, and the change is
    // reported to the parent.
    EXPECT_EQ(-4.5, da->getParameterAsDouble(2, DAParameterIndex(0, 0)));
    EXPECT_EQ(1u, parent.reports.size());

    server.failReads(peak);
    // The server now holds a different value, so getting -4.5 again proves that the old one was
    // kept. The report count stays at 1, as nothing changed.
    server.setValue(peak, 0, 0, -9.0f);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-4.5, da->getParameterAsDouble(2, DAParameterIndex(0, 0)));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("Out: cannot read p_Peak (0, 0)"));
    EXPECT_EQ(1u, parent.reports.size());
}

TEST_F(DADefaultTest, APPropertyWithoutItsParameterStopsTheBinding)
{
    // The path is valid; only the parameter named p_Absent does not exist. The exception leaves
    // init at once, so the properties that follow stay unbound.
    da->setInstanceProperty("p_Absent", PyxValue(PyxString("Mixer/Out/Level")));
    EXPECT_THROW(da->init(), OV2::BadDAParameterException);
    EXPECT_TRUE(da->getParamIds().empty()); // "p_Level" comes after "p_Absent"
    EXPECT_TRUE(da->getMeterIds().empty());
}

TEST_F(DADefaultTest, APathTheDspLacksKeepsTheEmptyIdAndADriverThatIsDownIsNotCalled)
{
    // Only the last step of the path is wrong; the modules before it are found.
    da->setInstanceProperty("p_Level", PyxValue(PyxString("Mixer/Out/Nothing")));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    da->init();
    const std::string reported = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(reported, ::testing::HasSubstr("Pelko Root/Mixer/Out/Nothing"));
    // A failed look-up still files an entry, with an address of size 0, so finding the id in the
    // map does not mean that it is bound.
    ASSERT_EQ(1u, da->getParamIds().count(1));
    EXPECT_EQ(0u, da->getParamIds().at(1).address.GetSize());

    // Never started, so it has no link to the DSP, although the fixture's own driver is still up.
    DSPDriver stopped;
    auto idle = make(stopped);
    ::testing::internal::CaptureStderr();
    idle->init();
    idle->setParameterFromDouble(1, -2.0, DAParameterIndex(0, 0));
    // The sensor keeps its starting value of 0 because no read takes place.
    EXPECT_EQ(0.0, idle->getParameterAsDouble(2, DAParameterIndex(0, 0)));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("Out: DSP link down"));
    // Both bindings still have their entry, one param and one meter, as with a name that is not
    // found.
    EXPECT_EQ(2u, idle->getParamIds().size() + idle->getMeterIds().size());
    EXPECT_TRUE(sets.empty());
}

} // namespace
} // namespace dsptest
