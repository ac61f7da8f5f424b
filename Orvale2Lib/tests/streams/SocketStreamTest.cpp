/*
 * Runs PyxSocketStream against scripted sockets and compares what the caller gets with what the
 * socket saw. InMemorySocket hands out the chunks queued in `incoming`, records sent bytes and the
 * size of each write call, and can be told to accept little or to fail. The stream keeps separate
 * read and write buffers, so the tests choose sizes and chunk borders that make items straddle
 * them. Line reading is checked against a ByteStream reference, and a two-thread test uses both
 * directions at once.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "exceptions/Exceptions.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxSocketStream.h"
#include "tests/streams/ByteStream.h"
#include "tests/streams/InMemorySocket.h"
#include "tests/support/AllocationProbe.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"

namespace OV2 {
namespace {

using Bytes = std::vector<uint8_t>;
using test::InMemorySocket;

const Bytes kTen{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(SocketStream, WritesFullBuffersAndKeepsTheRestUntilFlush)
{
    InMemorySocket socket;
    // The second argument sizes the read buffer, the third the write buffer. With 4 bytes for
    // writing, the 10 bytes go out as two sends of 4 and 2 bytes wait for the flush.
    PyxSocketStream s(socket, 16, 4);
    s.write(kTen.data(), 10);
    EXPECT_EQ((std::vector<uint32_t>{4, 4}), socket.writeSizes);
    EXPECT_EQ(Bytes(kTen.begin(), kTen.begin() + 8), socket.sent);
    s.flush();
    EXPECT_EQ(kTen, socket.sent);
    s.flush(); // nothing buffered, nothing sent
    // Two sends came from write() and one from the first flush; a fourth would mean that the empty
    // flush reached the socket.
    EXPECT_EQ(3u, socket.writeSizes.size());
    EXPECT_EQ(0u, s.getWriteCounter());
}

TEST(SocketStream, FlushLoopsOnPartialWrites)
{
    InMemorySocket socket;
    socket.maxPerWrite = 3;
    PyxSocketStream s(socket, 16, 2000);
    s.write(kTen.data(), 10);
    EXPECT_TRUE(socket.sent.empty());
    s.flush();
    EXPECT_EQ(kTen, socket.sent);
    // The recorded sizes are what the stream offered, not what the socket took: 10 offered and 3
    // taken, then 7, 4 and 1.
    EXPECT_EQ((std::vector<uint32_t>{10, 7, 4, 1}), socket.writeSizes);
}

TEST(SocketStream, FailedSendKeepsOnlyTheUnsentBytes)
{
    InMemorySocket socket;
    socket.maxPerWrite = 3;
    // One write succeeds and the next fails, so 3 of the 10 bytes are out when flush() throws; the
    // other 7 must stay buffered for the retry below.
    socket.failWritesAfter = 1;
    PyxSocketStream s(socket, 16, 2000);
    s.write(kTen.data(), 10);
    EXPECT_THROW(s.flush(), PyxStreamWriteException);
    EXPECT_EQ(Bytes(kTen.begin(), kTen.begin() + 3), socket.sent);

    // Once the channel recovers, every byte arrives once and in order.
    socket.failWritesAfter = -1;
    socket.maxPerWrite = UINT32_MAX;
    s.flush();
    EXPECT_EQ(kTen, socket.sent);
}

TEST(SocketStream, ReadKeepsWhatTheSocketDeliveredBeyondTheRequest)
{
    InMemorySocket socket;
    socket.incoming = {{1, 2, 3, 4, 5}};
    PyxSocketStream s(socket, 2000, 16);
    uint8_t buffer[3] = {};
    s.read(buffer, 3);
    EXPECT_EQ((Bytes{1, 2, 3}), Bytes(buffer, buffer + 3));
    EXPECT_EQ(1, socket.readCalls);
    // The single socket read brought five bytes. Three went to the caller, and the leftover 4 and
    // 5 form the big-endian word 0x0405 without another socket read.
    EXPECT_EQ(0x0405, s.readPyxUWord());
    EXPECT_EQ(1, socket.readCalls);
    EXPECT_EQ(0u, s.getReadCounter());
}

TEST(SocketStream, ItemsSpanChunksAndSmallBuffers)
{
    InMemorySocket socket;
    socket.incoming = {{0x01}, {0x02, 0x03}, {0x04, 0x05, 0x06, 0x07, 0x08}};
    PyxSocketStream s(socket, 2, 16);
    EXPECT_EQ(0x01020304u, s.readPyxULong());
    EXPECT_EQ(0x05060708u, s.readPyxULong());
    // The first two chunks take one read each. The third holds five bytes and passes through the
    // 2-byte buffer as 2, 2 and 1, which makes five reads.
    EXPECT_EQ(5, socket.readCalls);
}

TEST(SocketStream, ReadLineStopsAtTheDelimiter)
{
    InMemorySocket socket;
    socket.incoming = {{'a', 'b'}, {'\n', 'c'}};
    PyxSocketStream s(socket, 2000, 16);
    std::string line;
    s.readLine(line, '\n');
    EXPECT_EQ("ab\n", line);
    // The 'c' arrived in the same chunk as the newline, so the stream must hold it back for the
    // next read.
    EXPECT_EQ('c', s.readPyxUByte());
}

// What the byte-by-byte reading of the stream base makes of the bytes: the
// lines it reads, "throw" where it gives up, and the bytes it leaves.
std::vector<std::string> linesOf(PyxStream& stream, size_t count)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < count; ++i) {
        try {
            stream.readLine(line, '\n');
            lines.push_back(line);
        } catch (const PyxStreamReadException&) {
            lines.push_back("throw");
            // Stopping here leaves the stream at the byte where it gave up, which the caller then
            // compares between the two streams.
            break;
        }
    }
    return lines;
}

// The socket stream takes a line from its buffer at once; it reads the same
// lines as the stream base, also across chunks and buffer ends, and gives up
// on an overlong line after the same byte.
TEST(SocketStream, ReadLineReadsWhatTheByteByByteReadingReads)
{
    const size_t cap = PyxStream::MAX_LINE_LENGTH;
    struct Case {
        const char* what;
        std::string text;
        // Upper limit on the lines to read; a throw ends the reading earlier.
        size_t lines;
    };
    const Case cases[] = {
        {"short lines", "get a\nset b 1\n\nlast\n", 4},
        {"the longest line", std::string(cap, 'x') + "\nnext\n", 2},
        {"one byte too many", std::string(cap + 1, 'x') + "\nnext\n", 2},
        {"far too long", std::string(cap + 500, 'x') + "\nnext\n", 2},
        {"too long after a line", "a\n" + std::string(cap + 1, 'y') + "\n", 3},
    };
    for (const Case& c : cases) {
        // The last size exceeds the text, so the whole text arrives as one chunk. The 20 bytes of
        // "short lines" come as 7, 7 and 6 with chunks of 7.
        for (const size_t chunk : {size_t(1), size_t(7), size_t(4096), c.text.size() + 1}) {
            for (const uint32_t buffer : {1u, 5u, 2000u}) {
                SCOPED_TRACE(std::string(c.what) + ", chunks of " + std::to_string(chunk) + ", buffer " +
                             std::to_string(buffer));
                const Bytes all(c.text.begin(), c.text.end());
                test::ByteStream reference(all);
                const std::vector<std::string> expected = linesOf(reference, c.lines);

                InMemorySocket socket;
                for (size_t at = 0; at < all.size(); at += chunk)
                    socket.incoming.emplace_back(all.begin() + static_cast<long>(at),
                                                 all.begin() + static_cast<long>(std::min(all.size(), at + chunk)));
                // An InMemorySocket with nothing queued fails the read, so this extra byte gives
                // the final comparison something to read when the lines used up the text.
                socket.incoming.push_back({'#'}); // what follows the text
                PyxSocketStream s(socket, buffer, 16);
                EXPECT_EQ(expected, linesOf(s, c.lines));
                // Both leave the same bytes behind.
                const Bytes rest = reference.unread();
                EXPECT_EQ(rest.empty() ? '#' : rest.front(), s.readPyxUByte());
            }
        }
    }
}

TEST(SocketStream, SocketFailuresBecomeStreamFailures)
{
    InMemorySocket socket;
    PyxSocketStream s(socket, 2000, 4);
    EXPECT_THROW(s.readPyxUByte(), PyxStreamReadException);

    // With no write allowed to succeed, the failure surfaces inside write() itself, because 10
    // bytes overfill the 4-byte buffer before any flush.
    socket.failWritesAfter = 0;
    EXPECT_THROW(s.write(kTen.data(), 10), PyxStreamWriteException);
}

// A channel that answers a read with no byte at all.
class SilentSocket : public PyxSocket {
public:
    uint32_t blockingRead(uint8_t*, uint32_t) override { return 0; }
    uint32_t blockingWrite(const uint8_t*, uint32_t) override { return 0; }
};

// A loop that repeats until bytes move would never end on a channel that returns 0, so the stream
// has to treat 0 as a failure in both directions.
TEST(SocketStream, ChannelThatDeliversNothingFailsInsteadOfSpinning)
{
    SilentSocket socket;
    PyxSocketStream s(socket, 16, 16);
    EXPECT_THROW(s.readPyxUByte(), PyxStreamReadException);
    // One byte fits the 16-byte buffer, so this call succeeds and the failure shows at the flush.
    s.writePyxUByte(1);
    EXPECT_THROW(s.flush(), PyxStreamWriteException);
}

TEST(SocketStream, DestroyingDropsUnflushedBytes)
{
    InMemorySocket socket;
    {
        // The inner scope ends the stream while the socket lives on, so `sent` can still be
        // inspected.
        PyxSocketStream s(socket, 16, 16);
        s.writePyxUWord(7);
    }
    EXPECT_TRUE(socket.sent.empty());
}

TEST(SocketStream, PeerCannotAnnounceUnboundedLengths)
{
    struct Case {
        const char* name;
        // The big-endian count that opens the item, with no content after it. The map's 0x00100000
        // is 1,048,576 entries, at least 6,291,456 bytes at six bytes each.
        Bytes count;
    };
    const Case cases[] = {
        {"String", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"BigBlock", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"vector of values", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"property map", {0x00, 0x10, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        InMemorySocket socket;
        socket.incoming = {c.count};
        PyxSocketStream s(socket, 2000, 16);
        test::AllocationProbe probe;
        const std::string name = c.name;
        if (name == "String") {
            PyxString text("kept");
            EXPECT_THROW(s.readPyxString(text), PyxStreamReadException);
            // A refused length must leave the target as it was.
            EXPECT_EQ("kept", text);
        } else if (name == "BigBlock") {
            PyxBigBlock block;
            EXPECT_THROW(s.readPyxBigBlock(block), PyxStreamReadException);
        } else if (name == "vector of values") {
            std::vector<PyxValue> values;
            EXPECT_THROW(s >> values, PyxStreamReadException);
        } else {
            // A million entries of at least six bytes each: past the cap.
            std::map<PyxString, PyxValue> properties;
            EXPECT_THROW(deserializeMap(s, properties), PyxStreamReadException);
        }
        // Failed on the count alone: the peer was not asked for more.
        EXPECT_EQ(1, socket.readCalls) << c.name;
        // A large allocation here would mean that memory was sized from the announced count before
        // the count was checked.
        EXPECT_LT(probe.largest(), 4096u) << c.name;
    }

    // A length within the cap is read as the bytes arrive.
    InMemorySocket socket;
    socket.incoming = {{0, 0, 0, 3}, {'a'}, {'b', 'c'}};
    PyxSocketStream s(socket, 2000, 16);
    PyxString text;
    s.readPyxString(text);
    EXPECT_EQ("abc", text);
}

TEST(SocketStream, OneReaderAndOneWriterRunTogether)
{
    InMemorySocket socket;
    constexpr int kItems = 2000;
    for (int i = 0; i < kItems; ++i)
        socket.incoming.push_back({static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)});
    // Both buffer sizes are odd while items take two bytes, so words get split at buffer ends in
    // both directions.
    PyxSocketStream s(socket, 7, 5);

    // Written by the reader thread alone until join(), after which the main thread may read it
    // without a lock.
    bool readOk = true;
    std::thread reader([&] {
        for (int i = 0; i < kItems; ++i)
            readOk = readOk && s.readPyxUWord() == static_cast<uint16_t>(i);
    });
    for (int i = 0; i < kItems; ++i)
        s.writePyxUWord(static_cast<uint16_t>(i));
    s.flush();
    reader.join();

    EXPECT_TRUE(readOk);
    // Fatal on mismatch, because the loop below indexes `sent` up to 2 * kItems - 1.
    ASSERT_EQ(2u * kItems, socket.sent.size());
    for (int i = 0; i < kItems; ++i)
        EXPECT_EQ(i, (socket.sent[2 * i] << 8) | socket.sent[2 * i + 1]) << i;
}

} // namespace
} // namespace OV2
