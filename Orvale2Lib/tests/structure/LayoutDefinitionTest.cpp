/*
 * Checks layout definitions and their element kinds from three sides: the text each one prints,
 * the bytes it streams, and the order in which expansion reports it. Stream tests write and read
 * through the static StructureMember pair, so the type code in the record decides which class
 * comes back. Expansion tests run a definition against a structure that turns each hook call into
 * a line of text, so one list comparison covers kind, index, order and left-out members together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "streams/PyxMemoryStream.h"
#include "structure/LayoutDefinition.h"
#include "structure/MemberInfo.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/StreamBytes.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// Records the layout hooks the definitions call, in order.
class RecordingStructure : public TestStructure {
public:
    // A fresh MemberInfo means no enclosing group adds to the names, so the recorded texts show
    // the plain names given in the test. The default offsets are the value-initialised ones.
    void expandMember(StructureMember& member, ExpandInfo offsets = ExpandInfo())
    {
        MemberInfo info;
        member.expand(this, offsets, info, true);
    }
    void onLayout(bool begin, LayoutDefinition* definition) override
    {
        // Begin and end arrive through the same hook, so the prefix is what tells an opened layout
        // from a closed one in the list.
        calls.push_back(std::string(begin ? "begin " : "end ") + LayoutDefinition::getTypeName(definition->getType()));
    }
    void onFromInput(const PyxString& name, FromInputDefinition* definition) override
    {
        // Port elements print a name and a port type but no DA index, so a default index is enough
        // here.
        calls.push_back(definition->toString(name, DAParameterIndex()));
    }
    void onToOutput(const PyxString& name, ToOutputDefinition* definition) override
    {
        calls.push_back(definition->toString(name, DAParameterIndex()));
    }
    void onLayoutDA(const PyxString& name, LayoutDADefinition* definition, DAParameterIndex index) override
    {
        // The index is recorded as the expansion passed it, which lets a test see how the offsets
        // reached the element.
        calls.push_back(definition->toString(name, index));
    }
    void onToDA(const PyxString& name, ToDADefinition* definition, DAParameterIndex index) override
    {
        calls.push_back(definition->toString(name, index));
    }
    void onFromDA(const PyxString& name, FromDADefinition* definition, DAParameterIndex index) override
    {
        calls.push_back(definition->toString(name, index));
    }
    std::vector<std::string> calls;
};

// Writes the member with its type code, reads it back as a base pointer and casts down. The result
// is null when another kind came back, so callers assert on it before using it.
template <class Definition> std::unique_ptr<Definition> roundTrip(const Definition& written)
{
    PyxMemoryStream stream;
    StructureMember::serializeMember(stream, written);
    std::unique_ptr<StructureMember> read(StructureMember::deserializeMember(stream));
    // A record must be read to its last byte; a leftover would be taken for the start of the next
    // member when records are nested.
    EXPECT_EQ(0u, stream.available());
    auto* typed = dynamic_cast<Definition*>(read.get());
    EXPECT_NE(nullptr, typed);
    // Ownership moves to the typed pointer once the cast has succeeded. On a failed cast the base
    // pointer still deletes the object and null is returned.
    if (typed != nullptr)
        read.release();
    return std::unique_ptr<Definition>(typed);
}

} // namespace

TEST(LayoutDefinitionText, ElementTextsAndTypeNames)
{
    const DAParameterIndex index(0, 1);
    // The index in the text comes from the argument, not from the offset 3 held by the definition.
    // Spacing counts too: this text has a blank after the comma, the From DA text has none.
    EXPECT_EQ("To DA : Gain(In[0, 1])", ToDADefinition("x", "In", 3).toString("Gain", index));
    EXPECT_EQ("From DA : Gain(Out[0,1])", FromDADefinition("x", "Out", 3).toString("Gain", index));
    EXPECT_EQ("Via DA : Gain(In[2, 10]Out[2, 10])",
              LayoutDADefinition("x", "In", "Out", 0, 0).toString("Gain", DAParameterIndex(2, 10)));
    EXPECT_EQ("From input : In Type : 1", FromInputDefinition("x", 1).toString("In", index));
    // The port type prints as an unsigned number, so all bits set reads 4294967295 and not -1.
    EXPECT_EQ("To output : Out Type : 4294967295", ToOutputDefinition("x", 0xFFFFFFFFu).toString("Out", index));

    EXPECT_EQ("Single Path", LayoutDefinition::getTypeName(LayoutSinglePath));
    EXPECT_EQ("Auto", LayoutDefinition::getTypeName(LayoutAuto));
    EXPECT_EQ("Unknown", LayoutDefinition::getTypeName(LayoutUnknown));
    // A value with no name of its own gives the same text as LayoutUnknown instead of failing.
    EXPECT_EQ("Unknown", LayoutDefinition::getTypeName(static_cast<LayoutType>(7)));
}

TEST(LayoutDefinitionStream, GoldenBytesOfAViaDAElement)
{
    PyxMemoryStream stream;
    StructureMember::serializeMember(stream, LayoutDADefinition("EQ", "I", "O", 2, 3));
    // Numbers are four bytes with the highest first, and a string is its length followed by its
    // characters, so "EQ" takes six bytes. A change in any of these positions would make existing
    // streams unreadable.
    const Bytes expected = {0, 0, 0, 13,                                             // member type
                            0, 0, 0, 0,  0,   0,   0, 0, 0, 0, 0,   0, 0, 0, 0, 0,   // bare member
                            0, 0, 0, 2,  'E', 'Q', 0, 0, 0, 1, 'I', 0, 0, 0, 1, 'O', // names
                            0, 0, 0, 2,  0,   0,   0, 3};                            // offsets
    EXPECT_EQ(expected, bytesOf(stream));
}

TEST(LayoutDefinitionStream, EveryKindReadsBackFieldByField)
{
    LayoutDefinition layout(LayoutAuto);
    layout.setCondition("x > 1");
    // The two children differ in kind, so reading them back by type code and in order can be
    // checked below.
    layout.addMember(new FromInputDefinition("In", 5));
    layout.addMember(new ToDADefinition("X", "P", 4));
    const auto readLayout = roundTrip(layout);
    ASSERT_NE(nullptr, readLayout);
    EXPECT_EQ(LayoutAuto, readLayout->getType());
    EXPECT_EQ("x > 1", readLayout->getCondition());
    ASSERT_EQ(2u, readLayout->getMembers().size());
    EXPECT_EQ(11u, readLayout->getMembers()[0]->getMemberType());
    EXPECT_EQ(14u, readLayout->getMembers()[1]->getMemberType());

    // The largest 32-bit value shows that the port type loses no bits on the way.
    const auto from = roundTrip(FromInputDefinition("In", 0xFFFFFFFFu));
    ASSERT_NE(nullptr, from);
    EXPECT_EQ("In", from->getName());
    EXPECT_EQ(0xFFFFFFFFu, from->getPortType());
    const auto to = roundTrip(ToOutputDefinition("Out", 6));
    ASSERT_NE(nullptr, to);
    EXPECT_EQ("Out", to->getName());
    EXPECT_EQ(6u, to->getPortType());
    // The two offsets and the two port names differ, so an in/out swap between writing and reading
    // would show.
    const auto via = roundTrip(LayoutDADefinition("EQ", "I", "O", 7, 8));
    ASSERT_NE(nullptr, via);
    EXPECT_EQ("EQ", via->getName());
    EXPECT_EQ("I", via->getInPortName());
    EXPECT_EQ("O", via->getOutPortName());
    EXPECT_EQ(7u, via->getInPortOffset());
    EXPECT_EQ(8u, via->getOutPortOffset());
    const auto toDA = roundTrip(ToDADefinition("X", "I", 9));
    ASSERT_NE(nullptr, toDA);
    EXPECT_EQ("X", toDA->getName());
    EXPECT_EQ("I", toDA->getInPortName());
    EXPECT_EQ(9u, toDA->getInPortOffset());
    const auto fromDA = roundTrip(FromDADefinition("Y", "O", 10));
    ASSERT_NE(nullptr, fromDA);
    EXPECT_EQ("Y", fromDA->getName());
    EXPECT_EQ("O", fromDA->getOutPortName());
    EXPECT_EQ(10u, fromDA->getOutPortOffset());
}

// Conditions are evaluated as scripts, hence the script fixture. Each test gets a new fixture
// object, so the recorded calls start empty.
class LayoutExpansion : public ScriptTest {
protected:
    RecordingStructure structure;
};

TEST_F(LayoutExpansion, ALayoutWrapsItsElementsInBeginAndEnd)
{
    LayoutDefinition layout(LayoutSinglePath);
    layout.addMember(new FromInputDefinition("In", 1));
    layout.addMember(new LayoutDADefinition("EQ", "I", "O", 5, 5));
    auto* off = new ToDADefinition("Off", "I", 0);
    // The script gives 0, which counts as false. Five elements are added, but four texts stand
    // between begin and end.
    off->setCondition("1 - 1");
    layout.addMember(off);
    layout.addMember(new FromDADefinition("Y", "O", 0));
    layout.addMember(new ToOutputDefinition("Out", 1));
    // The last two numbers become the DA index: the Via DA element prints [2, 3] although its own
    // offsets are 5 and 5.
    structure.expandMember(layout, ExpandInfo{0, 0, 2, 3});
    const std::vector<std::string> expected = {"begin Single Path",           "From input : In Type : 1",
                                               "Via DA : EQ(I[2, 3]O[2, 3])", "From DA : Y(O[2,3])",
                                               "To output : Out Type : 1",    "end Single Path"};
    EXPECT_EQ(expected, structure.calls);
}

TEST_F(LayoutExpansion, AFalseConditionOpensNoLayout)
{
    LayoutDefinition layout(LayoutAuto);
    layout.addMember(new FromInputDefinition("In", 1));
    // The condition belongs to the layout itself, so neither the begin and end calls nor the
    // element inside may be recorded.
    layout.setCondition("1 - 1");
    structure.expandMember(layout);
    EXPECT_TRUE(structure.calls.empty());

    // Elements all switched off still give an empty layout.
    layout.setCondition("");
    layout.getMembers()[0]->setCondition("1 - 1");
    structure.expandMember(layout);
    EXPECT_EQ((std::vector<std::string>{"begin Auto", "end Auto"}), structure.calls);
}
