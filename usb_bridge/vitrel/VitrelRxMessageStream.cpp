#include "vitrel/VitrelRxMessageStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

VitrelRxMessageStream::VitrelRxMessageStream() : m_buffer(new unsigned char[kBufferSize]) {}

VitrelRxMessageStream::~VitrelRxMessageStream() { delete[] m_buffer; }

uint32_t VitrelRxMessageStream::write(const unsigned char* data, unsigned n)
{
    m_rejected = false;
    uint32_t taken = 0;
    if (m_headerSeen == 0) {
        taken = std::min<uint32_t>(n, kHeaderSize - m_fill);
        if (taken > 0) {
            std::memcpy(m_buffer + m_fill, data, taken);
        }
        m_fill += taken;
        data += taken;
        n -= taken;
        if (m_fill < kHeaderSize) {
            return taken;
        }
        m_headerSeen = 1;
        m_payloadLength = static_cast<uint32_t>(m_buffer[2]) | static_cast<uint32_t>(m_buffer[3]) << 8 |
                          static_cast<uint32_t>(m_buffer[4]) << 16 | static_cast<uint32_t>(m_buffer[5]) << 24;
        if (m_payloadLength > kMaxPayload) {
            std::printf("invalid size read - %d\n", static_cast<int>(m_payloadLength));
            std::printf("Invalid header - dumping message\n");
            Clear();
            m_rejected = true;
            return taken;
        }
    }
    const uint32_t payload = std::min<uint32_t>(n, m_payloadLength + kHeaderSize - m_fill);
    if (payload > 0) {
        std::memcpy(m_buffer + m_fill, data, payload);
    }
    m_fill += payload;
    if (m_fill == m_payloadLength + kHeaderSize) {
        m_complete = 1;
    }
    return taken + payload;
}

void VitrelRxMessageStream::Clear()
{
    m_headerSeen = 0;
    m_readPosition = 0;
    m_fill = 0;
    m_complete = 0;
}

const unsigned char* VitrelRxMessageStream::take(unsigned width)
{
    if (width > remaining()) {
        throw VitrelDecodeError("field reaches past the end of the frame");
    }
    const unsigned char* at = m_buffer + m_readPosition;
    m_readPosition += width;
    return at;
}

int16_t VitrelRxMessageStream::readShort()
{
    const unsigned char* at = take(2);
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8));
}

int32_t VitrelRxMessageStream::readInt()
{
    const unsigned char* at = take(4);
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

int64_t VitrelRxMessageStream::readInt64()
{
    const unsigned char* at = take(8);
    uint64_t value = 0;
    for (int b = 7; b >= 0; --b) {
        value = value << 8 | at[b];
    }
    return static_cast<int64_t>(value);
}

int8_t VitrelRxMessageStream::readByte() { return static_cast<int8_t>(*take(1)); }

bool VitrelRxMessageStream::readBool() { return *take(1) != 0; }

const unsigned char* VitrelRxMessageStream::GetRawData(unsigned n) { return take(n); }

uint32_t VitrelRxMessageStream::read(void* destination, unsigned n)
{
    uint32_t count = n;
    if (remaining() < n) {
        std::printf("Attempt to read past end of RX message stream\n");
        count = remaining();
    }
    if (count > 0) {
        std::memcpy(destination, m_buffer + m_readPosition, count);
    }
    m_readPosition += count;
    return count;
}
