// Editing a description entry by entry, the port counters and the search for
// source objects that the chain wiring uses.
#include <gtest/gtest.h>

#include <vector>

#include "configstring/VellWizardGuiHelper.h"
#include "exceptions/Exceptions.h"
#include "tests/configstring/ByteProperties.h"

namespace OV2 {
namespace {

std::vector<int> outputs(ConfigObject& entry)
{
    std::vector<int> handed;
    for (int port = entry.getNextAvailableOutput(); port != -1; port = entry.getNextAvailableOutput())
        handed.push_back(port);
    return handed;
}

TEST(ConfigDescriptionEdit, AddRefusesBadArgumentsAndChangesNothing)
{
    VellWizardGuiHelper helper;
    EXPECT_EQ(helper.addPO("TarvoxGEQ", "G", 101, 0), 0);
    EXPECT_EQ(helper.addPO("TarvoxGEQ", "G", 0, 101), 0);
    EXPECT_EQ(helper.addPO("", "G", 0, 0), 0);
    EXPECT_EQ(helper.addPO("TarvoxGEQ", "", 0, 0), 0);
    EXPECT_EQ(helper.addPO("TarvoxWizard", "G", 0, 0), 0);
    ConfigProperties floatCount = {{"NumChans", PyxValue(2.0f)}};
    EXPECT_THROW(helper.addPO("TarvoxGEQ", "G", 0, 0, &floatCount), PyxValueTypeException);
    EXPECT_TRUE(helper.getRows().empty());

    EXPECT_EQ(helper.addPO("TarvoxGEQ", "G", 100, 100), 1);
    ASSERT_EQ(helper.getRows().size(), 101u);
    EXPECT_EQ(helper.getRows()[100].size(), 101u);
    EXPECT_TRUE(helper.getRows()[0].empty());
}

TEST(ConfigDescriptionEdit, AMultiChannelObjectContinuesAsReferencesBelow)
{
    VellWizardGuiHelper helper;
    ConfigProperties two = bytes({{"NumChans", 2}});
    ConfigSVValues sv = {{"Gain", "1"}};
    ASSERT_EQ(helper.addPO("TarvoxGEQ", "G", 1, 2, &two, &sv), 1);
    const auto& rows = helper.getRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].empty());
    ASSERT_EQ(rows[1].size(), 3u);
    EXPECT_TRUE(rows[1][0].isEmpty());
    EXPECT_EQ(rows[1][2].isReference, 0);
    EXPECT_EQ(rows[1][2].properties.size(), 1u);
    const ConfigObject& reference = rows[2][2];
    EXPECT_EQ(reference.isReference, 1);
    EXPECT_TRUE(reference.properties.empty());
    EXPECT_EQ(reference.svValues, sv);
    EXPECT_EQ(reference.row, 1);
    EXPECT_EQ(reference.slot, 2);

    ConfigProperties crossover = bytes({{"NumSlots", 2}, {"NumBands", 3}});
    ASSERT_EQ(helper.addPO("TarvoxCrossover", "X", 1, 4, &crossover), 1);
    EXPECT_EQ(rows.size(), 7u); // rows 1 to 6
    EXPECT_EQ(rows[6][4].instanceName, "X");
    EXPECT_EQ(helper.deletePO("X"), 1);
    for (int row = 1; row <= 6; ++row) {
        EXPECT_TRUE(rows[row][4].isEmpty());
        EXPECT_EQ(rows[row][4].row, 0);
    }
    EXPECT_EQ(helper.deletePO("X"), 0);
}

TEST(ConfigDescriptionEdit, PortCountsByClass)
{
    struct Case {
        uint16_t classId;
        ConfigProperties properties;
        int inputs;
        int outputs;
    } cases[] = {
        {1706, {}, 0, 6},
        {1706, bytes({{"NumSlots", 2}, {"NumBands", 3}, {"MonoSub", 1}}), 2, 7},
        {1707, {}, 0, 2},
        {1707, bytes({{"NumInputs", 3}, {"NumOutputs", 4}}), 3, 4},
        {1708, bytes({{"NumChans", 2}}), 2, 0},
        {1720, bytes({{"NumChans", 2}}), 2, 0},
        {1713, {}, 0, 2},
        {1714, bytes({{"NumChans", 1}}), 1, 2},
        {1725, {}, 0, 1},
        {1700, {}, 0, 0},
        {1700, bytes({{"NumChans", 2}}), 2, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.classId);
        ConfigObject entry;
        entry.classId = c.classId;
        entry.properties = c.properties;
        int inputs = 0;
        while (entry.getNextAvailableInput() != -1)
            ++inputs;
        EXPECT_EQ(inputs, c.inputs);
        const std::vector<int> handed = outputs(entry);
        EXPECT_EQ(static_cast<int>(handed.size()), c.outputs);
        for (std::size_t i = 0; i < handed.size(); ++i)
            EXPECT_EQ(handed[i], static_cast<int>(i));
        EXPECT_EQ(entry.getNextAvailableOutput(), -1); // never reset
    }
    ConfigObject wrongType;
    wrongType.classId = 1700;
    wrongType.properties["NumChans"] = PyxValue(2.0f);
    EXPECT_THROW(wrongType.getNextAvailableOutput(), PyxValueTypeException);
}

TEST(ConfigDescriptionEdit, SourceSearchResolvesReferencesAndEmptySlots)
{
    VellWizardGuiHelper helper;
    ConfigProperties mixer = bytes({{"NumInputs", 3}, {"NumOutputs", 2}});
    ConfigProperties one = bytes({{"NumChans", 1}});
    ASSERT_EQ(helper.addPO("TarvoxMixer", "M", 1, 0, &mixer), 1);
    ASSERT_EQ(helper.addPO("TarvoxGEQ", "A", 1, 1, &one), 1);
    // Row 3, slot 1 stays empty: filled up with an entry of row 0, slot 0.
    ASSERT_EQ(helper.addPO("TarvoxGEQ", "B", 3, 2, &one), 1);

    int row = 0;
    int output = 7;
    EXPECT_EQ(helper.pcGetNextSourceObject(row, 1, output), helper.pcFindPoFromName("M"));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(output, 0);
    row = 2; // a reference of the mixer: its object's counter is used
    EXPECT_EQ(helper.pcGetNextSourceObject(row, 1, output), helper.pcFindPoFromName("M"));
    EXPECT_EQ(output, 1);
    EXPECT_EQ(helper.pcGetNextSourceObject(row, 1, output), nullptr); // both outputs handed out
    EXPECT_EQ(output, -1);
    EXPECT_EQ(row, 4);

    // The filler entry at row 3, slot 1 has row 0: nothing is searched above it.
    row = 3;
    EXPECT_EQ(helper.pcGetNextSourceObject(row, 2, output), nullptr);
    // An empty entry of its own row finds the object above it.
    ConfigObject empty;
    empty.row = 3;
    empty.slot = 1;
    helper.getRows()[3].setPO(1, empty);
    row = 3;
    EXPECT_EQ(helper.pcGetNextSourceObject(row, 2, output), helper.pcFindPoFromName("A"));
    EXPECT_EQ(output, 0);
    EXPECT_EQ(helper.pcFindPoInEarlierRows(&helper.getRows()[3][1]), helper.pcFindPoFromName("A"));
    EXPECT_EQ(helper.pcFindPoInEarlierRows(&helper.getRows()[1][0]), nullptr);
    row = 0;
    EXPECT_EQ(helper.pcGetNextSourceObject(row, 0, output), nullptr); // no column left of slot 0
}

} // namespace
} // namespace OV2
