/*
 * Pins down the message codec byte by byte: what the transmit stream writes, and how the receive
 * stream reassembles, rejects and reads a message. On the wire a message is an optional address of
 * bytes with a clear top bit, a type byte with that bit set, a 4-byte payload size and a 2-byte
 * serial, both little-endian, then the payload. A stream holds 128 bytes. The tests run with
 * stdout captured, because the streams report faults there and that text, or its absence, is
 * checked too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "brisant/Message.h"
#include "brisant/RxMessageStream.h"
#include "brisant/TxMessageStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A message whose payload a test writes.
class TestMessage : public Message {
public:
    TestMessage(Type type, short serial, std::function<int(TxMessageStream&)> payload)
        : Message(type, serial), m_payload(std::move(payload))
    {
    }
    // The lambda's result goes back to Message::Serialize, so a test plays a failing payload by
    // returning non-zero.
    int SerializePayload(TxMessageStream& stream) const override { return m_payload(stream); }

private:
    std::function<int(TxMessageStream&)> m_payload;
};

Bytes bytesOf(const TxMessageStream& s) { return Bytes(s.GetBuffer(), s.GetBuffer() + s.GetCount()); }

// Holds back stdout for the length of a test. gtest allows one stdout capture at a time, so SetUp,
// output() and TearDown have to keep exactly one running. Text a test has not fetched is printed
// at the end if it failed and dropped otherwise.
class QuietTest : public ::testing::Test {
protected:
    void SetUp() override { ::testing::internal::CaptureStdout(); }
    void TearDown() override
    {
        const std::string rest = ::testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::cout << rest;
        }
    }
    std::string output()
    {
        // Fetching ends the capture, so a new one starts at once: the next call returns just the
        // text printed since this one, and TearDown still finds a capture to end.
        std::string text = ::testing::internal::GetCapturedStdout();
        ::testing::internal::CaptureStdout();
        return text;
    }
};

using TxStream = QuietTest;

TEST_F(TxStream, WritersProduceGoldenBytes)
{
    TxMessageStream s;
    EXPECT_TRUE(s.IsClear());
    s.WriteByte('\x81');
    s.WriteBool(true);
    s.WriteBool(false);
    s.WriteInt16(-2);
    s.WriteInt32(0x01020304);
    s.WriteFloat(1.0f);
    s.WriteCoordinate(Coordinate(1, -1));
    s.WriteString("ab");
    s.WriteString(std::string("c"));
    // With true a length byte comes first: 5, then 0 0 0 0 1, lowest byte last, unlike the
    // integers. The empty address shrinks to the length byte 0. With false the bytes 0A 0B stand
    // alone.
    s.WriteAddress(CBrisantAddress(1u), true);
    s.WriteAddress(CBrisantAddress(), true);
    s.WriteAddress(CBrisantAddress(Tolvane::String("0a0b")), false);
    EXPECT_EQ(2u, s.Write("xy", 2));
    // 37 bytes: 13 for the scalars, where -2 is FE FF and 1.0f (0x3F800000) is 00 00 80 3F, 8 for
    // the coordinate as two int32, 5 for the two texts with their terminators, 9 for the three
    // addresses and 2 raw.
    const Bytes expected{0x81, 1, 0, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F,
                         1,    0, 0, 0,    0xFF, 0xFF, 0xFF, 0xFF, 'a',  'b',  0,    'c',  0,
                         5,    0, 0, 0,    0,    1,    0,    0x0A, 0x0B, 'x',  'y'};
    EXPECT_EQ(expected, bytesOf(s));
    EXPECT_FALSE(s.Overflowed());
    s.Clear();
    EXPECT_TRUE(s.IsClear());
    EXPECT_EQ("", output());
}

TEST_F(TxStream, RequestHeaderAroundAddressAndPayload)
{
    TxMessageStream s;
    const TestMessage m(Message::kEchoMessage, 0x1234, [](TxMessageStream& out) {
        out.WriteByte(2);
        out.WriteByte('a');
        out.WriteByte('b');
        return 0;
    });
    s.WriteAddress(CBrisantAddress(1u), false);
    EXPECT_EQ(0, m.Serialize(s));
    // The size field says 3, the payload alone, without the address or the 7 header bytes.
    EXPECT_EQ((Bytes{0, 0, 0, 0, 1, 0xAA, 3, 0, 0, 0, 0x34, 0x12, 2, 'a', 'b'}), bytesOf(s));

    // A failing payload writer leaves the size field 0 and gives its result.
    TxMessageStream f;
    const TestMessage failing(Message::kSendRouteRequest, 7, [](TxMessageStream& out) {
        out.WriteInt32(9);
        return 3;
    });
    EXPECT_EQ(3, failing.Serialize(f));
    // The 4 payload bytes written before the failure stay in the stream; Serialize does not roll
    // them back, so the caller has to look at its result.
    EXPECT_EQ((Bytes{0xA8, 0, 0, 0, 0, 7, 0, 9, 0, 0, 0}), bytesOf(f));
}

TEST_F(TxStream, ItemsThatDoNotFitAreRefusedAndTheMessageFails)
{
    struct Case {
        const char* name;
        unsigned int filled; // bytes written before the item
        std::function<void(TxMessageStream&)> item;
        unsigned int countAfter;
    };
    // The capacity is 128. Fixed-size items go in whole or not at all: at 121 a coordinate would
    // end at 129, so neither of its integers is written, and at 123 the address (1 + 5 bytes)
    // leaves out its length byte too. Texts and raw bytes are cut to the room left. An empty text
    // still needs its terminator, so it overflows a full buffer.
    const Case cases[] = {
        {"int32 with 3 bytes left", 125, [](TxMessageStream& s) { s.WriteInt32(1); }, 125},
        {"int16 with 1 byte left", 127, [](TxMessageStream& s) { s.WriteInt16(1); }, 127},
        {"byte when full", 128, [](TxMessageStream& s) { s.WriteByte(1); }, 128},
        {"float with 2 left", 126, [](TxMessageStream& s) { s.WriteFloat(1.0f); }, 126},
        {"coordinate with 7 left", 121, [](TxMessageStream& s) { s.WriteCoordinate(Coordinate()); }, 121},
        {"address with its length byte", 123, [](TxMessageStream& s) { s.WriteAddress(CBrisantAddress(1u), true); },
         123},
        {"text cut to fill the buffer", 120, [](TxMessageStream& s) { s.WriteString("0123456789"); }, 128},
        {"text when full", 128, [](TxMessageStream& s) { s.WriteString(""); }, 128},
        {"raw bytes as far as they fit", 126, [](TxMessageStream& s) { s.Write("abcd", 4); }, 128},
    };
    for (const auto& c : cases) {
        TxMessageStream s;
        const std::string fill(c.filled, 'f');
        s.Write(fill.data(), c.filled);
        ASSERT_FALSE(s.Overflowed()) << c.name;
        c.item(s);
        EXPECT_TRUE(s.Overflowed()) << c.name;
        EXPECT_EQ(c.countAfter, s.GetCount()) << c.name;
        // One line per item, even for a coordinate made of two integers. Fetching it also empties
        // the capture for the next case.
        EXPECT_EQ("Buffer full, discarding bytes\n", output()) << c.name;
    }
    TxMessageStream cut;
    cut.Write(std::string(120, 'f').data(), 120);
    cut.WriteString("0123456789");
    // A cut text keeps its terminator: with 8 bytes free, 7 characters and the 0 go in.
    EXPECT_EQ(0, std::memcmp(cut.GetBuffer() + 120, "0123456\0", 8));
    output();

    // A text too long for its frame is a failed message, not a cut one sent as success.
    TxMessageStream s;
    const std::string label(130, 'L');
    const TestMessage tooLong(Message::kSendPOSpecRequest, 1, [&](TxMessageStream& out) {
        out.WriteString(label);
        return 0;
    });
    // The payload lambda returned 0, so the non-zero result has to come from Serialize noticing
    // the overflow.
    EXPECT_NE(0, tooLong.Serialize(s));
    EXPECT_EQ((Bytes{0xA6, 0, 0, 0, 0}), Bytes(s.GetBuffer(), s.GetBuffer() + 5)); // size left 0
    output();
}

TEST_F(TxStream, SizeUpdatesOutsideTheWrittenBytesChangeNothing)
{
    TxMessageStream s;
    s.Write("abcdef", 6);
    // Position 2 is the last that fits, since 2 + 4 equals the 6 bytes written. The count stays 6.
    s.UpdateSize(2, 0x04030201);
    EXPECT_EQ((Bytes{'a', 'b', 1, 2, 3, 4}), bytesOf(s));
    // 3 would end one byte past the count, 6 starts at it, and 100 is inside the buffer but beyond
    // the written bytes. 0xFFFFFFFE + 4 wraps to 2 in 32 bits, so a check written as position + 4
    // <= count would let it through.
    for (unsigned int position : {3u, 6u, 100u, 0xFFFFFFFEu}) {
        s.UpdateSize(position, 0x7F7F7F7F);
        EXPECT_EQ((Bytes{'a', 'b', 1, 2, 3, 4}), bytesOf(s)) << position;
        // The bytes past the count stay as the stream made them.
        EXPECT_EQ(Bytes(TxMessageStream::kCapacity - 6, 0),
                  Bytes(s.GetBuffer() + 6, s.GetBuffer() + TxMessageStream::kCapacity))
            << position;
    }
    EXPECT_EQ("", output());
}

using RxStream = QuietTest;

// Hands bytes over in blocks of up to chunk bytes until the message is complete or the input ends.
// The stream may take less than it is offered, so the position moves by what it reports. chunk
// must not be 0 while there are bytes to give.
void feed(RxMessageStream& s, const Bytes& bytes, std::size_t chunk)
{
    std::size_t at = 0;
    while (at < bytes.size() && !s.IsValid()) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        const unsigned int used =
            s.Write(reinterpret_cast<const char*>(bytes.data() + at), static_cast<unsigned int>(n));
        // Without progress the loop would not end. A failed ASSERT leaves just this helper, so
        // callers check IsValid themselves.
        ASSERT_GT(used, 0u);
        at += used;
    }
}

TEST_F(RxStream, ReassemblesTheSameMessageWhateverTheSplit)
{
    // Address 01 02, type A3, size 5, serial 0x1122, then the payload: 2 + 7 + 5 = 14 bytes.
    // Chunks of 1 to 14 put block borders inside the address, the header fields and the payload.
    const Bytes message{0x01, 0x02, 0xA3, 5, 0, 0, 0, 0x22, 0x11, 1, 0x00, 0x00, 0x80, 0x3F};
    for (std::size_t chunk = 1; chunk <= message.size(); ++chunk) {
        RxMessageStream s;
        feed(s, message, chunk);
        ASSERT_TRUE(s.IsValid()) << "chunk " << chunk;
        EXPECT_EQ(message.size(), s.GetCount());
        EXPECT_EQ(2u, s.GetAddressLength());
        EXPECT_EQ(5u, s.GetPayloadSize());
        EXPECT_EQ(0, std::memcmp(s.GetBuffer(), message.data(), message.size()));
    }
    // Byte by byte: only the call that stores the last byte makes it valid.
    RxMessageStream s;
    for (std::size_t i = 0; i < message.size(); ++i) {
        EXPECT_FALSE(s.IsValid());
        EXPECT_EQ(1u, s.Write(reinterpret_cast<const char*>(&message[i]), 1));
    }
    EXPECT_TRUE(s.IsValid());
    // 0x80 could start a new header, yet a finished message does not take it; what follows needs a
    // fresh stream.
    EXPECT_EQ(0u, s.Write("\x80", 1)); // a full stream takes nothing more
    EXPECT_EQ("", output());
}

TEST_F(RxStream, AnEmptyBlockWithoutDataChangesNothingAtAnyPointOfTheMessage)
{
    const Bytes message{0x01, 0x02, 0xA3, 5, 0, 0, 0, 0x22, 0x11, 1, 0x00, 0x00, 0x80, 0x3F};
    // The offsets hit the borders of the parse: the address is bytes 0 to 1, the header 2 to 8,
    // and the payload starts at 9.
    const struct {
        const char* name;
        std::size_t before; // bytes given before the empty block
    } cases[] = {
        {"fresh stream", 0},      {"inside the address", 1},     {"at the header's first byte", 2},
        {"inside the header", 4}, {"at the payload's start", 9}, {"inside the payload", 11},
    };
    for (const auto& c : cases) {
        RxMessageStream s;
        feed(s, Bytes(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(c.before)), c.before + 1);
        EXPECT_EQ(0u, s.Write(nullptr, 0)) << c.name;
        EXPECT_EQ(c.before, s.GetCount()) << c.name;
        EXPECT_FALSE(s.IsValid()) << c.name;
        feed(s, Bytes(message.begin() + static_cast<std::ptrdiff_t>(c.before), message.end()), message.size());
        ASSERT_TRUE(s.IsValid()) << c.name;
        EXPECT_EQ(message.size(), s.GetCount()) << c.name;
        EXPECT_EQ(0, std::memcmp(s.GetBuffer(), message.data(), message.size())) << c.name;
    }
    EXPECT_EQ("", output());
}

TEST_F(RxStream, StopsAtTheEndOfTheMessage)
{
    // 2 address bytes, 7 header bytes and a size of 0 complete the message at 9; AA BB are left to
    // the caller.
    const Bytes block{0x01, 0x02, 0x9D, 0, 0, 0, 0, 0x05, 0x00, 0xAA, 0xBB};
    RxMessageStream s;
    EXPECT_EQ(9u, s.Write(reinterpret_cast<const char*>(block.data()), static_cast<unsigned int>(block.size())));
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(2u, s.GetAddressLength());
    EXPECT_EQ(9u, s.GetCount());
    // The header getters start at the read position, so the 2 address bytes have to be read first.
    // Type, size and serial are then asked for in wire order.
    EXPECT_EQ(0x9Du, Message::GetType(*[&]() -> RxMessageStream* {
                  s.ReadAddress(2);
                  return &s;
              }()));
    EXPECT_EQ(0u, Message::GetSize(s));
    EXPECT_EQ(5u, Message::GetSerialNumber(s));
}

TEST_F(RxStream, DumpsBadHeaders)
{
    struct Case {
        const char* name;
        Bytes header;
        bool valid;
        const char* messages;
    };
    // The cases sit on both sides of the limits: 0xAA passes and 0xAB (171) does not; 121 passes
    // because 7 + 121 fills the 128 bytes, and 122 does not. Two faults are both reported before a
    // single dump line.
    const Case cases[] = {
        {"type 0xAB",
         {0xAB, 0, 0, 0, 0, 0, 0},
         false,
         "Invalid message type - 171\nInvalid header - dumping message\n"},
        {"type 0xFF",
         {0xFF, 0, 0, 0, 0, 0, 0},
         false,
         "Invalid message type - 255\nInvalid header - dumping message\n"},
        {"size 122",
         {0x9D, 122, 0, 0, 0, 0, 0},
         false,
         "payload is too big - 122 bytes\nInvalid header - dumping message\n"},
        {"both faults",
         {0xAB, 200, 0, 0, 0, 0, 0},
         false,
         "Invalid message type - 171\npayload is too big - 200 bytes\nInvalid header - dumping message\n"},
        {"type 0xAA, size 121", {0xAA, 121, 0, 0, 0, 0, 0}, true, ""},
        {"type 0x80, size 0", {0x80, 0, 0, 0, 0, 0, 0}, true, ""},
    };
    for (const auto& c : cases) {
        Bytes message = c.header;
        message.resize(7 + (c.valid ? message[1] : 0), 0x11);
        RxMessageStream s;
        const unsigned int used =
            s.Write(reinterpret_cast<const char*>(message.data()), static_cast<unsigned int>(message.size()));
        EXPECT_EQ(c.valid, s.IsValid()) << c.name;
        // A bad header is judged once its 7 bytes are in, so they count as taken although the
        // stream ends up empty.
        EXPECT_EQ(c.valid ? message.size() : 7u, used) << c.name;
        EXPECT_EQ(c.valid ? message.size() : 0u, s.GetCount()) << c.name; // a dumped stream is empty again
        EXPECT_EQ(c.messages, output()) << c.name;
    }
}

TEST_F(RxStream, AddressesLongerThanTenBytesAreDumped)
{
    Bytes message(11, 0x01);
    message.insert(message.end(), {0x9D, 0, 0, 0, 0, 1, 0});
    RxMessageStream s;
    const unsigned int used =
        s.Write(reinterpret_cast<const char*>(message.data()), static_cast<unsigned int>(message.size()));
    // The eleventh address byte is taken and triggers the dump, so the header behind it is left to
    // the caller.
    EXPECT_EQ(11u, used);
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(0u, s.GetCount());
    EXPECT_EQ("Invalid address - dumping message\n", output());
}

// Builds a complete message without address and returns it with the read position at the payload,
// past the 7 header bytes. The caller owns the stream. The payload can be 121 bytes at most, or
// the header would be dumped.
RxMessageStream* received(const Bytes& payload)
{
    Bytes message{0xA0, static_cast<uint8_t>(payload.size()), 0, 0, 0, 1, 0};
    message.insert(message.end(), payload.begin(), payload.end());
    auto* s = new RxMessageStream;
    s->Write(reinterpret_cast<const char*>(message.data()), static_cast<unsigned int>(message.size()));
    EXPECT_TRUE(s->IsValid());
    s->ReadRawData(7);
    return s;
}

TEST_F(RxStream, ReadersGiveTheGoldenValues)
{
    std::unique_ptr<RxMessageStream> s(
        received({0xFF, 1,    0xFE, 0xFF, 4,   3, 2,   1,   0, 0, 0x80, 0x3F, 2,    0,    0,    0,   0xFD,
                  0xFF, 0xFF, 0xFF, 'h',  'i', 0, 'y', 'o', 0, 2, 0x0A, 0x0B, 0x00, 0x05, 0xAB, 0xCD}));
    EXPECT_EQ(-1, s->ReadByte());
    EXPECT_TRUE(s->ReadBool());
    EXPECT_EQ(-2, s->ReadInt16());
    EXPECT_EQ(0x01020304, s->ReadInt32());
    EXPECT_EQ(1.0f, s->ReadFloat());
    EXPECT_EQ(Coordinate(2, -3), s->ReadCoordinate());
    EXPECT_STREQ("hi", s->ReadCString());
    EXPECT_STREQ("yo", s->ReadString().c_str());
    // Counts from the read position to the first byte with the top bit set and does not move: the
    // address read next still starts at 02.
    EXPECT_EQ(5u, s->GetNumBytesWithMsbCleared()); // 02 0A 0B 00 05, then AB
    // This form takes the length from the first byte, 02; the one with an argument reads that many
    // bytes and expects no length byte.
    EXPECT_STREQ("0a0b", s->ReadAddress().GetString().c_str());
    EXPECT_EQ(5, s->PeekByte(1));
    EXPECT_STREQ("0005", s->ReadAddress(2).GetString().c_str());
    EXPECT_EQ(0u, s->GetNumBytesWithMsbCleared());
    char two[4] = {};
    EXPECT_EQ(2u, s->Read(two, 2));
    EXPECT_EQ('\xCD', two[1]);
    EXPECT_FALSE(s->ReadFailed());
    EXPECT_EQ("", output());
}

TEST_F(RxStream, NothingReadsPastTheReceivedBytes)
{
    struct Case {
        const char* name;
        Bytes payload;
        std::function<void(RxMessageStream&)> read;
    };
    // The two cases with 14 bytes hold enough data for 13 address bytes, so it is the limit of 12
    // that refuses them, not the end of the message. A coordinate with 7 bytes gives the default
    // value, although its first integer would have fitted.
    const Case cases[] = {
        {"int32 with 3 bytes", {1, 2, 3}, [](RxMessageStream& s) { EXPECT_EQ(0, s.ReadInt32()); }},
        {"int16 with 1 byte", {1}, [](RxMessageStream& s) { EXPECT_EQ(0, s.ReadInt16()); }},
        {"byte with none", {}, [](RxMessageStream& s) { EXPECT_EQ(0, s.ReadByte()); }},
        {"float with 2 bytes", {0, 0}, [](RxMessageStream& s) { EXPECT_EQ(0.0f, s.ReadFloat()); }},
        {"coordinate with 7 bytes",
         {1, 0, 0, 0, 2, 0, 0},
         [](RxMessageStream& s) { EXPECT_EQ(Coordinate(), s.ReadCoordinate()); }},
        {"unterminated text", {'a', 'b'}, [](RxMessageStream& s) { EXPECT_STREQ("", s.ReadCString()); }},
        {"unterminated text as a string", {'a'}, [](RxMessageStream& s) { EXPECT_STREQ("", s.ReadString().c_str()); }},
        {"address length 13", Bytes(14, 13), [](RxMessageStream& s) { EXPECT_EQ(0u, s.ReadAddress().GetSize()); }},
        {"address longer than the rest",
         {5, 1, 2},
         [](RxMessageStream& s) { EXPECT_EQ(0u, s.ReadAddress().GetSize()); }},
        {"address of n beyond the end", {1, 2}, [](RxMessageStream& s) { EXPECT_EQ(0u, s.ReadAddress(3).GetSize()); }},
        {"address of n above 12", Bytes(14, 1), [](RxMessageStream& s) { EXPECT_EQ(0u, s.ReadAddress(13).GetSize()); }},
        {"raw data beyond the end", {1, 2}, [](RxMessageStream& s) { EXPECT_EQ(nullptr, s.ReadRawData(3)); }},
        {"read copies what is left",
         {1, 2},
         [](RxMessageStream& s) {
             // The 9s show that Read leaves the part of the target it has no bytes for alone.
             char out[4] = {9, 9, 9, 9};
             EXPECT_EQ(2u, s.Read(out, 4));
             EXPECT_EQ(9, out[2]);
         }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<RxMessageStream> s(received(c.payload));
        const unsigned int before = s->GetReadPosition();
        SCOPED_TRACE(c.name);
        c.read(*s);
        EXPECT_TRUE(s->ReadFailed());
        EXPECT_LE(s->GetReadPosition(), s->GetCount());
        // Read is the exception: it hands out the bytes that are left and moves over them, yet
        // still marks the read as failed.
        if (std::string(c.name) != "read copies what is left") {
            EXPECT_EQ(before, s->GetReadPosition()); // a refused read consumes nothing
        }
        EXPECT_NE("", output());
    }
    std::unique_ptr<RxMessageStream> s(received({1}));
    // Peeks are bounded too: one payload byte is too few for an int32, and offset 1 is already
    // past it.
    EXPECT_EQ(0, s->PeekInt32(0));
    EXPECT_EQ(0, s->PeekByte(1));
    s->Clear();
    EXPECT_EQ(0u, s->GetCount());
    EXPECT_FALSE(s->ReadFailed());
}

} // namespace
