/*
 * Checks the byte form of vectors, lists and maps on a stream: a four-byte big-endian count, then
 * the elements one after another in their own item form. The writing tests compare the bytes
 * recorded by a ByteStream with a golden sequence and then read the container back, which replaces
 * what the target held. The failing tests feed counts and elements that cannot be satisfied, and
 * check which exception comes out, what the container holds afterwards and how large the biggest
 * allocation was.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <vector>

#include "exceptions/Exceptions.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxMemoryStream.h"
#include "tests/streams/ByteStream.h"
#include "tests/support/AllocationProbe.h"

namespace OV2 {
namespace {

using test::Bytes;
using test::ByteStream;

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Writes the vector, compares with the golden bytes, reads it back from them.
template <class T> void checkVectorForm(const std::vector<T>& elements, const Bytes& golden, const char* name)
{
    ByteStream out;
    serializeVector(out, elements);
    EXPECT_EQ(golden, out.bytes) << name;

    // The reader starts from the golden bytes and not from the written ones, so a mistake made
    // alike in writing and reading cannot cancel itself out.
    ByteStream in(golden);
    std::vector<T> back(3); // stale content goes
    deserializeVector(in, back);
    EXPECT_TRUE(back == elements) << name;
    EXPECT_TRUE(in.unread().empty()) << name;

    ByteStream listOut;
    serializeList(listOut, std::list<T>(elements.begin(), elements.end()));
    EXPECT_EQ(golden, listOut.bytes) << name;
}

TEST(ContainerStreams, ElementFormsAreGolden)
{
    checkVectorForm<int16_t>({1, -1}, {0, 0, 0, 2, 0, 1, 0xFF, 0xFF}, "Word");
    checkVectorForm<uint16_t>({0x1234}, {0, 0, 0, 1, 0x12, 0x34}, "UWord");
    checkVectorForm<int32_t>({-2}, {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE}, "Long");
    checkVectorForm<uint32_t>({0x01020304}, {0, 0, 0, 1, 1, 2, 3, 4}, "ULong");
    checkVectorForm<float>({1.0f}, {0, 0, 0, 1, 0x3F, 0x80, 0, 0}, "Float32");
    checkVectorForm<double>({1.0}, {0, 0, 0, 1, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, "Float64");
    // Parentheses make eight bytes of 0xFF, the two's complement form of -1; Bytes{8, 0xFF} would
    // be just two bytes.
    checkVectorForm<int64_t>({-1}, concat({{0, 0, 0, 1}, Bytes(8, 0xFF)}), "Long64");
    checkVectorForm<uint64_t>({0x0102030405060708ull}, {0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8}, "ULong64");
    // Inside the vector each block brings its own two-byte length: 0, 2, 'A', 'B' for the first
    // and a bare 0, 0 for the empty one. BigBlock and String lengths take four bytes.
    checkVectorForm<PyxBlock>({PyxBlock::fromString("AB"), PyxBlock()}, {0, 0, 0, 2, 0, 2, 0x41, 0x42, 0, 0}, "Block");
    checkVectorForm<PyxBigBlock>({PyxBigBlock::fromData(Bytes{7}.data(), 1)}, {0, 0, 0, 1, 0, 0, 0, 1, 7}, "BigBlock");
    checkVectorForm<PyxString>({PyxString("Hi"), PyxString()}, {0, 0, 0, 2, 0, 0, 0, 2, 0x48, 0x69, 0, 0, 0, 0},
                               "String");
    checkVectorForm<PyxUnits>({PyxUnits(1.0)}, {0, 0, 0, 1, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, "Units");
    checkVectorForm<PyxPercent>({PyxPercent(-2.0)}, {0, 0, 0, 1, 0xC0, 0, 0, 0, 0, 0, 0, 0}, "Percent");
    checkVectorForm<PyxError>({PyxError(0x10)}, {0, 0, 0, 1, 0, 0, 0, 0x10}, "Error");
    // The type code in front of each payload lets elements of different sizes share one vector:
    // 0x04 with four bytes, then 0x01 with one.
    checkVectorForm<PyxValue>({PyxValue(int32_t(-2)), PyxValue(uint8_t(5))},
                              {0, 0, 0, 2, 0x04, 0xFF, 0xFF, 0xFF, 0xFE, 0x01, 0x05}, "Value");
    checkVectorForm<bool>({true, false}, {0, 0, 0, 2, 1, 0}, "bool");
    checkVectorForm<int32_t>({}, {0, 0, 0, 0}, "empty");
}

TEST(ContainerStreams, BooleansReadAnyNonZeroByteAsTrue)
{
    ByteStream in({0, 0, 0, 3, 0, 2, 1});
    std::vector<bool> flags;
    deserializeVector(in, flags);
    EXPECT_EQ((std::vector<bool>{false, true, true}), flags);
}

TEST(ContainerStreams, ZeroCountEmptiesAndTakesFourBytes)
{
    ByteStream in({0, 0, 0, 0, 0xAA});
    std::list<PyxString> names{PyxString("old")};
    in >> names;
    EXPECT_TRUE(names.empty());
    EXPECT_EQ((Bytes{0xAA}), in.unread());
}

TEST(ContainerStreams, StringOperatorsFollowTheStreamEncoding)
{
    ByteStream out({}, {{PROPERTY_TYPE_ID, STRING_ENCODING_UTF16}});
    out << std::vector<PyxString>{PyxString("A")};
    // The 16-bit text has a two-byte length, counted in bytes and including the closing zero: 'A'
    // and 0 are two units, so the length is 4.
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 4, 0, 0x41, 0, 0}), out.bytes);
    std::vector<PyxString> back;
    out >> back;
    EXPECT_EQ(std::vector<PyxString>{PyxString("A")}, back);

    ByteStream values;
    values << std::list<PyxValue>{PyxValue(PyxString("x")), PyxValue(1.0)};
    std::list<PyxValue> valuesBack;
    values >> valuesBack;
    ASSERT_EQ(2u, valuesBack.size());
    EXPECT_EQ("x", valuesBack.front().get<PyxString>());
    EXPECT_EQ(1.0, valuesBack.back().get<double>());
}

TEST(ContainerStreams, PropertyMapIsWrittenInKeyOrder)
{
    std::map<PyxString, PyxValue> properties;
    properties[PyxString("Gain")] = PyxValue(0.5);
    ByteStream one;
    serializeMap(one, properties);
    // The key is a plain String item without a type code; the value 0.5 is type code 0x07 and the
    // Float64 bits 0x3FE0000000000000.
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 0, 0, 4, 0x47, 0x61, 0x69, 0x6E, 0x07, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}), one.bytes);

    // Unsigned bytes, a proper prefix first, whatever the insertion order.
    std::map<PyxString, PyxValue> many;
    // With signed characters "\xC3" would be -61 and come first; as unsigned 195 it comes after
    // "b".
    for (const char* name : {"\xC3", "b", "abc", "ab"})
        many[PyxString(name)] = PyxValue(uint8_t(name[0]));
    ByteStream out;
    serializeMap(out, many);
    ByteStream expected;
    expected.writePyxULong(4);
    for (const char* name : {"ab", "abc", "b", "\xC3"}) {
        expected.writePyxString(PyxString(name));
        expected << PyxValue(uint8_t(name[0]));
    }
    EXPECT_EQ(expected.bytes, out.bytes);

    std::map<PyxString, PyxValue> back{{PyxString("stale"), PyxValue()}};
    deserializeMap(out, back);
    EXPECT_TRUE(back == many);
}

TEST(ContainerStreams, RepeatedKeyKeepsTheLaterValue)
{
    ByteStream in;
    in.writePyxULong(2);
    for (uint8_t v : {1, 2}) {
        in.writePyxString(PyxString("Gain"));
        in << PyxValue(v);
    }
    std::map<PyxString, PyxValue> properties;
    deserializeMap(in, properties);
    ASSERT_EQ(1u, properties.size());
    EXPECT_EQ(2, properties.at(PyxString("Gain")).get<uint8_t>());
}

// Name tables may order their keys their own way, e.g. by length first.
struct ShorterFirst {
    bool operator()(const PyxString& a, const PyxString& b) const
    {
        // Equal lengths fall back to the text order. Without that, "ab" and "cd" would count as
        // the same key and a map would keep just one of them.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

TEST(ContainerStreams, MapsKeepTheirOwnOrdering)
{
    // Plain text order would put "bb" before "c". The golden bytes start with "c", so the map's
    // own order must reach the stream unchanged.
    std::map<PyxString, uint16_t, ShorterFirst> names{{PyxString("bb"), 2}, {PyxString("c"), 3}};
    ByteStream out;
    serializeMap(out, names);
    EXPECT_EQ((Bytes{0, 0, 0, 2, 0, 0, 0, 1, 'c', 0, 3, 0, 0, 0, 2, 'b', 'b', 0, 2}), out.bytes);
    std::map<PyxString, uint16_t, ShorterFirst> back;
    deserializeMap(out, back);
    EXPECT_TRUE(back == names);

    std::map<PyxString, uint32_t> ids{{PyxString("x"), 0x01020304}};
    ByteStream idsOut;
    serializeMap(idsOut, ids);
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 0, 0, 1, 'x', 1, 2, 3, 4}), idsOut.bytes);

    std::map<LocalSVAddress, PyxValue> scene;
    scene[LocalSVAddress(1, 17, 4)] = PyxValue(int8_t(-1));
    scene[LocalSVAddress(1, 17, 3)] = PyxValue(uint8_t(1));
    ByteStream sceneOut;
    serializeMap(sceneOut, scene);
    // An address is written with its third argument first as two bytes, then the first as one byte
    // and the second as four: (1, 17, 3) gives 0, 3, 1, 0, 0, 0, 0x11. It precedes (1, 17, 4)
    // although it was inserted later.
    EXPECT_EQ((Bytes{0, 0, 0, 2, 0, 3, 1, 0, 0, 0, 0x11, 0x01, 0x01, 0, 4, 1, 0, 0, 0, 0x11, 0x00, 0xFF}),
              sceneOut.bytes);
    std::map<LocalSVAddress, PyxValue> sceneBack;
    deserializeMap(sceneOut, sceneBack);
    EXPECT_TRUE(sceneBack == scene);
}

TEST(ContainerStreams, CountsBeyondTheDataFailBeforeReading)
{
    // Three Longs announced, two present.
    PyxMemoryStream s;
    s.writePyxULong(3);
    s.writePyxLong(1);
    s.writePyxLong(2);
    std::vector<int32_t> longs{9};
    EXPECT_THROW(deserializeVector(s, longs), PyxStreamReadException);
    // A refused count still empties the target, and it costs the stream just the four count bytes:
    // 12 bytes would be needed, and the 8 present stay available.
    EXPECT_TRUE(longs.empty());
    EXPECT_EQ(8u, s.available());

    struct Case {
        const char* name;
        void (*read)(PyxStream&);
    };
    const Case cases[] = {
        {"vector of bool",
         [](PyxStream& in) {
             std::vector<bool> v;
             deserializeVector(in, v);
         }},
        {"list of values",
         [](PyxStream& in) {
             std::list<PyxValue> l;
             deserializeList(in, l);
         }},
        {"vector of strings",
         [](PyxStream& in) {
             std::vector<PyxString> v;
             in >> v;
         }},
        {"property map",
         [](PyxStream& in) {
             std::map<PyxString, PyxValue> m;
             deserializeMap(in, m);
         }},
    };
    for (const auto& c : cases) {
        PyxMemoryStream hostile;
        hostile.writePyxULong(0xFFFFFFFF);
        hostile.writePyxULong(0);
        // Created after the stream is filled, so that it watches the read alone. Even at one bit
        // per flag, 0xFFFFFFFF flags would take about 512 MB, so a reserve made from the count
        // could not stay under 4096 bytes.
        test::AllocationProbe probe;
        EXPECT_THROW(c.read(hostile), PyxStreamReadException) << c.name;
        EXPECT_LT(probe.largest(), 4096u) << c.name;
    }
}

TEST(ContainerStreams, ElementFailurePassesOutWithElementsReadSoFar)
{
    // The count fits the bytes, but the second value has an unknown type.
    ByteStream in({0, 0, 0, 2, 0x01, 0x05, 200, 0});
    std::vector<PyxValue> values;
    EXPECT_THROW(in >> values, PyxStreamReadException);
    // The first value, 0x01 0x05, was appended before type code 200 stopped the second. It is
    // kept, whereas a refused count leaves the container empty.
    ASSERT_EQ(1u, values.size());
    EXPECT_EQ(5, values[0].get<uint8_t>());
}

} // namespace
} // namespace OV2
