#ifndef TOLVANE_QBBOOSTSOCKET_H
#define TOLVANE_QBBOOSTSOCKET_H

#include <boost/asio/ip/tcp.hpp>
#include <cstdint>

// Blocking read and write on a connected TCP socket (not owned). Every
// failure, the peer's end of stream included, is a SocketException.
class QbBoostSocket {
public:
    explicit QbBoostSocket(boost::asio::ip::tcp::socket* tcpSocket) : socket(tcpSocket) {}
    virtual ~QbBoostSocket() = default;

    // One receive of at most size bytes; returns how many came (at least 1;
    // 0 only for a size of 0).
    virtual int blockingRead(char* buffer, uint32_t size);
    // Sends all size bytes; returns size.
    virtual int blockingWrite(const char* data, uint32_t size);

private:
    boost::asio::ip::tcp::socket* socket;
};

#endif
