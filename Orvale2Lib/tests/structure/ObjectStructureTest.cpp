/*
 * Builds object classes in code and checks what an object makes of them: SVs, attributes, ports,
 * layouts, properties and names. Most tests fill a TestClass and hand it to the fixture's build,
 * which attaches a new object and initialises it; that object works on its own copy of the class,
 * made through the stream form. Tests that use members without a stream form, or that look at the
 * definitions afterwards, expand the class directly instead. SV ids are sums: each enclosing group
 * adds its start plus repetition times step to the definition's own id. Other tests cover the
 * stream records themselves, including those of older versions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "attributes/Attribute.h"
#include "exceptions/Exceptions.h"
#include "statevars/SVDefinition.h"
#include "streams/PyxMemoryStream.h"
#include "structure/AttributeDefinition.h"
#include "structure/AttributeValueDefinition.h"
#include "structure/BindingDefinition.h"
#include "structure/DAParameterValueDefinition.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/EnumDefinition.h"
#include "structure/IfDefinition.h"
#include "structure/LayoutDefinition.h"
#include "structure/MemberGroup.h"
#include "structure/PortDefinition.h"
#include "structure/PropertyInstanceDefinition.h"
#include "structure/PyxObjectDefinition.h"
#include "structure/PyxObjectStructure.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/structure/StructureTestSupport.h"
#include "tests/support/OldStream.h"
#include "tests/support/StreamBytes.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// A class built in code, as the class-file reader builds one.
class TestClass : public PyxObjectStructure {
public:
    // With dynamic names on, SV names are worked out from the id, and ids from the name, by
    // walking the members; otherwise the names are registered with the SVs.
    explicit TestClass(bool dynamicNames = false) { setDynamicSvNames(dynamicNames); }
};

SVDefinitionBase* aliasedFloatSV(uint16_t id, const char* name, const char* alias = "")
{
    // The caller passes the new definition to addMember, and the parent member owns it from then
    // on. The raw pointer stays usable for as long as that parent lives.
    return new SVDefinition<float>(id, 0xDFFF, name, alias, 0x50000, 0x7, -100.0f, 100.0f, 0.0f);
}

// The sv pair is start and step, so repetition i of a member with id n gets start + i * step + n.
// With StartDelta(100, 20), the second repetition of id 1 is 100 + 20 + 1 = 121.
MemberGroup* group(GroupType type, const char* name, uint32_t count, StartDelta sv = StartDelta(0, 1),
                   uint32_t groupId = 0)
{
    return new MemberGroup(type, groupId, name, count, sv, StartDelta(0, 1), StartDelta(0, 0), StartDelta(0, 0));
}

MemberGroup* scriptedGroup(const char* name, const char* script)
{
    // The count is a script text here, evaluated when the group is expanded, so a bad script shows
    // up at that point and not on construction.
    return new MemberGroup(GroupNumber, 0, name, PyxString(script), StartDelta(0, 1), StartDelta(0, 1),
                           StartDelta(0, 0), StartDelta(0, 0));
}

// Name, port type and SVs of every port, in order.
struct PortShape {
    std::string name;
    uint32_t types;
    std::vector<PyxObjectPort::SVEntry> svs;
    bool operator==(const PortShape& other) const
    {
        // Comparing vectors of shapes needs this operator. The SV entries are compared in order,
        // each with its class id.
        return name == other.name && types == other.types && svs == other.svs;
    }
};

std::vector<PortShape> shapes(const std::vector<PyxObjectPort>& ports)
{
    std::vector<PortShape> out;
    for (const PyxObjectPort& port : ports)
        out.push_back({port.getName(), port.getSupportedTypes(), port.getSVs()});
    return out;
}

// Every SV name the object registered, by id.
std::map<uint16_t, std::string> svNames(PyxObject& object)
{
    // The map sorts by id, so comparisons do not depend on the order in which members were added.
    std::map<uint16_t, std::string> names;
    for (const auto& entry : object.getSVs())
        names[entry.first] = entry.second->getName();
    return names;
}

// Conditions, counts and values in the definitions are scripts, which is why this builds on
// ScriptTest. It adds a device tree for the objects to live in.
class ObjectStructure : public ScriptTest {
protected:
    // An object of the class, attached and initialised.
    PyxObject* build(const PyxObjectStructure& structure, const PyxObjectSettings& settings = PyxObjectSettings())
    {
        // Counted up before use, so the first object is 11, named "P11". Tests that build several
        // objects on one tree therefore never repeat an id or a name.
        ++lastId;
        auto* object = new PyxObject(lastId, 20, PyxString("P" + std::to_string(lastId)), structure);
        // The object is put into the tree before init, so its definitions are expanded when it
        // already has its place there.
        tree.vd->addChildPO(object);
        object->init(settings);
        return object;
    }

    // Expands a structure that is not copied (its members need no stream
    // form) onto a fresh object.
    PyxObject* expandDirectly(PyxObjectStructure& structure, const PyxObjectSettings& settings = PyxObjectSettings())
    {
        // The empty class gives an object with no members of its own, so what the test finds on it
        // came from the structure expanded next.
        PyxObject* object = build(TestClass());
        const PyxObjectStructureBase::DeviceAbstractionMap none;
        // The caller's own structure is expanded, not a copy, so its definitions can be inspected
        // after the call. That structure must outlive the use of the object.
        structure.init(object, nullptr, object->getLocalAddress(), settings, none);
        return object;
    }

    uint32_t lastId = 10;
    TreeFixture tree;
};

} // namespace

TEST_F(ObjectStructure, GroupsRepeatTheirMembersWithShiftedIdsAndQualifiedNames)
{
    TestClass structure;
    // The channel group gives bases 100 and 120, and the slot group inside adds 0 or 5. The last
    // Mute is 100 + 20 + 5 + 2 = 127.
    MemberGroup* channels = group(GroupChannel, "Channel", 2, StartDelta(100, 20));
    channels->addMember(aliasedFloatSV(1, "Gain", "G"));
    MemberGroup* slots = group(GroupSlot, "Slot", 2, StartDelta(0, 5));
    slots->addMember(aliasedFloatSV(2, "Mute"));
    channels->addMember(slots);
    structure.addMember(channels);
    // Added last but expected first in the map: outside the groups the id stays 3 and the name
    // gets no prefix.
    structure.addMember(aliasedFloatSV(3, "Master"));

    PyxObject* object = build(structure);
    const std::map<uint16_t, std::string> expected = {
        {3, "Master"},           {101, "Channel_1_Gain"},   {102, "Channel_1_Mute_L"}, {107, "Channel_1_Mute_R"},
        {121, "Channel_2_Gain"}, {122, "Channel_2_Mute_L"}, {127, "Channel_2_Mute_R"}};
    EXPECT_EQ(expected, svNames(*object));
    EXPECT_EQ(121u, object->findSV("Channel_2_G", Admin, true)) << "the alias is qualified too";
    SVBase* sv = object->findSV(127, Admin);
    // The indexes count from 0, unlike the numbers in the names: 127 is the second channel and the
    // second slot. No band group encloses it, so that index stays 0.
    EXPECT_EQ(1u, sv->getChannelIndex());
    EXPECT_EQ(1u, sv->getSlotIndex());
    EXPECT_EQ(0u, sv->getBandIndex());
}

TEST_F(ObjectStructure, SlotGroupsLabelTheirSlotsUnlessGivenLabels)
{
    // Counts 0 and 1 give two empty labels, so a single slot adds nothing to its members' names.
    // Sets of labels exist up to eight slots.
    const struct {
        uint32_t count;
        const char* labels;
    } table[] = {{0, ","},
                 {1, ","},
                 {2, "L,R"},
                 {3, "L,R,Sub"},
                 {4, "Front L,Front R,Back L,Back R"},
                 {5, "Front L,Front R,Back L,Back R,Sub"},
                 {6, "Front L,Front R,Center,Back L,Back R,Sub"},
                 {7, "Front L,Front R,Front Center,Back L,Back R,Back Center,Sub"},
                 {8, "Front L,Front R,Front Center,Side L,Side R,Back L,Back R,Sub"},
                 {9, ""}};
    for (const auto& row : table)
        EXPECT_EQ(row.labels, MemberGroup::defaultSlotLabels(row.count)) << row.count;

    TestClass structure;
    // All SVs below have id 0, so the group starts 0, 10 and 20 keep the three ranges apart. This
    // group sets no labels and takes the row for three slots.
    MemberGroup* slots = group(GroupSlot, "Slot", 3, StartDelta(0, 1));
    slots->addMember(aliasedFloatSV(0, "Gain"));
    MemberGroup* labelled = group(GroupSlot, "Out", 2, StartDelta(10, 1));
    // Labels set on the group take the place of the default ones.
    labelled->setEnums("A,B");
    labelled->addMember(aliasedFloatSV(0, "Trim"));
    // A band group gets no default labels: its name and number go in front, as in "Band_1_Q".
    MemberGroup* bands = group(GroupBand, "Band", 2, StartDelta(20, 1));
    bands->addMember(aliasedFloatSV(0, "Q"));
    structure.addMember(slots);
    structure.addMember(labelled);
    structure.addMember(bands);
    const std::map<uint16_t, std::string> expected = {{0, "Gain_L"},  {1, "Gain_R"},    {2, "Gain_Sub"}, {10, "Trim_A"},
                                                      {11, "Trim_B"}, {20, "Band_1_Q"}, {21, "Band_2_Q"}};
    EXPECT_EQ(expected, svNames(*build(structure)));
}

TEST_F(ObjectStructure, ScriptedCountsFailuresAndTheCap)
{
    OutputCapture output;
    // A fraction is cut, so 2.9 gives 2; a negative count gives no repetition and is not an error;
    // true counts as 1. Bad syntax, a text or an unknown name gives none and is reported.
    const struct {
        const char* script;
        size_t svs;
        bool reported;
    } table[] = {{"1 + 2", 3, false},     {"2.9", 2, false},    {"-3", 0, false},
                 {"true", 1, false},      {"nosuch(", 0, true}, {"'x'", 0, true},
                 {"NoSuchName", 0, true}, {"5000", 0, true},    {"4096", 4096, false}};
    for (const auto& row : table) {
        // Reports are counted per row, so those of the row before must be gone.
        output.clear();
        TestClass structure;
        MemberGroup* loop = scriptedGroup("Loop", row.script);
        // A report carries the debug text of the member that failed, which makes it possible to
        // find and count it in the output.
        loop->setDebugInfo("@ LINE : 4");
        loop->addMember(aliasedFloatSV(0, "N"));
        structure.addMember(loop);
        PyxObject* object = build(structure);
        // The default SV step of 1 gives each repetition its own id, so the number of SVs equals
        // the number of repetitions.
        EXPECT_EQ(row.svs, object->getSVs().size()) << row.script;
        EXPECT_EQ(row.reported ? 1u : 0u, output.count("@ LINE : 4")) << row.script;
    }
}

TEST_F(ObjectStructure, ConditionsSwitchMembersPerRepetitionAndFailuresAreReported)
{
    OutputCapture output;
    TestClass structure;
    MemberGroup* channels = group(GroupChannel, "Channel", 3, StartDelta(0, 10));
    // The group variable counts from 1, so this holds in the second repetition, whose base is 10:
    // the SV gets id 10 + 1 = 11.
    auto* onlySecond = new IfDefinition("Channel == 2");
    onlySecond->addMember(aliasedFloatSV(1, "Two"));
    auto* both = new IfDefinition("Channel > 1");
    // Nested conditions must both hold. Channel > 1 leaves 2 and 3, and Channel < 3 then leaves 2,
    // giving id 12.
    auto* inner = new IfDefinition("Channel < 3");
    inner->addMember(aliasedFloatSV(2, "Inner"));
    both->addMember(inner);
    // A condition that cannot be evaluated lets its members through, so this SV appears in all
    // three channels as 3, 13 and 23.
    auto* broken = new IfDefinition("this is not lua");
    broken->setDebugInfo("@ LINE : 9");
    broken->addMember(aliasedFloatSV(3, "Broken"));
    channels->addMember(onlySecond);
    channels->addMember(both);
    channels->addMember(broken);
    structure.addMember(channels);
    // A result of 0 counts as false here, although Lua itself treats 0 as true.
    auto* never = new IfDefinition("0");
    never->addMember(aliasedFloatSV(5, "Never"));
    structure.addMember(never);

    PyxObject* object = build(structure);
    const std::map<uint16_t, std::string> expected = {{3, "Channel_1_Broken"},
                                                      {11, "Channel_2_Two"},
                                                      {12, "Channel_2_Inner"},
                                                      {13, "Channel_2_Broken"},
                                                      {23, "Channel_3_Broken"}};
    EXPECT_EQ(expected, svNames(*object));
    EXPECT_EQ(3u, output.count("@ LINE : 9")) << "a failing condition holds and is reported each time";
}

TEST_F(ObjectStructure, AFailureCarriesTheDebugTextOfEveryEnclosingMember)
{
    TestClass structure;
    structure.setDebugInfo("IN FILE : C.xml");
    MemberGroup* channels = group(GroupChannel, "Channel", 2);
    channels->setDebugInfo("group line");
    // Without a condition the block expands its members each time; it is here as one more level
    // whose debug text must be added.
    auto* block = new IfDefinition();
    block->setDebugInfo("if line");
    auto* failing = new FailingMember();
    failing->setDebugInfo("member line");
    block->addMember(failing);
    channels->addMember(block);
    structure.addMember(channels);
    try {
        // FailingMember is used as it stands, so the structure must not go through the stream copy
        // that build would make.
        expandDirectly(structure);
        ADD_FAILURE();
    } catch (const OV2Exception& e) {
        // The text grows from the inside out: each level adds its debug line while the exception
        // passes through, ending with the class. The first repetition already throws, so each line
        // appears once.
        EXPECT_STREQ("child failed\nmember line\nif line\ngroup line\nIN FILE : C.xml", e.what());
    }
}

TEST_F(ObjectStructure, TheSVHookGivesTextsInitialValuesAndKeepsOrder)
{
    TestClass structure;
    SVDefinitionBase* withTexts = aliasedFloatSV(1, "Mode");
    // The texts come from child members and take their positions from the order in which they were
    // added, so "Off" is entry 0.
    withTexts->addMember(new LabelMember("Off"));
    withTexts->addMember(new LabelMember("On"));
    structure.addMember(withTexts);
    structure.addMember(aliasedFloatSV(2, "ByName"));
    PyxObjectSettings settings;
    // One value is addressed by id and the other by name; both must be in place once the SV
    // exists, without a separate set call.
    settings.addSVValue(1, PyxValue(5.0f));
    settings.addSVValue(PyxString("ByName"), PyxValue(7.0f));
    PyxObject* object = expandDirectly(structure, settings);
    SVBase* mode = object->findSV(1, Admin);
    EXPECT_EQ((std::vector<PyxString>{"Off", "On"}), mode->getEnums());
    EXPECT_EQ(5.0f, object->getSvValue<float>(1));
    EXPECT_EQ(7.0f, object->getSvValue<float>(2));
    // The SV and its definition both keep the texts. The definition can be checked because
    // expandDirectly worked on this very instance.
    EXPECT_TRUE(withTexts->areEnumsSet());
    EXPECT_EQ((std::vector<PyxString>{"Off", "On"}), static_cast<SVDefinition<float>*>(withTexts)->getEnums());
}

TEST_F(ObjectStructure, EnumerationDefinitionsGiveTheSVItsTextsInDocumentOrder)
{
    TestClass structure;
    SVDefinitionBase* mode = aliasedFloatSV(1, "Mode");
    // The second argument says whether the text is a script. "1 + 1" therefore gives "2" when it
    // is true and stays as written when it is false.
    mode->addMember(new EnumDefinition("Off", false));
    // An empty text still takes a position. Dropping it would shift the texts behind it to the
    // wrong values.
    mode->addMember(new EnumDefinition("", false));
    mode->addMember(new EnumDefinition("1 + 1", true));
    mode->addMember(new EnumDefinition("nosuch(", true)); // fails: an empty entry
    auto* hidden = new EnumDefinition("Hidden", false);
    // A false condition, unlike an empty or failing text, leaves no entry at all: six members give
    // five texts.
    hidden->setCondition("1 - 1");
    mode->addMember(hidden);
    mode->addMember(new EnumDefinition("1 + 1", false));
    structure.addMember(mode);
    // The object gets a copy of the class made through its stream form.
    PyxObject* object = build(structure);
    const std::vector<PyxString> expected{"Off", "", "2", "", "1 + 1"};
    EXPECT_EQ(expected, object->findSV(1, Admin)->getEnums());
}

TEST_F(ObjectStructure, DynamicNamesAreGeneratedAndDecodedThroughTheGroups)
{
    TestClass structure(true);
    MemberGroup* channels = group(GroupChannel, "Channel", 4, StartDelta(100, 20));
    channels->addMember(aliasedFloatSV(1, "Gain"));
    structure.addMember(channels);
    PyxObject* object = build(structure);
    ASSERT_EQ(4u, object->getSVs().size());

    PyxString name;
    // The id is taken apart to find the name: 141 - 100 = 41, which is two steps of 20 and a rest
    // of 1. That is the third channel and the definition with id 1.
    object->getSVName(141, name);
    EXPECT_EQ("Channel 3 Gain", name) << "generated names use the default separators";
    PyxString none;
    // 142 leaves a rest of 2 and no definition has that id, so the string passed in stays empty.
    object->getSVName(142, none);
    EXPECT_EQ("", none) << "an id the object has not names nothing";
    // Decoding accepts "_" as well as the blank between the parts, so names in either form find
    // the same SV.
    EXPECT_EQ(141u, object->findSV("Channel_3_Gain", Admin, true));
    EXPECT_EQ("Channel 3 Gain", object->findSV(141, Admin)->getName());
    EXPECT_EQ(141u, object->findSV("Channel 3 Gain", Admin, true));
    // Numbers run from 1 to 4, so 0 and 5 are out of range; "L" is not a number and "Band" is not
    // the name of the group.
    for (const char* wrong : {"Channel_0_Gain", "Channel_5_Gain", "Channel_L_Gain", "Band_3_Gain"}) {
        EXPECT_FALSE(object->hasSV(PyxString(wrong), Admin, true)) << wrong;
        // The same failed look-up is an answer for hasSV and an exception for findSV.
        EXPECT_THROW(object->findSV(PyxString(wrong), Admin, true), BadSVException) << wrong;
    }
}

TEST_F(ObjectStructure, DecodingFollowsMemberOrderAndSubstrings)
{
    // "InputGain" contains "Gain": the first definition in member order wins.
    TestClass structure(true);
    structure.addMember(aliasedFloatSV(1, "Gain"));
    structure.addMember(aliasedFloatSV(2, "InputGain"));
    // Made here but added further down, so the first look-ups see just the two plain SVs.
    MemberGroup* outs = group(GroupNumber, "Out", 3, StartDelta(10, 1));
    outs->addMember(aliasedFloatSV(0, "Level"));
    TestClass reversed(true);
    reversed.addMember(aliasedFloatSV(2, "InputGain"));
    reversed.addMember(aliasedFloatSV(1, "Gain"));
    uint32_t id = 0;
    EXPECT_TRUE(structure.decodeName("InputGain", id));
    EXPECT_EQ(1u, id);
    EXPECT_TRUE(reversed.decodeName("InputGain", id));
    EXPECT_EQ(2u, id);
    EXPECT_TRUE(structure.decodeName("Out3Gain", id)) << "a group-qualified name holds the SV name";
    EXPECT_EQ(1u, id);

    // The group belongs to the structure from here on. Its pointer is still used below, which
    // works because build gives the object a copy.
    structure.addMember(outs);
    PyxObject* object = build(structure);
    // The loop group finds "Out", skips one character and reads the number.
    uint32_t decoded = 0;
    EXPECT_TRUE(outs->decodeName("Out 3 Level", decoded));
    // Number 3 is repetition 2, so the id is 10 + 2 * 1 + 0 = 12.
    EXPECT_EQ(12u, decoded);
    // The group's name alone has no number behind it and cannot pick a repetition.
    EXPECT_FALSE(outs->decodeName("Out", decoded));
    PyxString name;
    object->getSVName(11, name);
    // Id 11 is repetition 1, shown as 2. A number group puts its number behind the member's name
    // and leaves out its own name.
    EXPECT_EQ("Level 2", name);
}

TEST_F(ObjectStructure, AGroupWithoutSVStepNamesItsFirstRepetition)
{
    TestClass structure(true);
    // With a step of 0 all three repetitions share id 5, so the id cannot tell them apart and
    // there is no step to divide by. The first repetition is the answer.
    MemberGroup* flat = group(GroupChannel, "Ch", 3, StartDelta(5, 0));
    flat->addMember(aliasedFloatSV(0, "Same"));
    structure.addMember(flat);
    MemberInfo info;
    // Asked of the group directly; no object is built, since the three repetitions would all want
    // the same SV id.
    EXPECT_TRUE(flat->calculateSvInfo(5, info));
    EXPECT_EQ(0u, info.getChannel());
    // 4 - 5 is taken as an unsigned number, so it becomes a very large value that matches no
    // member instead of a negative one.
    EXPECT_FALSE(flat->calculateSvInfo(4, info)) << "below the start the difference wraps";
}

TEST_F(ObjectStructure, GroupMembershipAndGroupVariables)
{
    TestClass structure;
    MemberGroup* outer = group(GroupChannel, "Channel", 2, StartDelta(0, 10), 7);
    outer->setStartNumber(0);
    auto* block = new IfDefinition();
    SVDefinitionBase* inside = aliasedFloatSV(1, "In");
    // Evaluated once per channel for the same property of the object, so the later result stays:
    // first 0 * 100 + 1 = 1, then 1 * 100 + 1 = 101. With the shifted SV id 11 it would be 111.
    inside->addMember(new PropertyInstanceDefinition<int32_t>("Number", true, "Channel * 100 + id"));
    block->addMember(inside);
    outer->addMember(block);
    MemberGroup* sibling = group(GroupBand, "Band", 1, StartDelta(50, 1), 8);
    structure.addMember(outer);
    structure.addMember(sibling);
    SVDefinitionBase* top = aliasedFloatSV(2, "Top");
    structure.addMember(top);

    // Membership is found through the chain of parents, so the condition block between the SV and
    // the group does not hide the group.
    EXPECT_TRUE(static_cast<SVDefinition<float>*>(inside)->isMemberOfGroup(7));
    EXPECT_FALSE(static_cast<SVDefinition<float>*>(inside)->isMemberOfGroup(8));
    EXPECT_FALSE(static_cast<SVDefinition<float>*>(top)->isMemberOfGroup(7));
    PyxObject* object = build(structure);
    // With start number 0 the group variable reads 0, 1; "id" is the definition's own.
    EXPECT_EQ(PyxValue(int32_t(101)), object->getProperty("Number", PyxValue()));
}

TEST_F(ObjectStructure, CloneGivesTheSameStreamFormForEveryMemberKind)
{
    TestClass structure(true);
    structure.setDebugInfo("root");
    // The optional fields of this group get values other than their defaults, so one that was lost
    // in the copy would change the bytes compared below.
    MemberGroup* channels = group(GroupSlot, "Slot", 2, StartDelta(3, 4), 9);
    channels->setEnums("X,Y");
    channels->setStartNumber(5);
    channels->setSpaceString("-");
    channels->setDelimiterString(".");
    auto* block = new IfDefinition("Slot > 1");
    block->addProperty("Kind", PyxValue(PyxString("k")));
    SVDefinitionBase* sv = aliasedFloatSV(1, "Gain");
    sv->addMember(new AttributeValueDefinition("Max", "3"));
    block->addMember(sv);
    block->addMember(new AttributeDefinition<int32_t>(4, "A", 0, 9, 1));
    block->addMember(new PropertyInstanceDefinition<PyxString>("P", false, "text"));
    channels->addMember(block);
    structure.addMember(channels);
    // The class is copied but never expanded in this test, so it does not matter that no
    // "NumLoops" is defined.
    structure.addMember(scriptedGroup("Loop", "NumLoops"));
    auto* da = new DeviceAbstractionDefinition(3, 0x67, "Eq");
    da->addMember(new DAParameterValueDefinition<float>("Eq", "Gain", DAParameterIndex(1, 2), 0.25f));
    structure.addMember(da);
    structure.addMember(new DAReferenceDefinition(4, "Filter", "Ref", "Other", false));
    auto* childObject = new PyxObjectDefinition(0xBEEF, "Child");
    childObject->addMember(new EnumDefinition("On", false));
    structure.addMember(childObject);
    auto* input = new InputDefinition("In", PORT_TYPE_AUDIO);
    input->addMember(new BindingDefinition("Gain", "Eq", "Level", true, false, DAParameterIndex(1, 0), "sv"));
    structure.addMember(input);
    structure.addMember(new OutputDefinition("Out", PORT_TYPE_ANY));
    auto* layout = new LayoutDefinition(LayoutAuto);
    layout->addMember(new FromInputDefinition("In", PORT_TYPE_AUDIO));
    layout->addMember(new ToDADefinition("Eq", "In", 1));
    layout->addMember(new LayoutDADefinition("Eq", "In", "Out", 0, 1));
    layout->addMember(new FromDADefinition("Eq", "Out", 2));
    layout->addMember(new ToOutputDefinition("Out", PORT_TYPE_LOGIC));
    structure.addMember(layout);

    PyxMemoryStream original;
    structure.serialize(original);
    std::unique_ptr<PyxObjectStructure> copy(structure.clone());
    PyxMemoryStream copied;
    copy->serialize(copied);
    // Comparing the two streams covers the whole tree at once, nested members included. A field
    // that is not streamed at all would not show here, which is why some are read back directly as
    // well.
    EXPECT_EQ(bytesOf(original), bytesOf(copied));
    EXPECT_TRUE(copy->useDynamicSvNames());
    // The copy belongs to no object yet, and asking for one throws instead of giving null.
    EXPECT_THROW(copy->getParentObject(), ParentPoNotSetException);
    const auto* group0 = dynamic_cast<const MemberGroup*>(copy->getMembers().at(0).get());
    ASSERT_NE(nullptr, group0);
    // Parent links must lead to the copy's own root. A link back to the original would dangle once
    // that class is gone.
    EXPECT_EQ(copy.get(), group0->getParent());
    EXPECT_EQ(9u, group0->getGroupId());
    // Every member type code this tree holds came back as its own kind.
    std::vector<uint32_t> types;
    // A std::function, because the lambda has to call itself by name to walk the tree.
    std::function<void(const StructureMember&)> collect = [&](const StructureMember& member) {
        types.push_back(member.getMemberType());
        for (const auto& child : member.getMembers())
            collect(*child);
    };
    collect(*copy);
    // std::unique drops equal neighbours only, so the codes are sorted first; some kinds occur
    // more than once in the tree.
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    // The codes run from 0 to 20 without a gap. A new member kind needs a place in the tree above
    // and a larger count here.
    std::vector<uint32_t> everyCode(21);
    std::iota(everyCode.begin(), everyCode.end(), 0u);
    EXPECT_EQ(everyCode, types);
}

TEST_F(ObjectStructure, GroupRecordsAreCheckedAndOldOnesKeepTheirSeparators)
{
    // The start and step values are all different, so two of them read in the wrong order could
    // not pass unnoticed.
    MemberGroup written(GroupBand, 3, "B", 2, StartDelta(1, 2), StartDelta(3, 4), StartDelta(5, 6), StartDelta(7, 8));
    written.setSpaceString("-");
    PyxMemoryStream stream;
    written.serialize(stream);
    Bytes bytes = bytesOf(stream);
    const size_t typeAt = 16; // after the bare member part
    // The type is a four-byte number with its highest byte first, so the low byte, and with it the
    // whole value, sits at offset 16 + 3.
    ASSERT_EQ(1, bytes[typeAt + 3]);
    // 5 is the first value past the known types. It must be refused while reading, before the type
    // is used to pick a group.
    for (uint8_t bad : {5, 6, 255}) {
        bytes[typeAt + 3] = bad;
        // Reading uses up a stream, so each bad value gets a new one.
        PyxMemoryStream broken;
        broken.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        MemberGroup read;
        EXPECT_THROW(read.deserialize(broken), PyxStreamReadException) << int(bad);
    }

    // Version 1 streams end after the start number.
    const Bytes body = bytesOf(stream);
    OldStream v1(1);
    // Without the debug text of versions up to 2: drop its 4 bytes.
    v1.write(body.data(), 8);
    // Bytes 8 to 11 are skipped, and the last 10 bytes are cut off: two separator strings of one
    // character each, with four bytes of length before each.
    v1.write(body.data() + 12, static_cast<uint32_t>(body.size() - 12 - 2 * 5));
    MemberGroup read;
    read.deserialize(v1);
    EXPECT_EQ(0u, v1.available());
    EXPECT_EQ(GroupBand, read.getGroupType());
    EXPECT_EQ(2u, read.getCount());
    MemberInfo info;
    read.addMember(aliasedFloatSV(0, "Q"));
    // The start is 1 and the definition's id is 0, so id 1 is the first repetition.
    EXPECT_TRUE(read.calculateSvInfo(1, info));
    PyxString name;
    info.getFullName(name);
    // The blanks are MemberInfo's own defaults. The group's separators, checked below, are a
    // different pair.
    EXPECT_EQ("B 1 Q", name);
    // Written again in the present form, the record ends with both separator strings, so its last
    // 10 bytes show what the group held after reading the old one.
    PyxMemoryStream rewritten;
    read.serialize(rewritten);
    const Bytes tail = bytesOf(rewritten);
    EXPECT_EQ((Bytes{0, 0, 0, 1, '_', 0, 0, 0, 1, '_'}), Bytes(tail.end() - 10, tail.end()))
        << "the default separators stay";
}

TEST_F(ObjectStructure, SVAndAttributeRecordsNameTheirDefinitions)
{
    TestClass structure;
    structure.addMember(aliasedFloatSV(1, "Gain"));
    structure.addMember(new AttributeDefinition<int32_t>(40, "A", 0, 100, 7));
    PyxObject* object = build(structure);
    // The records must be handled by the object's own structure: its SVs and attributes were made
    // from the definitions in that copy, not from those in the local one.
    auto* own = dynamic_cast<PyxObjectStructure*>(object->getStructure());
    ASSERT_NE(nullptr, own);

    object->setSvValue<float>(1, 12.5f, Admin);
    PyxMemoryStream svStream;
    own->serializeSV(svStream, *object->findSV(1, Admin));
    // The caller owns the SV that comes back. It is a separate object that takes its id from the
    // definition and its value from the record.
    std::unique_ptr<SVBase> sv(own->deserializeSV(svStream));
    EXPECT_EQ(1u, sv->getId());
    EXPECT_EQ(PyxValue(12.5f), sv->getValueAsPyxValue(Admin, false));

    PyxMemoryStream unknown;
    unknown.writePyxULong(2); // the attribute definition, not an SV definition
    unknown.writePyxUWord(1);
    try {
        // The call is expected to throw; the delete releases the result in case it returns one.
        delete own->deserializeSV(unknown);
        ADD_FAILURE();
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Serialization error : SV definition not found.", e.what());
    }

    // Version 9 is the first whose attribute records carry the attribute's id; 8 is the last
    // without it.
    for (uint32_t version : {8u, 9u}) {
        OldStream attributeStream(version);
        AttributeBase* attribute = object->findAttribute(40);
        ASSERT_NE(nullptr, attribute);
        own->serializeAttribute(attributeStream, *attribute);
        if (version == 8) {
            // Old records have no attribute id: take it out.
            Bytes bytes = bytesOf(attributeStream);
            // The serializer writes the id for either version, so the two bytes at offsets 5 and 6
            // are taken out to give the record its old form.
            bytes.erase(bytes.begin() + 5, bytes.begin() + 7);
            OldStream old(8);
            old.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
            std::unique_ptr<AttributeBase> back(own->deserializeAttribute(old));
            EXPECT_EQ(40u, back->getId()) << "the definition's own id";
        } else {
            std::unique_ptr<AttributeBase> back(own->deserializeAttribute(attributeStream));
            EXPECT_EQ(40u, back->getId());
            EXPECT_EQ(PyxValue(int32_t(7)), back->getValueAsPyxValue());
        }
    }
}

TEST_F(ObjectStructure, ClassPropertiesComeFromTheStructure)
{
    TestClass structure;
    structure.addProperty("Colour", PyxValue(PyxString("red")));
    structure.addProperty("Size", PyxValue(int32_t(3)));
    PyxObjectSettings settings;
    // The same name as in the class, so the object has two candidates for Size: 3 from the class
    // and 4 from its own settings.
    settings.addProperty("Size", PyxValue(int32_t(4)));
    PyxObject* object = build(structure, settings);
    EXPECT_EQ(PyxValue(PyxString("red")), object->getProperty("Colour", PyxValue()));
    EXPECT_EQ(PyxValue(int32_t(4)), object->getProperty("Size", PyxValue())) << "the instance's value answers";
    // A name known to neither gives back the default passed in.
    EXPECT_EQ(PyxValue(int32_t(9)), object->getProperty("None", PyxValue(int32_t(9))));
    PyxObject::PropertyMap all;
    object->getProperties(all);
    EXPECT_EQ(2u, all.size());
    // Size is listed once, and getProperties differs from getProperty here: the single look-up
    // answers 4, the list 3.
    EXPECT_EQ(PyxValue(int32_t(3)), all["Size"]) << "the list keeps the class's value";
}

TEST_F(ObjectStructure, SVIdsWrapAtSixteenBitsAndDefinitionsAreNumberedFromOne)
{
    TestClass structure;
    // The sum is 65535 + 0 + 2 = 65537, which leaves 1 in sixteen bits. The SV must be reachable
    // under that wrapped id.
    MemberGroup* high = group(GroupNumber, "N", 1, StartDelta(65535, 1));
    high->addMember(aliasedFloatSV(2, "Wrapped"));
    structure.addMember(high);
    structure.addMember(new AttributeDefinition<int32_t>(40, "A", 0, 100, 7));
    PyxObject* object = build(structure);
    EXPECT_TRUE(object->hasSV(1, Admin));
    auto* own = dynamic_cast<PyxObjectStructure*>(object->getStructure());
    ASSERT_NE(nullptr, own);
    // Number 0 stands for no definition, so the look-up gives null and not the first entry.
    EXPECT_EQ(nullptr, own->getDefinition(0));
    ASSERT_NE(nullptr, own->getDefinition(1));
    // The SV definition gets number 1 although it sits inside a group: the numbering goes down
    // into the members, and the group itself gets no number.
    EXPECT_EQ(3u, own->getDefinition(1)->getMemberType());
    ASSERT_NE(nullptr, own->getDefinition(2));
    EXPECT_EQ(17u, own->getDefinition(2)->getMemberType());
    // Two definitions were added, so 3 is past the end and gives null.
    EXPECT_EQ(nullptr, own->getDefinition(3));
}

TEST_F(ObjectStructure, PortDefinitionsMakePortsThatHoldTheirMembers)
{
    TestClass structure;
    auto* input = new InputDefinition("In", PORT_TYPE_AUDIO);
    input->addMember(aliasedFloatSV(1, "Gain"));
    // Evaluated as a script, so the inner quotes are needed to make "left" a text and not a name.
    input->addMember(new PropertyInstanceDefinition<PyxString>("Label", true, "\"left\""));
    structure.addMember(input);
    auto* output = new OutputDefinition("Out", PORT_TYPE_AUDIO | PORT_TYPE_LOGIC);
    output->addMember(aliasedFloatSV(2, "Level"));
    structure.addMember(output);
    structure.addMember(aliasedFloatSV(3, "Outside"));
    auto* hidden = new OutputDefinition("Hidden", PORT_TYPE_ANY);
    // The port is not made, and the SV inside it must not turn up on the object either.
    hidden->setCondition("0");
    hidden->addMember(aliasedFloatSV(4, "NotMade"));
    structure.addMember(hidden);
    MemberGroup* channels = group(GroupChannel, "Channel", 2);
    // Ports repeat in groups as SVs do, and their names are qualified the same way, with the
    // channel number in front.
    channels->addMember(new InputDefinition("Sense", PORT_TYPE_LOGIC));
    structure.addMember(channels);

    PyxObject* object = build(structure);
    // The class id is read from a real SV, so the expected entries do not depend on how the ids
    // are given out.
    const uint16_t svClass = object->findSV(1, Admin)->getClassId();
    const std::vector<PortShape> inputs = {{"In", PORT_TYPE_AUDIO, {{1, svClass}}},
                                           {"Channel_1_Sense", PORT_TYPE_LOGIC, {}},
                                           {"Channel_2_Sense", PORT_TYPE_LOGIC, {}}};
    const std::vector<PortShape> outputs = {{"Out", PORT_TYPE_AUDIO | PORT_TYPE_LOGIC, {{2, svClass}}}};
    EXPECT_EQ(inputs, shapes(object->getInputs()));
    EXPECT_EQ(outputs, shapes(object->getOutputs()));
    const std::map<uint16_t, std::string> svs = {{1, "Gain"}, {2, "Level"}, {3, "Outside"}};
    EXPECT_EQ(svs, svNames(*object)) << "a port left out leaves its members out";
    EXPECT_EQ(PyxValue(PyxString("left")), object->getInputs().at(0).getProperty("Label", PyxValue()));
    // Had the property gone to the object as well, it would answer here; expanding inside a port
    // redirects it.
    EXPECT_EQ(PyxValue(), object->getProperty("Label", PyxValue())) << "the property went to the port";
    // The ports name the definitions of the object's own structure.
    DefinitionBase* definition = object->getInputs().at(0).getDefinition();
    ASSERT_NE(nullptr, definition);
    // The definition is looked up by its own number in the object's structure and must be the same
    // instance, not the one created above in this test.
    EXPECT_EQ(definition, object->getStructure()->getDefinition(definition->getUniqueId()));
    EXPECT_EQ(8u, definition->getMemberType());
    EXPECT_EQ(9u, object->getOutputs().at(0).getDefinition()->getMemberType());

    // Expansion runs again on an object that already has ports. They must be dropped first, or
    // each list would double.
    object->reinit();
    EXPECT_EQ(inputs, shapes(object->getInputs())) << "reinit makes each port once";
    EXPECT_EQ(outputs, shapes(object->getOutputs()));
}

TEST_F(ObjectStructure, AFailureInsideAPortCarriesTheChildsDebugText)
{
    TestClass structure;
    auto* input = new InputDefinition("In", PORT_TYPE_AUDIO);
    auto* failing = new FailingMember;
    failing->setDebugInfo("inside the port");
    input->addMember(failing);
    structure.addMember(input);
    try {
        // Expanded directly, as the failing member is to be met during expansion and not while the
        // class is copied.
        expandDirectly(structure);
        ADD_FAILURE() << "the child's failure must pass out";
    } catch (const OV2Exception& e) {
        // A search, not an exact match: what matters is that the port's expansion does not lose
        // the child's line, whatever else the text holds.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("inside the port")) << e.what();
    }
}

TEST_F(ObjectStructure, LayoutsReachTheObjectOnceAlsoAfterReinit)
{
    TestClass structure;
    auto* layout = new LayoutDefinition(LayoutAuto);
    layout->addMember(new FromInputDefinition("In", PORT_TYPE_AUDIO));
    layout->addMember(new ToOutputDefinition("Out", PORT_TYPE_AUDIO));
    structure.addMember(layout);
    PyxObject* object = build(structure);
    ASSERT_EQ(1u, object->getWiring().size());
    // The elements are collected in the layout opened before them, so both must end up in this
    // single entry.
    EXPECT_EQ(2u, object->getWiring()[0].getElements().size());
    // The layout is reported again while the object already holds one; the old wiring has to go
    // before the new one is added.
    object->reinit();
    ASSERT_EQ(1u, object->getWiring().size()) << "reinit makes each layout once";
    EXPECT_EQ(LayoutAuto, object->getWiring()[0].getType());
}
