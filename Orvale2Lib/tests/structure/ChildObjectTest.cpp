/*
 * Tests how PyxObjectDefinition members turn into child objects when a parent's structure is
 * expanded. The fixture registers child classes with PyxObjectFactory, and build() attaches a
 * parent to the virtual device and initialises it, which creates the children and gives them ids
 * above the parent's. Probe and FailingMember look into the expansion while it runs. Further tests
 * cover name clashes, reinit and the internal wiring between parent and children.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "devices/DAPortDefinition.h"
#include "exceptions/Exceptions.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Wire.h"
#include "objects/WireEnd.h"
#include "statevars/SVDefinition.h"
#include "streams/PyxMemoryStream.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/LayoutDefinition.h"
#include "structure/MemberGroup.h"
#include "structure/MemberInfo.h"
#include "structure/PortDefinition.h"
#include "structure/PyxObjectDefinition.h"
#include "structure/PyxObjectStructure.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/structure/StructureTestSupport.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// The fixture registers no structure under this id; build() passes the parent's structure in
// directly. Tests that need further class ids add an offset to it, so nearby numbers must stay
// free.
constexpr uint16_t kParentClass = 601;
constexpr uint16_t kChildClass = 602;
constexpr uint16_t kOtherClass = 603;

SVDefinitionBase* floatSV(uint16_t id, const char* name)
{
    return new SVDefinition<float>(id, 0xDFFF, name, "", 0x50000, 0x7, -100.0f, 100.0f, 0.0f);
}

// Repeats its members `count` times and puts the repetition into their names: with a count of 2, a
// member "Amp" becomes "Channel_1_Amp" and "Channel_2_Amp".
MemberGroup* channels(uint32_t count)
{
    return new MemberGroup(GroupChannel, 0, "Channel", count, StartDelta(0, 1), StartDelta(0, 1), StartDelta(0, 0),
                           StartDelta(0, 0));
}

// What a member saw when it was expanded: whether a child-object scope was
// open and the full name its member info composes.
struct Sighting {
    bool insidePO;
    std::string fullName;
};

// A structure member that adds nothing to the object and logs the state of the expansion at the
// moment its turn comes. Placed between or inside other members, it shows what they leave behind
// or set up.
class Probe : public StructureMember {
public:
    explicit Probe(std::vector<Sighting>& log) : m_log(&log) {}
    uint32_t getMemberType() const override { return 16; }
    void expand(PyxObjectStructureBase* structure, ExpandInfo, MemberInfo& memberInfo, bool) override
    {
        PyxString name;
        memberInfo.getFullName(name);
        m_log->push_back({structure->insidePO(), name});
    }

private:
    // Not owned. The log has to outlive the expansion, so the tests declare it before the
    // structure.
    std::vector<Sighting>* m_log;
};

// Child names and class ids by object id.
std::map<uint32_t, std::pair<std::string, uint16_t>> childrenOf(const PyxObject& object)
{
    // Keyed by object id, so comparisons do not depend on the order in which the parent lists its
    // children.
    std::map<uint32_t, std::pair<std::string, uint16_t>> out;
    for (const PyxObject* child : object.getChildObjects())
        out[child->getObjectId()] = {child->getName(), child->getClassId()};
    return out;
}

class ChildObjects : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        PyxObjectStructure child;
        child.addMember(floatSV(1, "Gain"));
        // The local structure ends with SetUp(), while the tests build children of this class
        // later through the factory.
        PyxObjectFactory::addStructure(kChildClass, "ChildClass", child);
        PyxObjectStructure other;
        PyxObjectFactory::addStructure(kOtherClass, "OtherClass", other);
    }
    void TearDown() override
    {
        // The registrations are made through static calls and would outlive the fixture, so they
        // are taken out again for the next test.
        PyxObjectFactory::removeStructure(kChildClass);
        PyxObjectFactory::removeStructure(kOtherClass);
    }

    // An object of the class under the virtual device, attached and initialised.
    PyxObject* build(const PyxObjectStructure& structure, uint32_t id = 11)
    {
        auto* object = new PyxObject(id, kParentClass, PyxString("P" + std::to_string(id)), structure);
        // Must come before init(), which expands the structure and picks child ids that are free
        // in the virtual device.
        tree.vd->addChildPO(object);
        // If this throws, the parent stays attached to the virtual device together with the
        // children made so far; a test below looks it up by id after such a failure.
        object->init(PyxObjectSettings());
        return object;
    }

    // Expands a structure that is not copied (its members need no stream
    // form) onto a fresh object.
    PyxObject* expandDirectly(PyxObjectStructure& structure)
    {
        // Built from an empty structure, so that its own init() creates no members and the direct
        // expansion below starts from a bare object.
        PyxObject* object = build(PyxObjectStructure());
        const PyxObjectStructureBase::DeviceAbstractionMap none;
        // Expands the caller's own instance, which lets a test query that structure's state
        // afterwards.
        structure.init(object, nullptr, object->getLocalAddress(), PyxObjectSettings(), none);
        return object;
    }

    TreeFixture tree;
};

} // namespace

TEST_F(ChildObjects, EachRepetitionMakesItsOwnChildAboveTheParentsId)
{
    PyxObjectStructure structure;
    MemberGroup* group = channels(2);
    group->addMember(new PyxObjectDefinition(kChildClass, "Amp"));
    group->addMember(new PyxObjectDefinition(kOtherClass, "Meter"));
    structure.addMember(group);
    // Occupies the id right after the parent's 11, so numbering has to skip it and start at 13.
    tree.add(tree.vd, 12, "Taken");

    PyxObject* parent = build(structure);
    // Ids follow the expansion order: both members of repetition 1 come first, then those of
    // repetition 2.
    const std::map<uint32_t, std::pair<std::string, uint16_t>> expected = {{13, {"Channel_1_Amp", kChildClass}},
                                                                           {14, {"Channel_1_Meter", kOtherClass}},
                                                                           {15, {"Channel_2_Amp", kChildClass}},
                                                                           {16, {"Channel_2_Meter", kOtherClass}}};
    EXPECT_EQ(expected, childrenOf(*parent)) << "id 12 is taken in the virtual device";
    // Each child was initialised from its own class and can be addressed.
    PyxObject* amp = parent->findChildObject(13, Admin);
    EXPECT_TRUE(amp->hasSV(1, Admin));
    // The child is one object, reachable through its parent as well as through the virtual device.
    EXPECT_EQ(amp, tree.vd->findChildObject(13, Admin));
    EXPECT_EQ(13u, amp->getLocalAddress().getObjectNumber());
    EXPECT_FALSE(parent->getStructure()->insidePO());
}

TEST_F(ChildObjects, AChildOfAChildIsNumberedInTheSameVirtualDevice)
{
    PyxObjectStructure inner;
    inner.addMember(new PyxObjectDefinition(kOtherClass, "Leaf"));
    PyxObjectFactory::addStructure(kParentClass + 10, "Inner", inner);
    PyxObjectStructure structure;
    structure.addMember(new PyxObjectDefinition(kParentClass + 10, "Branch"));
    PyxObject* parent = build(structure, 40);
    // The class is needed while build() expands the structure; the objects already made carry on
    // without the registration.
    PyxObjectFactory::removeStructure(kParentClass + 10);

    // The parent is 40, its child takes 41 and the grandchild 42: nesting does not start a new
    // number range.
    PyxObject* branch = parent->findChildObject(41, Admin);
    EXPECT_EQ("Branch", branch->getName());
    EXPECT_EQ("Leaf", branch->findChildObject(42, Admin)->getName());
}

TEST_F(ChildObjects, TheConditionDecidesAndTheNameStaysForTheMembersThatFollow)
{
    std::vector<Sighting> log;
    PyxObjectStructure structure;
    auto* skipped = new PyxObjectDefinition(kChildClass, "Skipped");
    // A condition that evaluates to false, so the definition is passed over.
    skipped->setCondition("0");
    structure.addMember(skipped);
    structure.addMember(new Probe(log));
    structure.addMember(new PyxObjectDefinition(kChildClass, "Made"));
    structure.addMember(new Probe(log));

    PyxObject* parent = expandDirectly(structure);
    // "Made" receives 12, the first id above the parent's, which shows that the skipped definition
    // used up no id.
    EXPECT_EQ((std::map<uint32_t, std::pair<std::string, uint16_t>>{{12, {"Made", kChildClass}}}), childrenOf(*parent));
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ("", log[0].fullName) << "a false condition leaves the member info alone";
    EXPECT_EQ("Made", log[1].fullName);
    // The name outlasts the definition, but the child-object scope is closed again by the time the
    // next member expands.
    EXPECT_FALSE(log[1].insidePO);
}

TEST_F(ChildObjects, MembersInsideADefinitionExpandBeforeTheChildIsMade)
{
    std::vector<Sighting> log;
    auto* definition = new PyxObjectDefinition(kChildClass, "Sub");
    // This probe belongs to the definition and not to the parent's structure, so it runs while the
    // definition's scope is open.
    definition->addMember(new Probe(log));
    MemberGroup* group = channels(1);
    group->addMember(definition);
    PyxObjectStructure structure;
    structure.addMember(group);

    PyxObject* parent = expandDirectly(structure);
    ASSERT_EQ(1u, log.size());
    EXPECT_TRUE(log[0].insidePO);
    // The name already combines the group's repetition with the child's own name.
    EXPECT_EQ("Channel_1_Sub", log[0].fullName);
    EXPECT_FALSE(structure.insidePO());
    EXPECT_TRUE(parent->hasProcessingObject(PyxString("Channel_1_Sub"), Admin, true));
}

TEST_F(ChildObjects, AFailingMemberInsideMakesNoChild)
{
    auto* definition = new PyxObjectDefinition(kChildClass, "Sub");
    auto* failing = new FailingMember;
    failing->setDebugInfo("inside the child");
    definition->addMember(failing);
    PyxObjectStructure structure;
    structure.addMember(definition);
    // Declared outside the try block so that the parent can be examined after the exception. For
    // the same reason the steps of expandDirectly() are repeated here: that helper would return
    // nothing on a throw.
    PyxObject* parent = nullptr;
    try {
        parent = build(PyxObjectStructure());
        const PyxObjectStructureBase::DeviceAbstractionMap none;
        structure.init(parent, nullptr, parent->getLocalAddress(), PyxObjectSettings(), none);
        ADD_FAILURE() << "the member's failure must pass out";
    } catch (const OV2Exception& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("inside the child")) << e.what();
    }
    // A null parent would mean that build() had thrown, and not the expansion under test.
    ASSERT_NE(nullptr, parent);
    EXPECT_TRUE(parent->getChildObjects().empty());
}

TEST_F(ChildObjects, AClassWithoutStructureOrANameTakenAddsNothing)
{
    PyxObjectStructure unknown;
    // Class 601 + 50 = 651 has no registered structure; the number returns in the expected
    // message.
    auto* definition = new PyxObjectDefinition(kParentClass + 50, "Ghost");
    definition->setDebugInfo("ghost.xml:3");
    unknown.addMember(definition);
    try {
        build(unknown);
        ADD_FAILURE() << "an unknown class must fail";
    } catch (const BadProcessingObjectTypeException& e) {
        const std::string text = e.what();
        EXPECT_NE(std::string::npos, text.find("Unknown processing object type = 651")) << text;
        EXPECT_NE(std::string::npos, text.find("ghost.xml:3")) << text;
    }
    // The failed child would have taken 12, the id after the parent's 11.
    EXPECT_FALSE(tree.vd->hasProcessingObject(12, Admin));

    // Two definitions of one name in one expansion: the second is refused,
    // also when the classes agree, and its object is not leaked.
    for (const uint16_t second : {kChildClass, kOtherClass}) {
        PyxObjectStructure twice;
        twice.addMember(new PyxObjectDefinition(kChildClass, "Same"));
        twice.addMember(new PyxObjectDefinition(second, "Same"));
        // The first round's parent stays in the virtual device, so the second round needs an id of
        // its own.
        const uint32_t id = second == kChildClass ? 100 : 200;
        EXPECT_THROW(build(twice, id), BadObjectException) << second;
        // The parent is still attached although build() threw, and it keeps the child that was
        // made before the clash.
        PyxObject* parent = tree.vd->findChildObject(id, Admin);
        EXPECT_EQ((std::map<uint32_t, std::pair<std::string, uint16_t>>{{id + 1, {"Same", kChildClass}}}),
                  childrenOf(*parent));
    }
}

TEST_F(ChildObjects, ReinitKeepsEachChildAndReinitialisesIt)
{
    PyxObjectStructure structure;
    MemberGroup* group = channels(2);
    group->addMember(new PyxObjectDefinition(kChildClass, "Amp"));
    structure.addMember(group);
    structure.addMember(floatSV(5, "Trim"));
    PyxObject* parent = build(structure);
    const auto before = childrenOf(*parent);
    ASSERT_EQ(2u, before.size());
    PyxObject* amp = parent->findChildObject(12, Admin);
    // A value other than the 0 it would fall back to, so a reset during reinit would show.
    amp->setSvValue<float>(1, 7.5f, Admin);

    parent->reinit();
    // The second call starts from what the first one left behind and would reveal children or
    // state that pile up.
    parent->reinit();
    EXPECT_EQ(before, childrenOf(*parent)) << "no child is made twice or dropped";
    // Compares pointers: a new object under the same id and name would not pass.
    EXPECT_EQ(amp, parent->findChildObject(12, Admin));
    EXPECT_EQ(7.5f, amp->getSvValue<float>(1)) << "the child's reinit keeps its values";
    EXPECT_TRUE(parent->hasSV(5, Admin));
    // The two children hold 12 and 13, so a child made once too often would appear at 14.
    EXPECT_FALSE(tree.vd->hasProcessingObject(14, Admin));
}

TEST_F(ChildObjects, ReinitDoesNotKeepAChildOfAnotherClass)
{
    PyxObjectStructure structure;
    structure.addMember(new PyxObjectDefinition(kChildClass, "Amp"));
    PyxObject* parent = build(structure);
    // Swaps the child made by the definition for one with the same name but another class.
    parent->removeChildPO(12);
    tree.add(parent, 30, "Amp", nullptr, kOtherClass);
    EXPECT_THROW(parent->reinit(), BadObjectException);
    // The mismatch is refused without touching the foreign child: it is neither replaced nor
    // joined by a second one.
    EXPECT_EQ((std::map<uint32_t, std::pair<std::string, uint16_t>>{{30, {"Amp", kOtherClass}}}), childrenOf(*parent));
}

namespace {

constexpr uint32_t kBlockType = 0x67;
constexpr uint32_t kBlockIn = 0x670001;
constexpr uint32_t kBlockOut = 0x670002;
constexpr uint16_t kStageClass = 604;

WireEnd portEnd(uint32_t objectId, uint32_t type, uint32_t portIndex = 0)
{
    WireEnd end;
    end.type = type;
    end.object = LocalObjectAddress(1, objectId);
    end.portIndex = portIndex;
    end.portType = PORT_TYPE_AUDIO;
    return end;
}

// An end at a parameter of the block inside a stage. `type` and `portIndex` keep their WireEnd
// defaults, and both matter when the maps are compared.
WireEnd daEnd(uint32_t objectId, uint32_t parameterId)
{
    WireEnd end;
    end.object = LocalObjectAddress(1, objectId);
    // Has to match the id given to the DeviceAbstractionDefinition in the stage structure.
    end.daId = 3;
    end.parameterId = parameterId;
    end.portType = PORT_TYPE_AUDIO;
    return end;
}

} // namespace

// A stage class (ports In and Out around its block's in- and out-port) made
// twice through child definitions: the parent's internal wiring holds each
// stage's layout at the stage's own address and the parent's wires between
// the stages and its own ports.
TEST_F(ChildObjects, InternalWiringCoversTheChildrenTheDefinitionsMade)
{
    auto block = std::make_unique<DeviceAbstractionInterface>(kBlockType, "Block");
    const PyxString none;
    block->addParameterDefinition(new DAInPortDefinition<float>(kBlockIn, "In", 1, 1, none, none, 0, 1, 0));
    block->addParameterDefinition(new DAOutPortDefinition<float>(kBlockOut, "Out", 1, 1, none, none, 0, 1, 0));
    // release() hands the interface over to the factory. It has to be there before build() expands
    // stages that name its type.
    tree.device.getDeviceAbstractionFactory()->addInterface(block.release());

    PyxObjectStructure stage;
    stage.addMember(new InputDefinition("In", PORT_TYPE_AUDIO));
    stage.addMember(new OutputDefinition("Out", PORT_TYPE_AUDIO));
    stage.addMember(new DeviceAbstractionDefinition(3, kBlockType, "Blk"));
    // Describes the signal path from port In through the block to port Out. The names are the
    // link: "Blk" is the block's name in this structure, and its "In" and "Out" are the parameter
    // names from the interface.
    auto* path = new LayoutDefinition(LayoutSinglePath);
    path->addMember(new FromInputDefinition("In", PORT_TYPE_AUDIO));
    path->addMember(new LayoutDADefinition("Blk", "In", "Out", 0, 0));
    path->addMember(new ToOutputDefinition("Out", PORT_TYPE_AUDIO));
    stage.addMember(path);
    PyxObjectFactory::addStructure(kStageClass, "Stage", stage);

    PyxObjectStructure chain;
    chain.addMember(new InputDefinition("In", PORT_TYPE_AUDIO));
    chain.addMember(new OutputDefinition("Out", PORT_TYPE_AUDIO));
    MemberGroup* group = channels(2);
    group->addMember(new PyxObjectDefinition(kStageClass, "Stage"));
    chain.addMember(group);
    PyxObject* parent = build(chain);
    PyxObjectFactory::removeStructure(kStageClass);
    // Fatal on mismatch, since the wires below refer to the stages by these names.
    ASSERT_EQ((std::map<uint32_t, std::pair<std::string, uint16_t>>{{12, {"Channel_1_Stage", kStageClass}},
                                                                    {13, {"Channel_2_Stage", kStageClass}}}),
              childrenOf(*parent));
    // An empty object name stands for the parent itself, and the flag after a port name is true
    // for an Out port and false for an In port. The three wires form the chain parent In, stage 1,
    // stage 2, parent Out.
    parent->addWire(Wire("", "In", false, "Channel_1_Stage", "In", false));
    parent->addWire(Wire("Channel_1_Stage", "Out", true, "Channel_2_Stage", "In", false));
    parent->addWire(Wire("Channel_2_Stage", "Out", true, "", "Out", true));

    WiringMap wiring;
    parent->getInternalWiring(wiring);
    // The key is the end that receives and the value the end that feeds it, so the first entry
    // says that the In of stage 12 is fed by the In of parent 11. Three entries come from the
    // parent's wires and two from each stage's layout, seven in total.
    const WiringMap expected = {
        {portEnd(12, WireEndInput), portEnd(11, WireEndInput)},
        {portEnd(13, WireEndInput), portEnd(12, WireEndOutput)},
        {portEnd(11, WireEndOutput), portEnd(13, WireEndOutput)},
        {daEnd(12, kBlockIn), portEnd(12, WireEndInput)},
        {portEnd(12, WireEndOutput), daEnd(12, kBlockOut)},
        {daEnd(13, kBlockIn), portEnd(13, WireEndInput)},
        {portEnd(13, WireEndOutput), daEnd(13, kBlockOut)},
    };
    EXPECT_EQ(expected, wiring);

    // A reinit of the parent keeps the stages and rebuilds the same wiring.
    parent->reinit();
    // A fresh map, so entries from the first call cannot hide something missing after the reinit.
    WiringMap again;
    parent->getInternalWiring(again);
    // Equality also requires that the wires added by hand after build() survive the reinit.
    EXPECT_EQ(expected, again);
}
