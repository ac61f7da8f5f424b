/*
 * Checks how Vitrel frames are taken apart and put together, without a USB port. A frame is a
 * header of 6 bytes, a 2-byte type and a 4-byte payload length, both low byte first, followed by
 * the payload. Test frames are written into a VitrelRxMessageStream and read back through its
 * readers or through VitrelRequest, while the bytes of a VitrelTxMessageStream are compared with a
 * written-out list. Reading starts at the header, so tests that look at the payload first skip 6
 * bytes with GetRawData(6).
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/VitrelTestClient.h"
#include "vitrel/VitrelRequest.h"
#include "vitrel/VitrelRxMessageQueue.h"
#include "vitrel/VitrelRxMessageStream.h"
#include "vitrel/VitrelTxMessageStream.h"

namespace {

// Makes a header alone, so that a length can be announced without a payload to match, which the
// frame builder cannot do. header(4, 8186) gives 4, 0, 0xFA, 0x1F, 0, 0.
std::vector<unsigned char> header(uint16_t type, uint32_t length)
{
    return {static_cast<unsigned char>(type), static_cast<unsigned char>(type >> 8),
            static_cast<unsigned char>(length),       static_cast<unsigned char>(length >> 8),
            static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
}

std::string captured(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    // Text still in the stdio buffer would be missing from the capture, so it is flushed before
    // the capture is read.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(VitrelRxMessageStreamTest, HeaderSplitAfterEachByteCountIsReassembledOnce)
{
    const std::vector<unsigned char> frame = VitrelFrameBuilder(19).s32(7).s8(0).frame();
    // The splits 1 to 5 all fall inside the 6-byte header: 1 cuts the type, 2 falls between the
    // type and the length, and 3 to 5 cut the length. The stream must keep the partial header
    // between the two writes.
    for (unsigned split = 1; split <= 5; ++split) {
        VitrelRxMessageStream stream;
        EXPECT_EQ(split, stream.write(frame.data(), split)) << split;
        EXPECT_FALSE(stream.IsValid()) << split;
        EXPECT_EQ(frame.size() - split, stream.write(frame.data() + split, static_cast<unsigned>(frame.size() - split)));
        EXPECT_TRUE(stream.IsValid()) << split;
        EXPECT_EQ(19, stream.readShort());
        // This is the length field: 4 bytes for s32 and 1 for s8. The 7 after it is the first
        // payload field.
        EXPECT_EQ(5, stream.readInt());
        EXPECT_EQ(7, stream.readInt());
        EXPECT_EQ(0, stream.readByte());
        EXPECT_EQ(0u, stream.remaining());
    }
}

TEST(VitrelRxMessageStreamTest, PayloadLengthsAtAndPastTheLimit)
{
    struct Case {
        uint32_t length;
        bool accepted;
    };
    // With its header, a payload of 8186 bytes makes a frame of 8192 bytes, the largest accepted.
    // The last two lengths are negative when taken as signed 32-bit numbers and must not pass as
    // small ones.
    const Case cases[] = {{0, true}, {8186, true}, {8187, false}, {0x80000000u, false}, {0xFFFFFFFFu, false}};
    for (const Case& c : cases) {
        VitrelRxMessageStream stream;
        std::vector<unsigned char> bytes = header(4, c.length);
        // Just the 6 header bytes are written, so a bad length has to be refused before any
        // payload arrives.
        std::string output = captured([&] { stream.write(bytes.data(), 6); });
        EXPECT_EQ(c.accepted, !stream.WasRejected()) << c.length;
        if (c.accepted) {
            EXPECT_EQ("", output);
            std::vector<unsigned char> payload(c.length, 0x5A);
            // For length 0 this passes no bytes, and the frame counts as whole with its header
            // alone.
            stream.write(payload.data(), static_cast<unsigned>(payload.size()));
            EXPECT_TRUE(stream.IsValid()) << c.length;
        } else {
            // The length is printed as a signed number, so 0xFFFFFFFF appears as -1.
            EXPECT_EQ("invalid size read - " + std::to_string(static_cast<int>(c.length)) +
                          "\nInvalid header - dumping message\n",
                      output);
            EXPECT_FALSE(stream.IsValid());
            // Assembly starts again: the next bytes are a new header.
            const std::vector<unsigned char> next = VitrelFrameBuilder(0).s32(1).frame();
            EXPECT_EQ(next.size(), stream.write(next.data(), static_cast<unsigned>(next.size())));
            EXPECT_TRUE(stream.IsValid());
        }
    }
}

TEST(VitrelRxMessageStreamTest, WriteNeverTakesBytesBeyondItsFrame)
{
    // Both frames are 6 + 4 = 10 bytes long, so 20 bytes are offered and 10 taken. The return
    // value tells the caller where the next frame begins.
    std::vector<unsigned char> bytes = VitrelFrameBuilder(0).s32(1).frame();
    const std::size_t first = bytes.size();
    const std::vector<unsigned char> second = VitrelFrameBuilder(0).s32(2).frame();
    bytes.insert(bytes.end(), second.begin(), second.end());
    VitrelRxMessageStream stream;
    EXPECT_EQ(first, stream.write(bytes.data(), static_cast<unsigned>(bytes.size())));
    EXPECT_TRUE(stream.IsValid());
}

TEST(VitrelRxMessageStreamTest, ReadersRefuseFieldsPastTheFrame)
{
    const std::vector<unsigned char> frame = VitrelFrameBuilder(0).s8(1).s8(2).s8(3).frame(); // 3 payload bytes
    struct Case {
        const char* name;
        std::function<void(VitrelRxMessageStream&)> read;
    };
    // Each case asks for more than the 3 payload bytes. readInt needs 4 at once; the second
    // readShort finds 1 byte where it needs 2; the fourth readByte or readBool finds none.
    const Case cases[] = {
        {"readInt", [](VitrelRxMessageStream& s) { s.readInt(); }},
        {"readInt64", [](VitrelRxMessageStream& s) { s.readInt64(); }},
        {"GetRawData", [](VitrelRxMessageStream& s) { s.GetRawData(4); }},
        {"readShort twice", [](VitrelRxMessageStream& s) { s.readShort(); s.readShort(); }},
        {"readByte four times", [](VitrelRxMessageStream& s) { for (int i = 0; i < 4; ++i) s.readByte(); }},
        {"readBool four times", [](VitrelRxMessageStream& s) { for (int i = 0; i < 4; ++i) s.readBool(); }},
    };
    for (const Case& c : cases) {
        VitrelRxMessageStream stream;
        stream.write(frame.data(), static_cast<unsigned>(frame.size()));
        // Skips the header, which would otherwise give the readers 6 more bytes to read.
        stream.GetRawData(6);
        EXPECT_THROW(c.read(stream), VitrelDecodeError) << c.name;
    }
}

TEST(VitrelRxMessageStreamTest, ReadCopiesWhatIsLeftWithAMessage)
{
    const std::vector<unsigned char> frame = VitrelFrameBuilder(0).s8(1).s8(2).frame();
    VitrelRxMessageStream stream;
    stream.write(frame.data(), static_cast<unsigned>(frame.size()));
    stream.GetRawData(6);
    unsigned char copy[8] = {};
    uint32_t count = 0;
    // Unlike the typed readers, read() does not throw when too little is left: asked for 8 bytes,
    // it copies the 2 there are, prints the message and returns 2.
    EXPECT_EQ("Attempt to read past end of RX message stream\n", captured([&] { count = stream.read(copy, 8); }));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(2, copy[1]);
}

TEST(VitrelRequestTest, StringsAndPropertyPathsAreCheckedAgainstTheFrame)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> frame;
        // Chooses the decoder: readPropertyPath when true, readString when false.
        bool path;
        bool refused;
        std::string text;
        unsigned left; // bytes left after decoding
    };
    // A string is a 4-byte count and then its characters; a path is a 1-byte count and then 2-byte
    // elements. A count of -5 reads as an empty string and uses up just the count, so both 9s are
    // left. A path count of 2 needs 4 bytes where "path past end" has 3, and a count of 200 needs
    // 400 where there are 2.
    const Case cases[] = {
        {"string", VitrelFrameBuilder(0).string("abc").s8(9).frame(), false, false, "abc", 1},
        {"empty string", VitrelFrameBuilder(0).s32(0).s8(9).frame(), false, false, "", 1},
        {"negative count", VitrelFrameBuilder(0).s32(-5).s8(9).s8(9).frame(), false, false, "", 2},
        {"count one past", VitrelFrameBuilder(0).s32(4).raw({'a', 'b', 'c'}).frame(), false, true, "", 0},
        {"huge count", VitrelFrameBuilder(0).s32(0x7FFFFFFF).frame(), false, true, "", 0},
        {"empty path", VitrelFrameBuilder(0).s8(0).s8(9).frame(), true, false, "", 1},
        {"path of two", VitrelFrameBuilder(0).s8(2).s16(1).s16(2).frame(), true, false, "", 0},
        {"path past end", VitrelFrameBuilder(0).s8(2).s16(1).s8(0).frame(), true, true, "", 0},
        {"path count 200", VitrelFrameBuilder(0).s8(200).s16(1).frame(), true, true, "", 0},
    };
    for (const Case& c : cases) {
        VitrelRxMessageStream stream;
        stream.write(c.frame.data(), static_cast<unsigned>(c.frame.size()));
        stream.GetRawData(6);
        if (c.refused) {
            // Both branches of the conditional need one type, so the two results are cast to void.
            EXPECT_THROW(c.path ? (void)VitrelRequest::readPropertyPath(stream) : (void)VitrelRequest::readString(stream),
                         VitrelDecodeError)
                << c.name;
            continue;
        }
        if (c.path) {
            EXPECT_NO_THROW(VitrelRequest::readPropertyPath(stream)) << c.name;
        } else {
            EXPECT_EQ(c.text, VitrelRequest::readString(stream)) << c.name;
        }
        EXPECT_EQ(c.left, stream.remaining()) << c.name;
    }
}

TEST(VitrelTxMessageStreamTest, EncodingsAreLittleEndianAndTheLengthIsPatched)
{
    VitrelTxMessageStream stream;
    stream.writeShort(0x0102);
    // Holds the place of the length, which is not known until the payload is written; UpdateSize
    // fills it in below.
    stream.writeInt(0);
    stream.writeInt64(1);
    stream.writeInt64(-1);
    stream.writeInt(-2);
    stream.writeByte('\x7F');
    stream.writeBool(true);
    stream.writeBool(false);
    // 29 bytes are written in all, and the length leaves out the 6 of the header: 29 - 6 = 23, the
    // third byte expected.
    stream.UpdateSize(stream.length() - 6);
    const std::vector<unsigned char> expected = {0x02, 0x01, 23, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFE, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0};
    EXPECT_EQ(expected, std::vector<unsigned char>(stream.data(), stream.data() + stream.length()));
    // Reads the same bytes back with the receiving side, so that the two directions are checked
    // against each other as well as against the list.
    VitrelRxMessageStream back;
    back.write(stream.data(), stream.length());
    back.GetRawData(6);
    EXPECT_EQ(1, back.readInt64());
    EXPECT_EQ(-1, back.readInt64());
    EXPECT_EQ(-2, back.readInt());
}

TEST(VitrelTxMessageStreamTest, NothingIsWrittenPastTheBuffer)
{
    VitrelTxMessageStream stream;
    // Leaves 3 bytes free, one fewer than an int needs.
    std::vector<unsigned char> fill(VitrelTxMessageStream::kBufferSize - 3, 1);
    stream.write(fill.data(), static_cast<unsigned>(fill.size()));
    EXPECT_FALSE(stream.overflowed());
    stream.writeInt(5); // 4 bytes do not fit in 3
    EXPECT_TRUE(stream.overflowed());
    // A field that does not fit is left out as a whole, so the length has not moved.
    EXPECT_EQ(VitrelTxMessageStream::kBufferSize - 3, stream.length());
    stream.Clear();
    EXPECT_FALSE(stream.overflowed());
    // Fills the buffer to the same point again, which works only if Clear has reset the length
    // along with the overflow mark. The short then leaves 1 byte free.
    stream.write(fill.data(), static_cast<unsigned>(fill.size()));
    stream.writeShort(1);
    EXPECT_FALSE(stream.overflowed());
    std::vector<unsigned char> more(5, 2);
    uint32_t taken = 0;
    EXPECT_EQ("Buffer full, discarding bytes\n",
              captured([&] { taken = stream.write(more.data(), static_cast<unsigned>(more.size())); }));
    // Raw bytes, unlike a field, are cut to fit: 1 of the 5 is taken and the other 4 are dropped,
    // which also counts as an overflow.
    EXPECT_EQ(1u, taken);
    EXPECT_TRUE(stream.overflowed());
    EXPECT_EQ(VitrelTxMessageStream::kBufferSize, stream.length());
}

TEST(VitrelRxMessageQueueTest, StreamsComeOutInOrderAndAnEmptyQueueGivesNull)
{
    VitrelRxMessageQueue queue;
    VitrelRxMessageStream a;
    VitrelRxMessageStream b;
    // With false, an empty queue answers null and does not wait for a message.
    EXPECT_EQ(nullptr, queue.GetMessage(false));
    queue.AddMessage(&a);
    queue.AddMessage(&b);
    // The pointers themselves come back, so the queue hands streams on and does not copy them.
    EXPECT_EQ(&a, queue.GetMessage(false));
    EXPECT_EQ(&b, queue.GetMessage(true));
    EXPECT_EQ(nullptr, queue.GetMessage(false));
    // A stream that has been taken out can be queued again, and an emptied queue goes on working.
    queue.AddMessage(&a);
    EXPECT_EQ(&a, queue.GetMessage(false));
}

} // namespace
