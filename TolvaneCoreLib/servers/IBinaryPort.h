#ifndef TOLVANE_IBINARYPORT_H
#define TOLVANE_IBINARYPORT_H

#include "ports/IPort.h"

// The byte port a binary socket server gives each client: Write takes what
// the client sent (a length of 0 once the client has gone), and the port
// delivers bytes for the client to its listener between Start and Stop.
class IBinaryPort : public IPort {
public:
    // The connection is up: begin delivering.
    virtual void Start() = 0;
    // The connection is going: stop delivering; no delivery may run or begin
    // once this has returned.
    virtual void Stop() = 0;
};

#endif
