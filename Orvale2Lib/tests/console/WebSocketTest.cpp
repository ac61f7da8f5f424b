/*
 * Drives the WebSocket handshake and frame code with canned bytes in place of a network. Chunks
 * are queued on an in-memory socket, a stream reads the request from it, and the Sec-WebSocket-Key
 * header decides between the RFC 6455 and the hybi-00 conversation. Decoded lines reach a
 * recording peer, which replies through the very string it was given. Tests then compare the
 * recorded lines, the bytes sent and the way the run ended. Other tests call the Base64, key,
 * header and frame functions directly.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console/WebSocket.h"
#include "exceptions/Exceptions.h"
#include "streams/PyxSocketStream.h"
#include "tests/streams/InMemorySocket.h"

namespace OV2 {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A console that answers every line with "R:" and the line.
class RecordingPeer : public WebSocket::Peer {
public:
    bool active() const override { return true; }
    // The string is both argument and result, so it is recorded before the reply overwrites it.
    // "ls\n" turns into "R:ls\n", while "quiet\n" turns into an empty reply, which the frame tests
    // expect not to be queued.
    void handleLine(std::string& line) override
    {
        lines.push_back(line);
        line = line == "quiet\n" ? std::string() : "R:" + line;
    }
    void queueText(const std::string& text) override { queued.push_back(text); }
    std::mutex& writeMutex() override { return mutex; }

    std::vector<std::string> lines;
    std::vector<std::string> queued;
    std::mutex mutex;
};

// A client's request and frames fed to one conversation.
struct Conversation {
    // The stream is built on this socket, so the socket must stay declared before it.
    test::InMemorySocket socket;
    PyxSocketStream stream{socket, 2000, 2000};
    RecordingPeer peer;
    WebSocket::Request request;
    bool requestAccepted = false;
    bool endedByPeerData = false; // false when the bytes ran out first

    // All chunks are queued before reading starts, so a test describes the whole input up front. A
    // refused request skips both conversations but still sets endedByPeerData, as nothing was
    // thrown; requestAccepted tells the two outcomes apart.
    void run(const std::vector<Bytes>& chunks)
    {
        for (const auto& chunk : chunks)
            socket.incoming.push_back(chunk);
        // Running out of queued bytes raises the read exception, which is the normal end for many
        // tests. It is swallowed here so that they can go on to check what was recorded; other
        // exception types still fail the test.
        try {
            requestAccepted = WebSocket::readRequest(stream, request);
            if (requestAccepted) {
                // The exact name matters: hybi-00 requests carry Sec-WebSocket-Key1 and
                // Sec-WebSocket-Key2, which do not count as this header.
                if (request.headers.count("Sec-WebSocket-Key"))
                    WebSocket::runRfc6455(stream, request, peer);
                else
                    WebSocket::runHybi00(stream, request, peer);
            }
            endedByPeerData = true;
        } catch (const PyxStreamReadException&) {
        }
    }
};

const char* const RFC_REQUEST = "GET /chat HTTP/1.1\r\n"
                                "Host: server.example.com\r\n"
                                "Upgrade: websocket\r\n"
                                "Connection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                "\r\n";

// The head is not the whole hybi-00 handshake: eight raw bytes follow the blank line, and the
// tests send them as a chunk of their own.
const char* const HYBI_REQUEST = "GET /demo HTTP/1.1\r\n"
                                 "Host: example.com\r\n"
                                 "Connection: Upgrade\r\n"
                                 "Sec-WebSocket-Key2: 12998 5 Y3 1  .P00\r\n"
                                 "Upgrade: WebSocket\r\n"
                                 "Sec-WebSocket-Key1: 4 @1  46546xW%0l 1 5\r\n"
                                 "Origin: http://example.com\r\n"
                                 "\r\n";

// Builds a final text frame as a client sends it, with the mask bit set and the payload XORed with
// the repeating mask. The length must stay at or below 125, since 126 and 127 announce longer
// length fields. For "ls\n" the second byte is 0x83, and 'l' (0x6C) goes out as 0x6C ^ 0x37 =
// 0x5B.
Bytes maskedTextFrame(const std::string& payload)
{
    const uint8_t mask[4] = {0x37, 0xFA, 0x21, 0x3D};
    Bytes frame{0x81, static_cast<uint8_t>(0x80 | payload.size()), mask[0], mask[1], mask[2], mask[3]};
    for (size_t i = 0; i < payload.size(); ++i)
        frame.push_back(static_cast<uint8_t>(payload[i] ^ mask[i % 4]));
    return frame;
}

TEST(Base64Test, EncodesWithPadding)
{
    // The last input reaches the two symbols beyond letters and digits: 0xFB 0xFF splits into the
    // six-bit values 62, 63 and 60, giving "+", "/" and "8".
    struct Case {
        std::string input;
        std::string expected;
    } const cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                       {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xFB\xFF", 2), "+/8="}};
    for (const auto& c : cases)
        EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>(c.input.data()),
                                static_cast<unsigned>(c.input.size())),
                  c.expected);
    // Twenty bytes is the size of a SHA-1 digest, which the accept key encodes. Eighteen of them
    // make 24 characters, and the last two make three characters and a single "=", 28 in all.
    const unsigned char twenty[20] = {};
    const std::string encoded = base64_encode(twenty, 20);
    EXPECT_EQ(encoded.size(), 28u);
    EXPECT_EQ(encoded.back(), '=');
    EXPECT_NE(encoded[26], '=');
}

TEST(WebSocketHandshakeTest, Rfc6455SampleKeyGivesThePublishedAccept)
{
    EXPECT_EQ(WebSocket::acceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");

    Conversation c;
    c.run({bytesOf(RFC_REQUEST)});
    ASSERT_TRUE(c.requestAccepted);
    EXPECT_EQ(c.request.resource, "/chat");
    // The whole output is compared, so the header order and the absence of further bytes are part
    // of the check.
    EXPECT_EQ(textOf(c.socket.sent), "HTTP/1.1 101 WebSocket Protocol Handshake\r\n"
                                     "Upgrade: websocket\r\n"
                                     "Connection: Upgrade\r\n"
                                     "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"
                                     "\r\n");
}

TEST(WebSocketHandshakeTest, Hybi00SampleChallengeGivesThePublishedAnswer)
{
    uint32_t part1 = 0;
    uint32_t part2 = 0;
    ASSERT_TRUE(WebSocket::hybi00KeyPart("4 @1  46546xW%0l 1 5", part1));
    ASSERT_TRUE(WebSocket::hybi00KeyPart("12998 5 Y3 1  .P00", part2));
    // A key part is the number formed by the key's digits, divided by its count of spaces. The
    // first key gives 4146546015 over 5 spaces, the second 1299853100 / 5 = 259970620. The first
    // digit number exceeds the signed 32-bit range, so it needs unsigned arithmetic.
    EXPECT_EQ(part1, 4146546015u / 5);
    EXPECT_EQ(part2, 259970620u);

    Conversation c;
    // The sixteen bytes that close the expected answer are the MD5 of both key parts and these
    // eight bytes.
    c.run({bytesOf(HYBI_REQUEST), bytesOf("^n:ds[4U")});
    ASSERT_TRUE(c.requestAccepted);
    EXPECT_EQ(textOf(c.socket.sent), "HTTP/1.1 101 WebSocket Protocol Handshake\r\n"
                                     "Upgrade: WebSocket\r\n"
                                     "Connection: Upgrade\r\n"
                                     "Sec-WebSocket-Origin: http://example.com\r\n"
                                     "Sec-WebSocket-Location: ws://example.com/demo\r\n"
                                     "Sec-WebSocket-Protocol: console\r\n"
                                     "\r\n"
                                     "8jKS'y:G*Co,Wxa-");
}

TEST(WebSocketHandshakeTest, Hybi00KeyWithoutSpacesIsNotAnswered)
{
    // Without spaces there is nothing to divide by, so the call reports failure and must leave the
    // output at its marker value 7.
    uint32_t part = 7;
    EXPECT_FALSE(WebSocket::hybi00KeyPart("12345", part));
    EXPECT_EQ(part, 7u);

    // One pass uses a first key without spaces, the other omits that header. The valid frame sent
    // afterwards shows that no conversation starts, and endedByPeerData shows a plain return, not
    // a read that ran dry.
    for (const char* key1 : {"Sec-WebSocket-Key1: 12345\r\n", ""}) {
        Conversation c;
        c.run({bytesOf(std::string("GET /c HTTP/1.1\r\nHost: h\r\n") + key1 + "Sec-WebSocket-Key2: 1 2\r\n\r\n"),
               bytesOf("12345678"), Bytes{0x00, 'l', 's', '\n', 0xFF}});
        EXPECT_TRUE(c.endedByPeerData) << key1;
        EXPECT_TRUE(c.socket.sent.empty()) << key1;
        EXPECT_TRUE(c.peer.lines.empty()) << key1;
    }
}

TEST(WebSocketHandshakeTest, RequestsThatAreRefusedGetNoAnswer)
{
    // A request line needs exactly three tokens. The last two cases leave a carriage return inside
    // a header value; Host and Origin are copied into the hybi-00 response, where such a character
    // would disturb its header lines.
    struct Case {
        const char* name;
        std::string request;
    } const cases[] = {
        {"two tokens", "GET /c\r\n\r\n"},
        {"four tokens", "GET /c HTTP/1.1 extra\r\n\r\n"},
        {"CR inside a value", "GET /c HTTP/1.1\r\nHost: evil\rLocation: x\r\nSec-WebSocket-Key: k\r\n\r\n"},
        {"LF inside a value", "GET /c HTTP/1.1\r\nOrigin: a\r\r\nSec-WebSocket-Key: k\r\n\r\n"},
    };
    for (const auto& c : cases) {
        Conversation conversation;
        conversation.run({bytesOf(c.request)});
        EXPECT_FALSE(conversation.requestAccepted) << c.name;
        EXPECT_TRUE(conversation.socket.sent.empty()) << c.name;
    }
}

// The request line is split by the console's tokeniser: quotes group, and
// an unclosed quote drops the rest.
TEST(WebSocketHandshakeTest, RequestLineIsSplitLikeAConsoleLine)
{
    Conversation quoted;
    quoted.run({bytesOf("GET \"/my console\" HTTP/1.1\r\n\r\n")});
    EXPECT_TRUE(quoted.requestAccepted);
    EXPECT_EQ(quoted.request.resource, "/my console");
    EXPECT_EQ(quoted.request.version, "HTTP/1.1");

    Conversation unclosed;
    // The open quote drops the version, which leaves two tokens and so the same refusal as "GET
    // /c".
    unclosed.run({bytesOf("GET /c 'HTTP/1.1\r\n\r\n")});
    EXPECT_FALSE(unclosed.requestAccepted);
}

TEST(WebSocketHandshakeTest, HeaderLinesAreSplitAtTheFirstColonOrSpace)
{
    // The name ends at the first colon or space, and the value starts two characters later,
    // whatever the skipped character was. Later colons therefore survive, as in "h:19272".
    struct Case {
        std::string line;
        std::string name;
        std::string value;
    } const cases[] = {
        {"Host: h:19272\r\n", "Host", "h:19272"},
        {"Host:h\r\n", "Host", ""},         // the first value byte is taken as the separator's partner
        {"Host:xh\r\n", "Host", "h"},       //
        {"Host:\r\n", "Host", ""},          // separator at the very end
        {"Name value\r\n", "Name", "alue"}, // space as the separator
    };
    for (const auto& c : cases) {
        WebSocket::HeaderMap headers;
        EXPECT_TRUE(WebSocket::parseHeaderLine(c.line, headers)) << c.line;
        ASSERT_EQ(headers.count(c.name), 1u) << c.line;
        EXPECT_EQ(headers[c.name], c.value) << c.line;
    }
    // A line without a usable separator is passed over: the call still returns true, and nothing
    // is stored.
    WebSocket::HeaderMap headers;
    EXPECT_TRUE(WebSocket::parseHeaderLine("NoSeparator\r\n", headers));
    EXPECT_TRUE(WebSocket::parseHeaderLine("x\n", headers));
    EXPECT_TRUE(headers.empty());
}

TEST(WebSocketHandshakeTest, HeadLongerThanTheCapEndsTheConnection)
{
    // Each line is just over 1000 bytes, so it is the sum of more than 100000 bytes that exceeds
    // the cap on the head. This ends in a refusal, whereas the single long line below ends in a
    // read exception.
    std::string request = "GET /c HTTP/1.1\r\n";
    for (int i = 0; i < 100; ++i)
        request += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'x') + "\r\n";
    request += "Sec-WebSocket-Key: k\r\n\r\n";
    Conversation c;
    c.run({bytesOf(request)});
    EXPECT_FALSE(c.requestAccepted);
    EXPECT_TRUE(c.socket.sent.empty());

    // One header line past the line cap fails the read itself.
    Conversation longLine;
    longLine.run({bytesOf("GET /c HTTP/1.1\r\nX: " + std::string(70000, 'x') + "\r\n\r\n")});
    EXPECT_FALSE(longLine.endedByPeerData);
    EXPECT_TRUE(longLine.socket.sent.empty());
}

TEST(WebSocketFrameTest, OutputFrameLengthForms)
{
    // Lengths up to 125 sit in the second byte. From 126 to 65535 that byte is 0x7E and two length
    // bytes follow, most significant first; beyond that it is 0x7F with eight bytes. The cases
    // stand on both sides of each limit. The mask bit stays clear in output frames.
    struct Case {
        size_t length;
        Bytes head;
    } const cases[] = {
        {0, {0x81, 0x00}},
        {125, {0x81, 0x7D}},
        {126, {0x81, 0x7E, 0x00, 0x7E}},
        {65535, {0x81, 0x7E, 0xFF, 0xFF}},
        {65536, {0x81, 0x7F, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        const std::string frame = WebSocket::encodeFrame(true, text);
        ASSERT_EQ(frame.size(), c.head.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + static_cast<long>(c.head.size())), c.head) << c.length;
        EXPECT_EQ(frame.substr(c.head.size()), text) << c.length;
    }
    // The hybi-00 form has no length: the text stands between 0x00 and 0xFF. The explicit size 5
    // is needed because the literal begins with a zero byte.
    EXPECT_EQ(WebSocket::encodeFrame(false, "ok\n"), std::string("\0ok\n\xFF", 5));
}

TEST(WebSocketFrameTest, Rfc6455TextFramesAreSplitIntoLines)
{
    // A frame's text is cut after each newline, and a rest without one is handed over when the
    // frame ends, not joined to the next frame: "a\nb" arrives as "a\n" and "b". An empty frame
    // yields no line.
    Conversation c;
    c.run({bytesOf(RFC_REQUEST), maskedTextFrame("ls\n"), maskedTextFrame("a\nb"),
           // unmasked frame, accepted unchanged
           Bytes{0x81, 0x03, 'g', 'o', '\n'}, maskedTextFrame("quiet\n"), maskedTextFrame("")});
    EXPECT_EQ(c.peer.lines, (std::vector<std::string>{"ls\n", "a\n", "b", "go\n", "quiet\n"}));
    EXPECT_EQ(c.peer.queued, (std::vector<std::string>{"R:ls\n", "R:a\n", "R:b", "R:go\n"}));
}

TEST(WebSocketFrameTest, Rfc6455ExtendedLengthsAreRead)
{
    const std::string payload(300, 'p');
    // 0x012C is 300. The second frame writes the same length in eight bytes, so a longer form than
    // necessary must be read as well.
    Bytes frame{0x81, 0x7E, 0x01, 0x2C};
    frame.insert(frame.end(), payload.begin(), payload.end());
    Bytes wide{0x81, 0x7F, 0, 0, 0, 0, 0, 0, 0x01, 0x2C};
    wide.insert(wide.end(), payload.begin(), payload.end());
    Conversation c;
    c.run({bytesOf(RFC_REQUEST), frame, wide});
    EXPECT_EQ(c.peer.lines, (std::vector<std::string>{payload, payload}));
}

TEST(WebSocketFrameTest, Rfc6455FramesOfOtherKindsEndTheConversation)
{
    const Bytes enders[] = {
        {0x88, 0x80, 0, 0, 0, 0},             // close
        {0x89, 0x00},                         // ping
        {0x82, 0x01, 'x'},                    // binary
        {0x00, 0x01, 'x'},                    // continuation
        {0xC1, 0x01, 'x'},                    // reserved bit
        {0x81, 0x7F, 0, 0, 0, 0, 0, 1, 0, 1}, // 65537 bytes announced: past the cap
        {0x81, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& ender : enders) {
        Conversation c;
        // The "ls\n" frame after each ender would be recorded if reading went on. For the two
        // oversized lengths, trying to fetch the payload would exhaust the input and leave
        // endedByPeerData false, so the length has to be rejected first.
        c.run({bytesOf(RFC_REQUEST), ender, maskedTextFrame("ls\n")});
        EXPECT_TRUE(c.endedByPeerData) << int(ender[0]);
        EXPECT_TRUE(c.peer.lines.empty()) << int(ender[0]);
    }
    // The cap itself is still a valid length.
    Conversation atCap;
    // The last four length bytes 0, 1, 0, 0 make 65536, one less than the length refused above.
    Bytes frame{0x81, 0x7F, 0, 0, 0, 0, 0, 1, 0, 0};
    frame.resize(frame.size() + 65536, 'z');
    atCap.run({bytesOf(RFC_REQUEST), frame});
    ASSERT_EQ(atCap.peer.lines.size(), 1u);
    EXPECT_EQ(atCap.peer.lines[0].size(), 65536u);
}

TEST(WebSocketFrameTest, Hybi00FramesAndClosingPair)
{
    Conversation c;
    // The '?' between two frames is skipped. Unlike RFC 6455 text, a hybi-00 frame is one line
    // even with a newline inside, so "a\nb" stays whole. The pair 0xFF 0x00 ends the conversation
    // and is sent back; the "x" frame behind it is not handled.
    c.run({bytesOf(HYBI_REQUEST), bytesOf("^n:ds[4U"),
           Bytes{0x00, 'l', 's', '\n', 0xFF, '?', 0x00, 'a', '\n', 'b', 0xFF}, Bytes{0xFF, 0x00},
           Bytes{0x00, 'x', 0xFF}});
    EXPECT_TRUE(c.endedByPeerData);
    EXPECT_EQ(c.peer.lines, (std::vector<std::string>{"ls\n", "a\nb"}));
    const std::string sent = textOf(c.socket.sent);
    EXPECT_EQ(sent.substr(sent.size() - 2), std::string("\xFF\x00", 2));
}

TEST(WebSocketFrameTest, Hybi00FrameLongerThanTheCapEnds)
{
    Bytes frame{0x00};
    // One start byte and 65537 payload bytes, the first length past 65536. The end marker is
    // present, so it is the size that ends the conversation, not missing input.
    frame.resize(1 + 65537, 'y');
    frame.push_back(0xFF);
    Conversation c;
    c.run({bytesOf(HYBI_REQUEST), bytesOf("^n:ds[4U"), frame});
    EXPECT_TRUE(c.endedByPeerData);
    EXPECT_TRUE(c.peer.lines.empty());
}

TEST(WebSocketHandshakeTest, Hybi00LocationJoinsHostAndResource)
{
    // Host goes into the location unchanged, so a port given there is kept.
    WebSocket::HeaderMap headers{{"Host", "h:19272"}, {"Origin", "o"}};
    const std::string response = WebSocket::hybi00Response("HTTP/1.1", "/c", headers);
    EXPECT_NE(response.find("\r\nSec-WebSocket-Location: ws://h:19272/c\r\n"), std::string::npos);
}

} // namespace
} // namespace OV2
