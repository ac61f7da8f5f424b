#ifndef TOLVANE_CSOCKETPORT_H
#define TOLVANE_CSOCKETPORT_H

#include <boost/asio/ip/tcp.hpp>
#include <cstdint>

#include "ports/AsyncReadPort.h"

// A byte port whose far end is a TCP peer: Open connects, received bytes go to
// the listener in chunks of at most 128 bytes, Write sends bytes as they are.
class CSocketPort : public AsyncReadPort<boost::asio::ip::tcp::socket> {
public:
    CSocketPort();

    // Connects to a numeric IPv6 or IPv4 address (no name look-up: any other
    // host text throws the networking library's error) and starts reading.
    // False when the connection cannot be made or the port is already open.
    bool Open(const char* host, int32_t port);
    // Sends all bytes, blocking; the networking library's error when the
    // connection fails. Does nothing on a closed port.
    void Write(const char* data, unsigned long count) override;
};

#endif
