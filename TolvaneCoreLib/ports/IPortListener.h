#ifndef TOLVANE_IPORTLISTENER_H
#define TOLVANE_IPORTLISTENER_H

// Receiver of a port's data.
class IPortListener {
public:
    // One block of received bytes, valid only during the call: copy what you keep.
    virtual void OnDataReceived(char const* data, unsigned long count) = 0;
    virtual ~IPortListener() = default;
};

#endif
