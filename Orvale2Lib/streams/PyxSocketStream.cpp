#include "streams/PyxSocketStream.h"

#include <algorithm>
#include <cstring>

#include "exceptions/Exceptions.h"
#include "streams/PyxSocket.h"

namespace OV2 {

PyxSocketStream::PyxSocketStream(PyxSocket& socket, uint32_t readBufferSize, uint32_t writeBufferSize)
    : m_socket(socket), m_readBuffer(std::max<uint32_t>(readBufferSize, 1)),
      m_writeBuffer(std::max<uint32_t>(writeBufferSize, 1))
{
}

void PyxSocketStream::refill()
{
    const auto size = static_cast<uint32_t>(m_readBuffer.size());
    uint32_t got = 0;
    try {
        got = m_socket.blockingRead(m_readBuffer.data(), size);
    } catch (const SocketException&) {
        throw PyxStreamReadException();
    }
    // A channel that breaks its promise of 1 to size bytes cannot be
    // trusted with the rest of the stream.
    if (got == 0 || got > size)
        throw PyxStreamReadException();
    m_readFill = got;
    m_readPosition = 0;
}

void PyxSocketStream::readLine(std::string& line, char delimiter)
{
    line.clear();
    for (;;) {
        if (m_readPosition == m_readFill)
            refill();
        const uint8_t* start = m_readBuffer.data() + m_readPosition;
        const size_t held = m_readFill - m_readPosition;
        const auto* found = static_cast<const uint8_t*>(std::memchr(start, static_cast<uint8_t>(delimiter), held));
        const size_t before = found != nullptr ? static_cast<size_t>(found - start) : held;
        // Past the cap the line ends where the byte-by-byte reading ends it:
        // after the first byte too many.
        if (line.size() + before > MAX_LINE_LENGTH) {
            m_readPosition += static_cast<uint32_t>(MAX_LINE_LENGTH + 1 - line.size());
            throw PyxStreamReadException();
        }
        const size_t taken = found != nullptr ? before + 1 : held;
        line.append(reinterpret_cast<const char*>(start), taken);
        m_readPosition += static_cast<uint32_t>(taken);
        if (found != nullptr)
            return;
    }
}

void PyxSocketStream::read(void* buffer, uint32_t length)
{
    auto* out = static_cast<uint8_t*>(buffer);
    while (length > 0) {
        if (m_readPosition == m_readFill)
            refill();
        const uint32_t taken = std::min(length, m_readFill - m_readPosition);
        std::memcpy(out, m_readBuffer.data() + m_readPosition, taken);
        m_readPosition += taken;
        out += taken;
        length -= taken;
    }
}

void PyxSocketStream::write(const void* buffer, uint32_t length)
{
    const auto* in = static_cast<const uint8_t*>(buffer);
    const auto size = static_cast<uint32_t>(m_writeBuffer.size());
    while (length > 0) {
        const uint32_t taken = std::min(length, size - m_writeFill);
        std::memcpy(m_writeBuffer.data() + m_writeFill, in, taken);
        m_writeFill += taken;
        in += taken;
        length -= taken;
        if (m_writeFill == size)
            flush();
    }
}

void PyxSocketStream::flush()
{
    uint32_t sent = 0;
    try {
        while (sent < m_writeFill) {
            const uint32_t left = m_writeFill - sent;
            const uint32_t taken = m_socket.blockingWrite(m_writeBuffer.data() + sent, left);
            if (taken == 0 || taken > left)
                throw SocketException();
            sent += taken;
        }
    } catch (const SocketException&) {
        // Keep only what the socket did not take, so that a retry does not
        // send bytes twice.
        std::memmove(m_writeBuffer.data(), m_writeBuffer.data() + sent, m_writeFill - sent);
        m_writeFill -= sent;
        throw PyxStreamWriteException();
    }
    m_writeFill = 0;
}

uint64_t PyxSocketStream::available() const
{
    return std::max<uint64_t>(MAX_ANNOUNCED_LENGTH, m_readFill - m_readPosition);
}

bool PyxSocketStream::bufferHolds(uint8_t byte) const
{
    return std::memchr(m_readBuffer.data() + m_readPosition, byte, m_readFill - m_readPosition) != nullptr;
}

} // namespace OV2
