// The node's VD table and look-ups, node attributes, scenes, wires, ports and
// the venue table.

#include <gtest/gtest.h>

#include <sstream>

#include "addresses/LocalAttributeAddress.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "attributes/AttributeBase.h"
#include "objects/PyxObjectPort.h"
#include "objects/VenueTable.h"
#include "objects/Wire.h"
#include "statevars/Scene.h"
#include "streams/PyxMemoryStream.h"
#include "structure/PyxObjectStructure.h"
#include "tests/objects/ObjectTestSupport.h"

namespace OV2::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const PyxMemoryStream& s) { return Bytes(s.data(), s.data() + s.getSize()); }

// A memory stream that claims an older format version.
class VersionedStream : public PyxMemoryStream {
public:
    explicit VersionedStream(uint32_t version) : m_version(version) {}
    uint32_t getProperty(uint32_t id) const override { return id == 0 ? m_version : PyxMemoryStream::getProperty(id); }

private:
    uint32_t m_version;
};

// Counts venue-table changes as the device sees them.
class CountingDevice : public Device {
public:
    CountingDevice() : Device(1, 0x1234, 0x5678, "DEV1") {}
    void onVenueTableChange() override { ++venueChanges; }
    int venueChanges = 0;
};

// --- Wires -----------------------------------------------------------------------

TEST(Wire, StreamFormByIndexAndByName)
{
    PyxMemoryStream s;
    Wire(PyxString("A"), 2u, true, PyxString(""), 0u, false).serialize(s);
    EXPECT_EQ((Bytes{0, 0, 0, 1, 'A', 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), bytesOf(s));
    Wire read(PyxString("x"), PyxString("y"), false, PyxString("z"), PyxString("w"), true);
    read.deserialize(s);
    EXPECT_EQ("A", read.getStartObject());
    EXPECT_TRUE(read.getStartPort().empty());
    EXPECT_EQ(2u, read.getStartPortIndex());
    EXPECT_TRUE(read.isStartOutput());
    EXPECT_TRUE(read.getEndObject().empty());
    EXPECT_TRUE(read.getEndPort().empty());
    EXPECT_FALSE(read.isEndOutput());

    PyxMemoryStream named;
    Wire(PyxString("A"), PyxString("Out"), true, PyxString("B"), PyxString("In"), false).serialize(named);
    Wire back;
    back.deserialize(named);
    EXPECT_EQ("Out", back.getStartPort());
    EXPECT_EQ("In", back.getEndPort());
    EXPECT_EQ(0u, back.getStartPortIndex());
    EXPECT_EQ(0u, back.getEndPortIndex());
}

TEST(Wire, AnyNonZeroFlagReadsAsOutputAndWritesAsOne)
{
    PyxMemoryStream s;
    const Bytes stored{0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    s.write(stored.data(), uint32_t(stored.size()));
    Wire wire;
    wire.deserialize(s);
    EXPECT_TRUE(wire.isStartOutput());
    PyxMemoryStream out;
    wire.serialize(out);
    EXPECT_EQ(1, bytesOf(out)[4]);
}

// --- Ports ---------------------------------------------------------------------------

TEST(PyxObjectPort, OneSVPerClass)
{
    PyxObjectPort port(PyxString("In"), PORT_TYPE_AUDIO, nullptr);
    EXPECT_EQ("In", port.getDisplayName());
    port.addSV(4, 100);
    EXPECT_THROW(port.addSV(5, 100), DuplicateSVException) << "same class, other SV id";
    EXPECT_EQ(1u, port.getSVs().size());
    EXPECT_EQ(4u, port.findSV(100));
    try {
        port.findSV(101);
        FAIL();
    } catch (const BadSVException& e) {
        EXPECT_STREQ("SV not found. SV id = 101", e.what());
    }
}

TEST(PyxObjectPort, StreamFormAndVersionGates)
{
    PyxObjectPort port(PyxString("In"), PORT_TYPE_LOGIC, nullptr);
    port.setDisplayName("Input");
    port.addSV(4, 100);
    port.setInstanceProperty("P", PyxValue(uint8_t(3)));
    PyxMemoryStream s;
    port.serialize(s);
    const Bytes expected{0, 0, 0, 2, 'I', 'n', 0, 0,   0, 5, 'I', 'n', 'p', 'u', 't', 0, 0,   0, 2,
                         0, // no definition
                         0, 0, 0, 1, 0,   4,   0, 100, 0, 0, 0,   1,   0,   0,   0,   1, 'P', 1, 3};
    EXPECT_EQ(expected, bytesOf(s));

    TestStructure structure;
    PyxObjectPort full;
    full.deserialize(s, structure);
    EXPECT_EQ("Input", full.getDisplayName());
    EXPECT_EQ(4u, full.findSV(100));
    EXPECT_EQ(3, full.getProperty("P", PyxValue()).get<uint8_t>());

    // Version 5: name, types and the definition flag only.
    VersionedStream old(5);
    old.writePyxString("Old");
    old.writePyxULong(1);
    old.writePyxByte(0);
    old.writePyxULong(0xAABBCCDD); // the next item, which must stay unread
    PyxObjectPort fresh;
    fresh.deserialize(old, structure);
    EXPECT_EQ("Old", fresh.getName());
    EXPECT_TRUE(fresh.getDisplayName().empty());
    EXPECT_EQ(0xAABBCCDDu, old.readPyxULong());
}

TEST(PyxObjectPort, UnknownDefinitionAndHostileCountsFail)
{
    TestStructure structure;
    PyxMemoryStream s;
    s.writePyxString("In");
    s.writePyxString("In");
    s.writePyxULong(1);
    s.writePyxByte(1);
    s.writePyxULong(77);
    PyxObjectPort port;
    try {
        port.deserialize(s, structure);
        FAIL();
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Serialization error : Port definition not found.", e.what());
    }

    PyxMemoryStream hostile;
    hostile.writePyxString("In");
    hostile.writePyxString("In");
    hostile.writePyxULong(1);
    hostile.writePyxByte(0);
    hostile.writePyxULong(0x40000000); // SV pairs that the stream cannot hold
    EXPECT_THROW(port.deserialize(hostile, structure), PyxStreamReadException);
}

struct PortFixture : TreeFixture {
    PortFixture()
    {
        owner = add(vd, 5, "Owner");
        child = add(owner, 6, "Child");
        owner->addInput(PyxObjectPort(PyxString("In"), PORT_TYPE_AUDIO, nullptr));
        owner->addInput(PyxObjectPort(PyxString("In"), PORT_TYPE_LOGIC, nullptr));
        child->addOutput(PyxObjectPort(PyxString("Out"), PORT_TYPE_ANY, nullptr));
    }
    PyxObject* owner;
    PyxObject* child;
};

TEST(PyxObjectPorts, LookUpByNameAndWireEnds)
{
    PortFixture f;
    EXPECT_EQ(0u, f.owner->getInputIndex("In")) << "the first of two equal names wins";
    try {
        f.owner->getOutputIndex("Nope");
        FAIL();
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Output port not found Nope", e.what());
    }
    // An empty name, or one that names no child, stands for the object itself.
    EXPECT_EQ(f.owner, &f.owner->resolveWireObject(""));
    EXPECT_EQ(f.owner, &f.owner->resolveWireObject("Stranger"));
    EXPECT_EQ(f.child, &f.owner->resolveWireObject("Child"));

    EXPECT_EQ(1u, f.owner->resolveWirePort("", 1, false));
    EXPECT_EQ(0u, f.child->resolveWirePort("Out", 9, true)) << "a name beats the index";
    try {
        f.owner->resolveWirePort("", 0, true);
        FAIL();
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Output port not found", e.what());
    }
    EXPECT_THROW(f.owner->resolveWirePort("", 2, false), OV2Exception);

    f.owner->addWire(Wire(PyxString("Child"), 0u, true, PyxString(""), 1u, false));
    f.owner->addWires({Wire(), Wire()});
    EXPECT_EQ(3u, f.owner->getWires().size());
    EXPECT_EQ("Child", f.owner->getWires()[0].getStartObject());
}

// --- Venue table -------------------------------------------------------------------

LocalAction action(uint16_t id, uint8_t vd, uint8_t kind, const char* name = "")
{
    LocalAction a;
    a.localRecallId = id;
    a.localRecallString = name;
    a.vdId = vd;
    a.action = kind;
    return a;
}

TEST(VenueTable, AddDeleteAndNotify)
{
    CountingDevice device;
    VenueTable& table = device.getNode()->getVenueTable();
    EXPECT_TRUE(table.addLocalAction(10, action(1, 2, PresetAction)));
    EXPECT_TRUE(table.addLocalAction(10, action(1, 2, PresetAction)));
    EXPECT_EQ(2, device.venueChanges);
    ASSERT_NE(nullptr, table.getLocalActions(10));
    EXPECT_EQ(1u, table.getLocalActions(10)->size());

    EXPECT_FALSE(table.deleteLocalAction(10, action(1, 3, PresetAction)));
    EXPECT_EQ(2, device.venueChanges) << "a failed delete notifies nobody";
    EXPECT_TRUE(table.deleteLocalAction(10, action(1, 2, PresetAction)));
    EXPECT_EQ(nullptr, table.getLocalActions(10)) << "an emptied list takes its id along";
    EXPECT_EQ(3, device.venueChanges);

    table.removeAll();
    EXPECT_EQ(4, device.venueChanges) << "also on an empty table";
}

TEST(VenueTable, Validate)
{
    VenueTable table;
    table.addLocalAction(1, action(1, 0, DoNothing));
    EXPECT_TRUE(table.validate());
    table.addLocalAction(1, action(2, 0, 7));
    EXPECT_FALSE(table.validate());

    VenueTable floats(PyxFloat32);
    EXPECT_TRUE(floats.validate()) << "an empty table of any type is valid";
    floats.addLocalAction(1, action(1, 0, SVsOnly));
    EXPECT_THROW(floats.validate(), VenueTableContentException);
    PyxMemoryStream s;
    EXPECT_THROW(floats.serialize(s), VenueTableContentException);
}

TEST(VenueTable, StreamFormBothRecallTypes)
{
    VenueTable table;
    table.addLocalAction(0x0102, action(0x0304, 5, SceneAction));
    PyxMemoryStream s;
    table.serialize(s);
    EXPECT_EQ((Bytes{0, 1, 3, 0x01, 0x02, 0, 1, 0x03, 0x04, 5, 2}), bytesOf(s));

    VenueTable strings(PyxStringType);
    strings.addLocalAction(7, action(0, 1, PresetAction, "Show"));
    strings.addLocalAction(7, action(0, 2, PresetAction, ""));
    PyxMemoryStream t;
    strings.serialize(t);

    CountingDevice device;
    VenueTable& read = device.getNode()->getVenueTable();
    read.addLocalAction(99, action(1, 1, SVsOnly));
    device.venueChanges = 0;
    read.deserialize(t);
    EXPECT_EQ(2, device.venueChanges) << "one for the clearing, one for the read";
    EXPECT_EQ(PyxStringType, read.getRecallDataType());
    EXPECT_EQ(nullptr, read.getLocalActions(99));
    ASSERT_NE(nullptr, read.getLocalActions(7));
    const auto& actions = *read.getLocalActions(7);
    ASSERT_EQ(2u, actions.size());
    EXPECT_EQ("Show", actions.front().localRecallString);
    EXPECT_TRUE(actions.back().localRecallString.empty());
    EXPECT_EQ(2, actions.back().vdId);
}

TEST(VenueTable, RefusesMoreIdsThanItsCountCanWrite)
{
    VenueTable table;
    for (uint32_t id = 0; id < VenueTable::MAX_ENTRIES; ++id)
        ASSERT_TRUE(table.addLocalAction(uint16_t(id), action(1, 0, SVsOnly)));
    EXPECT_FALSE(table.addLocalAction(0xFFFF, action(1, 0, SVsOnly)));
    EXPECT_EQ(VenueTable::MAX_ENTRIES, table.getVenueRecallMap().size());
    EXPECT_TRUE(table.addLocalAction(3, action(2, 0, SVsOnly))) << "an existing id still takes actions";
}

TEST(VenueTable, Listing)
{
    VenueTable table;
    table.addLocalAction(4, action(9, 2, 8));
    std::ostringstream out;
    table.print(out);
    const std::string rule(55, '-');
    EXPECT_EQ(rule +
                  "\nNumber of Venue Ids = 1\nVenue Recall Id 4\n\tLocal Recall Id = 9\n\tVD Id = 2\n"
                  "\tLocal Action = Unknown !!\n" +
                  rule + "\n",
              out.str());
}

// --- Node: VD table, attributes, scenes ------------------------------------------------

TEST(Node, InitCreatesVDZeroWithTheNodeAttributes)
{
    Device device(1, 0x1234, 0x5678, "DEV1");
    Node node(3, 77);
    node.setDevice(&device);
    EXPECT_THROW(node.getNodeManagerVD(), BadVDException);
    PyxObjectSettings settings;
    settings.addAttributeValue(6, PyxValue(uint8_t(3)));
    settings.addAttributeValue(PyxString("Hop_Count"), PyxValue(uint8_t(5)));
    settings.addAttributeValue(PyxString("User_Name_B"), PyxValue(PyxString("Bob")));
    node.init(settings);
    VD* vd0 = node.getNodeManagerVD();
    EXPECT_EQ("Node", vd0->getName());
    EXPECT_EQ(77u, vd0->getClassId());
    EXPECT_EQ(vd0, node.findVD(PyxString("node"), Admin, false));
    EXPECT_THROW(node.findVD(PyxString("node"), Admin, true), BadVDException);

    struct Expected {
        uint16_t id;
        const char* name;
        const char* value;
    };
    const Expected table[] = {
        {4, "Software_Version", "UNKNOWN"},
        {6, "Hop_Count", "3"}, // the settings by id beat those by name
        {7, "Venue_Table_Size", "64"},
        {9, "User_Name_B", "Bob"},
        {16, "Address_Mode", "1"},
        {18, "User_Function_Permissions A", "4294967295"},
        {23, "Node_State", "0"},
    };
    for (const auto& e : table) {
        AttributeBase* a = vd0->findAttribute(e.id);
        EXPECT_EQ(e.name, a->getName()) << e.id;
        EXPECT_EQ(e.value, a->getValueAsString()) << e.id;
    }
    EXPECT_EQ(PyxBlock::fromString("UNKNOWN_SERIAL_NUMBER"), vd0->getAttributeValue<PyxBlock>(3));
    for (uint16_t id = 3; id <= 23; ++id)
        EXPECT_TRUE(vd0->hasAttribute(id)) << id;

    // reinit keeps a changed value of VD 0's node attributes.
    vd0->setAttributeValueFromPyxValue(6, PyxValue(uint8_t(12)), Admin);
    vd0->reinit();
    EXPECT_EQ(12, vd0->getAttributeValue<uint8_t>(6));
}

TEST(Node, VDListsAndLookUpsFollowTheSeeRight)
{
    TreeFixture tree;
    Node& node = *tree.device.getNode();
    node.addVD(new VD(0, 10, PyxString("Zero")));
    node.addVD(new VD(7, 10, PyxString("Seven")));
    const NetObjectAddress user = userRequester(5);
    node.findVD(0, Admin)->getSecurity().setUserPermissions(5, RIGHT_SEE_OBJECT);
    node.findVD(7, Admin)->getSecurity().setUserPermissions(5, RIGHT_SEE_OBJECT);
    std::vector<uint8_t> ids{42};
    node.getVDIds(ids, user);
    EXPECT_EQ((std::vector<uint8_t>{0, 7}), ids) << "VD 1 is hidden";
    node.getVDIds(ids, Admin);
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 7}), ids);
    EXPECT_FALSE(node.hasVD(PyxString("V"), user, true));
    EXPECT_TRUE(node.hasVD(PyxString("seven"), user, false));
    std::unique_ptr<VD> clash(new VD(7, 10, PyxString("Other")));
    EXPECT_THROW(node.addVD(clash.get()), BadVDException);
    tree.add(tree.vd, 5, "Gain");
    // The facade's existence tests never throw for what is missing.
    EXPECT_FALSE(node.attributeExists(LocalAttributeAddress(9, 0, 0)));
    EXPECT_FALSE(node.attributeExists(LocalAttributeAddress(1, 44, 0)));
    EXPECT_TRUE(node.attributeExists(LocalAttributeAddress(1, 5, 1)));
    EXPECT_FALSE(node.daExists(LocalDeviceAbstractionAddress(1, 44, 0)));
}

TEST(Node, FansOutOverEveryVD)
{
    TreeFixture tree;
    Node& node = *tree.device.getNode();
    VD* second = new VD(3, 10, PyxString("Three"));
    node.addVD(second);
    node.initChildren();
    EXPECT_TRUE(second->hasAttribute(uint16_t(1))) << "every VD is initialised";
    tree.add(tree.vd, 5, "A");
    tree.add(second, 8, "B");
    node.enableValidation(true);
    EXPECT_TRUE(tree.vd->isValidationEnabled());
    EXPECT_TRUE(second->isValidationEnabled());
    node.enableValidation(false);
    EXPECT_FALSE(tree.vd->isValidationEnabled());
    EXPECT_FALSE(second->isValidationEnabled());

    node.destroy();
    EXPECT_TRUE(node.hasVD(3, Admin)) << "the VDs stay";
    EXPECT_FALSE(second->hasProcessingObject(8, Admin)) << "their objects go";
    EXPECT_FALSE(tree.vd->hasProcessingObject(5, Admin));
}

TEST(Node, RenamingAVDKeepsTheNameIndexRight)
{
    TreeFixture tree;
    Node& node = *tree.device.getNode();
    tree.add(tree.vd, 5, "Gain");
    tree.vd->setObjectName("Renamed");
    EXPECT_EQ(tree.vd, node.findVD(PyxString("Renamed"), Admin, true));
    EXPECT_FALSE(node.hasVD(PyxString("V"), Admin, true));
    // Renaming a child leaves the VD's entry alone.
    tree.vd->findChildObject(5, Admin)->setObjectName("Level");
    EXPECT_EQ(tree.vd, node.findVD(PyxString("Renamed"), Admin, true));
    EXPECT_FALSE(node.hasVD(PyxString("Level"), Admin, true));
    node.removeVD(1);
    EXPECT_FALSE(node.hasVD(PyxString("Renamed"), Admin, true));
}

struct SceneFixture : TreeFixture {
    static constexpr uint32_t IN_PRESET = 0x10000;
    static constexpr uint32_t SENSOR = 0x2;

    SceneFixture()
        : svs({{1, "Gain", 0.0f, IN_PRESET}, {2, "Password", 0.0f, 0}, {3, "Meter", 0.0f, IN_PRESET | SENSOR}})
    {
        object = add(vd, 5, "Amp", svs.expansion());
    }
    float value(uint16_t svId) { return object->getSvValue<float>(svId); }

    SVClass svs;
    PyxObject* object;
};

TEST(NodeScenes, StoreAndRecallApplyTheDefinitionFlags)
{
    SceneFixture f;
    Node& node = *f.device.getNode();
    Scene scene("Preset", 1);
    node.addToScene(scene);
    EXPECT_EQ(1u, scene.size()) << "only the preset SV is offered into the scene";
    f.object->setSvValue<float>(1, 7.0f, Admin);
    node.storeScene(scene);
    EXPECT_FLOAT_EQ(7.0f, scene.at(LocalSVAddress(1, 5, 1)).get<float>());

    // A hand-made scene (a preset file) that also names SVs presets never hold.
    Scene file("File", 2);
    file[LocalSVAddress(1, 5, 1)] = PyxValue(3.0f);
    file[LocalSVAddress(1, 5, 2)] = PyxValue(4.0f);
    file[LocalSVAddress(1, 5, 3)] = PyxValue(5.0f);
    node.recallScene(file, Admin);
    EXPECT_FLOAT_EQ(3.0f, f.value(1));
    EXPECT_FLOAT_EQ(0.0f, f.value(2)) << "not in presets";
    EXPECT_FLOAT_EQ(0.0f, f.value(3)) << "a sensor";
    EXPECT_TRUE(f.vd->isValidationEnabled());
}

TEST(NodeScenes, RecallRunsAsTheRequesterAndAlwaysRestoresValidation)
{
    SceneFixture f;
    Node& node = *f.device.getNode();
    Scene missing("Broken", 1);
    missing[LocalSVAddress(1, 5, 1)] = PyxValue(2.0f);
    missing[LocalSVAddress(1, 99, 1)] = PyxValue(2.0f);
    node.enableValidation(true);
    EXPECT_THROW(node.recallScene(missing, Admin), BadObjectException);
    EXPECT_TRUE(f.vd->isValidationEnabled());
    EXPECT_FLOAT_EQ(2.0f, f.value(1)) << "entries before the failure stay set";

    const NetObjectAddress user = userRequester(5);
    f.vd->getSecurity().setUserPermissions(5, RIGHT_SEE_OBJECT);
    f.object->getSecurity().setUserPermissions(5, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
    Scene one("One", 1);
    one[LocalSVAddress(1, 5, 1)] = PyxValue(9.0f);
    EXPECT_THROW(node.recallScene(one, user), SecurityException);
    EXPECT_FLOAT_EQ(2.0f, f.value(1));
    EXPECT_TRUE(f.vd->isValidationEnabled());
}

// The structure's hook that puts the SVs of a port definition on the port.
class PortStructure : public TestStructure {
public:
    using PyxObjectStructureBase::addSVToPort;
    void attach(PyxObject* object) { setParentObject(object); }
};

TEST(PyxObjectPorts, StructureRegistersSVsOnTheirPort)
{
    SceneFixture f;
    f.object->addInput(PyxObjectPort(PyxString("In"), PORT_TYPE_AUDIO, nullptr));
    f.object->addOutput(PyxObjectPort(PyxString("In"), PORT_TYPE_AUDIO, nullptr));
    PortStructure structure;
    structure.attach(f.object);
    SVBase& gain = *f.object->findSV(1, Admin);
    structure.addSVToPort(true, "In", gain);
    EXPECT_EQ(1u, f.object->getInputs()[0].findSV(gain.getClassId()));
    EXPECT_TRUE(f.object->getOutputs()[0].getSVs().empty()) << "the input, not the output of that name";
    // Both SVs of the test class share one class id: a port takes one of them.
    EXPECT_THROW(structure.addSVToPort(true, "In", *f.object->findSV(2, Admin)), DuplicateSVException);
    structure.addSVToPort(true, "Elsewhere", gain);
    EXPECT_EQ(1u, f.object->getInputs()[0].getSVs().size());
}

// --- Stream form of the object tree ------------------------------------------------

// A tree whose classes have (empty) class structures, as stream reading
// gives every object.
struct StreamFixture {
    StreamFixture() : device(1, 0x1234, 0x5678, "DEV1")
    {
        vd = new VD(1, 10, "V", PyxObjectStructure());
        device.getNode()->addVD(vd);
        owner = add(vd, 5, "Owner");
        child = add(owner, 6, "Child");
        owner->addInput(PyxObjectPort(PyxString("In"), PORT_TYPE_AUDIO, nullptr));
        owner->addInput(PyxObjectPort(PyxString("In"), PORT_TYPE_LOGIC, nullptr));
        child->addOutput(PyxObjectPort(PyxString("Out"), PORT_TYPE_ANY, nullptr));
    }
    PyxObject* add(PyxObject* parent, uint32_t id, const char* name)
    {
        auto* object = new PyxObject(id, 20, name, PyxObjectStructure());
        parent->addChildPO(object);
        object->init(PyxObjectSettings());
        return object;
    }

    Device device;
    VD* vd;
    PyxObject* owner;
    PyxObject* child;
};

TEST(ObjectStream, NodeRoundTripReproducesTheTree)
{
    StreamFixture f;
    Node& node = *f.device.getNode();
    node.setNodeAddress(0x0A0B);
    node.getVenueTable().addLocalAction(3, action(4, 1, PresetAction));
    f.owner->addWire(Wire(PyxString("Child"), PyxString("Out"), true, PyxString(""), PyxString("In"), false));
    f.owner->setInstanceProperty("Colour", PyxValue(PyxString("Red")));
    f.owner->getSecurity().setUserPermissions(5, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
    f.owner->setAttributeValueFromPyxValue(2, PyxValue(uint16_t(9)), Admin);
    PyxMemoryStream s;
    node.serialize(s);

    CountingDevice other;
    Node read;
    read.setDevice(&other);
    read.addVD(new VD(4, 10, PyxString("Gone")));
    read.deserialize(s);
    EXPECT_EQ(0u, s.available());
    EXPECT_EQ(0x0A0B, read.getNodeAddress());
    EXPECT_EQ(0x5678, read.getNodeManagerClassId());
    EXPECT_FALSE(read.hasVD(4, Admin)) << "the VDs held before are gone";
    ASSERT_NE(nullptr, read.getVenueTable().getLocalActions(3));
    VD* vd = read.findVD(PyxString("V"), Admin, true);
    EXPECT_EQ(1, vd->getVDId());
    EXPECT_EQ(vd, vd->findChildObject(0, Admin));

    PyxObject* owner = read.findObject(LocalObjectAddress(1, 5), Admin);
    PyxObject* child = read.findObject(LocalObjectAddress(1, 6), Admin);
    EXPECT_EQ("Owner", owner->getName());
    EXPECT_EQ(owner, child->getParentObject());
    EXPECT_EQ(9, owner->getAttributeValue<uint16_t>(2));
    EXPECT_EQ("Red", owner->getProperty("Colour", PyxValue()).get<PyxString>());
    EXPECT_TRUE(owner->checkPermissions(userRequester(5), RIGHT_SEE_OBJECT));
    ASSERT_EQ(2u, owner->getInputs().size());
    EXPECT_EQ(PORT_TYPE_LOGIC, owner->getInputs()[1].getSupportedTypes());
    EXPECT_EQ(PORT_TYPE_ANY, child->getOutputs()[0].getSupportedTypes());
    ASSERT_EQ(1u, owner->getWires().size());
    EXPECT_EQ("Out", owner->getWires()[0].getStartPort());
    EXPECT_EQ("In", owner->getWires()[0].getEndPort());

    // Written again, the tree gives the same bytes.
    PyxMemoryStream again;
    read.serialize(again);
    PyxMemoryStream first;
    node.serialize(first);
    EXPECT_EQ(bytesOf(first), bytesOf(again));
}

// Class id, object id, name and an empty class structure.
void writeHeader(PyxStream& s)
{
    s.writePyxUWord(20);
    s.writePyxULong(7);
    s.writePyxString("X");
    PyxObjectStructure().serializeStructure(s);
}

// The object header and every list empty up to the outputs.
void writeBareObject(PyxStream& s)
{
    writeHeader(s);
    for (int list = 0; list < 10; ++list)
        s.writePyxULong(0);
}

TEST(ObjectStream, OlderVersionsEndEarlier)
{
    TreeFixture tree;
    struct Case {
        uint32_t version;
        int trailingLists; // properties, wires
    };
    for (const Case c : {Case{3, 0}, Case{5, 1}, Case{7, 2}}) {
        VersionedStream s(c.version);
        writeBareObject(s);
        for (int i = 0; i < c.trailingLists; ++i)
            s.writePyxULong(0);
        s.writePyxULong(0xAABBCCDD); // what follows the object
        PyxObject object(20);
        object.deserialize(s, tree.device);
        EXPECT_EQ("X", object.getName()) << c.version;
        EXPECT_EQ(0xAABBCCDDu, s.readPyxULong()) << c.version;
    }
}

TEST(ObjectStream, CountsAreBoundedByTheStream)
{
    TreeFixture tree;
    for (int list = 0; list < 10; ++list) {
        PyxMemoryStream s;
        writeHeader(s);
        for (int i = 0; i < list; ++i)
            s.writePyxULong(0);
        s.writePyxULong(0x20000000); // far more records than bytes follow
        PyxObject object(20);
        EXPECT_THROW(object.deserialize(s, tree.device), PyxStreamReadException) << "list " << list;
    }
    PyxMemoryStream hostile;
    hostile.writePyxUWord(1);
    hostile.writePyxUWord(2);
    VenueTable().serialize(hostile);
    hostile.writePyxULong(0x10000000);
    Node read;
    EXPECT_THROW(read.deserialize(hostile), PyxStreamReadException);
}

TEST(ObjectStream, UnknownDADefinitionFails)
{
    TreeFixture tree;
    PyxMemoryStream header;
    writeHeader(header);
    PyxMemoryStream s;
    writeBareObject(s); // the own-DA count is overwritten below
    Bytes bytes = bytesOf(s);
    // After the header: attributes, SVs, SV names, DA names, DA refs.
    const size_t ownDAs = header.getSize() + 5 * 4;
    bytes[ownDAs + 3] = 1;
    bytes.insert(bytes.begin() + ownDAs + 4, {0, 0, 0, 1, 1, 0, 0, 0, 42});
    PyxMemoryStream t;
    t.write(bytes.data(), uint32_t(bytes.size()));
    PyxObject object(20);
    try {
        object.deserialize(t, tree.device);
        FAIL();
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Serialization error : DA definition not found.", e.what());
    }
}

} // namespace
} // namespace OV2::test
