/*
 * Fixes the stream format item by item: golden bytes for numbers, blocks, strings and typed
 * values, the properties header, and the reading of lines. The table-driven tests give each case a
 * fresh stream, which records what is written and hands it back to the reader. Subclasses that
 * count virtual calls show which items are built on which others. Failing cases check more than
 * the exception, such as the bytes left unread, the old value of the target or the largest
 * allocation. The string form depends on a property given to the stream when it is constructed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryStream.h"
#include "tests/streams/ByteStream.h"
#include "tests/support/AllocationProbe.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

using test::Bytes;
using test::ByteStream;

// One row of the item table. Both functions get the same stream: write fills it, the bytes are
// compared with golden, then readsBack consumes them and tells whether the value came back. The
// Block AB row captures a local block, which a plain function pointer could not do.
struct ItemCase {
    const char* name;
    std::function<void(PyxStream&)> write;
    Bytes golden;
    std::function<bool(PyxStream&)> readsBack;
};

TEST(PyxStreamFormat, ItemsAreBigEndianAndReadBack)
{
    const PyxBlock ab = PyxBlock::fromString("AB");
    // Negative integers travel in two's complement and floats as their IEEE 754 bits, high byte
    // first: -2 as a Word is 0xFF 0xFE, and -2.0 as a Float64 is 0xC0 and seven zero bytes. Values
    // such as 0x1234 are made of different bytes, so a swapped order shows.
    const ItemCase cases[] = {
        {"Byte -1",
         [](PyxStream& s) { s.writePyxByte(-1); },
         {0xFF},
         [](PyxStream& s) { return s.readPyxByte() == -1; }},
        {"UByte 200",
         [](PyxStream& s) { s.writePyxUByte(200); },
         {0xC8},
         [](PyxStream& s) { return s.readPyxUByte() == 200; }},
        {"Word -2",
         [](PyxStream& s) { s.writePyxWord(-2); },
         {0xFF, 0xFE},
         [](PyxStream& s) { return s.readPyxWord() == -2; }},
        {"UWord 0x1234",
         [](PyxStream& s) { s.writePyxUWord(0x1234); },
         {0x12, 0x34},
         [](PyxStream& s) { return s.readPyxUWord() == 0x1234; }},
        {"Long -2",
         [](PyxStream& s) { s.writePyxLong(-2); },
         {0xFF, 0xFF, 0xFF, 0xFE},
         [](PyxStream& s) { return s.readPyxLong() == -2; }},
        {"ULong",
         [](PyxStream& s) { s.writePyxULong(0x01020304); },
         {1, 2, 3, 4},
         [](PyxStream& s) { return s.readPyxULong() == 0x01020304u; }},
        {"Long64 1",
         [](PyxStream& s) { s.writePyxLong64(1); },
         {0, 0, 0, 0, 0, 0, 0, 1},
         [](PyxStream& s) { return s.readPyxLong64() == 1; }},
        {"ULong64",
         [](PyxStream& s) { s.writePyxULong64(0x0102030405060708ull); },
         {1, 2, 3, 4, 5, 6, 7, 8},
         [](PyxStream& s) { return s.readPyxULong64() == 0x0102030405060708ull; }},
        {"Float32 1.0",
         [](PyxStream& s) { s.writePyxFloat32(1.0f); },
         {0x3F, 0x80, 0, 0},
         [](PyxStream& s) { return s.readPyxFloat32() == 1.0f; }},
        {"Float64 -2.0",
         [](PyxStream& s) { s.writePyxFloat64(-2.0); },
         {0xC0, 0, 0, 0, 0, 0, 0, 0},
         [](PyxStream& s) { return s.readPyxFloat64() == -2.0; }},
        {"empty Block",
         [](PyxStream& s) { s.writePyxBlock(PyxBlock()); },
         {0, 0},
         [](PyxStream& s) {
             // Starts with content, so that a reader which does nothing for a length of zero would
             // fail here.
             PyxBlock b = PyxBlock::fromString("x");
             s.readPyxBlock(b);
             return b.empty();
         }},
        {"Block AB",
         [&ab](PyxStream& s) { s.writePyxBlock(ab); },
         {0, 2, 0x41, 0x42},
         [&ab](PyxStream& s) {
             PyxBlock b;
             s.readPyxBlock(b);
             return b == ab;
         }},
        {"empty BigBlock",
         [](PyxStream& s) { s.writePyxBigBlock(PyxBigBlock()); },
         {0, 0, 0, 0},
         [](PyxStream& s) {
             PyxBigBlock b;
             b.push_back(1);
             s.readPyxBigBlock(b);
             return b.empty();
         }},
        {"BigBlock",
         [](PyxStream& s) {
             PyxBigBlock b;
             b.push_back(9);
             s.writePyxBigBlock(b);
         },
         {0, 0, 0, 1, 9},
         [](PyxStream& s) {
             PyxBigBlock b;
             s.readPyxBigBlock(b);
             return b.size() == 1 && b[0] == 9;
         }},
    };
    for (const auto& c : cases) {
        ByteStream s;
        c.write(s);
        EXPECT_EQ(c.golden, s.bytes) << c.name;
        EXPECT_EQ(c.golden.size(), s.getWriteCounter()) << c.name;
        EXPECT_TRUE(c.readsBack(s)) << c.name;
        EXPECT_TRUE(s.unread().empty()) << c.name;
    }
}

TEST(PyxStreamFormat, ValuesAreTypeCodeThenPayload)
{
    struct Case {
        const char* name;
        PyxValue value;
        Bytes golden;
    };
    // Codes 0x00 to 0x0C run on in sequence, while Units, Percent and Error have 0x7D to 0x7F. The
    // C++ type given to the constructor decides the code, hence the casts: a bare 7 is an int and
    // would not be stored as a UByte with code 0x01.
    const Case cases[] = {
        {"Byte", PyxValue(int8_t(-1)), {0x00, 0xFF}},
        {"UByte", PyxValue(uint8_t(7)), {0x01, 0x07}},
        {"Word", PyxValue(int16_t(-2)), {0x02, 0xFF, 0xFE}},
        {"UWord", PyxValue(uint16_t(0x1234)), {0x03, 0x12, 0x34}},
        {"Long -2", PyxValue(int32_t(-2)), {0x04, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"ULong", PyxValue(uint32_t(1)), {0x05, 0, 0, 0, 1}},
        {"Float32 1.0", PyxValue(1.0f), {0x06, 0x3F, 0x80, 0, 0}},
        {"Float64 1.0", PyxValue(1.0), {0x07, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"Block", PyxValue(PyxBlock::fromString("A")), {0x08, 0, 1, 0x41}},
        {"String", PyxValue(PyxString("Hi")), {0x09, 0, 0, 0, 2, 0x48, 0x69}},
        {"Long64", PyxValue(int64_t(-1)), {0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"ULong64", PyxValue(uint64_t(2)), {0x0B, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"BigBlock", PyxValue(PyxBigBlock::fromData(Bytes{5}.data(), 1)), {0x0C, 0, 0, 0, 1, 5}},
        {"Units", PyxValue(PyxUnits(1.0)), {0x7D, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"Percent", PyxValue(PyxPercent(2.0)), {0x7E, 0x40, 0, 0, 0, 0, 0, 0, 0}},
        {"Error", PyxValue(PyxError(5)), {0x7F, 0, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        ByteStream s;
        s << c.value;
        EXPECT_EQ(c.golden, s.bytes) << c.name;
        PyxValue back;
        s >> back;
        EXPECT_TRUE(back == c.value) << c.name;
    }
}

TEST(PyxStreamFormat, ThreeStringEncodings)
{
    struct Case {
        const char* name;
        const char* text;
        uint32_t encoding;
        Bytes golden;
        const char* readBack;
    };
    // Encodings 0 and 2 give the same bytes: a four-byte length and the raw text, with no end
    // mark. Encoding 1 has a two-byte length in bytes, then 16-bit units and a closing 0 that the
    // length includes: "Hi" is three units, so 6. U+1F600 is cut to 0xF600, which reads back as
    // the bytes EF 98 80.
    const Case cases[] = {
        {"Hi, bytes", "Hi", 0, {0, 0, 0, 2, 0x48, 0x69}, "Hi"},
        {"Hi, 16-bit", "Hi", 1, {0, 6, 0, 0x48, 0, 0x69, 0, 0}, "Hi"},
        {"Hi, byte by byte", "Hi", 2, {0, 0, 0, 2, 0x48, 0x69}, "Hi"},
        {"empty, bytes", "", 0, {0, 0, 0, 0}, ""},
        {"empty, 16-bit", "", 1, {0, 2, 0, 0}, ""},
        {"empty, byte by byte", "", 2, {0, 0, 0, 0}, ""},
        {"e acute, 16-bit", "\xC3\xA9", 1, {0, 4, 0, 0xE9, 0, 0}, "\xC3\xA9"},
        // Above U+FFFF only the low 16 bits travel.
        {"A and U+1F600, 16-bit", "A\xF0\x9F\x98\x80", 1, {0, 6, 0, 0x41, 0xF6, 0, 0, 0}, "A\xEF\x98\x80"},
        {"raw bytes, bytes", "\xFF\x00x", 0, {0, 0, 0, 1, 0xFF}, "\xFF"},
    };
    for (const auto& c : cases) {
        ByteStream s({}, {{PROPERTY_TYPE_ID, c.encoding}});
        // The text is passed as a C string, so in the last row it ends at the zero byte. The
        // single 0xFF that is left travels unchanged, although it is not valid UTF-8.
        s.writePyxString(PyxString(c.text));
        EXPECT_EQ(c.golden, s.bytes) << c.name;
        PyxString back("old");
        s.readPyxString(back);
        EXPECT_EQ(PyxString(c.readBack), back) << c.name;
    }
}

// Counts the single-byte items, the path that encoding 2 takes.
class UByteCountingStream : public ByteStream {
public:
    using ByteStream::ByteStream;
    void writePyxUByte(uint8_t v) override
    {
        ++ubytes;
        ByteStream::writePyxUByte(v);
    }
    int ubytes = 0;
};

TEST(PyxStreamFormat, ByteByByteEncodingUsesTheSingleByteItem)
{
    UByteCountingStream bulk({}, {{PROPERTY_TYPE_ID, 0}});
    bulk.writePyxString(PyxString("abc"));
    EXPECT_EQ(0, bulk.ubytes);
    UByteCountingStream single({}, {{PROPERTY_TYPE_ID, 2}});
    single.writePyxString(PyxString("abc"));
    // Three letters give three calls. The four length bytes do not pass through this item, or the
    // count would be 7.
    EXPECT_EQ(3, single.ubytes);
    EXPECT_EQ(bulk.bytes, single.bytes);
}

// Counts every call of an unsigned integer item, to show which items are
// built on which.
class UnsignedItemCountingStream : public ByteStream {
public:
    using ByteStream::ByteStream;
    // The comma expression counts and then returns the base result. The qualified base call does
    // not come back to this override, but when the base builds one item on another through a
    // virtual call, that inner call is counted as well.
    uint8_t readPyxUByte() override { return ++calls, ByteStream::readPyxUByte(); }
    uint16_t readPyxUWord() override { return ++calls, ByteStream::readPyxUWord(); }
    uint32_t readPyxULong() override { return ++calls, ByteStream::readPyxULong(); }
    uint64_t readPyxULong64() override { return ++calls, ByteStream::readPyxULong64(); }
    void writePyxUByte(uint8_t v) override { ++calls, ByteStream::writePyxUByte(v); }
    void writePyxUWord(uint16_t v) override { ++calls, ByteStream::writePyxUWord(v); }
    void writePyxULong(uint32_t v) override { ++calls, ByteStream::writePyxULong(v); }
    void writePyxULong64(uint64_t v) override { ++calls, ByteStream::writePyxULong64(v); }
    int calls = 0;
};

TEST(PyxStreamFormat, ItemsAreBuiltOnlyOnTheItemsTheirFormSays)
{
    struct Case {
        const char* name;
        std::function<void(PyxStream&)> writeAndRead;
        int unsignedCalls;
    };
    const Case cases[] = {
        // Signed integers move their own bytes.
        {"Byte",
         [](PyxStream& s) {
             s.writePyxByte(-1);
             EXPECT_EQ(-1, s.readPyxByte());
         },
         0},
        {"Word",
         [](PyxStream& s) {
             s.writePyxWord(-2);
             EXPECT_EQ(-2, s.readPyxWord());
         },
         0},
        {"Long",
         [](PyxStream& s) {
             s.writePyxLong(-3);
             EXPECT_EQ(-3, s.readPyxLong());
         },
         0},
        {"Long64",
         [](PyxStream& s) {
             s.writePyxLong64(-4);
             EXPECT_EQ(-4, s.readPyxLong64());
         },
         0},
        // Floats and block counts go through the unsigned items.
        {"Float32",
         [](PyxStream& s) {
             s.writePyxFloat32(1.5f);
             EXPECT_EQ(1.5f, s.readPyxFloat32());
         },
         2},
        {"Float64",
         [](PyxStream& s) {
             s.writePyxFloat64(1.5);
             EXPECT_EQ(1.5, s.readPyxFloat64());
         },
         2},
        {"Block",
         [](PyxStream& s) {
             // An empty block leaves just its length to move, one UWord in each direction.
             PyxBlock b;
             s.writePyxBlock(b);
             s.readPyxBlock(b);
         },
         2},
    };
    for (const auto& c : cases) {
        UnsignedItemCountingStream s;
        c.writeAndRead(s);
        EXPECT_EQ(c.unsignedCalls, s.calls) << c.name;
    }
}

TEST(PyxStreamFormat, BadStringsFailAndKeepTheOldText)
{
    struct Case {
        const char* name;
        uint32_t encoding;
        Bytes stream;
    };
    // In the first row the length 4 covers 'A' and a closing unit that is 1 instead of 0. The
    // second announces 0 bytes, less than the 2 that the closing zero alone takes. The third
    // announces 6 with just 2 present.
    const Case cases[] = {
        {"16-bit text not ended by 0", 1, {0, 4, 0, 0x41, 0, 1}},
        {"16-bit count below 2", 1, {0, 0, 0, 0}},
        {"16-bit text cut short", 1, {0, 6, 0, 0x41}},
        {"byte text cut short", 0, {0, 0, 0, 5, 0x41}},
        {"byte-by-byte text cut short", 2, {0, 0, 0, 5, 0x41}},
        {"unknown encoding", 3, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ByteStream s(c.stream, {{PROPERTY_TYPE_ID, c.encoding}});
        PyxString text("old");
        EXPECT_THROW(s.readPyxString(text), PyxStreamReadException) << c.name;
        // The target may change only once the whole item has been read and checked, so a caller
        // that catches the exception still has its old text.
        EXPECT_EQ("old", text) << c.name;
    }
}

TEST(PyxStreamFormat, ItemsTooLongForTheirCountAreWriteErrors)
{
    struct Case {
        const char* name;
        std::function<void(PyxStream&)> write;
        bool fits;
        uint16_t count; // the count written when it fits
    };
    // A Block length is 16 bits wide, so 65535 is the last one that fits. 16-bit text takes
    // (letters + 1) * 2 bytes: 32766 letters give 65534, or 0xFFFE, while 32767 give 65536, which
    // 16 bits would cut to 0.
    const Case cases[] = {
        {"Block of 65535", [](PyxStream& s) { s.writePyxBlock(PyxBlock::fromString(std::string(65535, 'x'))); }, true,
         0xFFFF},
        {"Block of 65536", [](PyxStream& s) { s.writePyxBlock(PyxBlock::fromString(std::string(65536, 'x'))); }, false,
         0},
        {"16-bit text of 32766", [](PyxStream& s) { s.writePyxString(PyxString(std::string(32766, 'x'))); }, true,
         0xFFFE},
        {"16-bit text of 32767", [](PyxStream& s) { s.writePyxString(PyxString(std::string(32767, 'x'))); }, false, 0},
    };
    for (const auto& c : cases) {
        ByteStream s({}, {{PROPERTY_TYPE_ID, 1}});
        if (c.fits) {
            c.write(s);
            EXPECT_EQ(c.count, s.readPyxUWord()) << c.name;
        } else {
            EXPECT_THROW(c.write(s), PyxStreamWriteException) << c.name;
            // The length has to be checked before the first byte goes out, since half an item on
            // the stream would make what follows unreadable.
            EXPECT_TRUE(s.bytes.empty()) << c.name;
        }
    }

    ByteStream unknown({}, {{PROPERTY_TYPE_ID, 3}});
    EXPECT_THROW(unknown.writePyxString(PyxString("x")), PyxStreamWriteException);
    EXPECT_TRUE(unknown.bytes.empty());
}

TEST(PyxStreamFormat, HugeAnnouncedLengthsFailAndTheProgramGoesOn)
{
    struct Case {
        const char* name;
        uint32_t encoding;
        std::function<void(PyxStream&)> read;
        Bytes count;
    };
    // Each row gives the largest length its form can hold. For 16-bit text that is 0xFFFE, as
    // 0xFFFF is odd and would be no whole number of units.
    const Case cases[] = {
        {"String, bytes",
         0,
         [](PyxStream& s) {
             PyxString t;
             s.readPyxString(t);
         },
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"String, byte by byte",
         2,
         [](PyxStream& s) {
             PyxString t;
             s.readPyxString(t);
         },
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"String, 16-bit",
         1,
         [](PyxStream& s) {
             PyxString t;
             s.readPyxString(t);
         },
         {0xFF, 0xFE}},
        {"Block",
         0,
         [](PyxStream& s) {
             PyxBlock b;
             s.readPyxBlock(b);
         },
         {0xFF, 0xFF}},
        {"BigBlock",
         0,
         [](PyxStream& s) {
             PyxBigBlock b;
             s.readPyxBigBlock(b);
         },
         {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        ByteStream s(c.count, {{PROPERTY_TYPE_ID, c.encoding}});
        // Three bytes follow the length, far fewer than announced. They must still be there after
        // the failure, which shows that the length was refused before the content was touched.
        s.bytes.insert(s.bytes.end(), {1, 2, 3});
        test::AllocationProbe probe;
        EXPECT_THROW(c.read(s), PyxStreamReadException) << c.name;
        // The smallest length in the table announces 65534 bytes, so a buffer sized from it would
        // break this limit.
        EXPECT_LT(probe.largest(), 4096u) << c.name;
        // The stream is still there to be used or dropped.
        EXPECT_EQ(3u, s.available()) << c.name;
    }
}

TEST(PyxStreamFormat, ReadLineKeepsTheDelimiter)
{
    ByteStream s({0x61, 0x62, 0x0A, 0x63});
    std::string line = "old";
    s.readLine(line, '\n');
    EXPECT_EQ("ab\n", line);
    EXPECT_EQ((Bytes{0x63}), s.unread());

    Bytes long250(250, 'x');
    long250.push_back('\n');
    ByteStream longLine(long250);
    longLine.readLine(line, '\n');
    EXPECT_EQ(std::string(250, 'x') + "\n", line);

    ByteStream endless(Bytes(PyxStream::MAX_LINE_LENGTH + 10, 'x'));
    EXPECT_THROW(endless.readLine(line, '\n'), PyxStreamReadException);
}

TEST(PyxStreamFormat, ReadLineCapsTheLineExactlyAtItsLength)
{
    // Delimiters are present, so running out of data cannot stand in for the cap.
    Bytes longest(PyxStream::MAX_LINE_LENGTH, 'x');
    longest.push_back('\n');
    longest.push_back('y');
    ByteStream fits(longest);
    std::string line;
    fits.readLine(line, '\n');
    // The cap counts the bytes before the delimiter, so the returned line can be one longer than
    // MAX_LINE_LENGTH.
    EXPECT_EQ(PyxStream::MAX_LINE_LENGTH + 1, line.size());
    EXPECT_EQ((Bytes{'y'}), fits.unread());

    Bytes oneMore(PyxStream::MAX_LINE_LENGTH + 1, 'x');
    oneMore.push_back('\n');
    ByteStream tooLong(oneMore);
    EXPECT_THROW(tooLong.readLine(line, '\n'), PyxStreamReadException);
    // MAX_LINE_LENGTH + 1 bytes were taken, and the last of them, being no delimiter, triggers the
    // failure. Reading stops there and leaves the '\n' unread.
    EXPECT_EQ((Bytes{'\n'}), tooLong.unread()) << "refused at the first byte beyond the cap";
}

TEST(PyxStreamFormat, PropertiesHeaderIsWrittenInIdOrder)
{
    PyxStreamProperties empty;
    ByteStream s;
    empty.serialize(s);
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9}), s.bytes);
    EXPECT_EQ(9u, empty.getProperty(PROPERTY_VERSION_ID));

    // Given as 5 and then 1, written as 0, 1, 5; the count of 3 includes the added version.
    PyxStreamProperties some({{5, 1}, {PROPERTY_TYPE_ID, 2}});
    ByteStream t;
    some.serialize(t);
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 1}),
              t.bytes);
}

TEST(PyxStreamFormat, PropertiesHeaderIsChecked)
{
    struct Case {
        const char* name;
        Bytes header;
        bool passes;
        uint32_t property1;
    };
    // The version is judged by its final value after the pairs are read: 12 followed by 9 passes,
    // though a lone 10 is refused. The marker need not be 1, since 7 is taken as well, and after a
    // marker of 0 no count or pairs are read.
    const Case cases[] = {
        {"version 9 with encoding 2",
         {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 2},
         true,
         2},
        {"version 10", {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 2}, false, 2},
        {"version 0", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, true, PROPERTY_NOT_SET},
        {"version twice, later wins",
         {0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 9},
         true,
         PROPERTY_NOT_SET},
        {"no version", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2}, false, 2},
        {"marker 0 on empty properties", {0, 0, 0, 0}, false, PROPERTY_NOT_SET},
    };
    for (const auto& c : cases) {
        ByteStream s(c.header);
        PyxStreamProperties properties;
        if (c.passes)
            EXPECT_NO_THROW(properties.deserialize(s)) << c.name;
        else
            EXPECT_THROW(properties.deserialize(s), PyxStreamVersionException) << c.name;
        // Checked after failures too: pairs read before a version error stay in the object, and
        // the stream stands behind the header. The properties object answers PROPERTY_NOT_SET for
        // a missing encoding, where a stream answers 0.
        EXPECT_EQ(c.property1, properties.getProperty(PROPERTY_TYPE_ID)) << c.name;
        EXPECT_TRUE(s.unread().empty()) << c.name;
    }

    // Marker 0 keeps the properties the object already had.
    PyxStreamProperties known({{PROPERTY_VERSION_ID, 3}});
    ByteStream none(Bytes{0, 0, 0, 0});
    // Passes because the version 3 set beforehand satisfies the check that the empty properties
    // failed in the table above.
    EXPECT_NO_THROW(known.deserialize(none));
    EXPECT_EQ(3u, known.getProperty(PROPERTY_VERSION_ID));
}

// Counts the single-byte reads that discard goes through.
class ByteReadCountingStream : public PyxStream {
public:
    int8_t readPyxByte() override
    {
        // The base call below has to stay, as it advances the read counter that the test compares
        // with this count.
        ++bytesRead;
        return PyxStream::readPyxByte();
    }
    int bytesRead = 0;
};

TEST(PyxStreamFormat, BaseClassDefaults)
{
    // The base class holds no data: its reads succeed with nothing behind them, and the counters
    // still move by the size of each item.
    ByteReadCountingStream s;
    EXPECT_EQ(9u, s.getProperty(PROPERTY_VERSION_ID));
    EXPECT_EQ(0u, s.getProperty(PROPERTY_TYPE_ID));
    EXPECT_EQ(PROPERTY_NOT_SET, s.getProperty(2));
    s.discard(3);
    EXPECT_EQ(3, s.bytesRead);
    EXPECT_EQ(3u, s.getReadCounter());
    s.readPyxULong();
    EXPECT_EQ(7u, s.getReadCounter());
    s.writePyxULong64(1);
    EXPECT_EQ(8u, s.getWriteCounter());
    // The setter hands back the count it replaces: 3 skipped bytes and 4 for the ULong make 7.
    EXPECT_EQ(7u, s.setReadCounter(100));
    EXPECT_EQ(100u, s.getReadCounter());
    EXPECT_EQ(8u, s.setWriteCounter(0));
    EXPECT_EQ(PyxStream::UNKNOWN_AVAILABLE, s.available());
}

} // namespace
} // namespace OV2
