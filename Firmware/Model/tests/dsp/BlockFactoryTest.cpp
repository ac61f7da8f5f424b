/*
 * Checks which concrete block class the client makes for a class id, and how its list of blocks
 * follows their lifetimes. The caller owns the objects made, while the client lists plain pointers
 * to those that are DSP blocks. A block must therefore leave the list when it is destroyed, and
 * both orders are run: block before client and client before block.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "DspTestRig.h"
#include "dsp/DATolvaneDelay.h"
#include "dsp/DATolvaneLevelAssist.h"
#include "dsp/DATolvaneLevelMeter.h"
#include "dsp/DATolvaneRealTimeAnalyzer.h"
#include "dsp/DATolvaneSignalGen.h"
#include "dsp/DATolvaneSubSynth.h"
#include "dsp/DATolvaneTunora.h"
#include "dsp/DATolvaneXOverElement.h"
#include "dsp/OATolvaneClient.h"

namespace dsptest {
namespace {

using namespace OV2Tolvane;

TEST(BlockFactory, MakesAndListsTheFilterDelayGeneratorAndMeasurementBlocks)
{
    Platform::SimBrisantServer server;
    LoopbackPort port(server);
    RecordingBrowser browser(Tolvane::String("DSP"), &port);
    OATolvaneClient client(&browser);
    struct Case {
        uint32_t classId;
        // Held by reference because a type_info cannot be copied; the object that typeid names
        // lives until the program ends.
        const std::type_info& block;
        const char* dspClass;
    };
    const Case cases[] = {{110, typeid(DATolvaneRealTimeAnalyzer), "CRealTimeAnalyzer"},
                          {111, typeid(DATolvaneSignalGen), "CSignalGenerator"},
                          {115, typeid(DATolvaneLevelMeter), "CLevelMeter"},
                          {116, typeid(DATolvaneXOverElement), "CCrossoverElement"},
                          {118, typeid(DATolvaneSubSynth), "CSubSynth"},
                          {120, typeid(DATolvaneDelay), "CDelay"},
                          {122, typeid(DATolvaneTunora), "CTunora"},
                          {123, typeid(DATolvaneLevelAssist), "CLevelAssist"}};
    std::vector<std::unique_ptr<OV2::DeviceAbstraction>> made;
    for (const Case& c : cases) {
        made.emplace_back(client.CreateDeviceAbstraction(c.classId, 1, "Block", nullptr));
        // typeid needs the object itself to find the dynamic type; given the pointer, it would
        // name the pointer type.
        const OV2::DeviceAbstraction& da = *made.back();
        EXPECT_EQ(c.block, typeid(da)) << c.classId;
        // Each creation must append one entry. The sizes match only while made holds nothing but
        // blocks, so the plain ids have to come after this loop.
        ASSERT_EQ(made.size(), client.getBlockDAs().size()) << c.classId;
        DATolvane* block = client.getBlockDAs().back();
        EXPECT_EQ(made.back().get(), block) << c.classId;
        Tolvane::String className;
        CPropertyCollection properties;
        Tolvane::String path("M/Block");
        block->compile(className, properties, path);
        EXPECT_STREQ(c.dspClass, className.c_str()) << c.classId;
    }
    // The ids between them that are not DSP blocks make plain DAs.
    for (uint32_t other : {112u, 117u}) {
        made.emplace_back(client.CreateDeviceAbstraction(other, 1, "Plain", nullptr));
        EXPECT_EQ(nullptr, dynamic_cast<DATolvane*>(made.back().get())) << other;
    }
    // Ten objects have been made by now, and eight of them are listed.
    EXPECT_EQ(8u, client.getBlockDAs().size());
    // This only empties the list; the objects still belong to made.
    client.clearDAs();
    client.shutdown();
}

// An object whose initialisation fails during activation is destroyed with
// its blocks; a later connect, disconnect or tick must not reach them.
TEST(BlockFactory, ADestroyedBlockLeavesTheClientsList)
{
    Platform::SimBrisantServer server;
    LoopbackPort port(server);
    RecordingBrowser browser(Tolvane::String("DSP"), &port);
    // Declared outside the inner scope, so this block is still alive when the client is destroyed
    // at the closing brace.
    std::unique_ptr<OV2::DeviceAbstraction> outlives;
    {
        OATolvaneClient client(&browser);
        std::unique_ptr<OV2::DeviceAbstraction> first(client.CreateDeviceAbstraction(120, 1, "First", nullptr));
        std::unique_ptr<OV2::DeviceAbstraction> second(client.CreateDeviceAbstraction(116, 2, "Second", nullptr));
        outlives.reset(client.CreateDeviceAbstraction(111, 3, "Third", nullptr));
        ASSERT_EQ(3u, client.getBlockDAs().size());

        // Removing the first of three also checks the order of the rest: Second moves to the front
        // and Third stays at the back.
        first.reset();
        ASSERT_EQ(2u, client.getBlockDAs().size());
        EXPECT_EQ(second.get(), client.getBlockDAs().front());
        EXPECT_EQ(outlives.get(), client.getBlockDAs().back());
        second.reset();
        EXPECT_EQ(1u, client.getBlockDAs().size());
        client.shutdown();
    }
    // The client went first: the block's own destruction must not reach it.
    outlives.reset();
}

} // namespace
} // namespace dsptest
