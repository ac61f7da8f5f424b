#include "streams/PyxMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "exceptions/Exceptions.h"

namespace OV2 {

namespace {

// Room reserved ahead when the other stream cannot tell how much it holds.
constexpr uint32_t kReserveWhenUnknown = 64 * 1024;

} // namespace

PyxMemoryStream::PyxMemoryStream(uint32_t reserve) { m_buffer.reserve(reserve); }

void PyxMemoryStream::read(void* buffer, uint32_t length)
{
    if (length == 0)
        return;
    const uint64_t left = available();
    const uint32_t taken = static_cast<uint32_t>(std::min<uint64_t>(left, length));
    if (taken > 0)
        std::memcpy(buffer, m_buffer.data() + m_readPosition, taken);
    m_readPosition += taken;
    m_readCounter += taken;
    if (taken < length) {
        const uint64_t offset = std::min<uint64_t>(m_readPosition, std::numeric_limits<int32_t>::max());
        throw PyxStreamReadException(static_cast<int32_t>(offset));
    }
}

void PyxMemoryStream::write(const void* buffer, uint32_t length)
{
    // Positions are 32-bit; a stream that outgrew them could not be read back.
    if (length > std::numeric_limits<uint32_t>::max() - m_buffer.size())
        throw PyxStreamWriteException();
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_buffer.insert(m_buffer.end(), bytes, bytes + length);
    m_writeCounter += length;
}

void PyxMemoryStream::discard(uint32_t count)
{
    m_readPosition += count;
    m_readCounter += count;
}

uint64_t PyxMemoryStream::available() const
{
    return m_readPosition < m_buffer.size() ? m_buffer.size() - m_readPosition : 0;
}

void PyxMemoryStream::clear()
{
    std::vector<uint8_t>().swap(m_buffer);
    m_readPosition = 0;
}

void PyxMemoryStream::serialize(PyxStream& stream) const { stream.write(m_buffer.data(), getSize()); }

void PyxMemoryStream::deserialize(PyxStream& stream, uint32_t count)
{
    clear();
    // The count comes with the data: reserve only what the other stream can
    // deliver, and fail before allocating when it cannot deliver it all.
    const uint64_t left = stream.available();
    if (left != UNKNOWN_AVAILABLE && count > left)
        throw PyxStreamReadException();
    m_buffer.reserve(left != UNKNOWN_AVAILABLE ? count : std::min(count, kReserveWhenUnknown));
    for (uint32_t i = 0; i < count; ++i)
        m_buffer.push_back(stream.readPyxUByte());
}

} // namespace OV2
