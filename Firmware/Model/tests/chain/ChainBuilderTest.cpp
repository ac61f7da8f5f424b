// Building a chain description into a configuration's VD instance: the
// objects with their ids, attributes and SV values, and the wires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Configuration.h"
#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/Exceptions.h"
#include "exceptions/OV2Exception.h"
#include "tunings/tests/configstring/ByteProperties.h"

namespace OV2 {
namespace {

// A wire as text: "A.0>B.1" for outputs to inputs by index, "VD.2>B.0" for a
// VD input, "A:LowLeft>VD:Out1" for ports by name.
std::string describe(const Wire& wire)
{
    // An empty object name stands for the VD itself. The index is written only for a port without
    // a name, so the index of a named port is not compared by these tests.
    const auto end = [](const PyxString& object, const PyxString& port, uint32_t index) {
        return (object.empty() ? std::string("VD") : std::string(object)) +
               (port.empty() ? "." + std::to_string(index) : ":" + port);
    };
    return end(wire.getStartObject(), wire.getStartPort(), wire.getStartPortIndex()) + ">" +
           end(wire.getEndObject(), wire.getEndPort(), wire.getEndPortIndex());
}

// Keeps the order in which the wires were added, so the comparisons below check the order of
// wiring as well as the wires themselves.
std::vector<std::string> wires(const ConfigVDInstance& vd)
{
    std::vector<std::string> out;
    for (const Wire& wire : vd.getWires())
        out.push_back(describe(wire));
    return out;
}

// These six wires close the list in each wiring tested here, whatever the chain holds, even when
// it is empty. They name OutputGains whether or not the description has an object of that name.
const std::vector<std::string> kOutputWires = {"OutputGains:LowLeft>VD:Out1",  "OutputGains:LowRight>VD:Out2",
                                               "OutputGains:MidLeft>VD:Out3",  "OutputGains:MidRight>VD:Out4",
                                               "OutputGains:HighLeft>VD:Out5", "OutputGains:HighRight>VD:Out6"};

std::vector<std::string> withOutputs(std::vector<std::string> chain)
{
    chain.insert(chain.end(), kOutputWires.begin(), kOutputWires.end());
    return chain;
}

TEST(ChainBuilder, MixerAndStereoGEQGiveTheirExactWires)
{
    VellWizardGuiHelper helper;
    // Three inputs take VD.0 to VD.2, and the two outputs match the two channels of the GEQ, so
    // the GEQ needs no VD input of its own.
    ConfigProperties mixer = bytes({{"NumInputs", 3}, {"NumOutputs", 2}});
    ConfigProperties geq = bytes({{"NumChans", 2}});
    ASSERT_EQ(helper.addPO("TarvoxMixer", "Mixer", 1, 0, &mixer), 1);
    ASSERT_EQ(helper.addPO("TarvoxGEQ", "StereoGEQ", 1, 1, &geq), 1);
    ConfigVDInstance vd;
    helper.addChildObjectsToVd(vd);
    helper.vDoWiring(vd);
    EXPECT_EQ(wires(vd), withOutputs({"VD.0>Mixer.0", "VD.1>Mixer.1", "VD.2>Mixer.2", "Mixer.0>StereoGEQ.0",
                                      "Mixer.1>StereoGEQ.1"}));
    ASSERT_EQ(vd.getChildren().size(), 2u);
    // An id is 100 times the slot plus one, plus the row, where addPO takes the row third and the
    // slot fourth. Mixer in row 1, slot 0 gives 100 * 1 + 1 = 101; StereoGEQ in row 1, slot 1
    // gives 100 * 2 + 1 = 201.
    EXPECT_EQ(vd.getChildren().front().getObjectId(), 101u);
    EXPECT_EQ(vd.getChildren().back().getObjectId(), 201u);

    // The port counters are not reset, so a description is wired once: a
    // second wiring starts the GEQ at its next input and finds no free output.
    ConfigVDInstance again;
    // Wiring works from the helper's rows and not from the VD's children: this VD was given no
    // objects and still gets wires that name them.
    helper.vDoWiring(again);
    // One VD input may feed two objects: VD.0 and VD.1 go to the mixer and to the GEQ here.
    EXPECT_EQ(wires(again),
              withOutputs({"VD.0>Mixer.0", "VD.1>Mixer.1", "VD.2>Mixer.2", "VD.0>StereoGEQ.1", "VD.1>StereoGEQ.2"}));
}

TEST(ChainBuilder, OutputGainsTakeTheCrossoverBandsInPairsAndMetersFollowThem)
{
    struct Case {
        int bands;
        std::vector<std::string> wires;
    } cases[] = {
        {3,
         {"VD.0>X.0", "VD.1>X.1", "X.0>OG.0", "X.1>OG.1", "X.2>OG.2", "X.3>OG.3", "X.4>OG.4", "X.5>OG.5", "OG.0>OM.0",
          "OG.1>OM.1", "OG.2>OM.2", "OG.3>OM.3", "OG.4>OM.4", "OG.5>OM.5"}},
        // One input slot and three bands: the pair row of the last band has no
        // further output, so its second gain takes the last source's output
        // 0; the rows below the crossover hold nothing and are not fed.
        {-3,
         {"VD.0>X.0", "X.0>OG.0", "X.1>OG.1", "X.2>OG.2", "X.0>OG.3", "OG.0>OM.0", "OG.1>OM.1", "OG.2>OM.2",
          "OG.3>OM.3", "OG.4>OM.4", "OG.5>OM.5"}},
    };
    for (const Case& c : cases) {
        VellWizardGuiHelper helper;
        // The sign of bands picks the slot count and its size is the band count. 3 gives two slots
        // of three bands, so two inputs and six outputs X.0 to X.5; -3 gives one slot of three
        // bands, so one input and three outputs.
        ConfigProperties crossover = c.bands > 0 ? bytes({{"NumSlots", 2}, {"NumBands", c.bands}})
                                                 : bytes({{"NumSlots", 1}, {"NumBands", -c.bands}});
        ASSERT_EQ(helper.addPO("TarvoxCrossover", "X", 1, 1, &crossover), 1);
        ASSERT_EQ(helper.addPO("vellTarvoxPelkoOutputGains", "OG", 1, 2), 1);
        // The meters are wired from the gains alone, so in the second case they still get six
        // wires, although only four gains are fed.
        ASSERT_EQ(helper.addPO("vellTarvoxPelkoOutputMeters", "OM", 1, 3), 1);
        ConfigVDInstance vd;
        helper.vDoWiring(vd);
        EXPECT_EQ(wires(vd), withOutputs(c.wires)) << c.bands;
    }
}

TEST(ChainBuilder, EmptyDescriptionGivesOnlyTheOutputWires)
{
    VellWizardGuiHelper helper;
    ConfigVDInstance vd;
    helper.addChildObjectsToVd(vd);
    helper.vDoWiring(vd);
    EXPECT_TRUE(vd.getChildren().empty());
    EXPECT_EQ(wires(vd), kOutputWires);
}

TEST(ChainBuilder, ObjectsCarryIdsAttributesAndSVValues)
{
    VellWizardGuiHelper helper;
    ConfigProperties floatDelay = {{"MaxDelay", PyxValue(10.0f)}};
    ConfigSVValues sv = {{"Gain", "3 dB"}};
    ASSERT_EQ(helper.addPO("TarvoxRTA", "RTA", 0, 0), 1);
    ASSERT_EQ(helper.addPO("TarvoxDelay", "FloatDelay", 1, 0, &floatDelay, &sv), 1);
    ASSERT_EQ(helper.addPO("TarvoxPEQ", "PEQ", 1, 12), 1);
    VellWizardGuiHelper fromText;
    fromText.setConfigString("PRESET,X,AUDIOPATH,CLASS,TarvoxDelay,ByteDelay,MaxDelay,10");
    ConfigVDInstance vd;
    helper.addChildObjectsToVd(vd);
    // Both helpers fill the same VD: the object read from text is appended after the three added
    // by name, which makes four children.
    fromText.addChildObjectsToVd(vd);
    ASSERT_EQ(vd.getChildren().size(), 4u);
    auto child = vd.getChildren().begin();
    EXPECT_EQ(child->getObjectId(), 100u);
    EXPECT_EQ(child->getClassId(), 1708);
    ++child;
    EXPECT_EQ(child->getObjectId(), 101u);
    EXPECT_EQ(child->getName(), "FloatDelay");
    // Only MaxDelay was passed in, so the other attribute comes from the building of the object
    // and not from this test.
    EXPECT_EQ(child->getSettings().getAttributeValues().size(), 2u);
    ++child;
    // Row 1, slot 12: 100 * 13 + 1 = 1301.
    EXPECT_EQ(child->getObjectId(), 1301u);
    ++child;
    EXPECT_EQ(child->getName(), "ByteDelay");
}

TEST(ChainBuilder, RefusesRepeatedIdsAndClassesItCannotPlace)
{
    VellWizardGuiHelper helper;
    // Row 100 of slot 0 gives 100 * 1 + 100 = 200, and row 0 of slot 1 gives 100 * 2 + 0 = 200.
    // addPO accepts both; the clash shows only when the objects are built.
    ASSERT_EQ(helper.addPO("TarvoxGEQ", "A", 100, 0), 1);
    ASSERT_EQ(helper.addPO("TarvoxGEQ", "B", 0, 1), 1);
    ConfigVDInstance vd;
    try {
        helper.addChildObjectsToVd(vd);
        // Reached only if nothing was thrown; without it a missing error would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const OV2Exception& error) {
        EXPECT_STREQ(error.what(), "Duplicate object ID : 200, creating new config\n");
    }
    // The refusal leaves no half-built chain: A, whose id was still free, is not in the VD either.
    EXPECT_TRUE(vd.getChildren().empty());

    VellWizardGuiHelper rta;
    ASSERT_EQ(rta.addPO("TarvoxGEQ", "G", 0, 0), 1);
    // An RTA can be built, as the test above shows, but in this place, with a GEQ to its left, the
    // wiring refuses its class.
    ASSERT_EQ(rta.addPO("TarvoxRTA", "RTA", 0, 1), 1);
    try {
        rta.vDoWiring(vd);
        ADD_FAILURE() << "no error";
    } catch (const OV2Exception& error) {
        EXPECT_STREQ(error.what(), "Unrecognised Class ID : 1708, wiring new config\n");
    }
    // Row 0, slot 1 is the RTA. Its class id is overwritten in place, past addPO, so that the
    // building itself meets a class it does not know.
    rta.getRows()[0][1].classId = 1703;
    try {
        rta.addChildObjectsToVd(vd);
        ADD_FAILURE() << "no error";
    } catch (const OV2Exception& error) {
        EXPECT_STREQ(error.what(), "Unrecognised Class ID : 1703, creating new config\n");
    }
}

TEST(ChainBuilder, InputsWithoutASourceTakeTheNextVDInput)
{
    VellWizardGuiHelper helper;
    ConfigProperties one = bytes({{"NumChans", 1}});
    ConfigProperties two = bytes({{"NumChans", 2}});
    // Slot 0 is left empty, so the first object has no source in its row. It uses up VD.0, and the
    // next input without a source goes on at VD.1.
    ASSERT_EQ(helper.addPO("TarvoxGEQ", "Mono", 0, 1, &one), 1);
    ASSERT_EQ(helper.addPO("TarvoxPEQ", "Stereo", 0, 2, &two), 1);
    ConfigVDInstance vd;
    helper.vDoWiring(vd);
    // Mono (slot 1) finds nothing left of it; Stereo takes Mono's one output,
    // then, finding nothing further left, the next VD input.
    EXPECT_EQ(wires(vd), withOutputs({"VD.0>Mono.0", "Mono.0>Stereo.0", "VD.1>Stereo.1"}));
}

} // namespace
} // namespace OV2
