#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "attributes/Attribute.h"
#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryStream.h"
#include "tests/support/OldStream.h"
#include "tests/support/StreamBytes.h"

using namespace OV2;
using namespace OV2::test;

namespace {

template <class T> std::unique_ptr<Attribute<T>> attribute(T min, T max, T value = T{})
{
    return std::make_unique<Attribute<T>>(5, "N", min, max, value);
}

} // namespace

TEST(Attribute, SetValueKeepsNumericalTypesWithinTheirBounds)
{
    struct Case {
        int32_t in;
        int32_t expected;
    };
    for (const Case c : {Case{-5, 0}, Case{15, 10}, Case{7, 7}, Case{0, 0}, Case{10, 10}}) {
        auto a = attribute<int32_t>(0, 10);
        a->setValue(c.in);
        EXPECT_EQ(c.expected, a->getValue()) << c.in;
    }
    // Unsigned types compare unsigned; Error and Units are bounded by their number.
    auto u = attribute<uint8_t>(10, 20);
    u->setValue(200);
    EXPECT_EQ(20, u->getValue());
    auto e = attribute<PyxError>(PyxError(0), PyxError(100));
    e->setValue(PyxError(500));
    EXPECT_EQ(100u, e->getValue().code);
    auto units = attribute<PyxUnits>(PyxUnits(-1.0), PyxUnits(1.0));
    units->setValue(PyxUnits(-3.0));
    EXPECT_EQ(-1.0, units->getValue().value);
}

TEST(Attribute, SixtyFourBitIntegersAndTextsAreNotBounded)
{
    auto l = attribute<int64_t>(0, 10);
    l->setValue(100);
    EXPECT_EQ(100, l->getValue());
    EXPECT_EQ("10", l->getMaxAsString());
    auto u = attribute<uint64_t>(0, 10);
    u->setValue(100);
    EXPECT_EQ(100u, u->getValue());
    auto s = attribute<PyxString>("b", "c");
    s->setValue("a");
    EXPECT_EQ("a", s->getValue());
}

TEST(Attribute, ConstructionStoresValuesUnchecked)
{
    Attribute<int32_t> a(1, "A", 0, 10, 20);
    EXPECT_EQ(20, a.getValue());
    EXPECT_EQ(nullptr, a.getDefinition());
}

TEST(Attribute, SetValueFromDoubleRoundsHalfAwayFromZeroThenBounds)
{
    struct Case {
        double in;
        int32_t wide;   // bounds -10..10
        int32_t narrow; // bounds 0..10
    };
    for (const Case c : {Case{2.5, 3, 3}, Case{-2.5, -3, 0}, Case{2.49, 2, 2}, Case{-0.5, -1, 0}}) {
        auto wide = attribute<int32_t>(-10, 10);
        wide->setValueFromDouble(c.in);
        EXPECT_EQ(c.wide, wide->getValue()) << c.in;
        auto narrow = attribute<int32_t>(0, 10);
        narrow->setValueFromDouble(c.in);
        EXPECT_EQ(c.narrow, narrow->getValue()) << c.in;
    }
    auto e = attribute<PyxError>(PyxError(0), PyxError(100));
    e->setValueFromDouble(2.9);
    EXPECT_EQ(2u, e->getValue().code);
}

// Out of the type's range a number saturates before the bounds apply: it
// never wraps into another value inside them.
TEST(Attribute, OutOfRangeNumbersSaturateInsteadOfWrapping)
{
    auto b = attribute<int8_t>(-128, 127);
    b->setValueFromDouble(300.0); // would wrap to 44
    EXPECT_EQ(127, b->getValue());
    b->setValueFromDouble(-300.0);
    EXPECT_EQ(-128, b->getValue());
    b->setValueFromDouble(std::nan(""));
    EXPECT_EQ(0, b->getValue());

    auto ub = attribute<uint8_t>(0, 255);
    ub->setValueFromString("300"); // the unit's atol would keep 44
    EXPECT_EQ(255, ub->getValue());
    ub->setValueFromString("-4");
    EXPECT_EQ(0, ub->getValue());

    auto w = attribute<int16_t>(-32768, 32767);
    w->setValueFromString("70000");
    EXPECT_EQ(32767, w->getValue());

    auto ul = attribute<uint32_t>(0, 0xFFFFFFFF);
    ul->setValueFromString("99999999999");
    EXPECT_EQ(0xFFFFFFFFu, ul->getValue());
    auto e = attribute<PyxError>(PyxError(0), PyxError(0xFFFFFFFF));
    e->setValueFromString("99999999999");
    EXPECT_EQ(0xFFFFFFFFu, e->getValue().code);
    e->setValueFromDouble(1e12);
    EXPECT_EQ(0xFFFFFFFFu, e->getValue().code);

    // The 64-bit integers are not bounded, but their texts still saturate.
    struct Case {
        const char* text;
        int64_t expected;
    };
    for (const Case c : {Case{"99999999999999999999", INT64_MAX}, Case{"-99999999999999999999", INT64_MIN},
                         Case{"-9223372036854775808", INT64_MIN}, Case{" -42", -42}, Case{"x", 0}}) {
        auto l = attribute<int64_t>(0, 1);
        l->setValueFromString(c.text);
        EXPECT_EQ(c.expected, l->getValue()) << c.text;
    }
    auto u = attribute<uint64_t>(0, 1);
    u->setValueFromString("99999999999999999999");
    EXPECT_EQ(UINT64_MAX, u->getValue());
    u->setValueFromString("-5");
    EXPECT_EQ(0u, u->getValue());
}

TEST(Attribute, TextWithoutANumberGivesZeroAndFloatsKeepNaN)
{
    auto d = attribute<double>(0.0, 1.0, 0.5);
    d->setValue(std::nan(""));
    EXPECT_TRUE(std::isnan(d->getValue()));
    d->setValueFromString("abc");
    EXPECT_EQ(0.0, d->getValue());
    auto ul = attribute<uint32_t>(0, 100, 50);
    ul->setValueFromString("abc");
    EXPECT_EQ(0u, ul->getValue());
    auto l = attribute<int32_t>(-10, 10, 5);
    l->setValueFromString("  -7xyz");
    EXPECT_EQ(-7, l->getValue());
}

TEST(Attribute, TextsAndBlocksIgnoreNumbers)
{
    auto s = attribute<PyxString>("", "", "x");
    s->setValueFromDouble(5.0);
    EXPECT_EQ("", s->getValue());
    EXPECT_EQ(0.0, s->getValueAsDouble());
    EXPECT_EQ(0.0, s->getMinAsUnits());
    auto b = attribute<PyxBlock>(PyxBlock(), PyxBlock(), PyxBlock::fromString("1 2"));
    b->setValueFromDouble(5.0);
    EXPECT_EQ(0u, b->getValue().size());
    b->setValueFromString("7 8 9");
    EXPECT_EQ("7 8 9", b->getValueAsString());
}

TEST(Attribute, AValueOfAnotherTypeGoesThroughItsText)
{
    auto a = attribute<int32_t>(-100, 100);
    a->setValueFromPyxValue(PyxValue(2.7));
    EXPECT_EQ(2, a->getValue());
    a->setValueFromPyxValue(PyxValue(int32_t(7)));
    EXPECT_EQ(7, a->getValue());
    a->setValueFromPyxValue(PyxValue(PyxString("12")));
    EXPECT_EQ(12, a->getValue());
    a->setValueFromDouble(2.7);
    EXPECT_EQ(3, a->getValue());
}

TEST(Attribute, TextsOfValueAndBounds)
{
    auto d = attribute<double>(-1.25, 3.0, 2.5);
    EXPECT_EQ("2.5", d->getValueAsString());
    EXPECT_EQ("-1.25", d->getMinAsString());
    EXPECT_EQ("3", d->getMaxAsString());
    EXPECT_EQ(-1.25, d->getMinAsUnits());
    auto u = attribute<uint8_t>(0, 255, 200);
    EXPECT_EQ("200", u->getValueAsString());
    EXPECT_EQ(PyxValue(uint8_t(255)), u->getMaxAsPyxValue());
    EXPECT_EQ(PyxUByte, u->getValueAsPyxValue().getPyxDataType());
}

TEST(Attribute, EnumerationTexts)
{
    Attribute<int32_t> a;
    EXPECT_EQ(0u, a.getNumEnums());
    a.setEnums({"Off", "Low", "High"});
    EXPECT_EQ(3u, a.getNumEnums());
    EXPECT_EQ("Off", a.getEnum(0));
    EXPECT_EQ("High", a.getEnum(2));
    EXPECT_EQ("", a.getEnum(3));
    a.setEnums({});
    EXPECT_EQ(0u, a.getNumEnums());
}

TEST(AttributeStream, LongBodyGoldenBytes)
{
    auto a = attribute<int32_t>(0, 10, 3);
    PyxMemoryStream out;
    a->serialize(out);
    const Bytes expected = {0x00, 0x05,                  // id
                            0x00, 0x00, 0x00, 0x01, 'N', // name
                            0x00, 0x00, 0x00, 0x00,      // min
                            0x00, 0x00, 0x00, 0x0A,      // max
                            0x00, 0x00, 0x00, 0x03,      // value
                            0x00, 0x00, 0x00, 0x00,      // no texts
                            0x00, 0x00, 0x00, 0x00};     // no instance properties
    EXPECT_EQ(expected, bytesOf(out));
}

TEST(AttributeStream, UnitsAndErrorTravelAsTheirNumbers)
{
    Attribute<PyxUnits> units(1, "", PyxUnits(0.0), PyxUnits(1.0), PyxUnits(0.5));
    PyxMemoryStream u;
    units.serialize(u);
    // id, empty name, three Float64 items, two counts.
    EXPECT_EQ(2u + 4 + 3 * 8 + 8, u.getSize());
    Attribute<PyxError> error(1, "", PyxError(0), PyxError(9), PyxError(7));
    PyxMemoryStream e;
    error.serialize(e);
    const Bytes all = bytesOf(e);
    const Bytes tail(all.begin() + 6, all.begin() + 18);
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 7}), tail);
}

TEST(AttributeStream, PolymorphicFormRoundTripsWhole)
{
    Attribute<int32_t> a(5, "Gain", -3, 10, 4);
    a.setEnums({"a", "b"});
    a.setInstanceProperty("P", PyxValue(PyxString("x")));
    PyxMemoryStream stream;
    AttributeBase::serializeAttribute(stream, a);
    EXPECT_EQ(PyxLong, bytesOf(stream)[0]);

    std::unique_ptr<AttributeBase> back(AttributeBase::deserializeAttribute(stream));
    auto* typed = dynamic_cast<Attribute<int32_t>*>(back.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(5, typed->getId());
    EXPECT_EQ("Gain", typed->getName());
    EXPECT_EQ(-3, typed->getMin());
    EXPECT_EQ(10, typed->getMax());
    EXPECT_EQ(4, typed->getValue());
    EXPECT_EQ(2u, typed->getNumEnums());
    EXPECT_EQ("b", typed->getEnum(1));
    AttributeBase::PropertyMap properties;
    typed->getProperties(properties);
    EXPECT_EQ((AttributeBase::PropertyMap{{"P", PyxValue(PyxString("x"))}}), properties);
    EXPECT_EQ(0u, stream.available());
}

TEST(AttributeStream, EveryTypeRoundTripsThroughItsTypeCode)
{
    const uint8_t bytes[] = {4, 5};
    const PyxBigBlock bigBlock = PyxBigBlock::fromData(bytes, 2);
    const std::vector<std::shared_ptr<AttributeBase>> attributes = {
        std::make_shared<Attribute<int8_t>>(1, "b", -5, 5, -2),
        std::make_shared<Attribute<uint8_t>>(2, "ub", 1, 9, 3),
        std::make_shared<Attribute<int16_t>>(3, "w", -500, 500, -300),
        std::make_shared<Attribute<uint16_t>>(4, "uw", 0, 60000, 50000),
        std::make_shared<Attribute<int32_t>>(5, "l", -70000, 70000, 69999),
        std::make_shared<Attribute<uint32_t>>(6, "ul", 0, 4000000000u, 3000000000u),
        std::make_shared<Attribute<float>>(7, "f", -1.5f, 1.5f, 0.25f),
        std::make_shared<Attribute<double>>(8, "d", -1e9, 1e9, 123.5),
        std::make_shared<Attribute<PyxBlock>>(9, "bl", PyxBlock(), PyxBlock(), PyxBlock::fromString("1 2 3")),
        std::make_shared<Attribute<PyxString>>(10, "s", "a", "z", "text"),
        std::make_shared<Attribute<int64_t>>(11, "l64", 0, 1, -5000000000),
        std::make_shared<Attribute<uint64_t>>(12, "ul64", 0, 1, 9000000000u),
        std::make_shared<Attribute<PyxBigBlock>>(13, "bb", PyxBigBlock(), PyxBigBlock(), bigBlock),
        std::make_shared<Attribute<PyxUnits>>(14, "u", PyxUnits(-1), PyxUnits(1), PyxUnits(0.5)),
        std::make_shared<Attribute<PyxPercent>>(15, "p", PyxPercent(0), PyxPercent(100), PyxPercent(50)),
        std::make_shared<Attribute<PyxError>>(16, "e", PyxError(0), PyxError(10), PyxError(4)),
    };
    for (const auto& a : attributes) {
        PyxMemoryStream stream;
        AttributeBase::serializeAttribute(stream, *a);
        std::unique_ptr<AttributeBase> back(AttributeBase::deserializeAttribute(stream));
        const std::string name = a->getName();
        EXPECT_EQ(a->getPyxDataType(), back->getPyxDataType()) << name;
        EXPECT_EQ(a->getId(), back->getId()) << name;
        EXPECT_EQ(a->getName(), back->getName()) << name;
        EXPECT_EQ(a->getValueAsPyxValue(), back->getValueAsPyxValue()) << name;
        EXPECT_EQ(a->getMinAsPyxValue(), back->getMinAsPyxValue()) << name;
        EXPECT_EQ(a->getMaxAsPyxValue(), back->getMaxAsPyxValue()) << name;
        EXPECT_EQ(0u, stream.available()) << name;
    }
}

TEST(AttributeStream, ATypeCodeNamingNoTypeIsAReadError)
{
    for (const uint8_t code : {13, 124, 128, 255}) {
        PyxMemoryStream stream;
        stream.writePyxUByte(code);
        Attribute<int32_t>(1, "A", 0, 1, 0).serialize(stream);
        try {
            delete AttributeBase::deserializeAttribute(stream);
            ADD_FAILURE() << int(code);
        } catch (const PyxStreamReadException& e) {
            EXPECT_STREQ("Stream read error", e.what());
        }
    }
}

TEST(AttributeStream, AShortBodyFailsAndLeavesNothingBehind)
{
    PyxMemoryStream full;
    AttributeBase::serializeAttribute(full, Attribute<PyxString>(1, "Name", "", "", "value"));
    const Bytes bytes = bytesOf(full);
    for (size_t cut : {size_t(1), size_t(3), bytes.size() - 1}) {
        PyxMemoryStream shortStream;
        shortStream.write(bytes.data(), static_cast<uint32_t>(cut));
        EXPECT_THROW(delete AttributeBase::deserializeAttribute(shortStream), PyxStreamReadException) << cut;
    }
}

TEST(AttributeStream, StreamsBeforeVersionNineCarryNoInstanceProperties)
{
    Attribute<int32_t> source(1, "A", 0, 9, 2);
    source.setEnums({"x"});
    PyxMemoryStream full;
    source.serialize(full);
    const Bytes bytes = bytesOf(full);
    OldStream stream(8); // the same form without the property count
    stream.write(bytes.data(), static_cast<uint32_t>(bytes.size() - 4));

    Attribute<int32_t> target;
    target.setInstanceProperty("Kept", PyxValue(int32_t(1)));
    target.deserialize(stream);
    EXPECT_EQ(2, target.getValue());
    EXPECT_EQ(1u, target.getNumEnums());
    EXPECT_EQ(PyxValue(int32_t(1)), target.getProperty("Kept", PyxValue()));
    EXPECT_EQ(0u, stream.available());

    // From version 9 on the map read replaces the old one.
    PyxMemoryStream current;
    source.serialize(current);
    target.deserialize(current);
    EXPECT_EQ(PyxValue(), target.getProperty("Kept", PyxValue()));
}

TEST(AttributeStream, AnEnumerationCountBeyondTheStreamIsRefusedBeforeAllocating)
{
    PyxMemoryStream stream;
    Attribute<int32_t> a(1, "A", 0, 9, 2);
    stream.writePyxUWord(1);
    stream.writePyxString("A");
    for (int i = 0; i < 3; ++i)
        stream.writePyxLong(0);
    stream.writePyxULong(0x7FFFFFFF);
    EXPECT_THROW(a.deserialize(stream), PyxStreamReadException);
}

TEST(AttributeStream, ValueFormCopiesUnderTheTargetsBounds)
{
    auto source = attribute<int32_t>(0, 100, 80);
    PyxMemoryStream stream;
    source->serializeValue(stream);
    EXPECT_EQ((Bytes{PyxLong, 0, 0, 0, 80}), bytesOf(stream));

    auto same = attribute<int32_t>(0, 100);
    auto narrower = attribute<int32_t>(0, 50);
    PyxMemoryStream again;
    source->serializeValue(again);
    same->deserializeValue(stream);
    narrower->deserializeValue(again);
    EXPECT_EQ(80, same->getValue());
    EXPECT_EQ(50, narrower->getValue());

    // A value of another type goes through its text.
    PyxMemoryStream text;
    PyxValue(PyxString("33")).serialize(text);
    same->deserializeValue(text);
    EXPECT_EQ(33, same->getValue());
}
