#ifndef PLATFORM_SIMBRISANTWIRE_H
#define PLATFORM_SIMBRISANTWIRE_H

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// The simulated DSP's own reading and writing of Brisant messages. It is kept
// apart from the host's message streams, so the two ends of the link cannot
// share a mistake.
//
// A message: address bytes (bit 7 clear), the type (0x80..0xAA, bit 7 set),
// the payload size (32-bit little-endian, at most 121), the serial number
// (16-bit little-endian), the payload.
struct SimBrisantMessage {
    std::vector<uint8_t> address;
    uint8_t type = 0;
    uint16_t serial = 0;
    std::vector<uint8_t> payload;
};

// False with the reason when the frame holds no whole, well-formed message.
bool decodeSimBrisant(const std::vector<uint8_t>& frame, SimBrisantMessage& message, std::string& error);
// The five 7-bit bytes of a 32-bit handle, most significant first, and back
// (false unless exactly five bytes with bit 7 clear).
std::vector<uint8_t> simHandleAddress(uint32_t handle);
bool simHandleFromAddress(const std::vector<uint8_t>& bytes, uint32_t& handle);

// Reads payload fields; any read past the end sets failed.
class SimPayloadReader {
public:
    explicit SimPayloadReader(const std::vector<uint8_t>& payload) : m_bytes(payload) {}
    uint8_t u8();
    int32_t int32();
    float f32();
    std::string text();
    std::vector<uint8_t> address();
    bool failed() const { return m_failed; }

private:
    const std::vector<uint8_t>& m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// A look-up by name as "0x8C name" (a submodule; 0x8D a param, 0x8E a
// meter), or the empty text for any other frame: what a test reads of the
// look-ups a client sends.
std::string simNamedLookUp(const std::vector<uint8_t>& frame);

// A message from the DSP: no address.
std::vector<uint8_t> encodeSimBrisant(uint8_t type, uint16_t serial, const std::vector<uint8_t>& payload);

// Payload builder with the protocol's primitive encodings.
class SimPayload {
public:
    SimPayload& u8(uint8_t v);
    SimPayload& int32(int32_t v);
    SimPayload& text(const std::string& s); // the bytes and a 0 byte
    SimPayload& f32(float v);
    SimPayload& boolean(bool v);
    SimPayload& coordinate(int32_t row, int32_t column);
    // One length byte, then the bytes.
    SimPayload& address(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace Platform

#endif
