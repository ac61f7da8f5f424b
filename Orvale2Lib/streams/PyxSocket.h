#ifndef OV2_PYXSOCKET_H
#define OV2_PYXSOCKET_H

#include <cstdint>

namespace OV2 {

// A connected byte channel of a console transport.
class PyxSocket {
public:
    PyxSocket() = default;
    PyxSocket(const PyxSocket&) = delete;
    PyxSocket& operator=(const PyxSocket&) = delete;
    virtual ~PyxSocket() = default;

    // Blocks until at least one byte is there; returns how many (1 to length)
    // were placed in the buffer. SocketException when the channel fails or
    // the peer has closed it.
    virtual uint32_t blockingRead(uint8_t* buffer, uint32_t length) = 0;
    // Returns how many bytes (1 to length) the channel took; it may take
    // fewer than given. SocketException when the channel fails.
    virtual uint32_t blockingWrite(const uint8_t* buffer, uint32_t length) = 0;
};

} // namespace OV2

#endif
