#ifndef TOLVANE_IPORT_H
#define TOLVANE_IPORT_H

class IPortListener;

// A byte-stream port: whole writes out, blocks of received bytes to one
// listener.
class IPort {
public:
    // Sends count bytes as one unit.
    virtual void Write(char const* data, unsigned long count) = 0;
    // The single receiver of incoming data; not owned.
    virtual void SetListener(IPortListener* listener) = 0;
    virtual ~IPort() = default;
};

#endif
