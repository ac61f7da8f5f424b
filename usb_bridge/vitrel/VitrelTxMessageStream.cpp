#include "vitrel/VitrelTxMessageStream.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

VitrelTxMessageStream::VitrelTxMessageStream() : m_buffer(new unsigned char[kBufferSize]) {}

VitrelTxMessageStream::~VitrelTxMessageStream() { delete[] m_buffer; }

void VitrelTxMessageStream::Clear()
{
    m_length = 0;
    m_overflowed = false;
}

void VitrelTxMessageStream::writeLittleEndian(unsigned long long value, unsigned width)
{
    if (space() < width) {
        m_overflowed = true;
        return;
    }
    for (unsigned b = 0; b < width; ++b) {
        m_buffer[m_length++] = static_cast<unsigned char>(value >> (8 * b));
    }
}

void VitrelTxMessageStream::writeShort(short value) { writeLittleEndian(static_cast<unsigned short>(value), 2); }

void VitrelTxMessageStream::writeInt(int value) { writeLittleEndian(static_cast<unsigned int>(value), 4); }

void VitrelTxMessageStream::writeInt64(long long value) { writeLittleEndian(static_cast<unsigned long long>(value), 8); }

void VitrelTxMessageStream::writeByte(char value) { writeLittleEndian(static_cast<unsigned char>(value), 1); }

void VitrelTxMessageStream::writeBool(bool value) { writeLittleEndian(value ? 1 : 0, 1); }

uint32_t VitrelTxMessageStream::write(const void* data, unsigned n)
{
    uint32_t count = n;
    if (space() < n) {
        std::printf("Buffer full, discarding bytes\n");
        count = space();
        m_overflowed = true;
    }
    if (count > 0) {
        std::memcpy(m_buffer + m_length, data, count);
    }
    m_length += count;
    return count;
}

long VitrelTxMessageStream::writeFromFile(int fd, unsigned n)
{
    const ssize_t result = ::read(fd, m_buffer + m_length, std::min<uint32_t>(n, space()));
    if (result != -1) {
        m_length += static_cast<uint32_t>(result);
    }
    return static_cast<long>(result);
}

void VitrelTxMessageStream::UpdateSize(unsigned n)
{
    if (m_length < 6) {
        return;
    }
    for (unsigned b = 0; b < 4; ++b) {
        m_buffer[2 + b] = static_cast<unsigned char>(n >> (8 * b));
    }
}
