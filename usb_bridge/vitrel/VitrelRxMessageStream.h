#ifndef USBBRIDGE_VITRELRXMESSAGESTREAM_H
#define USBBRIDGE_VITRELRXMESSAGESTREAM_H

#include <cstdint>
#include <stdexcept>

// Raised by a reader when a field reaches past the bytes the frame holds.
class VitrelDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One received frame: assembled from the USB blocks, then decoded field by
// field from its first header byte.
class VitrelRxMessageStream {
public:
    static constexpr uint32_t kBufferSize = 8192;
    static constexpr uint32_t kHeaderSize = 6;
    static constexpr uint32_t kMaxPayload = kBufferSize - kHeaderSize;

    VitrelRxMessageStream();
    ~VitrelRxMessageStream();
    VitrelRxMessageStream(const VitrelRxMessageStream&) = delete;
    VitrelRxMessageStream& operator=(const VitrelRxMessageStream&) = delete;

    // Stores bytes of the frame being assembled; how many of n it took (never
    // beyond the frame's end). A header announcing too long a payload drops
    // the frame: WasRejected tells the caller.
    uint32_t write(const unsigned char* data, unsigned n);
    bool WasRejected() const { return m_rejected; }
    int IsValid() const { return m_complete; }
    void Clear();

    // Decoders at the read position. Each checks the bytes the frame holds and
    // raises VitrelDecodeError rather than read past them.
    int16_t readShort();
    int32_t readInt();
    int64_t readInt64();
    int8_t readByte();
    bool readBool();
    const unsigned char* GetRawData(unsigned n);
    // Copies up to n bytes; fewer (with a message) when the frame has less.
    uint32_t read(void* destination, unsigned n);
    // Frame bytes not yet decoded.
    uint32_t remaining() const { return m_fill - m_readPosition; }

    VitrelRxMessageStream* next = nullptr; // used by the queues only

private:
    const unsigned char* take(unsigned width);

    unsigned char* m_buffer;
    uint32_t m_readPosition = 0;
    uint32_t m_fill = 0;
    int m_complete = 0;
    int m_headerSeen = 0;
    uint32_t m_payloadLength = 0;
    bool m_rejected = false;
};

#endif
