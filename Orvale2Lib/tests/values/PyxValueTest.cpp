/*
 * Exercises the value type that holds one of sixteen data types behind a type code, and
 * FastPyxValue, its typed form. Tests cover construction, checked access, ordering, assignment,
 * conversion and the byte form on a stream. Two promises run through them: fixed-size types need
 * no heap, measured with an allocation probe, and a failed access or read leaves the value as it
 * was. Debug text travels with a value when it is copied or assigned, and handlers add it to
 * exceptions themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryStream.h"
#include "values/FastPyxValue.h"
#include "values/PyxValue.h"
#include "values/ValueHelpers.h"

#include "tests/support/AllocationProbe.h"
#include "tests/support/StreamBytes.h"

namespace OV2 {
namespace {

using test::bytesOf;

// Puts raw bytes into a stream for a later read, so tests can feed input that no value would
// write, such as unknown codes or cut-off payloads.
void fill(PyxMemoryStream& stream, const std::vector<uint8_t>& bytes)
{
    stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

TEST(PyxValue, DefaultIsULong64Zero)
{
    const PyxValue v;
    EXPECT_EQ(PyxULong64, v.getPyxDataType());
    EXPECT_EQ("0", v.toString());
    EXPECT_EQ("", v.getDebugInfo());
}

TEST(PyxValue, ZeroValuesByTypeCode)
{
    const PyxDataType codes[] = {PyxByte,         PyxUByte,     PyxWord,        PyxUWord,      PyxLong,   PyxULong,
                                 PyxFloat32,      PyxFloat64,   PyxBlockType,   PyxStringType, PyxLong64, PyxULong64,
                                 PyxBigBlockType, PyxUnitsType, PyxPercentType, PyxErrorType};
    for (PyxDataType code : codes) {
        const PyxValue v(code);
        EXPECT_EQ(code, v.getPyxDataType());
        // Text and blocks give 0.0 here too, as they have no number to offer.
        EXPECT_EQ(0.0, v.toDouble());
    }
    EXPECT_TRUE(PyxValue(PyxStringType).get<PyxString>().empty());
    EXPECT_TRUE(PyxValue(PyxBlockType).get<PyxBlock>().empty());
    // Codes no type uses; 124 and 128 lie just outside the run from PyxUnitsType, 125, to
    // PyxErrorType, 127.
    for (int bad : {13, 124, 128, 255})
        EXPECT_THROW(PyxValue(static_cast<PyxDataType>(bad)), PyxValueTypeException) << bad;
}

TEST(PyxValue, FixedSizeTypesNeverAllocate)
{
    // Everything up to the count is measured, including the assignments that change the type and
    // the comparison of two types.
    test::AllocationProbe probe;
    PyxValue a(int8_t(1));
    PyxValue b(3.5);
    PyxValue c(uint64_t(9));
    PyxValue d(PyxLong);
    PyxValue copy(b);
    copy = a;
    copy = c;
    a = b;
    c.fromDouble(4.0);
    c.set(uint8_t(3));
    const bool less = a < b;
    (void)less;
    EXPECT_EQ(0u, probe.count());
    EXPECT_EQ(PyxUByte, c.getPyxDataType());
    EXPECT_EQ(3.5, a.get<double>());
}

// Each of the ten fixed-size types, made from its code or its payload,
// copied, assigned across types and in place, and copied from a value that a
// stream reader left on the heap, stays in the value's own storage.
TEST(PyxValue, EveryFixedSizeTypeIsBuiltCopiedAndAssignedWithoutAllocating)
{
    struct Case {
        PyxDataType code;
        std::vector<uint8_t> streamed; // the type code and payload of 1
    };
    const Case cases[] = {
        {PyxByte, {0x00, 1}},
        {PyxUByte, {0x01, 1}},
        {PyxWord, {0x02, 0, 1}},
        {PyxUWord, {0x03, 0, 1}},
        {PyxLong, {0x04, 0, 0, 0, 1}},
        {PyxULong, {0x05, 0, 0, 0, 1}},
        {PyxFloat32, {0x06, 0x3F, 0x80, 0, 0}},
        {PyxFloat64, {0x07, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {PyxLong64, {0x0A, 0, 0, 0, 0, 0, 0, 0, 1}},
        {PyxULong64, {0x0B, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        PyxMemoryStream in;
        fill(in, c.streamed);
        // Starts as text so that the read has to change the type and cannot just overwrite a
        // payload.
        PyxValue streamed(PyxStringType);
        in >> streamed;
        ASSERT_EQ(c.code, streamed.getPyxDataType()) << c.code;

        // Starts only now, so that what the stream and the value read from it allocated is not
        // counted.
        test::AllocationProbe probe;
        PyxValue byCode(c.code);
        const PyxValue copyOfStreamed(streamed);
        PyxValue other(int16_t(-7));
        other = copyOfStreamed; // another type: the entry is remade in place
        byCode = other;         // the same type: the payload is copied
        byCode.fromDouble(3.0);
        // The Float32 row begins as a float and the others as a double, so the assignment below
        // keeps the type in the two float rows and changes it in the rest.
        PyxValue fromPayload(c.code == PyxFloat32 ? PyxValue(2.0f) : PyxValue(2.0));
        fromPayload = byCode;
        EXPECT_EQ(0u, probe.count()) << getDataTypeName(c.code);
        EXPECT_EQ(c.code, fromPayload.getPyxDataType()) << getDataTypeName(c.code);
        EXPECT_EQ(3.0, fromPayload.toDouble()) << getDataTypeName(c.code);
        // Still 1 although a value assigned from it was set to 3: copies do not share their
        // payload.
        EXPECT_EQ(1.0, copyOfStreamed.toDouble()) << getDataTypeName(c.code);
    }
}

// A handler on the way out adds where the value came from and rethrows; the
// outer handler still catches the failure by its own class, with every line.
TEST(PyxValue, WrongTypeFailureGathersContextOnItsWayOut)
{
    struct Case {
        const char* name;
        void (*access)(PyxValue&);
    };
    const Case cases[] = {
        {"get", [](PyxValue& v) { (void)v.get<int32_t>(); }},
        {"getRef", [](PyxValue& v) { (void)v.getRef<uint16_t>(); }},
        {"get as text", [](PyxValue& v) { (void)v.get<PyxString>(); }},
        {"get as units", [](PyxValue& v) { (void)v.get<PyxUnits>(); }},
    };
    for (const auto& c : cases) {
        PyxValue v(int16_t(5));
        v.setDebugInfo(PyxString("@ LINE : 3"));
        try {
            try {
                c.access(v);
                ADD_FAILURE() << c.name << ": no exception";
                // Reached only if the access did not throw; the failure is recorded and the loop
                // goes on to the next accessor.
                continue;
            } catch (OV2Exception& e) {
                // The exception arrives with just its own message. The value's debug text gets in
                // because this handler adds it, ahead of the file line.
                e.addInfo(v.getDebugInfo());
                e.addInfo("IN FILE : design.xml");
                throw;
            }
        } catch (const PyxValueTypeException& e) {
            EXPECT_STREQ("PyxValue type missmatch\n@ LINE : 3\nIN FILE : design.xml", e.what()) << c.name;
        }
        EXPECT_EQ(5, v.get<int16_t>()) << c.name;
    }
}

TEST(PyxValue, TypedAccessChecksTheType)
{
    PyxValue w(int16_t(5));
    EXPECT_EQ(5, w.get<int16_t>());
    EXPECT_THROW(w.get<int32_t>(), PyxValueTypeException);
    EXPECT_THROW(w.getRef<uint16_t>(), PyxValueTypeException);
    // The reference leads into the value itself, so writing through it changes what get returns.
    w.getRef<int16_t>() = 9;
    EXPECT_EQ(9, w.get<int16_t>());
    // The extra parentheses are needed: without them the line would declare a function named
    // block.
    PyxValue block((PyxBlock()));
    EXPECT_THROW(block.get<PyxBigBlock>(), PyxValueTypeException);
}

TEST(PyxValue, OrdersAcrossAndWithinTypes)
{
    // Type codes are compared before payloads: a PyxByte of 127 sorts below a PyxUByte of 0
    // because code 0 is below code 1. So equal numbers of different types are never equal.
    EXPECT_TRUE(PyxValue(int8_t(127)) < PyxValue(uint8_t(0)));
    EXPECT_FALSE(PyxValue(uint8_t(1)) == PyxValue(int32_t(1)));
    EXPECT_TRUE(PyxValue(uint8_t(1)) < PyxValue(int32_t(1)));
    EXPECT_TRUE(PyxValue(int32_t(1)) > PyxValue(uint8_t(1)));
    EXPECT_TRUE(PyxValue(PyxString("ab")) < PyxValue(PyxString("abc")));
    EXPECT_TRUE(PyxValue(PyxString("b")) > PyxValue(PyxString("abc")));
    // Bytes compare as unsigned. As signed characters C3 would be negative and sort before 41.
    EXPECT_TRUE(PyxValue(PyxString("\x41")) < PyxValue(PyxString("\xC3")));
    // The length is given because the zero byte is part of the text; the shorter text sorts first
    // when it is a prefix of the longer.
    EXPECT_TRUE(PyxValue(PyxString("a")) < PyxValue(PyxString(std::string("a\0", 2))));
    EXPECT_TRUE(PyxValue(int64_t(-1)) < PyxValue(int64_t(0)));
    EXPECT_TRUE(PyxValue(UINT64_MAX) > PyxValue(uint64_t(1)));
    EXPECT_TRUE(PyxValue(0.0) == PyxValue(-0.0));
    const PyxBlock bytes = PyxBlock::fromString("ab");
    PyxBigBlock big;
    big.append(bytes.data(), bytes.size());
    EXPECT_FALSE(PyxValue(bytes) == PyxValue(big));
    EXPECT_TRUE(PyxValue(bytes) < PyxValue(big));

    // With NaN none of the three comparisons holds, so callers can't conclude "equal" from
    // "neither less nor greater".
    const PyxValue nan(std::nan(""));
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < nan);
    EXPECT_FALSE(nan > nan);
}

TEST(PyxValue, AssignmentChangesTypeAndCarriesDebugText)
{
    PyxValue v(int32_t(7));
    v.setDebugInfo(PyxString("@ LINE : 3"));
    // The debug text is replaced along with the payload, so the empty one of the new value clears
    // the old line.
    v = PyxValue(int32_t(5));
    EXPECT_EQ(5, v.get<int32_t>());
    EXPECT_EQ("", v.getDebugInfo());

    PyxValue text(PyxString("hi"));
    text.setDebugInfo(PyxString("origin"));
    v = text;
    EXPECT_EQ(PyxStringType, v.getPyxDataType());
    EXPECT_EQ("hi", v.get<PyxString>());
    EXPECT_EQ("origin", v.getDebugInfo());
    const PyxValue copy(v);
    EXPECT_EQ("origin", copy.getDebugInfo());
    // Assigning a value to itself must keep its text; an assignment that dropped the old payload
    // before copying would lose it.
    const PyxValue& same = v;
    v = same;
    EXPECT_EQ("hi", v.get<PyxString>());
}

TEST(PyxValue, SetChangesTypeOrOverwrites)
{
    PyxValue v(int32_t(1));
    v.set(PyxString("x"));
    EXPECT_EQ("x", v.get<PyxString>());
    v.set(PyxString("y"));
    EXPECT_EQ("y", v.get<PyxString>());
    v.set(2.5);
    EXPECT_EQ(2.5, v.get<double>());
}

TEST(PyxValue, DoubleAndTextConversionsKeepTheType)
{
    PyxValue s(PyxString("12"));
    s.fromDouble(5);
    EXPECT_EQ("12", s.get<PyxString>());
    EXPECT_EQ(0.0, s.toDouble());
    PyxValue l(int32_t(0));
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3. PyxError below differs: it cuts the
    // fraction off, so 3.9 becomes 3.
    l.fromDouble(2.5);
    EXPECT_EQ(3, l.get<int32_t>());
    l.fromDouble(-2.5);
    EXPECT_EQ(-3, l.get<int32_t>());
    l.fromString(PyxString("44"));
    EXPECT_EQ(44, l.get<int32_t>());
    PyxValue e((PyxError()));
    e.fromDouble(3.9);
    EXPECT_EQ(3u, e.get<PyxError>().code);
}

struct StreamCase {
    const char* name;
    PyxValue value;
    std::vector<uint8_t> bytes;
};

TEST(PyxValue, StreamFormAsGoldenBytes)
{
    // One byte of type code, then the payload with its high byte first: the error 258 is 7F 00 00
    // 01 02. Text has a length of four bytes in front, a block one of two, so these bytes must
    // stay fixed for readers of existing streams.
    const StreamCase cases[] = {
        {"long", PyxValue(int32_t(-2)), {0x04, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"float64", PyxValue(1.0), {0x07, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"units", PyxValue(PyxUnits(1.0)), {0x7D, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"error", PyxValue(PyxError(258)), {0x7F, 0, 0, 0x01, 0x02}},
        {"string", PyxValue(PyxString("Hi")), {0x09, 0, 0, 0, 2, 0x48, 0x69}},
        {"block", PyxValue(PyxBlock::fromString("A")), {0x08, 0, 1, 0x41}},
        {"ubyte", PyxValue(uint8_t(200)), {0x01, 200}},
    };
    for (const auto& c : cases) {
        PyxMemoryStream out;
        out << c.value;
        EXPECT_EQ(c.bytes, bytesOf(out)) << c.name;
        PyxMemoryStream in;
        fill(in, c.bytes);
        PyxValue back(PyxStringType);
        in >> back;
        // Equality covers type and payload, and the target began as text, so the read has to set
        // both.
        EXPECT_TRUE(back == c.value) << c.name;
        EXPECT_EQ(c.value.getPyxDataType(), back.getPyxDataType()) << c.name;
    }
}

TEST(PyxValue, FailedReadLeavesValueUnchanged)
{
    PyxValue v(PyxString("keep"));
    v.setDebugInfo(PyxString("dbg"));
    PyxMemoryStream unknownType;
    // No type has code 200. It is reported as a stream read failure, not as the
    // PyxValueTypeException the constructor throws for a bad code.
    fill(unknownType, {200, 0, 0});
    EXPECT_THROW(unknownType >> v, PyxStreamReadException);
    PyxMemoryStream truncated;
    // A PyxLong needs four payload bytes and only one follows, so the read fails after the type is
    // known; the old text and debug text must still be there.
    fill(truncated, {0x04, 0xFF});
    try {
        truncated >> v;
        FAIL() << "no exception";
    } catch (const PyxStreamReadException& e) {
        EXPECT_STREQ("Stream read error", e.what());
    }
    EXPECT_EQ("keep", v.get<PyxString>());
    EXPECT_EQ("dbg", v.getDebugInfo());
    // A failure on the type code itself passes through unchanged.
    PyxMemoryStream empty;
    EXPECT_THROW(empty >> v, PyxStreamReadException);
}

TEST(FastPyxValue, LendsATypedValueWithoutAHeapEntry)
{
    test::AllocationProbe probe;
    {
        // Has a scope of its own so that its destruction also falls before the count is read.
        FastPyxValue<int32_t> v(7);
        EXPECT_EQ(PyxLong, v.getPyxDataType());
        EXPECT_EQ(7, v.get<int32_t>());
        v.getRef<int32_t>() = 9;
        EXPECT_EQ(9, v.get<int32_t>());
        v = PyxValue(int32_t(11));
        EXPECT_EQ(11, v.get<int32_t>());
    }
    EXPECT_EQ(0u, probe.count());

    FastPyxValue<int32_t> v(7);
    // A FastPyxValue can still take on another type and return to its own. This is outside the
    // probe's count, since only the typed use is promised to stay off the heap.
    v = PyxValue(PyxString("now text"));
    EXPECT_EQ("now text", v.get<PyxString>());
    v = PyxValue(int32_t(3));
    EXPECT_EQ(3, v.get<int32_t>());

    FastPyxValue<PyxString> s(PyxString("abc"));
    PyxMemoryStream out;
    out << s;
    // The same bytes as a PyxValue holding text: code 9, a length of 3 in four bytes, then the
    // characters. A reader can't tell which of the two wrote them.
    EXPECT_EQ((std::vector<uint8_t>{9, 0, 0, 0, 3, 'a', 'b', 'c'}), bytesOf(out));
}

} // namespace
} // namespace OV2
