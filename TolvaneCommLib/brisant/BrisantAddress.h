#ifndef TOLVANE_BRISANTADDRESS_H
#define TOLVANE_BRISANTADDRESS_H

#include <cstdint>

#include "strings/TolvaneString.h"

// The address of a DSP object: up to 12 bytes, each with bit 7 clear, so that
// on the wire the first byte with bit 7 set (the message type) ends it. The
// bytes are kept in reverse of their wire order.
//
// A 32-bit value is five bytes, the most significant 7-bit group first. The
// text form is two lowercase hexadecimal digits per byte in wire order.
class CBrisantAddress {
public:
    static constexpr unsigned int kMaxSize = 12;

    CBrisantAddress() { Clear(); }
    // n bytes in wire order.
    CBrisantAddress(char const* bytes, unsigned int n);
    explicit CBrisantAddress(Tolvane::String const& text);
    explicit CBrisantAddress(unsigned int value);
    // The pointer's value in the 32-bit form; the host keeps its low 32 bits.
    explicit CBrisantAddress(void const* pointer);

    void Clear();
    // A byte with bit 7 set is reported on standard error and kept. More than
    // 12 bytes are reported and give the empty address.
    void InitFromBytes(char const* bytes, unsigned int n);

    unsigned int GetSize() const { return m_size & 0xFF; }
    // Writes the bytes in wire order; returns their number.
    unsigned int Serialize(char* out) const;
    Tolvane::String GetString() const;
    // The 32-bit value of the first five wire bytes; 0 for a shorter address.
    unsigned int GetUint() const;
    void const* GetPtr() const;

    bool operator==(CBrisantAddress const& other) const;
    bool operator!=(CBrisantAddress const& other) const { return !(*this == other); }
    // Shorter first, then byte by byte in wire order, unsigned.
    bool operator<(CBrisantAddress const& other) const;

    static char NibbleToAscii(char nibble);
    // 0 for a character that is no hexadecimal digit.
    static char AsciiToNibble(char c);
    // The 7-bit bytes that carry n 8-bit bytes.
    static unsigned int GetCharsRequired(unsigned int n);

private:
    static unsigned int ComputeExpensiveCharsRequired(unsigned int n);
    unsigned char WireByte(unsigned int k) const { return m_storage[GetSize() - 1 - k]; }

    uint32_t m_size = 0;
    unsigned char m_storage[kMaxSize] = {};
};

#endif
