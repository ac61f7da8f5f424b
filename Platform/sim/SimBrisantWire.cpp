/*
 * Packs and unpacks the simulated side's Brisant messages. A received frame passes through
 * decodeSimBrisant, whose address simHandleFromAddress can turn into a handle and whose payload
 * SimPayloadReader takes apart field by field. In the other direction SimPayload gathers fields in
 * call order and encodeSimBrisant puts the header before them. The fields carry no type marks, so
 * a reader has to ask for them in the order they were written.
 */
#include "sim/SimBrisantWire.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Platform {
namespace {
constexpr std::size_t kMaxAddress = 12;
constexpr uint32_t kMaxPayload = 121;
constexpr std::size_t kHeader = 7;
} // namespace

bool decodeSimBrisant(const std::vector<uint8_t>& frame, SimBrisantMessage& message, std::string& error)
{
    std::size_t at = 0;
    while (at < frame.size() && (frame[at] & 0x80) == 0) {
        ++at;
    }
    // The scan above also ends at the end of the frame; an empty frame gets past this check with 0
    // and fails the header check.
    if (at > kMaxAddress) {
        error = "address too long";
        return false;
    }
    if (frame.size() < at + kHeader) {
        error = "short header";
        return false;
    }
    const uint8_t type = frame[at];
    if (type < 0x80 || type > 0xAA) {
        error = "bad type";
        return false;
    }
    // The last byte is widened before its shift, since 0x80 or more shifted by 24 would not fit an
    // int.
    const uint32_t size =
        frame[at + 1] | (frame[at + 2] << 8) | (frame[at + 3] << 16) | (uint32_t(frame[at + 4]) << 24);
    // The limit is tested first, so a huge size never enters the sum. With 5 address bytes and a
    // payload of 12 the frame has to be exactly 5 + 7 + 12 = 24 bytes.
    if (size > kMaxPayload || frame.size() != at + kHeader + size) {
        error = "payload size " + std::to_string(size) + " does not match the frame";
        return false;
    }
    // The message is filled in after the last check, so a refused frame leaves it as it was.
    message.address.assign(frame.begin(), frame.begin() + static_cast<long>(at));
    message.type = type;
    message.serial = static_cast<uint16_t>(frame[at + 5] | (frame[at + 6] << 8));
    message.payload.assign(frame.begin() + static_cast<long>(at + kHeader), frame.end());
    return true;
}

std::vector<uint8_t> encodeSimBrisant(uint8_t type, uint16_t serial, const std::vector<uint8_t>& payload)
{
    const uint32_t size = static_cast<uint32_t>(payload.size());
    const uint8_t header[] = {type,
                              static_cast<uint8_t>(size),
                              static_cast<uint8_t>(size >> 8),
                              static_cast<uint8_t>(size >> 16),
                              static_cast<uint8_t>(size >> 24),
                              static_cast<uint8_t>(serial),
                              static_cast<uint8_t>(serial >> 8)};
    std::vector<uint8_t> out(sizeof header + payload.size());
    std::copy(std::begin(header), std::end(header), out.begin());
    std::copy(payload.begin(), payload.end(), out.begin() + sizeof header);
    return out;
}

SimPayload& SimPayload::u8(uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

// Low byte first, shifted as unsigned: -2 goes out as FE FF FF FF.
SimPayload& SimPayload::int32(int32_t v)
{
    for (int i = 0; i < 4; ++i) {
        m_bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    return *this;
}

SimPayload& SimPayload::text(const std::string& s)
{
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    m_bytes.push_back(0);
    return *this;
}

// Sends the float's bit pattern as an integer: 1.0 is 0x3F800000 and goes out as 00 00 80 3F.
SimPayload& SimPayload::f32(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return int32(static_cast<int32_t>(bits));
}

SimPayload& SimPayload::boolean(bool v) { return u8(v ? 1 : 0); }

SimPayload& SimPayload::coordinate(int32_t row, int32_t column) { return int32(row).int32(column); }

SimPayload& SimPayload::address(const std::vector<uint8_t>& bytes)
{
    m_bytes.push_back(static_cast<uint8_t>(bytes.size()));
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

// Handle 300 is 2 * 128 + 44 and gives 0, 0, 0, 2, 44. The first byte holds just the top 4 bits.
std::vector<uint8_t> simHandleAddress(uint32_t handle)
{
    std::vector<uint8_t> bytes;
    for (int k = 4; k >= 0; --k) {
        bytes.push_back(static_cast<uint8_t>((handle >> (7 * k)) & 0x7F));
    }
    return bytes;
}

// The handle is built up while the bytes are checked, so it has a meaning only when the result is
// true.
bool simHandleFromAddress(const std::vector<uint8_t>& bytes, uint32_t& handle)
{
    if (bytes.size() != 5) {
        return false;
    }
    handle = 0;
    for (uint8_t b : bytes) {
        if (b & 0x80) {
            return false;
        }
        handle = (handle << 7) | b;
    }
    return true;
}

// A read past the end gives 0 and the failure stays set, so a caller can read several fields and
// ask failed() once.
uint8_t SimPayloadReader::u8()
{
    if (m_at >= m_bytes.size()) {
        m_failed = true;
        return 0;
    }
    return m_bytes[m_at++];
}

int32_t SimPayloadReader::int32()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<uint32_t>(u8()) << (8 * i);
    }
    return static_cast<int32_t>(v);
}

float SimPayloadReader::f32()
{
    const uint32_t bits = static_cast<uint32_t>(int32());
    float v = 0;
    std::memcpy(&v, &bits, 4);
    return v;
}

std::string SimPayloadReader::text()
{
    std::string s;
    for (;;) {
        const uint8_t c = u8();
        if (m_failed || c == 0) {
            return s;
        }
        s.push_back(static_cast<char>(c));
    }
}

// The read that fails still adds its 0, so ask failed() before using the bytes.
std::vector<uint8_t> SimPayloadReader::address()
{
    const uint8_t n = u8();
    std::vector<uint8_t> bytes;
    for (uint8_t i = 0; i < n && !m_failed; ++i) {
        bytes.push_back(u8());
    }
    return bytes;
}

std::string simNamedLookUp(const std::vector<uint8_t>& frame)
{
    SimBrisantMessage message;
    std::string error;
    if (!decodeSimBrisant(frame, message, error) || message.type < 0x8C || message.type > 0x8E)
        return std::string();
    SimPayloadReader payload(message.payload);
    const char* const types[] = {"0x8C ", "0x8D ", "0x8E "};
    // The range check above keeps the index within 0 to 2.
    return types[message.type - 0x8C] + payload.text();
}

} // namespace Platform
