/*
 * Exercises the structure members that create, reference and fill device abstractions (DAs) on an
 * object. The fixture holds an object tree, a factory that knows one type, and a structure that
 * expands one member at a time onto the object, so a test can look at the object between steps.
 * Order counts: a DA must exist before a value member naming it is expanded, or the value is
 * skipped. The tests at the end work without an object and check script variables and serialized
 * records, in one case byte for byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "addresses/LocalDeviceAbstractionAddress.h"
#include "devices/DAParameterDefinition.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "streams/PyxMemoryStream.h"
#include "structure/DAParameterValueDefinition.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/MemberInfo.h"
#include "structure/PropertyInstanceDefinition.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/StreamBytes.h"

namespace OV2::test {
namespace {

constexpr uint32_t kType = 0x67;

// Parameters 1 "Level" Long 4 x 1 (-100 .. 100), 2 "Gain" Float32, 3 "Taps"
// Float32 sized by the option "Taps".
DeviceAbstractionInterface* makeDefinitionType()
{
    // Nothing here keeps hold of the allocated type: the fixture hands it to the factory, and the
    // reattachment test puts it in a unique_ptr.
    auto* type = new DeviceAbstractionInterface(kType, "Eq");
    const PyxString none;
    type->addParameterDefinition(new DAParameterDefinition<int32_t>(1, "Level", 0, 4, 1, none, none, -100, 100, 0));
    type->addParameterDefinition(new DAParameterDefinition<float>(2, "Gain", 0, 1, 1, none, none, -50, 50, 0));
    // The width is 1 until a setting named "Taps" is applied; a setting of 6 makes it six elements
    // wide.
    type->addParameterDefinition(new DAParameterDefinition<float>(3, "Taps", 0, 1, 1, "Taps", none, 0, 1, 0));
    return type;
}

// A structure that expands members onto an existing object through the
// base's hooks, with a factory, the device's map and settings.
class DAHookStructure : public TestStructure {
public:
    // Factory and map are the two sources a DA can come from: newly made, or kept by the device.
    // Tests pass null for either one, or for both, to see what happens without it.
    DAHookStructure(PyxObject* object, DeviceAbstractionFactory* factory, const DeviceAbstractionMap* map)
    {
        setParentObject(object);
        setDeviceAbstractionSources(factory, map);
    }
    // Expands the member as if it stood outside any group, using a throwaway MemberInfo that
    // carries no group names.
    void expandMember(StructureMember& member, ExpandInfo offsets = ExpandInfo())
    {
        MemberInfo info;
        expandMember(member, info, offsets);
    }
    // Takes the group information from the caller, which lets a test place a member inside a named
    // band and share that band between members.
    void expandMember(StructureMember& member, MemberInfo& info, ExpandInfo offsets = ExpandInfo())
    {
        member.expand(this, offsets, info, true);
    }
    // Call this before expanding a definition that should see the settings, since they are applied
    // during the expansion.
    void useSettings(const PyxObjectSettings* settings) { setSettings(settings); }
};

class DADefinitionTest : public ScriptTest {
protected:
    // Members are initialized in the order of their declaration, so the tree must stay ahead of
    // the object it creates, and both the object and the factory ahead of the structure that
    // receives them.
    DADefinitionTest()
        : object(tree.add(tree.vd, 7, "P")), structure(object, &factory, &tree.device.getDeviceAbstractions())
    {
        // Registering the type after the structure is built works because the structure was given
        // the factory's address.
        factory.addInterface(makeDefinitionType());
    }

    // The object's DA 5 "EQ", made through a definition.
    DeviceAbstraction& addEQ()
    {
        // The definition is a local that ends with this call, while the DA it made stays on the
        // object.
        DeviceAbstractionDefinition definition(5, kType, "EQ");
        structure.expandMember(definition);
        return *object->findDeviceAbstraction(5);
    }
    // Reads from DA 5 whatever the parameter's own type is, so integer and float parameters can be
    // compared alike. Tests that use another id have to query the object themselves.
    double element(uint32_t parameterId, DAParameterIndex index = DAParameterIndex())
    {
        return object->findDeviceAbstraction(5)->getParameterAsDouble(parameterId, index);
    }

    TreeFixture tree;
    DeviceAbstractionFactory factory;
    PyxObject* object;
    DAHookStructure structure;
};

TEST_F(DADefinitionTest, ALiteralSetsItsElementOfAParameterOfItsOwnType)
{
    addEQ();
    DAParameterValueDefinition<int32_t> seven("EQ", "Level", DAParameterIndex(2, 0), 7);
    structure.expandMember(seven);
    EXPECT_EQ(7.0, element(1, DAParameterIndex(2, 0)));
    EXPECT_TRUE(object->findDeviceAbstraction(5)->isDirty(1, DAParameterIndex(2, 0), false));

    // The literal 500 lies above the parameter's maximum and is stored as 100, not refused.
    DAParameterValueDefinition<int32_t> bounded("EQ", "Level", DAParameterIndex(1, 0), 500);
    structure.expandMember(bounded);
    EXPECT_EQ(100.0, element(1, DAParameterIndex(1, 0)));

    // An integer literal does not fit the Float32 parameter. Expansion passes over the mismatch
    // and leaves 0.0 in place, whereas the direct setParameter call below lets the exception out.
    DAParameterValueDefinition<int32_t> wrongType("EQ", "Gain", DAParameterIndex(), 7);
    EXPECT_NO_THROW(structure.expandMember(wrongType));
    EXPECT_EQ(0.0, element(2));
    try {
        wrongType.setParameter(object->findDeviceAbstraction(5), 2, DAParameterIndex());
        FAIL();
    } catch (const BadDAParameterTypeException& e) {
        EXPECT_STREQ("Incorrect control type. Control ID = 2", e.what());
    }
}

TEST_F(DADefinitionTest, WhatTheObjectCannotTakeIsSkippedQuietly)
{
    addEQ();
    // In turn: a DA name the object lacks, a parameter name the type lacks, and column 4 of a
    // parameter whose columns run from 0 to 3.
    const std::vector<std::shared_ptr<StructureMember>> members{
        std::make_shared<DAParameterValueDefinition<int32_t>>("XX", "Level", DAParameterIndex(), 1),
        std::make_shared<DAParameterValueDefinition<int32_t>>("EQ", "Nope", DAParameterIndex(), 1),
        std::make_shared<DAParameterValueDefinition<int32_t>>("EQ", "Level", DAParameterIndex(4, 0), 1),
    };
    for (const auto& member : members)
        EXPECT_NO_THROW(structure.expandMember(*member));
    // The whole row is checked, so an out-of-range index that was wrapped or clamped to a valid
    // column would show up.
    for (uint32_t column = 0; column < 4; ++column)
        EXPECT_EQ(0.0, element(1, DAParameterIndex(column, 0)));
}

TEST_F(DADefinitionTest, AScriptSetsAnyParameterThroughItsOwnConversion)
{
    addEQ();
    struct Case {
        const char* script;
        double expected;
        bool reported;
    };
    // The definition is declared for int32_t, yet the result takes the type of the parameter: 1.25
    // * 2 arrives as 2.5, not 2, and a true comparison as 1. A text result and a syntax error both
    // end as 0 and are reported.
    const Case cases[] = {
        {"1.25 * 2", 2.5, false},
        {"3 > 2", 1.0, false},
        {"'abc'", 0.0, true},
        {"1 +", 0.0, true},
    };
    for (const Case& c : cases) {
        // Starting from 9.0 makes the failing cases meaningful: the 0.0 they expect must have been
        // written, not left over.
        object->findDeviceAbstraction(5)->setParameterFromDouble(2, 9.0, DAParameterIndex());
        DAParameterValueDefinition<int32_t> scripted("EQ", "Gain", DAParameterIndex(),
                                                     DAParameterValueDefinitionBase::FromScript(), c.script);
        // A new capture for each case keeps reports of earlier scripts out of the count.
        OutputCapture output;
        structure.expandMember(scripted);
        EXPECT_EQ(c.expected, element(2)) << c.script;
        EXPECT_EQ(c.reported ? 1u : 0u, output.count(c.script)) << c.script;
    }
}

TEST_F(DADefinitionTest, ConditionsAndGroupOffsetsDecideWhichElementIsSet)
{
    addEQ();
    DAParameterValueDefinition<int32_t> off("EQ", "Level", DAParameterIndex(), 5);
    // The condition is a script; "0" counts as false, so the value 5 is never written.
    off.setCondition("0");
    structure.expandMember(off);
    EXPECT_EQ(0.0, element(1));

    // One member is expanded three times, as a repeating group would do. The offsets 0, 1 and 2
    // are added to its column 0, so columns 0 to 2 receive 6 and column 3 stays untouched.
    DAParameterValueDefinition<int32_t> stepped("EQ", "Level", DAParameterIndex(), 6);
    for (uint32_t repetition = 0; repetition < 3; ++repetition) {
        ExpandInfo offsets;
        offsets.columnOffset = repetition;
        structure.expandMember(stepped, offsets);
    }
    EXPECT_EQ(6.0, element(1, DAParameterIndex(0, 0)));
    EXPECT_EQ(6.0, element(1, DAParameterIndex(2, 0)));
    EXPECT_EQ(0.0, element(1, DAParameterIndex(3, 0)));
}

TEST_F(DADefinitionTest, NamesAreQualifiedByTheGroups)
{
    MemberInfo band;
    band.setName(GroupBand, "Band");
    // The values 1 and 1 show up in the name as "Band 2"; the reference test further down uses 0
    // and 1 and gets "Band 1".
    band.setValue(GroupBand, 1, 1);
    DeviceAbstractionDefinition definition(2, kType, "EQ");
    ExpandInfo offsets;
    // The offset is added to the definition's id: 2 + 120 = 122.
    offsets.daIdOffset = 120;
    structure.expandMember(definition, band, offsets);
    ASSERT_TRUE(object->hasDeviceAbstraction(122));
    EXPECT_EQ("Band 2 EQ", object->findDeviceAbstraction(122)->getName());

    DAParameterValueDefinition<int32_t> value("EQ", "Level", DAParameterIndex(), 3);
    // The same band turns "EQ" into "Band 2 EQ" here too, so the value finds DA 122 by name. No id
    // offset is passed, as the id plays no part in this lookup.
    structure.expandMember(value, band);
    EXPECT_EQ(3.0, object->findDeviceAbstraction(122)->getParameterAsDouble(1, DAParameterIndex()));
}

TEST_F(DADefinitionTest, ADefinitionCreatesItsDeviceAbstractionAndScopesItsChildren)
{
    PyxObjectSettings settings;
    // The settings are filed under the DA's name, so this entry reaches the definition called
    // "EQ".
    settings.addDAProperties("EQ", {{"Taps", PyxValue(int32_t{6})}});
    structure.useSettings(&settings);
    DeviceAbstractionDefinition definition(5, kType, "EQ");
    definition.addProperty("Mode", PyxValue(int32_t{2}));
    // The script reads the id of the definition around it, so id * 10 gives 50 for DA 5.
    auto* child = new PropertyInstanceDefinition<int32_t>("Scripted", true, "id * 10");
    definition.addMember(child);
    structure.expandMember(definition);

    DeviceAbstraction& da = *object->findDeviceAbstraction(5);
    EXPECT_EQ(kType, da.getType());
    EXPECT_EQ(PyxValue(int32_t{2}), da.getProperty("Mode", PyxValue()));
    EXPECT_EQ(PyxValue(int32_t{50}), da.getProperty("Scripted", PyxValue())); // inside the DA's scope
    EXPECT_EQ(6u, da.getParameterBase(3)->getWidth());                        // options applied at the end
    // The scope must be closed again after the expansion, or properties of later members would
    // land on this DA and not on the object.
    EXPECT_FALSE(structure.insideDA());

    // A false condition drops the children along with the DA. If they were still expanded, "Never"
    // would end up as a property of the object, which the last check rules out.
    DeviceAbstractionDefinition off(6, kType, "Off");
    off.setCondition("false");
    off.addMember(new PropertyInstanceDefinition<int32_t>("Never", true, "1"));
    structure.expandMember(off);
    EXPECT_FALSE(object->hasDeviceAbstraction(6));
    EXPECT_EQ(PyxValue(), object->getProperty("Never", PyxValue()));
}

TEST_F(DADefinitionTest, TheTypeNumberWinsAndATypeNameServesWithoutOne)
{
    auto* other = new DeviceAbstractionInterface(0x68, "Other");
    factory.addInterface(other);
    DeviceAbstractionDefinition both(1, kType, "A");
    // With a type name in place of a number, the type is looked up among those the factory knows;
    // "Other" leads to 0x68.
    DeviceAbstractionDefinition byName(2, PyxString("Other"), "B");
    structure.expandMember(both);
    structure.expandMember(byName);
    EXPECT_EQ(kType, object->findDeviceAbstraction(1)->getType());
    EXPECT_EQ(0x68u, object->findDeviceAbstraction(2)->getType());

    // An unknown type name throws, unlike the unknown names in value members, which are skipped
    // quietly.
    DeviceAbstractionDefinition unknownName(3, PyxString("Missing"), "C");
    EXPECT_THROW(structure.expandMember(unknownName), BadDeviceAbstractionTypeException);
}

TEST_F(DADefinitionTest, ADeviceAbstractionTheDeviceKeepsIsReattached)
{
    std::unique_ptr<DeviceAbstractionInterface> type(makeDefinitionType());
    auto* kept = new DeviceAbstraction(5, "Old", *type, nullptr);
    kept->setInstanceProperty("Stale", PyxValue(int32_t{1}));
    // The key joins the object's address with DA id 5. Both have to match the definition expanded
    // below, or the kept DA would not be found and the factory would make a new one.
    tree.device.getDeviceAbstractions()[LocalDeviceAbstractionAddress(object->getLocalAddress(), 5)] = kept;
    PyxObjectSettings settings;
    settings.addDAProperties("EQ", {{"Fresh", PyxValue(int32_t{2})}});
    structure.useSettings(&settings);

    DeviceAbstractionDefinition definition(5, kType, "EQ");
    structure.expandMember(definition);
    // The same pointer proves reuse. Reattaching renames the DA, sets its parent and replaces its
    // instance properties, so "Stale" is gone and "Fresh" has come from the settings.
    EXPECT_EQ(kept, object->findDeviceAbstraction(5));
    EXPECT_EQ("EQ", kept->getName());
    EXPECT_EQ(object, kept->getParentObject());
    EXPECT_EQ(PyxValue(), kept->getProperty("Stale", PyxValue()));
    EXPECT_EQ(PyxValue(int32_t{2}), kept->getProperty("Fresh", PyxValue()));
    // Not owned by the object: the device's map still holds it, and it
    // forgets the object when the object goes.
    EXPECT_EQ(1u, tree.device.getDeviceAbstractions().size());
    // Removing the object must leave the kept DA alive but without a parent; from then on, setting
    // a parameter throws.
    tree.vd->removeChildPO(7);
    EXPECT_FALSE(kept->hasParent());
    EXPECT_THROW(kept->setParameterFromDouble(1, 2.0, DAParameterIndex()), ParentPoNotSetException);
}

TEST_F(DADefinitionTest, WithoutFactoryOrKeptDeviceAbstractionTheClosingFails)
{
    // With neither source there is nothing to attach. A definition reports this with an exception
    // naming the id, while a reference that finds no target is skipped without one.
    DAHookStructure bare(object, nullptr, nullptr);
    DeviceAbstractionDefinition definition(9, kType, "EQ");
    try {
        bare.expandMember(definition);
        FAIL();
    } catch (const BadDeviceAbstractionException& e) {
        EXPECT_STREQ("Missing device abstraction. Id = 9", e.what());
    }
}

TEST_F(DADefinitionTest, ReferencesFindTheNearestDeviceAbstractionOfTheirName)
{
    addEQ();
    // The child has no "EQ" of its own, so the search has to climb to its parent to find one.
    PyxObject* child = tree.add(object, 8, "C");
    DAHookStructure childStructure(child, &factory, nullptr);

    // "Ref" is the reference's own name and "EQ" the name it searches for. The child then holds
    // the same DA pointer under id 3, not a copy.
    DAReferenceDefinition byName(3, kType, "Ref", "EQ", false);
    childStructure.expandMember(byName);
    EXPECT_EQ(object->findDeviceAbstraction(5), child->findDeviceAbstraction(3));

    // With the flag set, the text is a script whose result is the name to search for: 'E' .. 'Q'
    // joins to "EQ".
    DAReferenceDefinition byScript(4, kType, "Ref2", "'E' .. 'Q'", true);
    childStructure.expandMember(byScript);
    EXPECT_EQ(object->findDeviceAbstraction(5), child->findDeviceAbstraction(4));

    DAReferenceDefinition nowhere(6, kType, "Ref3", "Nothing", false);
    EXPECT_NO_THROW(childStructure.expandMember(nowhere));
    EXPECT_FALSE(child->hasDeviceAbstraction(6));

    MemberInfo band;
    band.setName(GroupBand, "Band");
    band.setValue(GroupBand, 0, 1);
    // The parent has an "EQ", yet the reference stays unresolved: there is no fallback to the
    // unqualified name.
    DAReferenceDefinition qualified(7, kType, "Ref4", "EQ", false);
    childStructure.expandMember(qualified, band); // looks for "Band 1 EQ"
    EXPECT_FALSE(child->hasDeviceAbstraction(7));
}

TEST(DeviceAbstractionDefinition, ScriptsSeeOnlyTheVariableIdBeforeAnyOffset)
{
    DeviceAbstractionDefinition definition(2, kType, "EQ");
    // Variable names are case-sensitive, and before any expansion the value is the plain id,
    // without an offset.
    EXPECT_TRUE(definition.hasVariable("id"));
    EXPECT_FALSE(definition.hasVariable("ID"));
    EXPECT_FALSE(definition.hasVariable("Id"));
    EXPECT_EQ(PyxValue(uint32_t{2}), definition.getVariable("id"));
}

TEST(DeviceAbstractionDefinition, MemberRecordsRoundTrip)
{
    DAReferenceDefinition reference(3, PyxString("Eq"), "Ref", "band::EQ", true);
    reference.setCondition("x > 1");
    reference.addProperty("P", PyxValue(int32_t{4}));
    PyxMemoryStream stream;
    StructureMember::serializeMember(stream, reference);
    std::unique_ptr<StructureMember> read(StructureMember::deserializeMember(stream));
    // The cast succeeds only if the record led back to the concrete class. The pointer is
    // borrowed; the unique_ptr remains the owner.
    auto* copy = dynamic_cast<DAReferenceDefinition*>(read.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(3u, copy->getId());
    // The reference was built from a type name, so its type number comes back as 0 and the name
    // carries the type.
    EXPECT_EQ(0u, copy->getType());
    EXPECT_EQ("Eq", copy->getTypeName());
    EXPECT_EQ("Ref", copy->getName());
    EXPECT_EQ("band::EQ", copy->getReference());
    EXPECT_TRUE(copy->isScript());
    EXPECT_EQ("x > 1", copy->getCondition());
    EXPECT_EQ(PyxValue(int32_t{4}), copy->getProperty("P", PyxValue()));

    DeviceAbstractionDefinition definition(4, kType, "EQ");
    definition.addMember(new PropertyInstanceDefinition<int32_t>("Q", true, "1"));
    PyxMemoryStream second;
    StructureMember::serializeMember(second, definition);
    // Copying the bytes out does not use up the stream, as the record is still read from it below.
    const Bytes record = bytesOf(second);
    const Bytes head(record.begin(), record.begin() + 4);
    EXPECT_EQ((Bytes{0, 0, 0, 4}), head);
    std::unique_ptr<StructureMember> again(StructureMember::deserializeMember(second));
    auto* plain = dynamic_cast<DeviceAbstractionDefinition*>(again.get());
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(kType, plain->getType());
    EXPECT_EQ(1u, plain->getMembers().size());
}

TEST(DAParameterValueDefinition, PolymorphicFormGoldenBytesAndRoundTrip)
{
    DAParameterValueDefinition<double> definition("EQ", "Gain", DAParameterIndex(1, 2), 0.5);
    PyxMemoryStream stream;
    DAParameterValueDefinitionBase::serializeDefinition(stream, definition);
    // Numbers are stored with the most significant byte first, and each string follows its
    // four-byte length. The element is written as column 1, then row 2. The value 0.5 is the
    // double 0x3FE0000000000000.
    const Bytes expected{
        7,                                    // type code
        0,    0,    0, 0,                     // no properties
        0,    0,    0, 0,                     // condition
        0,    0,    0, 0,                     // debug text
        0,    0,    0, 0,                     // no children
        0,    0,    0, 2, 'E', 'Q',           // DA name
        0,    0,    0, 4, 'G', 'a', 'i', 'n', // parameter name
        0,    0,    0, 1, 0,   0,   0,   2,   // element
        0x3F, 0xE0, 0, 0, 0,   0,   0,   0,   // value
        0,                                    // no script
        0,    0,    0, 0,                     // script
    };
    EXPECT_EQ(expected, bytesOf(stream));

    std::unique_ptr<DAParameterValueDefinitionBase> read(DAParameterValueDefinitionBase::deserializeDefinition(stream));
    auto* copy = dynamic_cast<DAParameterValueDefinition<double>*>(read.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0.5, copy->getValue());
    EXPECT_EQ("EQ", copy->getDeviceAbstractionName());
    EXPECT_EQ("Gain", copy->getParameter());
    EXPECT_EQ(DAParameterIndex(1, 2), copy->getIndex());
    EXPECT_FALSE(copy->hasScript());
    // The member number 19 is separate from the leading type code 7, and this form of the record
    // does not contain it.
    EXPECT_EQ(19u, copy->getMemberType());
}

TEST(DAParameterValueDefinition, ScriptFlagsAndUnknownTypesOnRead)
{
    DAParameterValueDefinition<PyxString> scripted("EQ", "Name", DAParameterIndex(),
                                                   DAParameterValueDefinitionBase::FromScript(), "'x'");
    PyxMemoryStream out;
    StructureMember::serializeMember(out, scripted);
    Bytes bytes = bytesOf(out);
    // Counted from the end: three script bytes, four length bytes and the flag make 8. Any change
    // in the length of the script text has to be matched here.
    bytes[bytes.size() - 8] = 255; // the flag byte before the 3-byte script
    PyxMemoryStream in;
    in.write(bytes.data(), uint32_t(bytes.size()));
    std::unique_ptr<StructureMember> read(StructureMember::deserializeMember(in));
    auto* copy = dynamic_cast<DAParameterValueDefinition<PyxString>*>(read.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->hasScript());
    EXPECT_EQ("'x'", copy->getScript());
    PyxMemoryStream again;
    StructureMember::serializeMember(again, *copy);
    // The flag 255 is read as true and written back as the byte the original had, so a copy of an
    // altered record equals the first output again.
    EXPECT_EQ(bytesOf(out), bytesOf(again));

    PyxMemoryStream unknown;
    // The stream holds nothing but the code 13, for which no value type is known; the read must
    // throw and not return a null pointer.
    unknown.writePyxUByte(13);
    EXPECT_THROW(DAParameterValueDefinitionBase::deserializeDefinition(unknown), PyxStreamReadException);
}

} // namespace
} // namespace OV2::test
