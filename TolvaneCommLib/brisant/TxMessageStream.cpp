#include "brisant/TxMessageStream.h"

#include <cstdio>
#include <cstring>

namespace {
void reportFull() { std::printf("Buffer full, discarding bytes\n"); }
} // namespace

TxMessageStream::TxMessageStream() : m_buffer(new char[kCapacity]()) {}

bool TxMessageStream::Reserve(unsigned int n)
{
    if (n <= kCapacity - m_count) {
        return true;
    }
    reportFull();
    m_overflowed = true;
    return false;
}

void TxMessageStream::PutLittle(unsigned int value, unsigned int bytes)
{
    for (unsigned int i = 0; i < bytes; ++i) {
        m_buffer[m_count++] = static_cast<char>(value >> (8 * i));
    }
}

void TxMessageStream::WriteByte(char value)
{
    if (Reserve(1)) {
        m_buffer[m_count++] = value;
    }
}

void TxMessageStream::WriteBool(bool value) { WriteByte(value ? 1 : 0); }

void TxMessageStream::WriteInt16(short value)
{
    if (Reserve(2)) {
        PutLittle(static_cast<unsigned short>(value), 2);
    }
}

void TxMessageStream::WriteInt32(int value)
{
    if (Reserve(4)) {
        PutLittle(static_cast<unsigned int>(value), 4);
    }
}

void TxMessageStream::WriteFloat(float const& value)
{
    unsigned int bits = 0;
    std::memcpy(&bits, &value, 4);
    if (Reserve(4)) {
        PutLittle(bits, 4);
    }
}

void TxMessageStream::WriteCoordinate(Coordinate const& value)
{
    if (Reserve(8)) {
        PutLittle(static_cast<unsigned int>(value.row), 4);
        PutLittle(static_cast<unsigned int>(value.column), 4);
    }
}

void TxMessageStream::WriteString(char const* text)
{
    unsigned int length = static_cast<unsigned int>(std::strlen(text));
    if (m_count == kCapacity) {
        Reserve(1);
        return;
    }
    if (length + 1 > kCapacity - m_count) {
        reportFull();
        m_overflowed = true;
        length = kCapacity - m_count - 1;
    }
    std::memcpy(m_buffer.get() + m_count, text, length);
    m_count += length;
    m_buffer[m_count++] = '\0';
}

void TxMessageStream::WriteString(std::string const& text) { WriteString(text.c_str()); }

void TxMessageStream::WriteAddress(CBrisantAddress const& address, bool withLength)
{
    const unsigned int size = address.GetSize();
    if (!Reserve(size + (withLength ? 1 : 0))) {
        return;
    }
    if (withLength) {
        m_buffer[m_count++] = static_cast<char>(size);
    }
    m_count += address.Serialize(m_buffer.get() + m_count);
}

unsigned int TxMessageStream::Write(void const* data, unsigned int n)
{
    unsigned int fits = n;
    if (n > kCapacity - m_count) {
        reportFull();
        m_overflowed = true;
        fits = kCapacity - m_count;
    }
    std::memcpy(m_buffer.get() + m_count, data, fits);
    m_count += fits;
    return fits;
}

void TxMessageStream::Clear()
{
    m_count = 0;
    m_overflowed = false;
}

void TxMessageStream::UpdateSize(unsigned int position, unsigned int size)
{
    if (position > m_count || m_count - position < 4) {
        return; // outside what is written: nothing to update
    }
    for (unsigned int i = 0; i < 4; ++i) {
        m_buffer[position + i] = static_cast<char>(size >> (8 * i));
    }
}
