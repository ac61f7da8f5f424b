/*
 * Runs the client against a simulated DSP: making blocks, compiling a design into DSP objects and
 * routes, connecting, ticking, muting and reporting errors. The first fixture makes two blocks by
 * hand and downloads a matching design itself; the second builds objects with wires and lets
 * compile derive the design from them. A design has to be on the server before connect can resolve
 * names and push values, and a disconnect comes before the design is loaded again. Many checks
 * compare the message types or the sets logged on the way to the DSP, so those logs are cleared
 * just before the step under test.
 */
#include <gmock/gmock.h>

#include <functional>

#include "DspTestRig.h"
#include "dsp/DATolvaneCompressor.h"
#include "dsp/DATolvaneFenrix.h"
#include "dsp/DATolvaneGEQ.h"
#include "dsp/DATolvaneGain.h"
#include "dsp/DATolvanePeq.h"
#include "dsp/DATolvanePeqBand.h"
#include "dsp/DATolvanePeqMbyN.h"
#include "dsp/OATolvaneClient.h"
#include "objects/Node.h"
#include "tests/support/SignalChain.h"

namespace dsptest {
namespace {

using OV2Tolvane::DATolvane;
using OV2Tolvane::OATolvaneClient;
using OV2Tolvane::OATolvaneException;

constexpr uint32_t kCompressorClass = OV2Tolvane::DATolvaneCompressor::kClassId;
constexpr uint32_t kGainClass = OV2Tolvane::DATolvaneGain::kClassId;

class Client : public DspRig {
protected:
    // The two interfaces have to be registered before blocks are made, since the blocks get the
    // parameters that the tests set and read from them.
    Client() : client(&browser)
    {
        auto* compType = new OV2::DeviceAbstractionInterface(kCompressorClass, "Compressor");
        addParameter<float>(*compType, pid(kCompressorClass, 2), "Threshold", 0, 1, 1, -60.0f, 0.0f);
        addParameter<float>(*compType, pid(kCompressorClass, 6), "GR", OV2::DAParameterBase::FLAG_SENSOR, 1, 1, -60.0f, 0.0f);
        addParameter<uint8_t>(*compType, pid(kCompressorClass, 7), "TM", OV2::DAParameterBase::FLAG_SENSOR, 1, 1, 0, 255);
        addParameter<float>(*compType, pid(kCompressorClass, 8), "IL", OV2::DAParameterBase::FLAG_SENSOR, 1, 1, -60.0f, 0.0f);
        OV2::test::addAudioPorts(*compType, pid(kCompressorClass, 20), pid(kCompressorClass, 21));
        client.addInterface(compType);
        auto* gainType = new OV2::DeviceAbstractionInterface(kGainClass, "Gain");
        addParameter<float>(*gainType, pid(kGainClass, 1), "Gain", 0, 2, 1, -100.0f, 10.0f);
        OV2::test::addAudioPorts(*gainType, pid(kGainClass, 20), pid(kGainClass, 21), 2);
        client.addInterface(gainType);
    }
    // The shutdown runs while the members and the rig are still alive. After this body, comp and
    // gain are destroyed before client because they are declared later, so the blocks still find a
    // living client when they leave its list.
    ~Client() override { client.shutdown(); }
    // Two blocks as a design would make them, downloaded into "OA".
    void makeDesign()
    {
        // The order of creation fixes the indices: block(0) is the compressor and block(1) the
        // gain.
        comp.reset(client.CreateDeviceAbstraction(kCompressorClass, 1, "Comp", nullptr));
        gain.reset(client.CreateDeviceAbstraction(kGainClass, 2, "Gain", nullptr));
        comp->setParentPO(&parent);
        gain->setParentPO(&parent);
        gain->setInstanceProperty("channels", OV2::PyxValue(int32_t{2}));
        comp->setParameterFromDouble(pid(kCompressorClass, 2), -20.0, DAParameterIndex(0, 0));
        gain->setParameterFromDouble(pid(kGainClass, 1), -3.0, DAParameterIndex(1, 0));
        // The label is the name followed by eight digits, which are zeros for a block that sits in
        // no object. The names given to the download have to equal these labels, or the blocks
        // would look below modules that do not exist.
        EXPECT_EQ("Gain00000000", OATolvaneClient::getDALabel(*gain));
        downloadDesign({{&block(0), "Comp00000000"}, {&block(1), "Gain00000000"}});
    }
    // Uses at(), so an index beyond the list throws and fails the test.
    DATolvane& block(std::size_t i) { return *client.getBlockDAs().at(i); }

    OATolvaneClient client;
    std::unique_ptr<OV2::DeviceAbstraction> comp, gain;
    // Passed to timerTick, which has to give it back unlocked.
    std::mutex modelLock;
};

TEST_F(Client, MakesAndListsBlocksOnlyForBlockClassIds)
{
    std::unique_ptr<OV2::DeviceAbstraction> c(client.CreateDeviceAbstraction(kCompressorClass, 1, "Comp", nullptr));
    EXPECT_NE(nullptr, dynamic_cast<OV2Tolvane::DATolvaneCompressor*>(c.get()));
    std::unique_ptr<OV2::DeviceAbstraction> plain(client.CreateDeviceAbstraction(104, 2, "Other", nullptr));
    EXPECT_EQ(nullptr, dynamic_cast<DATolvane*>(plain.get()));
    ASSERT_EQ(1u, client.getBlockDAs().size());
    EXPECT_EQ(c.get(), client.getBlockDAs()[0]);
    // Clearing makes the client forget the block without destroying it: c still owns it and is
    // used again below.
    client.clearDAs();
    EXPECT_TRUE(client.getBlockDAs().empty());
    EXPECT_EQ("Comp00000000", OATolvaneClient::getDALabel(*c));
}

TEST_F(Client, MakesTheEqualiserAndFenrixBlocksByClassId)
{
    struct Case {
        uint32_t classId;
        std::function<bool(OV2::DeviceAbstraction*)> isBlock;
    };
    const Case cases[] = {
        {102, [](OV2::DeviceAbstraction* d) { return dynamic_cast<OV2Tolvane::DATolvaneGEQ*>(d) != nullptr; }},
        {105, [](OV2::DeviceAbstraction* d) { return dynamic_cast<OV2Tolvane::DATolvanePeqBand*>(d) != nullptr; }},
        {106, [](OV2::DeviceAbstraction* d) { return dynamic_cast<OV2Tolvane::DATolvanePeqMbyN*>(d) != nullptr; }},
        {119, [](OV2::DeviceAbstraction* d) { return dynamic_cast<OV2Tolvane::DATolvaneFenrix*>(d) != nullptr; }},
        {121, [](OV2::DeviceAbstraction* d) { return dynamic_cast<OV2Tolvane::DATolvanePeq*>(d) != nullptr; }},
    };
    for (const Case& c : cases) {
        // Destroyed at the end of each pass, which also takes it off the list, so the next pass
        // finds only its own block there.
        std::unique_ptr<OV2::DeviceAbstraction> made(client.CreateDeviceAbstraction(c.classId, 1, "B", nullptr));
        EXPECT_TRUE(c.isBlock(made.get())) << c.classId;
        ASSERT_FALSE(client.getBlockDAs().empty());
        EXPECT_EQ(made.get(), client.getBlockDAs().back()) << c.classId;
    }
    client.clearDAs();
}

// The second round proves that nothing from the first connection is needed: disconnect takes the
// browser away, the design is downloaded again, and connect resolves and pushes from the start.
TEST_F(Client, ConnectPushesEveryValueAndWorksAgain)
{
    makeDesign();
    for (int round = 0; round < 2; ++round) {
        // Without this, the count of sets in the second round would include those of the first.
        browser.log.clear();
        client.connect();
        EXPECT_EQ(-20.0f, server.value(handle("Comp00000000", "Threshold"), 0, 0)) << round;
        // The server takes row, then column, while DAParameterIndex takes column, then row. The
        // gain set at DAParameterIndex(1, 0) is therefore found here at 0, 1.
        EXPECT_EQ(-3.0f, server.value(handle("Gain00000000", "Gain"), 0, 1)) << round;
        // The first gain element was never set by the test and is pushed all the same. In the
        // second round no value has changed, and still three go out.
        EXPECT_EQ(3u, sets().size()) << round; // one threshold and two gain elements
        client.disconnect();
        EXPECT_EQ(nullptr, block(0).getBrowser());
        // A second design download of the same blocks, as the wizard does.
        downloadDesign({{&block(0), "Comp00000000"}, {&block(1), "Gain00000000"}});
    }
}

TEST_F(Client, ConnectErrorsCarryThePrefixAndStopAtTheFailingBlock)
{
    client.CreateDeviceAbstraction(kCompressorClass, 1, "Comp", nullptr);
    // Takes ownership by way of the client's list, since the pointer returned by the line above
    // was not kept.
    comp.reset(client.getBlockDAs()[0]);
    try {
        // "Bypass" is the first name the compressor asks for. Its failure ends connect, and the
        // client puts its prefix before the text and the block's label behind it.
        client.connect(); // never compiled: its path is "/Bypass"
        FAIL() << "no error";
    } catch (const OATolvaneException& e) {
        EXPECT_STREQ("OpenArchitectureException:Cannot locate tolvane parameter : /Bypass (block Comp00000000)",
                     e.what());
    }
}

// Works without a design or a connect, because the parameter sits at the top level of the module
// tree. On the DSP, true arrives as 1 and false as 0.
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
    // The DSP calls this meter "Input Level" while the parameter is named "IL"; the two meet only
    // in the block, by the parameter's id.
    server.setValue(handle("Comp00000000", "Input Level"), 0, 0, -12.0f);
    block(0).startSensorRead(pid(kCompressorClass, 8), DAParameterIndex(0, 0));
    client.timerTick(modelLock, 50);
    EXPECT_EQ(-12.0, block(0).getParameterBase(pid(kCompressorClass, 8))->getValueAsDouble(DAParameterIndex(0, 0)));

    port.silent = true;
    // The first tick used up the mark. Without a new one the tick would read nothing, and the
    // error text expected below would not appear.
    block(0).startSensorRead(pid(kCompressorClass, 8), DAParameterIndex(0, 0));
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(client.timerTick(modelLock, 50));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("Cannot read tolvane meter"));
    // The failed read leaves the last good value, -12, in place.
    EXPECT_EQ(-12.0, block(0).getParameterBase(pid(kCompressorClass, 8))->getValueAsDouble(DAParameterIndex(0, 0)));
    EXPECT_TRUE(modelLock.try_lock()); // released after the tick
    modelLock.unlock();
}

// Disabling holds back connect and timerTick, but mute still reaches the DSP. The design is
// downloaded first, so a missing module cannot be what keeps the block without a browser.
TEST_F(Client, DisabledClientNeitherConnectsNorTicksButStillMutes)
{
    makeDesign();
    client.setEnabled(false);
    client.connect();
    EXPECT_EQ(nullptr, block(0).getBrowser());
    block(0).startSensorRead(pid(kCompressorClass, 8), DAParameterIndex(0, 0));
    client.timerTick(modelLock, 50);
    // The mark is still there because the tick never reached the block.
    EXPECT_TRUE(block(0).isDirty(pid(kCompressorClass, 8), DAParameterIndex(0, 0), false));
    client.mute(true);
    EXPECT_EQ(1.0f, server.value(server.find("Mute"), 0, 0));
}

// A design as the objects build it: VD 1 with the module path "OA", its
// input 0 feeding object 5 (a compressor), which feeds object 6 (a gain
// whose DA ports are its column 1), which feeds the VD's output 1.
class ClientCompile : public Client {
protected:
    // The chain makes its blocks through the client, so they land in the client's list in the
    // order of the addBlock calls and block(0) is again the compressor.
    ClientCompile() : chain(client, 1)
    {
        chain.vd->setInstanceProperty("OpenArchitecturePath", OV2::PyxValue(OV2::PyxString("OA")));
        chain.addBlock(chain.vd, 5, "C", kCompressorClass, 1, "Comp");
        OV2::PyxObject* g = chain.addBlock(chain.vd, 6, "G", kGainClass, 2, "Gain", 1);
        g->findDeviceAbstraction(2)->setInstanceProperty("channels", OV2::PyxValue(int32_t{2}));
        // An empty name means the VD itself, and the flag tells an output from an input. Seen from
        // inside, the VD's input is a source and its output a destination, so the first wire
        // starts at an input and the last one ends at an output.
        OV2::test::SignalChain::wire(chain.vd, "", 0, false, "C", 0, false);
        OV2::test::SignalChain::wire(chain.vd, "C", 0, true, "G", 0, false);
        OV2::test::SignalChain::wire(chain.vd, "G", 0, true, "", 1, true);
        block(0).setParameterFromDouble(pid(kCompressorClass, 2), -20.0, DAParameterIndex(0, 0));
        block(1).setParameterFromDouble(pid(kGainClass, 1), -3.0, DAParameterIndex(1, 0));
    }
    // The chain is a member of this class and is gone before the base destructor calls shutdown,
    // so the client has to drop its pointers to the chain's blocks here.
    ~ClientCompile() override { client.clearDAs(); }

    // Catches the client's own exception type only; any other escapes and fails the test. A run
    // that does not throw yields "no error", which then shows up in the comparison.
    std::string errorOf(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const OATolvaneException& e) {
            return e.what();
        }
        return "no error";
    }

    OV2::test::SignalChain chain;
};

TEST_F(ClientCompile, CompilesATwoBlockVDIntoItsModuleAndConnectsIt)
{
    ASSERT_EQ(2u, client.getBlockDAs().size());
    // Drops what was sent earlier, so that the list compared below holds the messages of this
    // compile alone.
    port.types.clear();
    client.compile(*chain.device.getNode());
    // One module look-up, each block's POSpec and property, three routes,
    // one reconfigure.
    EXPECT_EQ((std::vector<uint8_t>{0x8C, 0xA6, 0xA7, 0xA6, 0xA7, 0xA8, 0xA8, 0xA8, 0xA9}), port.types);
    const auto design = server.download(server.find("OA"));
    // The digits of a label come from the VD and the object: VD 1 with object 5 gives 01000005.
    EXPECT_EQ((std::vector<std::string>{"CCompressor Comp01000005", "CGain Gain01000006"}), design.createdObjects);
    EXPECT_EQ((std::vector<std::string>{"Comp01000005 channels 2", "Gain01000006 channels 2"}), design.properties);
    // In the order of the destinations: the VD output, then the DA in-ports
    // by object; the ports of objects 5 and 6 get no route.
    EXPECT_EQ((std::vector<std::string>{"Gain01000006:1>{Output}:1", "{Input}:0>Comp01000005:0",
                                        "Comp01000005:0>Gain01000006:1"}),
              design.routes);
    // Compile gives each block the VD's module path, a slash and its label; connect resolves the
    // parameters below that path.
    EXPECT_STREQ("OA/Comp01000005", block(0).getModulePath().c_str());
    EXPECT_STREQ("OA/Gain01000006", block(1).getModulePath().c_str());

    client.connect();
    EXPECT_EQ(-20.0f, server.value(server.find("OA/Comp01000005/Threshold"), 0, 0));
    EXPECT_EQ(-3.0f, server.value(server.find("OA/Gain01000006/Gain"), 0, 1));
}

TEST_F(ClientCompile, CompilingAndConnectingAgainAtRunTimeLoadsTheSameDesignAgain)
{
    client.compile(*chain.device.getNode());
    client.connect();
    // Taken after the first compile, as the measure for the reloads below.
    const auto first = server.download(server.find("OA"));
    for (int round = 0; round < 2; ++round) {
        // What the wizard does when it reloads the chain.
        client.disconnect();
        client.mute(true);
        // Cleared after the mute, whose own message would otherwise stand at the head of the list.
        port.types.clear();
        client.compile(*chain.device.getNode());
        // The whole design again: the module look-up, each block's POSpec
        // and property, three routes, one reconfigure.
        EXPECT_EQ((std::vector<uint8_t>{0x8C, 0xA6, 0xA7, 0xA6, 0xA7, 0xA8, 0xA8, 0xA8, 0xA9}), port.types) << round;
        // Connect comes before the mute is lifted, so the new DSP blocks have their values by the
        // time sound returns.
        client.connect();
        client.mute(false);
        const auto again = server.download(server.find("OA"));
        EXPECT_EQ(first.createdObjects, again.createdObjects) << round;
        EXPECT_EQ(first.routes, again.routes) << round;
        // The reconfigure made new DSP blocks: the values were pushed again.
        EXPECT_EQ(-20.0f, server.value(server.find("OA/Comp01000005/Threshold"), 0, 0)) << round;
        EXPECT_EQ(-3.0f, server.value(server.find("OA/Gain01000006/Gain"), 0, 1)) << round;
        EXPECT_EQ(0.0f, server.value(server.find("Mute"), 0, 0)) << round;
    }
}

TEST_F(ClientCompile, AVDWithoutAModulePathOrADisabledClientSendsNothing)
{
    // An empty value takes the module path away, and compile then passes the VD over without even
    // a look-up.
    chain.vd->setInstanceProperty("OpenArchitecturePath", OV2::PyxValue());
    port.types.clear();
    client.compile(*chain.vd);
    EXPECT_TRUE(port.types.empty());
    chain.vd->setInstanceProperty("OpenArchitecturePath", OV2::PyxValue(OV2::PyxString("OA")));
    client.setEnabled(false);
    // Both ways in are tried while disabled, from the device's node and from the VD itself. The
    // empty module path checked at the end shows that the blocks were not compiled either.
    client.compile(*chain.device.getNode());
    client.compile(*chain.vd);
    EXPECT_TRUE(port.types.empty());
    EXPECT_STREQ("", block(0).getModulePath().c_str());
}

TEST_F(ClientCompile, AModuleTheDspLacksEndsTheCompileBeforeAnyBlockIsSpecified)
{
    chain.vd->setInstanceProperty("OpenArchitecturePath", OV2::PyxValue(OV2::PyxString("Missing")));
    port.types.clear();
    // The prefix stands twice when compile enters through the device's node; the tests below that
    // compile the VD directly get it once.
    EXPECT_EQ("OpenArchitectureException:OpenArchitectureException:Cannot locate tolvane module : Missing (result 1)",
              errorOf([&] { client.compile(*chain.device.getNode()); }));
    // The look-up of the module is the only message sent, so the failure comes before any POSpec.
    EXPECT_EQ((std::vector<uint8_t>{0x8C}), port.types);
    EXPECT_TRUE(server.download(Platform::SimBrisantServer::kRoot).createdObjects.empty()); // nothing at the root
}

TEST_F(ClientCompile, AWiredDAThatIsNoDspBlockIsNamedInTheError)
{
    auto* plainType = new OV2::DeviceAbstractionInterface(104, "Plain");
    OV2::test::addAudioPorts(*plainType, pid(104, 20), pid(104, 21));
    client.addInterface(plainType);
    chain.addBlock(chain.vd, 7, "P", 104, 1, "Plain");
    // Wired to the VD's input 1, which makes the plain DA a destination that needs a route. As
    // object 7 of VD 1 it is reported as Plain01000007.
    OV2::test::SignalChain::wire(chain.vd, "", 1, false, "P", 0, false);
    EXPECT_EQ("OpenArchitectureException:Device abstraction Plain01000007 has audio ports but is no DSP block",
              errorOf([&] { client.compile(*chain.vd); }));
}

TEST_F(ClientCompile, AWiringLoopThroughObjectPortsIsAnError)
{
    // Objects 8 and 9 pass their input to their output and feed each other;
    // the VD's output 0 hears object 8.
    for (uint32_t id : {8u, 9u}) {
        OV2::PyxObject* object = OV2::test::SignalChain::addObject(chain.vd, id, id == 8 ? "L1" : "L2");
        OV2::test::SignalChain::wire(object, "", 0, false, "", 0, true);
    }
    OV2::test::SignalChain::wire(chain.vd, "L1", 0, true, "L2", 0, false);
    OV2::test::SignalChain::wire(chain.vd, "L2", 0, true, "L1", 0, false);
    // Traced back from this output, the path runs through L1's output and input, then L2's output
    // and input, and arrives at L1's output again without meeting a source.
    OV2::test::SignalChain::wire(chain.vd, "L1", 0, true, "", 0, true);
    // Only the start of the text is compared; the port at which the loop is noticed is left open.
    EXPECT_THAT(errorOf([&] { client.compile(*chain.vd); }),
                ::testing::StartsWith("OpenArchitectureException:Wiring loop through object ports at "));
}

} // namespace
} // namespace dsptest
