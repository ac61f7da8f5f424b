#ifndef OV2_WEBSOCKET_H
#define OV2_WEBSOCKET_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace OV2 {

class PyxStream;

// RFC 4648 alphabet.
extern const std::string base64_chars;
std::string base64_encode(const unsigned char* bytes, unsigned int count);

// The WebSocket dialect of a TCP console: the upgrade request, the RFC 6455
// and hybi-00 handshakes and both framings. A socket console built for
// WebSocket runs readRequest and then one of the two conversations on its
// input thread, and frames every queued text with encodeFrame on its output
// thread.
namespace WebSocket {

// What a conversation needs of its console.
class Peer {
public:
    virtual ~Peer() = default;
    // The console's active flag: frames are read while it is set.
    virtual bool active() const = 0;
    // Runs one line; the text is replaced with the reply, possibly empty.
    virtual void handleLine(std::string& line) = 0;
    // Queues a reply for the output thread.
    virtual void queueText(const std::string& text) = 0;
    // Held by the output thread while it writes a frame; the conversation
    // holds it for the bytes it writes itself.
    virtual std::mutex& writeMutex() = 0;
};

using HeaderMap = std::map<std::string, std::string>;

struct Request {
    std::string resource;
    std::string version;
    HeaderMap headers;
};

// Longest frame payload, and longest request head, a peer may send.
constexpr uint64_t MAX_PAYLOAD = 64 * 1024;

constexpr const char* KEY_SUFFIX = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr const char* STATUS_TEXT = "101 WebSocket Protocol Handshake";

// Stores one header line (ending CR LF) in the map: the name before the first
// colon or space, the value from the second character after it. False when
// the value holds a CR or an LF, which must never reach a response header.
bool parseHeaderLine(const std::string& line, HeaderMap& headers);

// Reads the request line and the header lines up to the empty CR LF line.
// False (nothing answered) when the request line has not three tokens, a
// value holds CR or LF, or the head grows past MAX_PAYLOAD bytes.
bool readRequest(PyxStream& stream, Request& request);

// "Sec-WebSocket-Accept" value for a client key.
std::string acceptKey(const std::string& clientKey);

// hybi-00 key: the number its digits make (unsigned 32-bit, wrapping) divided
// by its count of spaces. False for a key without spaces.
bool hybi00KeyPart(const std::string& key, uint32_t& part);
// MD5 of both parts (most significant byte first) and the eight body bytes.
void hybi00Answer(uint32_t part1, uint32_t part2, const uint8_t body[8], uint8_t answer[16]);

std::string rfc6455Response(const std::string& version, const std::string& accept);
std::string hybi00Response(const std::string& version, const std::string& resource, const HeaderMap& headers);

// One output frame: 0x81, the shortest length form and the text unmasked
// (RFC 6455), or 0x00, the text, 0xFF (hybi-00).
std::string encodeFrame(bool websocketNew, const std::string& text);

// Hands each line of a payload (split after every LF; a tail without LF is a
// line of its own) to the peer, queuing every non-empty reply.
void handleLines(Peer& peer, const std::string& payload);

// RFC 6455 handshake, then text frames until the console becomes inactive, a
// frame of another kind arrives, or a frame is longer than MAX_PAYLOAD.
// Read failures pass to the caller.
void runRfc6455(PyxStream& stream, const Request& request, Peer& peer);
// hybi-00 handshake, then frames until the console becomes inactive, the
// peer's closing pair arrives, or a frame is longer than MAX_PAYLOAD. A
// request whose keys hold no space is not answered.
void runHybi00(PyxStream& stream, const Request& request, Peer& peer);

} // namespace WebSocket
} // namespace OV2

#endif
