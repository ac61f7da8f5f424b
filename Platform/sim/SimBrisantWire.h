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
// A message from the DSP: no address.
std::vector<uint8_t> encodeSimBrisant(uint8_t type, uint16_t serial, const std::vector<uint8_t>& payload);

// Payload builder with the protocol's primitive encodings.
class SimPayload {
public:
    SimPayload& u8(uint8_t v);
    SimPayload& int32(int32_t v);
    SimPayload& text(const std::string& s); // the bytes and a 0 byte
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace Platform

#endif
