#ifndef TOLVANE_TXMESSAGESTREAM_H
#define TOLVANE_TXMESSAGESTREAM_H

#include <memory>
#include <string>

#include "brisant/BrisantAddress.h"
#include "brisant/Coordinate.h"

// Builds one message, address included, in a fixed 128-byte buffer; integers
// and floats little-endian. A writer that does not fit prints "Buffer full,
// discarding bytes" and marks the stream overflowed: a fixed-size item is not
// written at all, a text is cut to fill the buffer, raw bytes are written as
// far as they fit. An overflowed message must not be sent (Message::Serialize
// fails it).
class TxMessageStream {
public:
    static constexpr unsigned int kCapacity = 128;

    TxMessageStream();

    void WriteByte(char value);
    void WriteBool(bool value);
    void WriteInt16(short value);
    void WriteInt32(int value);
    void WriteFloat(float const& value);
    void WriteCoordinate(Coordinate const& value);
    void WriteString(char const* text);
    void WriteString(std::string const& text);
    // With the flag: one byte of size, then the bytes in wire order.
    void WriteAddress(CBrisantAddress const& address, bool withLength);
    // Returns the number of bytes written.
    unsigned int Write(void const* data, unsigned int n);

    void Clear();
    bool IsClear() const { return m_count == 0; }
    // Writes size as 4 little-endian bytes at position (inside what is written).
    void UpdateSize(unsigned int position, unsigned int size);

    bool Overflowed() const { return m_overflowed; }
    char const* GetBuffer() const { return m_buffer.get(); }
    unsigned int GetCount() const { return m_count; }

private:
    bool Reserve(unsigned int n);
    void PutLittle(unsigned int value, unsigned int bytes);

    std::unique_ptr<char[]> m_buffer;
    unsigned int m_count = 0;
    bool m_overflowed = false;
};

#endif
