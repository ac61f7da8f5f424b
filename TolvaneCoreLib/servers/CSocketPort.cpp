/*
 * Connects to a numeric TCP address and sends bytes unframed, while the inherited read chain
 * delivers what arrives.
 */
#include "servers/CSocketPort.h"

#include <boost/asio/write.hpp>

using boost::asio::ip::tcp;

CSocketPort::CSocketPort() : AsyncReadPort("socket-read") {}

bool CSocketPort::Open(const char* host, int32_t port)
{
    if (stream.is_open() || port < 0 || port > 65535)
        return false;
    boost::system::error_code error;
    boost::asio::ip::address address = boost::asio::ip::make_address_v6(host, error);
    if (error)
        address = boost::asio::ip::make_address_v4(host); // throws for anything else
    stream.connect(tcp::endpoint(address, static_cast<uint16_t>(port)), error);
    // connect opens the socket itself, and a failed attempt leaves it open. Without the close, the
    // is_open test would make every later Open return false.
    if (error) {
        boost::system::error_code ignored;
        stream.close(ignored);
        return false;
    }
    startReading();
    return true;
}

void CSocketPort::Write(const char* data, unsigned long count)
{
    if (!stream.is_open())
        return;
    boost::asio::write(stream, boost::asio::buffer(data, count));
}
