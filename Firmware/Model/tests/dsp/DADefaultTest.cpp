#include <gmock/gmock.h>

#include "DspTestRig.h"
#include "dsp/DADefault.h"

namespace dsptest {
namespace {

using OV2::DAParameterBase;
using OV2::PyxString;
using OV2::PyxValue;

class DADefaultTest : public DspRig {
protected:
    DADefaultTest() : type(1, "Default")
    {
        const uint32_t root = server.addModule(Platform::SimBrisantServer::kRoot, "Pelko Root");
        const uint32_t out = server.addModule(server.addModule(root, "Mixer"), "Out");
        level = server.addParam(out, "Level", -100, 10, 3, 2);
        peak = server.addMeter(out, "Peak", 1, 1);
        addParameter<float>(type, 1, "p_Level", 0, 2, 3, -100.0f, 10.0f);
        addParameter<float>(type, 2, "p_Peak", DAParameterBase::FLAG_SENSOR, 1, 1, -100.0f, 10.0f);
        addParameter<float>(type, 3, "Level_p_x", 0, 1, 1, -100.0f, 10.0f);
        da = std::make_unique<DADefault>(4, "Out", type, nullptr, browser);
        da->setParentPO(&parent);
        da->setInstanceProperty("p_Level", PyxValue(PyxString("Mixer/Out/Level")));
        da->setInstanceProperty("p_Peak", PyxValue(PyxString("Mixer/Out/Peak")));
        da->setInstanceProperty("Level_p_x", PyxValue(PyxString("Mixer/Out/Level")));
    }
    OV2::DeviceAbstractionInterface type;
    std::unique_ptr<DADefault> da;
    uint32_t level = 0, peak = 0;
};

TEST_F(DADefaultTest, BindsPPropertiesBelowPelkoRootAndSendsColumnByColumn)
{
    da->init();
    ASSERT_EQ(1u, da->getParamIds().size());
    EXPECT_EQ(level, da->getParamIds().at(1).address.GetUint());
    ASSERT_EQ(1u, da->getMeterIds().size());
    EXPECT_EQ(peak, da->getMeterIds().at(2).address.GetUint());

    da->lock();
    for (uint32_t row = 0; row < 3; ++row) {
        for (uint32_t column = 0; column < 2; ++column) {
            da->setParameterFromDouble(1, -1.0 - column - 10 * row, DAParameterIndex(column, row));
        }
    }
    da->setParameterFromDouble(3, 5.0, DAParameterIndex(0, 0)); // unbound: cleared, not sent
    EXPECT_TRUE(browser.log.empty());
    da->unlock();
    const std::vector<std::pair<int32_t, int32_t>> order = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    ASSERT_EQ(order.size(), browser.log.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Request r = browser.log[i];
        EXPECT_EQ(level, r.handle);
        EXPECT_EQ(order[i], std::make_pair(r.row, r.column));
        EXPECT_EQ(-1.0f - r.column - 10 * r.row, r.value);
        EXPECT_EQ(r.value, server.value(level, r.row, r.column));
    }
    EXPECT_FALSE(da->isDirty(3, DAParameterIndex(0, 0), false));
}

TEST_F(DADefaultTest, ReadsBoundSensorsAndKeepsTheValueWhenTheReadFails)
{
    da->init();
    server.setValue(peak, 0, 0, -4.5f);
    EXPECT_EQ(-4.5, da->getParameterAsDouble(2, DAParameterIndex(0, 0)));
    EXPECT_EQ(1u, parent.reports.size());

    port.silent = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-4.5, da->getParameterAsDouble(2, DAParameterIndex(0, 0)));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("Out: cannot read p_Peak"));
}

TEST_F(DADefaultTest, APPropertyWithoutItsParameterStopsTheBinding)
{
    da->setInstanceProperty("p_Absent", PyxValue(PyxString("Mixer/Out/Level")));
    EXPECT_THROW(da->init(), OV2::BadDAParameterException);
    EXPECT_TRUE(da->getParamIds().empty()); // "p_Level" comes after "p_Absent"
    EXPECT_TRUE(da->getMeterIds().empty());
}

} // namespace
} // namespace dsptest
