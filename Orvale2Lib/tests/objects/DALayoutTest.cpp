/*
 * Checks how DALayout turns an ordered list of elements, naming object ports and DA ports, into
 * wires held in a WiringMap from sink end to source end. The fixture's helpers add elements to a
 * layout, and addInternalWires() then resolves their names against the fixture's object. A single
 * path layout is read as a running chain with at most one open source, an auto layout as two lists
 * paired by position. The last tests reach the same logic through structure expansion and
 * getInternalWiring(), which also adds the object's explicit wires. A test that derives wires
 * several times into the same map sees the earlier entries too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/DAParameterDefinition.h"
#include "devices/DAPortDefinition.h"
#include "exceptions/Exceptions.h"
#include "objects/DALayout.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectPort.h"
#include "structure/LayoutDefinition.h"
#include "structure/MemberInfo.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/CountingDA.h"

namespace OV2::test {
namespace {

// With all bits set, this declared port type shares a bit with every nonzero type.
constexpr uint32_t kAny = 0xFFFFFFFFu;
constexpr uint32_t kIn = 0x670001;
constexpr uint32_t kOut = 0x670002;
constexpr uint32_t kCtl = 0x670003; // a logic in-port
const LocalObjectAddress kAddress(2, 17);

// An object at a fixed address, so the ends can be told from fresh ones.
class LayoutObject : public PyxObject {
public:
    LayoutObject() : PyxObject(uint16_t{1}) {}
    // port() and daEnd() put the same kAddress into the expected ends, so a derived end matches
    // when it carries this object's address and not the default one.
    LocalObjectAddress getLocalAddress() override { return kAddress; }
};

std::unique_ptr<DeviceAbstractionInterface> makeLayoutType()
{
    auto type = std::make_unique<DeviceAbstractionInterface>(0x67, "Block");
    const PyxString none;
    type->addParameterDefinition(new DAInPortDefinition<float>(kIn, "In", 2, 2, none, none, 0, 1, 0));
    type->addParameterDefinition(new DAOutPortDefinition<float>(kOut, "Out", 2, 2, none, none, 0, 1, 0));
    auto* control =
        new DAParameterDefinition<float>(kCtl, "Ctl", DAParameterBase::FLAG_IN_PORT, 1, 1, none, none, 0, 1, 0);
    // In and Out give ends of port type 1, which daEnd() assumes by default. The 2 here lets a
    // test see that a DA end takes its type from its own parameter.
    control->setPortType(2);
    type->addParameterDefinition(control);
    return type;
}

// Inputs L (audio), R (audio), C (logic); outputs Out, Out2 (audio); DAs
// EQ (id 4), Gain (id 6), X (id 8), Y (id 9), all of one type.
class DALayoutTest : public ::testing::Test {
protected:
    DALayoutTest() : type(makeLayoutType())
    {
        // The order of these calls fixes the port indexes used in expected ends: L 0, R 1, C 2
        // among the inputs, and Out 0, Out2 1 among the outputs.
        object.addInput(PyxObjectPort("L", 1, nullptr));
        object.addInput(PyxObjectPort("R", 1, nullptr));
        object.addInput(PyxObjectPort("C", 2, nullptr));
        object.addOutput(PyxObjectPort("Out", 1, nullptr));
        object.addOutput(PyxObjectPort("Out2", 1, nullptr));
        for (const auto& [id, name] : {std::pair<uint32_t, const char*>{4, "EQ"}, {6, "Gain"}, {8, "X"}, {9, "Y"}}) {
            auto* da = new CountingDA(id, name, *type, nullptr);
            // Without a parent, deriving a wire to the DA throws ParentPoNotSetException, as the
            // "Orphan" case below shows.
            da->setParentPO(&object);
            object.addDeviceAbstractionReference(id, da, true);
        }
    }

    // Like the helpers after it, this builds the definition on the stack and drops it on return.
    // The layout is read later, so it has to hold its own copy.
    void fromInput(DALayout& layout, const char* name, uint32_t portType = 1)
    {
        FromInputDefinition definition(name, portType);
        layout.addElement(name, definition, DAParameterIndex());
    }
    void toOutput(DALayout& layout, const char* name, uint32_t portType = 1)
    {
        ToOutputDefinition definition(name, portType);
        layout.addElement(name, definition, DAParameterIndex());
    }
    // A pass-through element stands for two ends: inPort is a sink for what comes before, outPort
    // a source for what follows. The index applies to both.
    void via(DALayout& layout, const char* name, const char* inPort = "In", const char* outPort = "Out",
             DAParameterIndex index = DAParameterIndex())
    {
        LayoutDADefinition definition(name, inPort, outPort, 0, 0);
        layout.addElement(name, definition, index);
    }
    void toDA(DALayout& layout, const char* name, const char* port = "In", DAParameterIndex index = {})
    {
        ToDADefinition definition(name, port, 0);
        layout.addElement(name, definition, index);
    }
    void fromDA(DALayout& layout, const char* name, const char* port = "Out", DAParameterIndex index = {})
    {
        FromDADefinition definition(name, port, 0);
        layout.addElement(name, definition, index);
    }

    static WireEnd port(uint32_t endType, uint32_t portIndex, uint32_t portType = 1)
    {
        WireEnd end;
        end.type = endType;
        end.object = kAddress;
        end.portIndex = portIndex;
        end.portType = portType;
        return end;
    }
    // The end type is left at its default, WireEndDA, and portIndex at 0.
    static WireEnd daEnd(uint32_t daId, uint32_t parameterId, DAParameterIndex index = {}, uint32_t portType = 1)
    {
        WireEnd end;
        end.object = kAddress;
        end.daId = daId;
        end.parameterId = parameterId;
        end.index = index;
        end.portType = portType;
        return end;
    }

    std::unique_ptr<DeviceAbstractionInterface> type;
    LayoutObject object;
    // Keyed by sink, so a sink has at most one source, while one source may feed several sinks.
    WiringMap wiring;
};

// Equal sizes plus a match for every expected sink rule out extra wires as well as missing ones. A
// failed ASSERT leaves this helper but not the calling test.
void expectWiring(const WiringMap& expected, const WiringMap& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [sink, source] : expected) {
        const auto found = actual.find(sink);
        ASSERT_NE(actual.end(), found) << "sink type " << sink.type << " da " << sink.daId;
        EXPECT_TRUE(source == found->second) << "sink type " << sink.type << " da " << sink.daId;
    }
}

// Returns the exception's text, or "no error" when nothing is thrown, so a missing exception shows
// up as a string mismatch. Wires added before the throw stay in the caller's map and can be
// checked afterwards.
std::string errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// port() and daEnd() set just the fields they need and depend on these defaults for the rest; a
// changed default would alter the expected ends.
TEST(WireEndTest, AFreshEndIsADAEndWithEveryNumberZero)
{
    const WireEnd end;
    EXPECT_EQ(uint32_t{WireEndDA}, end.getType());
    EXPECT_TRUE(end.object == LocalObjectAddress());
    EXPECT_EQ(0u, end.daId + end.parameterId + end.portIndex + end.portType + end.index.column + end.index.row);
}

// The key order is type, portType, portIndex, object, daId, parameterId, then index. Map lookups
// depend on this order, and ends that differ in a single field are separate sinks.
TEST(WireEndTest, OrderComparesTheFieldsInKeyOrder)
{
    // Each pair differs in one field while a later field points the other way.
    WireEnd low;
    WireEnd high;
    // Type 0 against 1 decides, although the lower end has the larger portType, 9 against 0.
    low.type = 0, high.type = 1, low.portType = 9;
    EXPECT_TRUE(low < high);
    // Both ends are reset between pairs, since a difference left in an earlier field would decide
    // the comparison.
    low = high = WireEnd();
    low.portType = 1, high.portType = 2, low.portIndex = 9;
    EXPECT_TRUE(low < high);
    low = high = WireEnd();
    low.portIndex = 1, high.portIndex = 2, low.object = LocalObjectAddress(9, 9);
    EXPECT_TRUE(low < high);
    low = high = WireEnd();
    low.object = LocalObjectAddress(1, 9), high.object = LocalObjectAddress(2, 0), low.daId = 9;
    EXPECT_TRUE(low < high);
    low = high = WireEnd();
    low.daId = 1, high.daId = 2, low.parameterId = 9;
    EXPECT_TRUE(low < high);
    low = high = WireEnd();
    low.parameterId = 1, high.parameterId = 2, low.index = DAParameterIndex(9, 9);
    EXPECT_TRUE(low < high);
    low = high = WireEnd();
    // The first component of an index outranks the second: (1, 9) sorts before (2, 0). The pair
    // after this one has equal first components, so the second decides.
    low.index = DAParameterIndex(1, 9), high.index = DAParameterIndex(2, 0);
    EXPECT_TRUE(low < high);
    low = high = WireEnd();
    low.index = DAParameterIndex(0, 1), high.index = DAParameterIndex(0, 2);
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
    EXPECT_TRUE(low != high);
    high.index = low.index;
    EXPECT_TRUE(low == high);
}

TEST_F(DALayoutTest, SinglePathChainsThroughTheDAsInOrder)
{
    DALayout layout(LayoutSinglePath);
    fromInput(layout, "L");
    // EQ's in-port closes the source opened by L and its out-port opens the next one, which Gain
    // then takes. Four elements thus give three wires: L to EQ, EQ to Gain, Gain to Out.
    via(layout, "EQ");
    via(layout, "Gain");
    toOutput(layout, "Out");
    layout.addInternalWires(object, wiring);
    expectWiring({{daEnd(4, kIn), port(WireEndInput, 0)},
                  {daEnd(6, kIn), daEnd(4, kOut)},
                  {port(WireEndOutput, 0), daEnd(6, kOut)}},
                 wiring);
}

TEST_F(DALayoutTest, SinglePathReopensASourceAfterASink)
{
    DALayout layout(LayoutSinglePath);
    fromInput(layout, "L");
    toOutput(layout, "Out");
    // Out has closed the path from L, so R may open a new one. Without a sink in between, a second
    // source would be an error.
    fromInput(layout, "R");
    toOutput(layout, "Out2");
    fromDA(layout, "X"); // left open: no wire, no error
    layout.addInternalWires(object, wiring);
    expectWiring({{port(WireEndOutput, 0), port(WireEndInput, 0)}, {port(WireEndOutput, 1), port(WireEndInput, 1)}},
                 wiring);
}

TEST_F(DALayoutTest, SinglePathOrderErrorsKeepTheWiresAddedBefore)
{
    // A sink that comes first, with no source before it, is tolerated and adds no wire.
    DALayout lone(LayoutSinglePath);
    toDA(lone, "X");
    lone.addInternalWires(object, wiring);
    EXPECT_TRUE(wiring.empty());

    DALayout twoSources(LayoutSinglePath);
    fromInput(twoSources, "L");
    // L is still open here, so a second source raises the error.
    fromInput(twoSources, "R");
    EXPECT_EQ("Error in Single Path", errorOf([&] { twoSources.addInternalWires(object, wiring); }));

    DALayout viaWithoutSource(LayoutSinglePath);
    fromInput(viaWithoutSource, "L");
    toDA(viaWithoutSource, "X");
    // X has used up the source L, leaving nothing for EQ's in-port. The wire from L to X was added
    // before the throw and stays in the map.
    via(viaWithoutSource, "EQ");
    EXPECT_EQ("Error in Single Path", errorOf([&] { viaWithoutSource.addInternalWires(object, wiring); }));
    expectWiring({{daEnd(8, kIn), port(WireEndInput, 0)}}, wiring);

    // A leading sink passes, as in the lone layout, but a second sink in a row with no source
    // between them does not.
    DALayout sinkWithoutSource(LayoutSinglePath);
    toOutput(sinkWithoutSource, "Out");
    toDA(sinkWithoutSource, "Y");
    EXPECT_EQ("Error in Single Path", errorOf([&] { sinkWithoutSource.addInternalWires(object, wiring); }));
}

TEST_F(DALayoutTest, AutoPairsTheIthSinkWithTheIthSource)
{
    DALayout layout(LayoutAuto);
    fromInput(layout, "L");
    fromInput(layout, "R");
    // EQ joins both lists. The sources become L, R, EQ.Out and the sinks EQ.In, X.In, Y.In, and
    // pairing by position makes EQ.Out feed Y.
    via(layout, "EQ");
    toDA(layout, "X");
    toDA(layout, "Y");
    layout.addInternalWires(object, wiring);
    expectWiring({{daEnd(4, kIn), port(WireEndInput, 0)},
                  {daEnd(8, kIn), port(WireEndInput, 1)},
                  {daEnd(9, kIn), daEnd(4, kOut)}},
                 wiring);
}

TEST_F(DALayoutTest, AutoWithUnequalCountsLeavesTheMapAlone)
{
    // Three sources face two sinks. The counts are compared before any wire is added, so the entry
    // seeded below must survive alone.
    DALayout layout(LayoutAuto);
    fromInput(layout, "L");
    fromInput(layout, "R");
    fromDA(layout, "EQ");
    toDA(layout, "X");
    toDA(layout, "Y");
    wiring[daEnd(1, 1)] = daEnd(2, 2);
    EXPECT_EQ("Error in auto layout", errorOf([&] { layout.addInternalWires(object, wiring); }));
    expectWiring({{daEnd(1, 1), daEnd(2, 2)}}, wiring);

    // No sources and no sinks count as equal, so an empty layout is not an error.
    DALayout empty(LayoutAuto);
    empty.addInternalWires(object, wiring);
    EXPECT_EQ(1u, wiring.size());
}

TEST_F(DALayoutTest, LaterEntriesForAnEqualSinkWin)
{
    DALayout first(LayoutAuto);
    fromInput(first, "L");
    toDA(first, "X");
    // The pairs are L to X and R to X. Both have the same key, so the second overwrites the first,
    // and the layout applied afterwards overwrites it again with Y.Out.
    fromInput(first, "R");
    toDA(first, "X");
    DALayout second(LayoutSinglePath);
    fromDA(second, "Y");
    toDA(second, "X");
    first.addInternalWires(object, wiring);
    expectWiring({{daEnd(8, kIn), port(WireEndInput, 1)}}, wiring);
    second.addInternalWires(object, wiring);
    expectWiring({{daEnd(8, kIn), daEnd(9, kOut)}}, wiring);
}

TEST_F(DALayoutTest, DAEndsCarryTheElementIndexAndTheirParameterPortType)
{
    DALayout layout(LayoutSinglePath);
    fromDA(layout, "X", "Out", DAParameterIndex(1, 0));
    // Index (0, 1) shows up on both of EQ's ends. The source from X has port type 1 and the sink
    // Ctl has 2: the layout does not match two DA ends against each other, and each keeps its own
    // type.
    via(layout, "EQ", "Ctl", "Out", DAParameterIndex(0, 1));
    toDA(layout, "Y", "In", DAParameterIndex(1, 1));
    layout.addInternalWires(object, wiring);
    expectWiring({{daEnd(4, kCtl, {0, 1}, 2), daEnd(8, kOut, {1, 0})}, {daEnd(9, kIn, {1, 1}), daEnd(4, kOut, {0, 1})}},
                 wiring);
}

TEST_F(DALayoutTest, ObjectPortEndsCarryTheDeclaredType)
{
    DALayout layout(LayoutSinglePath);
    fromInput(layout, "L", kAny);
    // 5 is binary 101 and shares its lowest bit with Out2's type 1, so it passes the match. The
    // end then carries the declared 5, neither the port's 1 nor the common bits.
    toOutput(layout, "Out2", 5);
    layout.addInternalWires(object, wiring);
    expectWiring({{port(WireEndOutput, 1, 5), port(WireEndInput, 0, kAny)}}, wiring);
}

TEST_F(DALayoutTest, BadReferencesAreReportedNotFollowed)
{
    struct Case {
        const char* what;
        std::function<void(DALayout&)> build;
        std::string message;
    };
    // A declared type fits when it has a bit in common with the port's type. C has type 2, and 2 &
    // 1 is 0; a declared 0 can match no port at all.
    const std::vector<Case> cases = {
        {"type shares no bit", [this](DALayout& l) { fromInput(l, "C", 1), toOutput(l, "Out"); },
         "Port does not match layout type"},
        {"declared type 0", [this](DALayout& l) { fromInput(l, "L"), toOutput(l, "Out", 0); },
         "Port does not match layout type"},
        {"no input", [this](DALayout& l) { fromInput(l, "Nope"), toOutput(l, "Out"); }, "Input port not found Nope"},
        {"no output", [this](DALayout& l) { fromInput(l, "L"), toOutput(l, "Nope"); }, "Output port not found Nope"},
    };
    for (const Case& c : cases) {
        DALayout layout(LayoutSinglePath);
        c.build(layout);
        EXPECT_EQ(c.message, errorOf([&] { layout.addInternalWires(object, wiring); })) << c.what;
    }

    DALayout noDA(LayoutSinglePath);
    fromInput(noDA, "L");
    toDA(noDA, "Nope");
    EXPECT_THROW(noDA.addInternalWires(object, wiring), BadDeviceAbstractionException);
    DALayout noParameter(LayoutSinglePath);
    fromInput(noParameter, "L");
    // The in-port exists and L is open, yet the map is still empty at the end of the test. Both
    // ports of a pass-through element are therefore resolved before its incoming wire is added.
    via(noParameter, "EQ", "In", "Nope");
    EXPECT_THROW(noParameter.addInternalWires(object, wiring), BadDAParameterException);

    auto* orphan = new CountingDA(12, "Orphan", *type, nullptr);
    object.addDeviceAbstractionReference(12, orphan, true);
    DALayout noParent(LayoutSinglePath);
    fromInput(noParent, "L");
    toDA(noParent, "Orphan");
    EXPECT_THROW(noParent.addInternalWires(object, wiring), ParentPoNotSetException);
    // Covers all the failures above, since they share this map: none of them left a partial wire
    // behind.
    EXPECT_TRUE(wiring.empty());
}

TEST_F(DALayoutTest, UnknownTypesAndElementsDeriveNothing)
{
    DALayout unknown(LayoutUnknown);
    fromInput(unknown, "L");
    toOutput(unknown, "Out");
    unknown.addInternalWires(object, wiring);
    EXPECT_TRUE(wiring.empty());

    DALayout withForeign(LayoutSinglePath);
    fromInput(withForeign, "L");
    // A layout definition is neither a port nor a DA, so as an element it is skipped. The source L
    // stays open across it and still reaches Out.
    LayoutDefinition foreign(LayoutAuto);
    withForeign.addElement("L", foreign, DAParameterIndex());
    toOutput(withForeign, "Out");
    withForeign.addInternalWires(object, wiring);
    expectWiring({{port(WireEndOutput, 0), port(WireEndInput, 0)}}, wiring);
}

TEST_F(DALayoutTest, CopiesOwnTheirDefinitions)
{
    auto source = std::make_unique<DALayout>(LayoutSinglePath);
    fromInput(*source, "L");
    via(*source, "EQ", "Ctl", "Out", DAParameterIndex(1, 1));
    toOutput(*source, "Out");
    DALayout copy(*source);
    DALayout assigned;
    assigned = *source;
    const DALayout& same = assigned;
    // Self-assignment through a reference: an assignment that freed its elements before copying
    // them would lose them here.
    assigned = same;
    // Destroys the original before the copies are read, so a definition pointer shared with it
    // would dangle.
    source.reset();

    for (const DALayout* layout : {&copy, &assigned}) {
        ASSERT_EQ(3u, layout->getElements().size());
        EXPECT_EQ(LayoutSinglePath, layout->getType());
        const DALayoutElement& element = layout->getElements()[1];
        EXPECT_EQ(13u, element.getMemberType());
        EXPECT_EQ("EQ", element.getName());
        EXPECT_TRUE(element.getIndex() == DAParameterIndex(1, 1));
        // The cast holds because via() added element 1 from a LayoutDADefinition.
        const auto* definition = static_cast<const LayoutDADefinition*>(element.getDefinition());
        EXPECT_EQ("Ctl", definition->getInPortName());
        WiringMap map;
        layout->addInternalWires(object, map);
        // The wires are L to EQ.Ctl and EQ.Out to Out, which shows that the copied names still
        // resolve.
        EXPECT_EQ(2u, map.size());
    }
    // The two copies must not share a definition with each other either.
    EXPECT_NE(copy.getElements()[1].getDefinition(), assigned.getElements()[1].getDefinition());
}

// Collects layouts onto the fixture's object as the class structure does.
class LayoutStructure : public TestStructure {
public:
    explicit LayoutStructure(PyxObject& object) { setParentObject(&object); }
    void expandMember(StructureMember& member, ExpandInfo offsets)
    {
        MemberInfo info;
        member.expand(this, offsets, info, true);
    }
};

TEST_F(DALayoutTest, ExpandedLayoutsReachTheObjectAndItsInternalWiring)
{
    LayoutStructure structure(object);
    LayoutDefinition chain(LayoutSinglePath);
    chain.addMember(new FromInputDefinition("L", 1));
    chain.addMember(new LayoutDADefinition("EQ", "In", "Out", 0, 0));
    chain.addMember(new ToOutputDefinition("Out", 1));
    LayoutDefinition pairs(LayoutAuto);
    pairs.addMember(new FromInputDefinition("R", 1));
    pairs.addMember(new ToDADefinition("EQ", "In", 0));
    // These offsets give the first element index (0, 0) and the second (1, 0). EQ is the second
    // element in both layouts, so both address the same in-port element.
    structure.expandMember(chain, ExpandInfo{0, 0, 1, 0});
    // An element outside any layout goes to the finished working copy only.
    ToDADefinition stray("X", "In", 0);
    structure.expandMember(stray, ExpandInfo());
    structure.expandMember(pairs, ExpandInfo{0, 0, 1, 0});
    ASSERT_EQ(2u, object.getWiring().size());
    // Still three elements: the stray ToDADefinition neither extended the stored chain nor started
    // a layout of its own.
    EXPECT_EQ(3u, object.getWiring()[0].getElements().size());
    EXPECT_EQ(2u, object.getWiring()[1].getElements().size());
    EXPECT_TRUE(object.getWiring()[0].getElements()[0].getIndex() == DAParameterIndex(0, 0));
    EXPECT_TRUE(object.getWiring()[0].getElements()[1].getIndex() == DAParameterIndex(1, 0));

    // Both layouts feed EQ's in-port element (1, 0): the later layout wins.
    object.getInternalWiring(wiring);
    expectWiring({{daEnd(4, kIn, {1, 0}), port(WireEndInput, 1)}, {port(WireEndOutput, 0), daEnd(4, kOut, {1, 0})}},
                 wiring);
}

TEST_F(DALayoutTest, InternalWiringAddsExplicitWiresWithTheCommonType)
{
    // C has type 2 and Out2 type 1, and 2 & 1 is 0. The wire is kept with type 0 on both ends,
    // whereas a layout rejects a port whose type does not match.
    object.addWire(Wire("", "C", false, "", "Out2", true)); // logic into audio: no common bit
    // The object has no child of this name, and the end resolves to the object's own input 1,
    // which is R. Both ports have type 1, so the common type is 1.
    object.addWire(Wire("nochild", 1u, false, "", 0u, true));
    object.getInternalWiring(wiring);
    expectWiring(
        {{port(WireEndOutput, 1, 0), port(WireEndInput, 2, 0)}, {port(WireEndOutput, 0, 1), port(WireEndInput, 1, 1)}},
        wiring);

    // The object has two outputs, so index 7 is out of range and must raise an error, not add a
    // wire.
    object.addWire(Wire("", 0u, false, "", 7u, true));
    EXPECT_EQ("Output port not found", errorOf([&] { object.getInternalWiring(wiring); }));
}

} // namespace
} // namespace OV2::test
