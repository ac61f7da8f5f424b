#include "sim/SimBrisantWire.h"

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
    const uint32_t size =
        frame[at + 1] | (frame[at + 2] << 8) | (frame[at + 3] << 16) | (uint32_t(frame[at + 4]) << 24);
    if (size > kMaxPayload || frame.size() != at + kHeader + size) {
        error = "payload size " + std::to_string(size) + " does not match the frame";
        return false;
    }
    message.address.assign(frame.begin(), frame.begin() + static_cast<long>(at));
    message.type = type;
    message.serial = static_cast<uint16_t>(frame[at + 5] | (frame[at + 6] << 8));
    message.payload.assign(frame.begin() + static_cast<long>(at + kHeader), frame.end());
    return true;
}

std::vector<uint8_t> encodeSimBrisant(uint8_t type, uint16_t serial, const std::vector<uint8_t>& payload)
{
    const uint32_t size = static_cast<uint32_t>(payload.size());
    std::vector<uint8_t> out{type,
                             static_cast<uint8_t>(size),
                             static_cast<uint8_t>(size >> 8),
                             static_cast<uint8_t>(size >> 16),
                             static_cast<uint8_t>(size >> 24),
                             static_cast<uint8_t>(serial),
                             static_cast<uint8_t>(serial >> 8)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

SimPayload& SimPayload::u8(uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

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

} // namespace Platform
