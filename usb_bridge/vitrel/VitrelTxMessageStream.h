#ifndef USBBRIDGE_VITRELTXMESSAGESTREAM_H
#define USBBRIDGE_VITRELTXMESSAGESTREAM_H

#include <cstdint>

// The frame being sent, in one buffer reused for every frame. Nothing is ever
// written past the buffer: a value that does not fit marks the frame as
// overflowed, and the send refuses such a frame.
class VitrelTxMessageStream {
public:
    static constexpr uint32_t kBufferSize = 8192;

    VitrelTxMessageStream();
    ~VitrelTxMessageStream();
    VitrelTxMessageStream(const VitrelTxMessageStream&) = delete;
    VitrelTxMessageStream& operator=(const VitrelTxMessageStream&) = delete;

    void Clear();
    void writeShort(short value);
    void writeInt(int value);
    void writeInt64(long long value);
    void writeByte(char value);
    void writeBool(bool value);
    // Appends up to n bytes; how many fitted.
    uint32_t write(const void* data, unsigned n);
    // Reads up to n bytes of the descriptor straight into the frame: the read's result.
    long writeFromFile(int fd, unsigned n);
    // Stores n in the header's payload length.
    void UpdateSize(unsigned n);

    const unsigned char* data() const { return m_buffer; }
    uint32_t length() const { return m_length; }
    uint32_t space() const { return kBufferSize - m_length; }
    bool overflowed() const { return m_overflowed; }

private:
    void writeLittleEndian(unsigned long long value, unsigned width);

    unsigned char* m_buffer;
    uint32_t m_length = 0;
    bool m_overflowed = false;
};

#endif
