#ifndef OV2_BOOSTSOCKETBASE_H
#define OV2_BOOSTSOCKETBASE_H

#include <cstdint>

#include "streams/PyxSocket.h"

namespace OV2 {

// A console transport that can be closed from another thread: close() makes a
// read or write blocked in another thread fail.
class BoostSocketBase : public PyxSocket {
public:
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Sends what the transport takes at once, without waiting: the bytes
    // taken (0 when it would have to wait). A transport that cannot send
    // without waiting takes nothing, so its owner queues everything.
    virtual uint32_t tryWrite(const uint8_t* buffer, uint32_t length)
    {
        (void)buffer;
        (void)length;
        return 0;
    }
};

} // namespace OV2

#endif
