#ifndef TOLVANE_RXMESSAGESTREAM_H
#define TOLVANE_RXMESSAGESTREAM_H

#include "brisant/BrisantAddress.h"
#include "brisant/Coordinate.h"
#include "strings/TolvaneString.h"

// Reassembles one received message from the blocks a port delivers, in a
// fixed 138-byte buffer (up to 10 address bytes, the 7 header bytes and 121
// payload bytes), then reads it from its first byte.
//
// Readers never read past the stored bytes: a read that does not fit, a text
// without its 0 byte or an address length above 12 (or beyond the message)
// reads nothing, returns 0 or empty and marks the stream failed (ReadFailed),
// so the caller can refuse the message.
class RxMessageStream {
public:
    static constexpr unsigned int kCapacity = 138;
    static constexpr unsigned int kMaxAddress = 10;
    static constexpr unsigned int kHeaderSize = 7;
    static constexpr unsigned int kMaxPayload = 121;

    RxMessageStream() = default;
    RxMessageStream(const RxMessageStream&) = delete;
    RxMessageStream& operator=(const RxMessageStream&) = delete;

    // Stores bytes of the message; returns how many of src it consumed. Bytes
    // after a complete message are not consumed; a valid stream takes none.
    unsigned int Write(char const* src, unsigned int n);

    char ReadByte();
    bool ReadBool();
    short ReadInt16();
    int ReadInt32();
    float ReadFloat();
    Coordinate ReadCoordinate();
    // The 0-terminated text inside the buffer; "" when unterminated.
    char const* ReadCString();
    Tolvane::String ReadString();
    // One length byte, then that many address bytes.
    CBrisantAddress ReadAddress();
    CBrisantAddress ReadAddress(unsigned int n);
    // Copies n bytes, or those left; returns the number copied.
    unsigned int Read(void* destination, unsigned int n);
    // The bytes at the read position, or null when fewer than n are left.
    char const* ReadRawData(unsigned int n);
    char PeekByte(unsigned int i) const;
    int PeekInt32(unsigned int i) const;
    unsigned int GetNumBytesWithMsbCleared() const;

    bool IsValid() const { return m_valid != 0; }
    bool IsAsynchronous() const { return false; }
    bool ReadFailed() const { return m_readFailed; }
    void Clear();

    unsigned int GetCount() const { return m_count; }
    unsigned int GetAddressLength() const { return m_addressLength; }
    unsigned int GetReadPosition() const { return m_readPosition; }
    unsigned int GetPayloadSize() const { return m_payloadSize; }
    char const* GetBuffer() const { return m_buffer; }
    RxMessageStream* GetNext() const { return m_next; }
    void SetNext(RxMessageStream* next) { m_next = next; }

private:
    bool Take(unsigned int n);
    unsigned int Left() const { return m_count - m_readPosition; }
    unsigned int Little(unsigned int at, unsigned int bytes) const;
    // A little-endian integer of that many bytes, or 0 when they are not there.
    unsigned int ReadLittle(unsigned int bytes);

    char m_buffer[kCapacity] = {};
    unsigned int m_readPosition = 0;
    unsigned int m_count = 0;
    unsigned int m_addressLength = 0;
    int m_valid = 0;
    int m_addressComplete = 0;
    int m_headerParsed = 0;
    unsigned int m_payloadSize = 0;
    bool m_readFailed = false;
    RxMessageStream* m_next = nullptr;
};

#endif
