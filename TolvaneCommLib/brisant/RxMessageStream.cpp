#include "brisant/RxMessageStream.h"

#include <cstdio>
#include <cstring>

#include "brisant/Message.h"

namespace {
void reportPastEnd() { std::printf("Attempt to read past end of RX message stream\n"); }
} // namespace

void RxMessageStream::Clear()
{
    m_readPosition = 0;
    m_count = 0;
    m_addressLength = 0;
    m_valid = 0;
    m_addressComplete = 0;
    m_headerParsed = 0;
    m_payloadSize = 0;
    m_readFailed = false;
}

unsigned int RxMessageStream::Write(char const* src, unsigned int n)
{
    // An empty block (a port may deliver one, with no data pointer at all)
    // adds nothing; memcpy must never see its null source.
    if (m_valid || n == 0) {
        return 0;
    }
    unsigned int used = 0;
    while (!m_addressComplete && used < n) {
        if ((src[used] & 0x80) != 0) {
            m_addressComplete = 1;
            m_addressLength = m_count;
            break;
        }
        if (m_count == kMaxAddress) {
            // No message the DSP sends has a longer address: drop it.
            std::printf("Invalid address - dumping message\n");
            Clear();
            return used + 1;
        }
        m_buffer[m_count++] = src[used++];
    }
    if (!m_addressComplete) {
        return used;
    }
    if (!m_headerParsed) {
        const unsigned int wanted = m_addressLength + kHeaderSize - m_count;
        const unsigned int take = wanted < n - used ? wanted : n - used;
        std::memcpy(m_buffer + m_count, src + used, take);
        m_count += take;
        used += take;
        if (m_count - m_addressLength < kHeaderSize) {
            return used;
        }
        m_headerParsed = 1;
        Message::Type type;
        unsigned int size = 0;
        Message::PeekTypeAndSize(this, m_addressLength, &type, &size);
        if (type < Message::kFirstType || type > Message::kLastType) {
            std::printf("Invalid message type - %d\n", static_cast<int>(type));
            m_headerParsed = 0;
        }
        if (size > kMaxPayload) {
            std::printf("payload is too big - %d bytes\n", static_cast<int>(size));
            m_headerParsed = 0;
        }
        if (!m_headerParsed) {
            std::printf("Invalid header - dumping message\n");
            Clear();
            return used;
        }
        m_payloadSize = size;
    }
    const unsigned int end = m_addressLength + kHeaderSize + m_payloadSize;
    const unsigned int take = end - m_count < n - used ? end - m_count : n - used;
    std::memcpy(m_buffer + m_count, src + used, take);
    m_count += take;
    used += take;
    if (m_count == end) {
        m_valid = 1;
    }
    return used;
}

bool RxMessageStream::Take(unsigned int n)
{
    if (n <= Left()) {
        return true;
    }
    reportPastEnd();
    m_readFailed = true;
    return false;
}

unsigned int RxMessageStream::Little(unsigned int at, unsigned int bytes) const
{
    unsigned int value = 0;
    for (unsigned int i = 0; i < bytes; ++i) {
        value |= static_cast<unsigned int>(static_cast<unsigned char>(m_buffer[at + i])) << (8 * i);
    }
    return value;
}

char RxMessageStream::ReadByte()
{
    if (!Take(1)) {
        return 0;
    }
    return m_buffer[m_readPosition++];
}

bool RxMessageStream::ReadBool() { return ReadByte() != 0; }

unsigned int RxMessageStream::ReadLittle(unsigned int bytes)
{
    if (!Take(bytes)) {
        return 0;
    }
    const unsigned int v = Little(m_readPosition, bytes);
    m_readPosition += bytes;
    return v;
}

short RxMessageStream::ReadInt16() { return static_cast<short>(ReadLittle(2)); }

int RxMessageStream::ReadInt32() { return static_cast<int>(ReadLittle(4)); }

float RxMessageStream::ReadFloat()
{
    const unsigned int bits = static_cast<unsigned int>(ReadInt32());
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

Coordinate RxMessageStream::ReadCoordinate()
{
    if (!Take(8)) {
        return Coordinate();
    }
    const int row = ReadInt32();
    return Coordinate(row, ReadInt32());
}

char const* RxMessageStream::ReadCString()
{
    const void* end = std::memchr(m_buffer + m_readPosition, 0, Left());
    if (end == nullptr) {
        std::printf("Unterminated string in RX message stream\n");
        m_readFailed = true;
        return "";
    }
    char const* text = m_buffer + m_readPosition;
    m_readPosition = static_cast<unsigned int>(static_cast<char const*>(end) - m_buffer) + 1;
    return text;
}

Tolvane::String RxMessageStream::ReadString() { return Tolvane::String(ReadCString()); }

CBrisantAddress RxMessageStream::ReadAddress()
{
    if (!Take(1)) {
        return CBrisantAddress();
    }
    const unsigned int n = static_cast<unsigned char>(m_buffer[m_readPosition]);
    if (n > CBrisantAddress::kMaxSize || n + 1 > Left()) {
        std::printf("Invalid address length %u in RX message stream\n", n);
        m_readFailed = true;
        return CBrisantAddress();
    }
    ++m_readPosition;
    return ReadAddress(n);
}

CBrisantAddress RxMessageStream::ReadAddress(unsigned int n)
{
    if (n > CBrisantAddress::kMaxSize) {
        std::printf("Invalid address length %u in RX message stream\n", n);
        m_readFailed = true;
        return CBrisantAddress();
    }
    if (!Take(n)) {
        return CBrisantAddress();
    }
    CBrisantAddress address(m_buffer + m_readPosition, n);
    m_readPosition += n;
    return address;
}

unsigned int RxMessageStream::Read(void* destination, unsigned int n)
{
    unsigned int copied = n;
    if (n > Left()) {
        reportPastEnd();
        m_readFailed = true;
        copied = Left();
    }
    std::memcpy(destination, m_buffer + m_readPosition, copied);
    m_readPosition += copied;
    return copied;
}

char const* RxMessageStream::ReadRawData(unsigned int n)
{
    if (!Take(n)) {
        return nullptr;
    }
    char const* data = m_buffer + m_readPosition;
    m_readPosition += n;
    return data;
}

char RxMessageStream::PeekByte(unsigned int i) const { return i < Left() ? m_buffer[m_readPosition + i] : 0; }

int RxMessageStream::PeekInt32(unsigned int i) const
{
    return i <= Left() && Left() - i >= 4 ? static_cast<int>(Little(m_readPosition + i, 4)) : 0;
}

unsigned int RxMessageStream::GetNumBytesWithMsbCleared() const
{
    unsigned int n = 0;
    while (m_readPosition + n < m_count && (m_buffer[m_readPosition + n] & 0x80) == 0) {
        ++n;
    }
    return n;
}
