#ifndef OV2_PYXSOCKETSTREAM_H
#define OV2_PYXSOCKETSTREAM_H

#include <cstdint>
#include <vector>

#include "streams/PyxStream.h"

namespace OV2 {

class PyxSocket;

// Buffers in front of a connected socket. The read side and the write side
// share nothing, so one thread may read while another writes; two readers or
// two writers need their owner's lock. Bytes written since the last flush()
// are dropped when the stream is destroyed.
class PyxSocketStream : public PyxStream {
public:
    // Announced lengths a peer may make us hold for one item.
    static constexpr uint64_t MAX_ANNOUNCED_LENGTH = 1024 * 1024;

    // The socket outlives the stream. Both sizes are at least 1.
    PyxSocketStream(PyxSocket& socket, uint32_t readBufferSize, uint32_t writeBufferSize);

    // Waits for the peer as needed; PyxStreamReadException when the socket fails.
    void read(void* buffer, uint32_t length) override;
    // Buffers the bytes, sending each time the buffer is full.
    void write(const void* buffer, uint32_t length) override;
    // Sends every buffered byte; PyxStreamWriteException when the socket
    // fails, keeping the bytes it did not take.
    void flush() override;
    // As the stream's, taking the bytes up to the delimiter from the buffer
    // at once instead of one by one.
    void readLine(std::string& line, char delimiter) override;
    // A peer can always send more, so an announced length is held to a cap.
    uint64_t available() const override;
    // True when the bytes already taken from the socket and not yet read
    // hold this byte (so reading up to it needs no wait).
    bool bufferHolds(uint8_t byte) const;

private:
    // With the buffer read to its end: waits for the next bytes.
    void refill();

    PyxSocket& m_socket;
    std::vector<uint8_t> m_readBuffer;
    uint32_t m_readFill = 0;
    uint32_t m_readPosition = 0;
    std::vector<uint8_t> m_writeBuffer;
    uint32_t m_writeFill = 0;
};

} // namespace OV2

#endif
