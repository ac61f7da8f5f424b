#include "brisant/BrisantAddress.h"

#include <cstdint>
#include <cstdio>
#include <string>

CBrisantAddress::CBrisantAddress(char const* bytes, unsigned int n) { InitFromBytes(bytes, n); }

CBrisantAddress::CBrisantAddress(Tolvane::String const& text)
{
    const unsigned int n = text.length() / 2;
    char bytes[kMaxSize + 1];
    if (n > kMaxSize) {
        std::fprintf(stderr, "CBrisantAddress: text of %u bytes is longer than %u\n", n, kMaxSize);
        Clear();
        return;
    }
    for (unsigned int i = 0; i < n; ++i) {
        bytes[i] =
            static_cast<char>((AsciiToNibble(text.c_str()[2 * i]) << 4) | AsciiToNibble(text.c_str()[2 * i + 1]));
    }
    InitFromBytes(bytes, n);
}

CBrisantAddress::CBrisantAddress(unsigned int value)
{
    m_size = 0;
    for (unsigned int i = 0; i < 5; ++i) {
        m_storage[i] = static_cast<unsigned char>((value >> (7 * i)) & 0x7F);
    }
    m_size = 5;
}

CBrisantAddress::CBrisantAddress(void const* pointer)
    : CBrisantAddress(static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(pointer)))
{
}

void CBrisantAddress::Clear()
{
    m_size = 0;
    for (auto& b : m_storage) {
        b = 0;
    }
}

void CBrisantAddress::InitFromBytes(char const* bytes, unsigned int n)
{
    Clear();
    if (n > kMaxSize) {
        std::fprintf(stderr, "InitFromBytes: address of %u bytes is longer than %u\n", n, kMaxSize);
        return;
    }
    m_size = n;
    bool highBit = false;
    for (unsigned int i = 0; i < n; ++i) {
        const char b = bytes[n - 1 - i];
        m_storage[i] = static_cast<unsigned char>(b);
        highBit = highBit || (b & 0x80) != 0;
    }
    if (highBit) {
        std::string text;
        char item[16];
        for (unsigned int i = 0; i < n; ++i) {
            std::snprintf(item, sizeof item, "%02x, ", static_cast<unsigned int>(static_cast<int>(bytes[i])));
            text += item;
        }
        std::fprintf(stderr, "InitFromBytes: %s\n", text.c_str());
    }
}

unsigned int CBrisantAddress::Serialize(char* out) const
{
    for (unsigned int k = 0; k < GetSize(); ++k) {
        out[k] = static_cast<char>(WireByte(k));
    }
    return GetSize();
}

Tolvane::String CBrisantAddress::GetString() const
{
    char text[2 * kMaxSize];
    for (unsigned int k = 0; k < GetSize(); ++k) {
        text[2 * k] = NibbleToAscii(static_cast<char>(WireByte(k) >> 4));
        text[2 * k + 1] = NibbleToAscii(static_cast<char>(WireByte(k) & 0x0F));
    }
    return GetSize() == 0 ? Tolvane::String() : Tolvane::String(text, 2 * GetSize());
}

unsigned int CBrisantAddress::GetUint() const
{
    if (GetSize() < 5) {
        return 0;
    }
    unsigned int value = 0;
    for (unsigned int i = 0; i < 5; ++i) {
        value |= static_cast<unsigned int>(m_storage[GetSize() - 5 + i] & 0x7F) << (7 * i);
    }
    return value;
}

void const* CBrisantAddress::GetPtr() const
{
    return reinterpret_cast<void const*>(static_cast<std::uintptr_t>(GetUint()));
}

bool CBrisantAddress::operator==(CBrisantAddress const& other) const
{
    if (m_size != other.m_size) {
        return false;
    }
    for (unsigned int i = 0; i < GetSize(); ++i) {
        if (m_storage[i] != other.m_storage[i]) {
            return false;
        }
    }
    return true;
}

bool CBrisantAddress::operator<(CBrisantAddress const& other) const
{
    if (GetSize() != other.GetSize()) {
        return GetSize() < other.GetSize();
    }
    for (unsigned int k = 0; k < GetSize(); ++k) {
        if (WireByte(k) != other.WireByte(k)) {
            return WireByte(k) < other.WireByte(k);
        }
    }
    return false;
}

char CBrisantAddress::NibbleToAscii(char nibble) { return "0123456789abcdef"[nibble & 0x0F]; }

char CBrisantAddress::AsciiToNibble(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<char>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<char>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<char>(c - 'A' + 10);
    }
    return 0;
}

unsigned int CBrisantAddress::ComputeExpensiveCharsRequired(unsigned int n) { return (8 * n + 6) / 7; }

unsigned int CBrisantAddress::GetCharsRequired(unsigned int n)
{
    // Filled once, safely against concurrent first calls.
    static const struct Table {
        unsigned int chars[9];
        Table()
        {
            for (unsigned int i = 0; i < 9; ++i) {
                chars[i] = ComputeExpensiveCharsRequired(i);
            }
        }
    } table;
    return n < 9 ? table.chars[n] : ComputeExpensiveCharsRequired(n);
}
