/*
 * Wraps blocking socket calls so that error codes become a SocketException.
 */
#include "servers/QbBoostSocket.h"

#include <boost/asio/write.hpp>

#include "servers/SocketException.h"

int QbBoostSocket::blockingRead(char* buffer, uint32_t size)
{
    // A zero-size read yields 0 bytes, which the check below would otherwise treat as a failure.
    if (size == 0)
        return 0;
    boost::system::error_code error;
    // Returns as soon as some bytes are there, so a count below size is normal and callers must
    // use the returned count.
    const std::size_t count = socket->read_some(boost::asio::buffer(buffer, size), error);
    if (error || count == 0)
        throw SocketException();
    return static_cast<int>(count);
}

int QbBoostSocket::blockingWrite(const char* data, uint32_t size)
{
    if (size == 0)
        return 0;
    // A short send is completed here, so callers never resend a remainder.
    boost::system::error_code error;
    const std::size_t count = boost::asio::write(*socket, boost::asio::buffer(data, size), error);
    if (error)
        throw SocketException();
    return static_cast<int>(count);
}
