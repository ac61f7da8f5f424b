#include <gtest/gtest.h>

#include <memory>

#include "exceptions/Exceptions.h"
#include "statevars/SVDefinition.h"
#include "streams/PyxMemoryStream.h"
#include "structure/AttributeDefinition.h"
#include "structure/AttributeValueDefinition.h"
#include "structure/BindingDefinition.h"
#include "structure/EnumDefinition.h"
#include "structure/PortDefinition.h"
#include "structure/PropertyInstanceDefinition.h"
#include "structure/PyxObjectDefinition.h"
#include "tests/support/OldStream.h"
#include "tests/support/StreamBytes.h"
#include "values/PyxTypeTraits.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// The common member fields of a member with no properties, condition, debug
// text or children.
const Bytes kBareMember = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void decorate(StructureMember& member)
{
    member.addProperty("Units", PyxValue(PyxString("dB")));
    member.setCondition("x > 1");
    member.setDebugInfo("file.xml:12");
}

void expectSameMemberFields(const StructureMember& a, const StructureMember& b)
{
    StructureMember::PropertyMap pa;
    StructureMember::PropertyMap pb;
    a.getProperties(pa);
    b.getProperties(pb);
    EXPECT_EQ(pa, pb);
    EXPECT_EQ(a.getCondition(), b.getCondition());
    EXPECT_EQ(a.getDebugInfo(), b.getDebugInfo());
    EXPECT_EQ(a.getMembers().size(), b.getMembers().size());
}

template <class Base> void expectReadError(Base* (*read)(PyxStream&), uint8_t code)
{
    PyxMemoryStream stream;
    stream.writePyxUByte(code);
    stream.write(kBareMember.data(), static_cast<uint32_t>(kBareMember.size()));
    try {
        delete read(stream);
        ADD_FAILURE() << int(code);
    } catch (const PyxStreamReadException& e) {
        EXPECT_STREQ("Stream read error", e.what());
    }
}

} // namespace

TEST(AttributeDefinitionStream, Float32FormGoldenBytesAndRoundTrip)
{
    AttributeDefinition<float> definition(7, "G", -1.0f, 2.0f, 0.5f);
    PyxMemoryStream stream;
    AttributeDefinitionBase::serializeDefinition(stream, definition);
    const Bytes expected = concat({{PyxFloat32},
                                   kBareMember,
                                   {0, 0, 0, 0},             // unique id
                                   {0, 7},                   // id
                                   {0, 0, 0, 1, 'G'},        // name
                                   {0xBF, 0x80, 0x00, 0x00}, // -1.0f
                                   {0x40, 0x00, 0x00, 0x00}, // 2.0f
                                   {0x3F, 0x00, 0x00, 0x00}});
    EXPECT_EQ(expected, bytesOf(stream));

    decorate(definition);
    definition.addMember(new AttributeValueDefinition("Max", "3"));
    PyxMemoryStream full;
    AttributeDefinitionBase::serializeDefinition(full, definition);
    std::unique_ptr<AttributeDefinitionBase> back(AttributeDefinitionBase::deserializeDefinition(full));
    auto* typed = dynamic_cast<AttributeDefinition<float>*>(back.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(7, typed->getId());
    EXPECT_EQ("G", typed->getName());
    EXPECT_EQ(-1.0f, typed->getMin());
    EXPECT_EQ(2.0f, typed->getMax());
    EXPECT_EQ(0.5f, typed->getDefault());
    expectSameMemberFields(definition, *typed);
    ASSERT_EQ(1u, typed->getMembers().size());
    EXPECT_EQ(typed, typed->getMembers()[0]->getParent());
    EXPECT_EQ(0u, full.available());
}

TEST(AttributeDefinitionStream, UnitsAndErrorValuesTravelAsTheirNumbers)
{
    PyxMemoryStream units;
    AttributeDefinition<PyxUnits>(1, "", PyxUnits(1), PyxUnits(2), PyxUnits(3)).serialize(units);
    EXPECT_EQ(kBareMember.size() + 4 + 2 + 4 + 3 * 8, units.getSize());
    PyxMemoryStream error;
    AttributeDefinition<PyxError>(1, "", PyxError(1), PyxError(2), PyxError(3)).serialize(error);
    const Bytes all = bytesOf(error);
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}), Bytes(all.end() - 12, all.end()));
}

TEST(AttributeDefinitionStream, TheUniqueIdTravels)
{
    AttributeDefinition<int32_t> definition(3, "A", 0, 1, 0);
    uint32_t counter = 4;
    definition.initializeDefinitions(nullptr, counter);
    PyxMemoryStream stream;
    AttributeDefinitionBase::serializeDefinition(stream, definition);
    std::unique_ptr<AttributeDefinitionBase> back(AttributeDefinitionBase::deserializeDefinition(stream));
    EXPECT_EQ(4u, back->getUniqueId());
}

TEST(AttributeDefinitionStream, TypeCodesNamingNoTypeAreReadErrors)
{
    for (const uint8_t code : {13, 124, 200})
        expectReadError<AttributeDefinitionBase>(&AttributeDefinitionBase::deserializeDefinition, code);
    for (const uint8_t code : {13, 200})
        expectReadError<PropertyInstanceDefinitionBase>(&PropertyInstanceDefinitionBase::deserializeDefinition, code);
}

TEST(AttributeDefinitionStream, AShortBodyLeavesNoDefinitionBehind)
{
    PyxMemoryStream full;
    AttributeDefinitionBase::serializeDefinition(full, AttributeDefinition<PyxString>(1, "A", "a", "b", "c"));
    const Bytes bytes = bytesOf(full);
    PyxMemoryStream cut;
    cut.write(bytes.data(), static_cast<uint32_t>(bytes.size() - 2));
    EXPECT_THROW(delete AttributeDefinitionBase::deserializeDefinition(cut), PyxStreamReadException);
}

TEST(PropertyInstanceDefinitionStream, Float32FormPutsTheValueLast)
{
    PropertyInstanceDefinition<float> definition("P", true, "1");
    definition.setValue(1.0f);
    PyxMemoryStream stream;
    PropertyInstanceDefinitionBase::serializeDefinition(stream, definition);
    const Bytes expected =
        concat({{PyxFloat32}, kBareMember, {0, 0, 0, 1, 'P'}, {1}, {0, 0, 0, 1, '1'}, {0x3F, 0x80, 0x00, 0x00}});
    EXPECT_EQ(expected, bytesOf(stream));

    decorate(definition);
    PyxMemoryStream full;
    PropertyInstanceDefinitionBase::serializeDefinition(full, definition);
    std::unique_ptr<PropertyInstanceDefinitionBase> back(PropertyInstanceDefinitionBase::deserializeDefinition(full));
    auto* typed = dynamic_cast<PropertyInstanceDefinition<float>*>(back.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ("P", typed->getName());
    EXPECT_TRUE(typed->hasScript());
    EXPECT_EQ("1", typed->getScript());
    EXPECT_EQ(1.0f, typed->getValue());
    expectSameMemberFields(definition, *typed);
}

TEST(PropertyInstanceDefinitionStream, AnyNonZeroFlagByteMeansAScript)
{
    PropertyInstanceDefinition<int32_t> definition("P", false, "");
    PyxMemoryStream stream;
    definition.serialize(stream);
    Bytes bytes = bytesOf(stream);
    bytes[kBareMember.size() + 5] = 7;
    PyxMemoryStream changed;
    changed.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    PropertyInstanceDefinition<int32_t> back;
    back.deserialize(changed);
    EXPECT_TRUE(back.hasScript());
}

TEST(MemberRecords, AttributeValueDefinitionIsFramedByItsMemberType)
{
    AttributeValueDefinition definition("Max", "gain * 2");
    decorate(definition);
    PyxMemoryStream stream;
    StructureMember::serializeMember(stream, definition);
    const Bytes bytes = bytesOf(stream);
    EXPECT_EQ((Bytes{0, 0, 0, 18}), Bytes(bytes.begin(), bytes.begin() + 4));

    std::unique_ptr<StructureMember> back(StructureMember::deserializeMember(stream));
    auto* typed = dynamic_cast<AttributeValueDefinition*>(back.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ("Max", typed->getName());
    EXPECT_EQ("gain * 2", typed->getScript());
    expectSameMemberFields(definition, *typed);
}

TEST(MemberRecords, TypedDefinitionsCarryTheirTypeCodeAfterTheMemberType)
{
    PyxMemoryStream attribute;
    StructureMember::serializeMember(attribute, AttributeDefinition<uint16_t>(1, "A", 0, 1, 0));
    const Bytes a5 = bytesOf(attribute);
    EXPECT_EQ((Bytes{0, 0, 0, 17, PyxUWord}), Bytes(a5.begin(), a5.begin() + 5));
    std::unique_ptr<StructureMember> a(StructureMember::deserializeMember(attribute));
    EXPECT_NE(nullptr, dynamic_cast<AttributeDefinition<uint16_t>*>(a.get()));

    PyxMemoryStream property;
    StructureMember::serializeMember(property, PropertyInstanceDefinition<PyxError>("E", true, "3"));
    const Bytes p = bytesOf(property);
    EXPECT_EQ((Bytes{0, 0, 0, 20, PyxErrorType}), Bytes(p.begin(), p.begin() + 5));
    std::unique_ptr<StructureMember> b(StructureMember::deserializeMember(property));
    EXPECT_NE(nullptr, dynamic_cast<PropertyInstanceDefinition<PyxError>*>(b.get()));
}

TEST(MemberRecords, PortDefinitionsGoldenBytesAndRoundTrip)
{
    // Member type, the bare member fields, String name, ULong port type.
    const struct {
        std::unique_ptr<PortDefinitionBase> definition;
        uint8_t memberType;
    } cases[] = {{std::make_unique<InputDefinition>("In", 0x01020305), 8},
                 {std::make_unique<OutputDefinition>("In", 0x01020305), 9}};
    for (const auto& c : cases) {
        PyxMemoryStream stream;
        StructureMember::serializeMember(stream, *c.definition);
        const Bytes expected = concat({{0, 0, 0, c.memberType}, kBareMember, {0, 0, 0, 2, 'I', 'n'}, {1, 2, 3, 5}});
        EXPECT_EQ(expected, bytesOf(stream)) << int(c.memberType);

        std::unique_ptr<StructureMember> back(StructureMember::deserializeMember(stream));
        auto* port = dynamic_cast<PortDefinitionBase*>(back.get());
        ASSERT_NE(nullptr, port);
        EXPECT_EQ(c.memberType, port->getMemberType());
        EXPECT_EQ("In", port->getName());
        EXPECT_EQ(0x01020305u, port->getPortType());
        EXPECT_EQ(0u, port->getUniqueId());
    }
}

TEST(MemberRecords, PortDefinitionsKeepTheirMemberFieldsAndChildren)
{
    OutputDefinition definition("Out", 2);
    decorate(definition);
    definition.addMember(new AttributeValueDefinition("Max", "1"));
    uint32_t counter = 7;
    definition.initializeDefinitions(nullptr, counter);
    ASSERT_EQ(7u, definition.getUniqueId());
    PyxMemoryStream stream;
    StructureMember::serializeMember(stream, definition);
    std::unique_ptr<StructureMember> back(StructureMember::deserializeMember(stream));
    auto* typed = dynamic_cast<OutputDefinition*>(back.get());
    ASSERT_NE(nullptr, typed);
    expectSameMemberFields(definition, *typed);
    EXPECT_EQ(0u, typed->getUniqueId()) << "ids are numbered again, not read";
    EXPECT_EQ("Out", typed->getName());
    EXPECT_EQ(2u, typed->getPortType());
    EXPECT_NE(nullptr, dynamic_cast<AttributeValueDefinition*>(typed->getMembers().at(0).get()));
}

TEST(MemberRecords, MemberTypesNamingNoKindAreRefused)
{
    for (const uint32_t type : {0u, 21u, 1000u}) {
        PyxMemoryStream stream;
        stream.writePyxULong(type);
        EXPECT_THROW(delete StructureMember::deserializeMember(stream), PyxStreamReadException) << type;
    }
}

TEST(MemberRecords, AChildCountBeyondTheStreamIsRefusedBeforeAllocating)
{
    PyxMemoryStream stream;
    stream.writePyxULong(18);
    stream.writePyxULong(0);          // properties
    stream.writePyxString("");        // condition
    stream.writePyxString("");        // debug text
    stream.writePyxULong(0x40000000); // children
    EXPECT_THROW(delete StructureMember::deserializeMember(stream), PyxStreamReadException);
}

TEST(MemberRecords, StreamsUpToVersionTwoHaveNoDebugText)
{
    AttributeValueDefinition definition("Min", "1");
    definition.setDebugInfo("kept out");
    OldStream stream(2);
    stream.writePyxULong(0);
    stream.writePyxString("cond");
    stream.writePyxULong(0);
    stream.writePyxString("Min");
    stream.writePyxString("1");
    AttributeValueDefinition back;
    back.deserialize(stream);
    EXPECT_EQ("cond", back.getCondition());
    EXPECT_EQ("", back.getDebugInfo());
    EXPECT_EQ("Min", back.getName());
    EXPECT_EQ(0u, stream.available());
}

namespace {

// The polymorphic form of SVDefinition<int32_t>(1, 0xDFFF, "S", "", 0x10000,
// 3, 0, 1, 0), with or without the parts older versions do not have.
Bytes longDefinitionForm(bool instanceFlags, bool attributeProperties)
{
    const Bytes noTexts = {0, 0, 0, 0};
    const Bytes properties = attributeProperties ? Bytes{0, 0, 0, 0} : Bytes{};
    return concat({{PyxLong},
                   kBareMember,
                   {0, 0, 0, 0},      // unique id
                   {0, 1},            // id
                   {0xDF, 0xFF},      // class id
                   {0, 0, 0, 1, 'S'}, // name
                   {0, 0, 0, 0},      // alias
                   {0, 1, 0, 0},      // flags
                   instanceFlags ? Bytes{0, 3} : Bytes{},
                   {0}, // texts not set
                   noTexts,
                   {0, 0, 0, 0, 0, 0}, // min attribute: id, name, bounds, value
                   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   noTexts,
                   properties,
                   {0, 0, 0, 0, 0, 0}, // max attribute
                   {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
                   noTexts,
                   properties,
                   {0, 0, 0, 0}}); // default
}

} // namespace

TEST(SVDefinitionStream, LongFormGoldenBytes)
{
    SVDefinition<int32_t> definition(1, 0xDFFF, "S", "", 0x10000, 3, 0, 1, 0);
    OldStream stream(9);
    SVDefinitionBase::serializeDefinition(stream, definition);
    EXPECT_EQ(longDefinitionForm(true, true), bytesOf(stream));
    // Versions up to 4 are written without the default instance flags.
    OldStream v4(4);
    SVDefinitionBase::serializeDefinition(v4, definition);
    EXPECT_EQ(longDefinitionForm(false, true), bytesOf(v4));
}

TEST(SVDefinitionStream, OldVersionsAreReadWithoutInstanceFlagsOrAttributeProperties)
{
    struct Case {
        const char* name;
        uint32_t version;
        bool instanceFlags;
        bool properties;
    };
    for (const Case& c :
         {Case{"version 4", 4, false, false}, Case{"version 8", 8, true, false}, Case{"version 9", 9, true, true}}) {
        const Bytes bytes = longDefinitionForm(c.instanceFlags, c.properties);
        OldStream stream(c.version);
        stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        std::unique_ptr<SVDefinitionBase> back(SVDefinitionBase::deserializeDefinition(stream));
        auto* typed = dynamic_cast<SVDefinition<int32_t>*>(back.get());
        ASSERT_NE(nullptr, typed) << c.name;
        EXPECT_EQ(0u, stream.available()) << c.name;
        // Without them in the stream the definition keeps its 7.
        EXPECT_EQ(c.instanceFlags ? 3u : 7u, typed->getDefaultInstanceFlags()) << c.name;
        EXPECT_EQ(0x10000u, typed->getFlags()) << c.name;
        EXPECT_EQ(1, typed->getMax()) << c.name;
        EXPECT_FALSE(typed->areEnumsSet()) << c.name;
    }
}

TEST(SVDefinitionStream, TextsFlagAndEmptyTextsTravel)
{
    SVDefinition<uint8_t> definition(2, 0xDFFF, "T", "", 0, 7, 0, 9, 1);
    definition.setEnums({});
    PyxMemoryStream stream;
    SVDefinitionBase::serializeDefinition(stream, definition);
    std::unique_ptr<SVDefinitionBase> back(SVDefinitionBase::deserializeDefinition(stream));
    EXPECT_TRUE(back->areEnumsSet());
    auto* typed = dynamic_cast<SVDefinition<uint8_t>*>(back.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_TRUE(typed->getEnums().empty());

    // A texts flag of 2 reads as set and is written back as 1.
    Bytes bytes = bytesOf(stream);
    const size_t flagAt = 1 + kBareMember.size() + 4 + 2 + 2 + 5 + 4 + 4 + 2;
    ASSERT_EQ(1, bytes[flagAt]);
    bytes[flagAt] = 2;
    PyxMemoryStream patched;
    patched.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::unique_ptr<SVDefinitionBase> again(SVDefinitionBase::deserializeDefinition(patched));
    EXPECT_TRUE(again->areEnumsSet());
    PyxMemoryStream rewritten;
    SVDefinitionBase::serializeDefinition(rewritten, *again);
    EXPECT_EQ(1, bytesOf(rewritten)[flagAt]);
}

TEST(SVDefinitionStream, CodesNamingNoTypeAndShortStreamsAreRefused)
{
    for (uint8_t code : {13, 124, 128, 255})
        expectReadError(&SVDefinitionBase::deserializeDefinition, code);

    SVDefinition<double> definition(1, 0xDFFF, "S", "", 0, 7, 0.0, 1.0, 0.5);
    PyxMemoryStream stream;
    SVDefinitionBase::serializeDefinition(stream, definition);
    const Bytes bytes = bytesOf(stream);
    PyxMemoryStream cut;
    cut.write(bytes.data(), static_cast<uint32_t>(bytes.size() - 3)); // inside the default
    EXPECT_THROW(delete SVDefinitionBase::deserializeDefinition(cut), PyxStreamReadException);
}

namespace {

// The three typed definitions of T come back from their polymorphic form as the
// same instance with the same values.
template <class T> void expectTypedRoundTrip(const T& min, const T& max, const T& value)
{
    const PyxDataType code = PyxTypeCode<T>::value;
    AttributeDefinition<T> attribute(9, "A", min, max, value);
    PyxMemoryStream a;
    StructureMember::serializeMember(a, attribute);
    EXPECT_EQ(code, bytesOf(a)[4]) << int(code);
    std::unique_ptr<StructureMember> backA(StructureMember::deserializeMember(a));
    auto* typedA = dynamic_cast<AttributeDefinition<T>*>(backA.get());
    ASSERT_NE(nullptr, typedA) << int(code);
    EXPECT_EQ(PyxValue(min), PyxValue(typedA->getMin())) << int(code);
    EXPECT_EQ(PyxValue(max), PyxValue(typedA->getMax())) << int(code);
    EXPECT_EQ(PyxValue(value), PyxValue(typedA->getDefault())) << int(code);
    EXPECT_EQ(0u, a.available()) << int(code);

    SVDefinition<T> sv(3, 0xDFFF, "S", "Alias", 0x40005, 5, min, max, value);
    decorate(sv);
    sv.addMember(new AttributeValueDefinition("Max", "3"));
    sv.setEnums({"a", "b"});
    uint32_t counter = 6;
    sv.initializeDefinitions(nullptr, counter);
    PyxMemoryStream s;
    StructureMember::serializeMember(s, sv);
    EXPECT_EQ(code, bytesOf(s)[4]) << int(code);
    std::unique_ptr<StructureMember> backS(StructureMember::deserializeMember(s));
    auto* typedS = dynamic_cast<SVDefinition<T>*>(backS.get());
    ASSERT_NE(nullptr, typedS) << int(code);
    EXPECT_EQ(0u, s.available()) << int(code);
    EXPECT_EQ(PyxValue(min), PyxValue(typedS->getMin())) << int(code);
    EXPECT_EQ(PyxValue(max), PyxValue(typedS->getMax())) << int(code);
    EXPECT_EQ(PyxValue(max), typedS->getMaxAttribute().getMinAsPyxValue()) << int(code);
    EXPECT_EQ(PyxValue(value), PyxValue(typedS->getDefault())) << int(code);
    EXPECT_EQ(6u, typedS->getUniqueId()) << int(code);
    EXPECT_EQ(3u, typedS->getId()) << int(code);
    EXPECT_EQ(0xDFFFu, typedS->getClassId()) << int(code);
    EXPECT_EQ("S", typedS->getName()) << int(code);
    EXPECT_EQ("Alias", typedS->getAlias()) << int(code);
    EXPECT_EQ(0x40005u, typedS->getFlags()) << int(code);
    EXPECT_EQ(5u, typedS->getDefaultInstanceFlags()) << int(code);
    EXPECT_EQ((std::vector<PyxString>{"a", "b"}), typedS->getEnums()) << int(code);
    expectSameMemberFields(sv, *typedS);
    EXPECT_EQ(typedS, typedS->getMembers().at(0)->getParent()) << int(code);
    PyxMemoryStream again;
    StructureMember::serializeMember(again, *typedS);
    EXPECT_EQ(bytesOf(s), bytesOf(again)) << int(code);

    PropertyInstanceDefinition<T> property("P", true, "x");
    property.setValue(value);
    PyxMemoryStream p;
    StructureMember::serializeMember(p, property);
    EXPECT_EQ(code, bytesOf(p)[4]) << int(code);
    std::unique_ptr<StructureMember> backP(StructureMember::deserializeMember(p));
    auto* typedP = dynamic_cast<PropertyInstanceDefinition<T>*>(backP.get());
    ASSERT_NE(nullptr, typedP) << int(code);
    EXPECT_EQ(PyxValue(value), PyxValue(typedP->getValue())) << int(code);
    EXPECT_EQ(0u, p.available()) << int(code);
}

} // namespace

TEST(MemberRecords, EveryTypedDefinitionRoundTripsThroughItsTypeCode)
{
    const uint8_t bytes[] = {1, 2, 3};
    expectTypedRoundTrip<int8_t>(-5, 5, -3);
    expectTypedRoundTrip<uint8_t>(1, 200, 150);
    expectTypedRoundTrip<int16_t>(-300, 300, -299);
    expectTypedRoundTrip<uint16_t>(0, 60000, 59999);
    expectTypedRoundTrip<int32_t>(-70000, 70000, 69999);
    expectTypedRoundTrip<uint32_t>(0, 4000000000u, 3999999999u);
    expectTypedRoundTrip<float>(-1.5f, 1.5f, 0.125f);
    expectTypedRoundTrip<double>(-1e10, 1e10, 3.25);
    expectTypedRoundTrip<PyxBlock>(PyxBlock(), PyxBlock::fromData(bytes, 1), PyxBlock::fromData(bytes, 3));
    expectTypedRoundTrip<PyxString>("a", "z", "mid");
    expectTypedRoundTrip<int64_t>(-5000000000, 5000000000, -4999999999);
    expectTypedRoundTrip<uint64_t>(0, 9000000000u, 8999999999u);
    expectTypedRoundTrip<PyxBigBlock>(PyxBigBlock(), PyxBigBlock::fromData(bytes, 2), PyxBigBlock::fromData(bytes, 3));
    expectTypedRoundTrip<PyxUnits>(PyxUnits(-1), PyxUnits(1), PyxUnits(0.5));
    expectTypedRoundTrip<PyxPercent>(PyxPercent(0), PyxPercent(100), PyxPercent(42));
    expectTypedRoundTrip<PyxError>(PyxError(0), PyxError(9), PyxError(4));
}

TEST(MemberRecords, BindingDefinitionGoldenBytesAndRoundTrip)
{
    BindingDefinition definition("Gain", "EQ", "Level", true, false, DAParameterIndex(2, 1), "sv*2");
    PyxMemoryStream stream;
    StructureMember::serializeMember(stream, definition);
    const Bytes expected = concat({{0, 0, 0, 7},
                                   kBareMember,
                                   {0, 0, 0, 4, 'G', 'a', 'i', 'n'},
                                   {0, 0, 0, 2, 'E', 'Q'},
                                   {0, 0, 0, 5, 'L', 'e', 'v', 'e', 'l'},
                                   {1},                      // raw copy
                                   {0},                      // on change
                                   {0, 0, 0, 2, 0, 0, 0, 1}, // column, row
                                   {0, 0, 0, 4, 's', 'v', '*', '2'}});
    EXPECT_EQ(expected, bytesOf(stream));

    decorate(definition);
    PyxMemoryStream full;
    StructureMember::serializeMember(full, definition);
    std::unique_ptr<StructureMember> back(StructureMember::deserializeMember(full));
    auto* typed = dynamic_cast<BindingDefinition*>(back.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ("Gain", typed->getSVName());
    EXPECT_EQ("EQ", typed->getDAName());
    EXPECT_EQ("Level", typed->getParameter());
    EXPECT_TRUE(typed->getRawCopy());
    EXPECT_FALSE(typed->getOnChange());
    EXPECT_EQ(DAParameterIndex(2, 1), typed->getIndex());
    EXPECT_EQ("sv*2", typed->getScript());
    expectSameMemberFields(definition, *typed);
    EXPECT_EQ(0u, full.available());
}

TEST(MemberRecords, EnumDefinitionGoldenBytesAndRoundTrip)
{
    EnumDefinition definition("On", true);
    PyxMemoryStream stream;
    StructureMember::serializeMember(stream, definition);
    const Bytes expected = concat({{0, 0, 0, 16}, kBareMember, {0, 0, 0, 2, 'O', 'n'}, {1}});
    EXPECT_EQ(expected, bytesOf(stream));
    std::unique_ptr<StructureMember> back(StructureMember::deserializeMember(stream));
    auto* typed = dynamic_cast<EnumDefinition*>(back.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ("On", typed->getText());
    EXPECT_TRUE(typed->isScript());
}

TEST(MemberRecords, AnyNonZeroFlagByteOfABindingOrEnumerationReadsAsSet)
{
    PyxMemoryStream binding;
    binding.writePyxULong(BindingDefinition::MEMBER_TYPE);
    binding.write(kBareMember.data(), static_cast<uint32_t>(kBareMember.size()));
    for (int i = 0; i < 3; ++i)
        binding.writePyxString("x");
    binding.writePyxUByte(2);
    binding.writePyxUByte(0xFF);
    DAParameterIndex(0, 0).serialize(binding);
    binding.writePyxString("");
    std::unique_ptr<StructureMember> b(StructureMember::deserializeMember(binding));
    auto& typedBinding = dynamic_cast<BindingDefinition&>(*b);
    EXPECT_TRUE(typedBinding.getRawCopy());
    EXPECT_TRUE(typedBinding.getOnChange());

    PyxMemoryStream entry;
    entry.writePyxULong(EnumDefinition::MEMBER_TYPE);
    entry.write(kBareMember.data(), static_cast<uint32_t>(kBareMember.size()));
    entry.writePyxString("1");
    entry.writePyxUByte(7);
    std::unique_ptr<StructureMember> e(StructureMember::deserializeMember(entry));
    EXPECT_TRUE(dynamic_cast<EnumDefinition&>(*e).isScript());
}

TEST(MemberRecords, ChildObjectDefinitionGoldenBytesAndRoundTrip)
{
    PyxObjectDefinition definition(0xBEEF, "Sub");
    PyxMemoryStream stream;
    StructureMember::serializeMember(stream, definition);
    const Bytes expected = concat({{0, 0, 0, 6}, kBareMember, {0xBE, 0xEF}, {0, 0, 0, 3, 'S', 'u', 'b'}});
    EXPECT_EQ(expected, bytesOf(stream));

    decorate(definition);
    definition.addMember(new EnumDefinition("x", false));
    PyxMemoryStream full;
    StructureMember::serializeMember(full, definition);
    std::unique_ptr<StructureMember> back(StructureMember::deserializeMember(full));
    auto* typed = dynamic_cast<PyxObjectDefinition*>(back.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(0xBEEFu, typed->getClassID());
    EXPECT_EQ("Sub", typed->getName());
    expectSameMemberFields(definition, *typed);
    EXPECT_EQ(typed, typed->getMembers().at(0)->getParent());
    EXPECT_EQ(0u, full.available());

    PyxMemoryStream cut;
    const Bytes bytes = bytesOf(stream);
    cut.write(bytes.data(), static_cast<uint32_t>(bytes.size() - 1));
    EXPECT_THROW(delete StructureMember::deserializeMember(cut), PyxStreamReadException);
}

TEST(ChildObjectDefinition, ClassIdsWiderThanSixteenBitsAreRefused)
{
    EXPECT_EQ(0u, PyxObjectDefinition::toClassId(0));
    EXPECT_EQ(65535u, PyxObjectDefinition::toClassId(65535));
    for (const uint64_t wide : {uint64_t(65536), uint64_t(0x1FFFF), uint64_t(0xFFFFFFFF), uint64_t(1) << 40}) {
        try {
            PyxObjectDefinition::toClassId(wide);
            ADD_FAILURE() << wide;
        } catch (const BadProcessingObjectTypeException& e) {
            EXPECT_EQ("Unknown processing object type = " + std::to_string(wide), std::string(e.what()));
        }
    }
}
