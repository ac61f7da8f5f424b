/*
 * Treats the memory stream as a queue of bytes: writes append, reads advance a position, and the
 * two counters run on apart from the content. getSize counts the held bytes from the start, read
 * or not, while available counts the unread rest. The property variant deals with its header in
 * the constructor: given a map, it writes the header into its own queue; given raw bytes, it reads
 * and checks the header at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "exceptions/Exceptions.h"
#include "streams/PyxMemoryPropertyStream.h"
#include "streams/PyxMemoryStream.h"
#include "tests/streams/ByteStream.h"
#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace {

using test::Bytes;
using test::bytesOf;
using test::ByteStream;

TEST(MemoryStream, IsAQueueThatFailsWithTheOffsetReached)
{
    PyxMemoryStream s(0);
    s << PyxValue(int32_t(-2));
    EXPECT_EQ((Bytes{0x04, 0xFF, 0xFF, 0xFF, 0xFE}), bytesOf(s));
    EXPECT_EQ(5u, s.getWriteCounter());

    PyxValue back;
    s >> back;
    EXPECT_EQ(-2, back.get<int32_t>());
    EXPECT_EQ(5u, s.getReadCounter());
    EXPECT_EQ(0u, s.available());
    try {
        s.readPyxUByte();
        FAIL() << "read past the end";
    } catch (const PyxStreamReadException& e) {
        // The offset is the read counter: five bytes were read, and the failed sixth adds nothing.
        EXPECT_STREQ("Stream read error at offset 5", e.what());
    }

    // Written bytes are readable at once, wherever the read position is.
    s.writePyxUWord(0x1234);
    EXPECT_EQ(0x1234, s.readPyxUWord());
    EXPECT_EQ(7u, s.getSize());
}

TEST(MemoryStream, ShortReadConsumesWhatWasThere)
{
    PyxMemoryStream s;
    s.writePyxULong(0x01020304);
    uint8_t buffer[8] = {};
    try {
        // The four bytes that exist are handed over before the exception, so the counter moves to
        // 4 and the offset names the end of the data.
        s.read(buffer, 8);
        FAIL() << "short read";
    } catch (const PyxStreamReadException& e) {
        EXPECT_STREQ("Stream read error at offset 4", e.what());
    }
    EXPECT_EQ((Bytes{1, 2, 3, 4}), Bytes(buffer, buffer + 4));
    EXPECT_EQ(4u, s.getReadCounter());

    PyxMemoryStream empty;
    EXPECT_THROW(empty.readPyxByte(), PyxStreamReadException);
    empty.read(buffer, 0); // nothing asked, nothing fails
}

TEST(MemoryStream, SizeCountsFromTheStartAndClearKeepsCounters)
{
    PyxMemoryStream s(100);
    s.writePyxULong64(0x0102030405060708ull);
    uint8_t buffer[3];
    s.read(buffer, 3);
    EXPECT_EQ(8u, s.getSize());
    EXPECT_EQ(5u, s.available());

    // The five unread bytes are dropped as well. The counters carry on, so after this they are no
    // index into the content.
    s.clear();
    EXPECT_EQ(0u, s.getSize());
    EXPECT_EQ(3u, s.getReadCounter());
    EXPECT_EQ(8u, s.getWriteCounter());
    s.writePyxUByte(9);
    EXPECT_EQ(9, s.readPyxUByte());
}

TEST(MemoryStream, DiscardSkipsWithoutBound)
{
    PyxMemoryStream s;
    s.writePyxULong(0x0A0B0C0D);
    s.discard(2);
    EXPECT_EQ(0x0C, s.readPyxUByte());
    EXPECT_EQ(3u, s.getReadCounter());
    s.discard(100);
    EXPECT_EQ(0u, s.available());
    // The counter grows by the full amount asked, 3 + 100, though just one byte was left to skip.
    EXPECT_EQ(103u, s.getReadCounter());
    EXPECT_THROW(s.readPyxUByte(), PyxStreamReadException);
    // A skip far past the end never wraps back into the data.
    s.discard(0xFFFFFFFF);
    // From a position at the end of the data, 4 + 0xFFFFFFFF in 32 bits would be 3, back inside
    // the four bytes.
    s.discard(0xFFFFFFFF);
    EXPECT_EQ(0u, s.available());
    EXPECT_THROW(s.readPyxUByte(), PyxStreamReadException);
}

TEST(MemoryStream, SerializeAndDeserializeMoveRawBytes)
{
    PyxMemoryStream source;
    source.writePyxUWord(0x0102);
    source.writePyxUByte(3);
    source.readPyxUByte(); // already read bytes are still written out

    ByteStream target;
    source.serialize(target);
    EXPECT_EQ((Bytes{1, 2, 3}), target.bytes);

    PyxMemoryStream copy;
    copy.writePyxUByte(0xEE);
    copy.readPyxUByte();
    // The content is replaced and not added to. The two bytes taken count as read, 1 + 2 = 3,
    // while the write counter stays at 1.
    copy.deserialize(target, 2);
    EXPECT_EQ((Bytes{1, 2}), bytesOf(copy));
    EXPECT_EQ(0x0102, copy.readPyxUWord());
    EXPECT_EQ(1u, copy.getWriteCounter());
    EXPECT_EQ(3u, copy.getReadCounter());
    EXPECT_EQ((Bytes{3}), target.unread());

    // A count beyond what the other stream holds fails before anything is read.
    EXPECT_THROW(copy.deserialize(target, 0xFFFFFFFF), PyxStreamReadException);
    EXPECT_EQ((Bytes{3}), target.unread());
}

TEST(MemoryPropertyStream, FromAPropertyMap)
{
    PyxMemoryPropertyStream s({{PROPERTY_TYPE_ID, 2}}, 0);
    // Marker 1 and count 2, then version 9, added without being given, and the encoding from the
    // map: 8 + 2 * 8 = 24 bytes.
    const Bytes header{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 2};
    EXPECT_EQ(header, bytesOf(s));
    EXPECT_EQ(24u, s.getWriteCounter());
    EXPECT_EQ(9u, s.getProperty(PROPERTY_VERSION_ID));
    EXPECT_EQ(2u, s.getProperty(PROPERTY_TYPE_ID));
    EXPECT_EQ(PROPERTY_NOT_SET, s.getProperty(5));

    PyxMemoryPropertyStream back(header.data(), static_cast<uint32_t>(header.size()));
    EXPECT_EQ(9u, back.getProperty(PROPERTY_VERSION_ID));
    EXPECT_EQ(2u, back.getProperty(PROPERTY_TYPE_ID));
    EXPECT_EQ(PROPERTY_NOT_SET, back.getProperty(5));
    EXPECT_EQ(24u, back.getReadCounter());
    EXPECT_EQ(0u, back.available());
}

TEST(MemoryPropertyStream, WithoutAnEncodingTextsUseTheDefault)
{
    PyxMemoryPropertyStream s({{7, 70}}, 0);
    EXPECT_EQ(16u + 8u, s.getSize());
    EXPECT_EQ(70u, s.getProperty(7));
    EXPECT_EQ(0u, s.getProperty(PROPERTY_TYPE_ID));
    // The header is still unread in the queue. Without this skip readPyxString would take the
    // marker 0, 0, 0, 1 as a text length of 1.
    s.discard(24);
    s.writePyxString(PyxString("Hi"));
    PyxString text;
    s.readPyxString(text);
    EXPECT_EQ("Hi", text);
}

TEST(MemoryPropertyStream, BadHeadersFail)
{
    const Bytes version10{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10};
    EXPECT_THROW(PyxMemoryPropertyStream(version10.data(), 16), PyxStreamVersionException);
    // Ends after the version id, where its value should follow, so the constructor fails at offset
    // 12.
    const Bytes truncated{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    try {
        PyxMemoryPropertyStream s(truncated.data(), 12);
        FAIL() << "truncated header";
    } catch (const PyxStreamReadException& e) {
        EXPECT_STREQ("Stream read error at offset 12", e.what());
    }
}

} // namespace
} // namespace OV2
