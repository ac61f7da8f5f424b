#ifndef OV2_BOOSTSOCKETBASE_H
#define OV2_BOOSTSOCKETBASE_H

#include "streams/PyxSocket.h"

namespace OV2 {

// A console transport that can be closed from another thread: close() makes a
// read or write blocked in another thread fail.
class BoostSocketBase : public PyxSocket {
public:
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

} // namespace OV2

#endif
