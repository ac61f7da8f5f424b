#include <gmock/gmock.h>

#include "DspTestRig.h"
#include "dsp/DATolvaneCompressor.h"
#include "dsp/DATolvaneGain.h"
#include "dsp/OATolvaneClient.h"

namespace dsptest {
namespace {

using OV2Tolvane::DATolvane;
using OV2Tolvane::OATolvaneClient;
using OV2Tolvane::OATolvaneException;

constexpr uint32_t kComp = OV2Tolvane::DATolvaneCompressor::kClassId;
constexpr uint32_t kGain = OV2Tolvane::DATolvaneGain::kClassId;

class Client : public DspRig {
protected:
    Client() : client(&browser)
    {
        auto* compType = new OV2::DeviceAbstractionInterface(kComp, "Compressor");
        addParameter<float>(*compType, pid(kComp, 2), "Threshold", 0, 1, 1, -60.0f, 0.0f);
        addParameter<float>(*compType, pid(kComp, 6), "GR", OV2::DAParameterBase::FLAG_SENSOR, 1, 1, -60.0f, 0.0f);
        addParameter<uint8_t>(*compType, pid(kComp, 7), "TM", OV2::DAParameterBase::FLAG_SENSOR, 1, 1, 0, 255);
        addParameter<float>(*compType, pid(kComp, 8), "IL", OV2::DAParameterBase::FLAG_SENSOR, 1, 1, -60.0f, 0.0f);
        client.addInterface(compType);
        auto* gainType = new OV2::DeviceAbstractionInterface(kGain, "Gain");
        addParameter<float>(*gainType, pid(kGain, 1), "Gain", 0, 2, 1, -100.0f, 10.0f);
        client.addInterface(gainType);
    }
    ~Client() override { client.shutdown(); }
    // Two blocks as a design would make them, downloaded into "OA".
    void makeDesign()
    {
        comp.reset(client.CreateDeviceAbstraction(kComp, 1, "Comp", nullptr));
        gain.reset(client.CreateDeviceAbstraction(kGain, 2, "Gain", nullptr));
        comp->setParentPO(&parent);
        gain->setParentPO(&parent);
        gain->setInstanceProperty("channels", OV2::PyxValue(int32_t{2}));
        comp->setParameterFromDouble(pid(kComp, 2), -20.0, DAParameterIndex(0, 0));
        gain->setParameterFromDouble(pid(kGain, 1), -3.0, DAParameterIndex(1, 0));
        EXPECT_EQ("Gain00000000", OATolvaneClient::getDALabel(*gain));
        downloadDesign({{&block(0), "Comp00000000"}, {&block(1), "Gain00000000"}});
    }
    DATolvane& block(std::size_t i) { return *client.getBlockDAs().at(i); }

    OATolvaneClient client;
    std::unique_ptr<OV2::DeviceAbstraction> comp, gain;
    std::mutex modelLock;
};

TEST_F(Client, MakesAndListsBlocksOnlyForBlockClassIds)
{
    std::unique_ptr<OV2::DeviceAbstraction> c(client.CreateDeviceAbstraction(kComp, 1, "Comp", nullptr));
    EXPECT_NE(nullptr, dynamic_cast<OV2Tolvane::DATolvaneCompressor*>(c.get()));
    std::unique_ptr<OV2::DeviceAbstraction> plain(client.CreateDeviceAbstraction(104, 2, "Other", nullptr));
    EXPECT_EQ(nullptr, dynamic_cast<DATolvane*>(plain.get()));
    ASSERT_EQ(1u, client.getBlockDAs().size());
    EXPECT_EQ(c.get(), client.getBlockDAs()[0]);
    client.clearDAs();
    EXPECT_TRUE(client.getBlockDAs().empty());
    EXPECT_EQ("Comp00000000", OATolvaneClient::getDALabel(*c));
}

TEST_F(Client, ConnectPushesEveryValueAndWorksAgain)
{
    makeDesign();
    for (int round = 0; round < 2; ++round) {
        browser.log.clear();
        client.connect();
        EXPECT_EQ(-20.0f, server.value(handle("Comp00000000", "Threshold"), 0, 0)) << round;
        EXPECT_EQ(-3.0f, server.value(handle("Gain00000000", "Gain"), 0, 1)) << round;
        EXPECT_EQ(3u, sets().size()) << round; // one threshold and two gain elements
        client.disconnect();
        EXPECT_EQ(nullptr, block(0).getBrowser());
        // A second design download of the same blocks, as the wizard does.
        downloadDesign({{&block(0), "Comp00000000"}, {&block(1), "Gain00000000"}});
    }
}

TEST_F(Client, ConnectErrorsCarryThePrefixAndStopAtTheFailingBlock)
{
    client.CreateDeviceAbstraction(kComp, 1, "Comp", nullptr);
    comp.reset(client.getBlockDAs()[0]);
    try {
        client.connect(); // never compiled: its path is "/Bypass"
        FAIL() << "no error";
    } catch (const OATolvaneException& e) {
        EXPECT_STREQ("OpenArchitectureException:Cannot locate tolvane parameter : /Bypass", e.what());
    }
}

TEST_F(Client, MuteSetsTheTopLevelMute)
{
    const uint32_t muteParam = server.find("Mute");
    client.mute(true);
    EXPECT_EQ(1.0f, server.value(muteParam, 0, 0));
    client.mute(false);
    EXPECT_EQ(0.0f, server.value(muteParam, 0, 0));
}

TEST_F(Client, TickReadsDueSensorsAndOneSilentReadDoesNotStopTheOthers)
{
    makeDesign();
    client.connect();
    server.setValue(handle("Comp00000000", "Input Level"), 0, 0, -12.0f);
    block(0).startSensorRead(pid(kComp, 8), DAParameterIndex(0, 0));
    client.timerTick(modelLock, 50);
    EXPECT_EQ(-12.0, block(0).getParameterBase(pid(kComp, 8))->getValueAsDouble(DAParameterIndex(0, 0)));

    port.silent = true;
    block(0).startSensorRead(pid(kComp, 8), DAParameterIndex(0, 0));
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(client.timerTick(modelLock, 50));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("Cannot read tolvane meter"));
    EXPECT_EQ(-12.0, block(0).getParameterBase(pid(kComp, 8))->getValueAsDouble(DAParameterIndex(0, 0)));
    EXPECT_TRUE(modelLock.try_lock()); // released after the tick
    modelLock.unlock();
}

TEST_F(Client, DisabledClientNeitherConnectsNorTicksButStillMutes)
{
    makeDesign();
    client.setEnabled(false);
    client.connect();
    EXPECT_EQ(nullptr, block(0).getBrowser());
    block(0).startSensorRead(pid(kComp, 8), DAParameterIndex(0, 0));
    client.timerTick(modelLock, 50);
    EXPECT_TRUE(block(0).isDirty(pid(kComp, 8), DAParameterIndex(0, 0), false));
    client.mute(true);
    EXPECT_EQ(1.0f, server.value(server.find("Mute"), 0, 0));
}

} // namespace
} // namespace dsptest
