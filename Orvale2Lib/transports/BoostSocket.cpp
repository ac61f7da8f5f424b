#include "transports/BoostSocket.h"

#include <boost/asio/write.hpp>
#include <cerrno>
#include <sys/socket.h>

#include "exceptions/Exceptions.h"

namespace OV2 {

BoostSocket::BoostSocket(boost::asio::ip::tcp::socket* socket) : m_socket(socket) {}

BoostSocket::~BoostSocket()
{
    close();
    boost::system::error_code ignored;
    m_socket->close(ignored);
}

uint32_t BoostSocket::blockingRead(uint8_t* buffer, uint32_t length)
{
    if (length == 0)
        return 0;
    // Bytes that arrived before the close are not handed out after it.
    if (m_closed)
        throw SocketException();
    boost::system::error_code error;
    const std::size_t got = m_socket->receive(boost::asio::buffer(buffer, length), 0, error);
    if (error || got == 0)
        throw SocketException();
    return static_cast<uint32_t>(got);
}

uint32_t BoostSocket::blockingWrite(const uint8_t* buffer, uint32_t length)
{
    boost::system::error_code error;
    // The library's send on this host never raises SIGPIPE; write() repeats
    // it until every byte has gone, so a partial send loses nothing.
    const std::size_t sent = boost::asio::write(*m_socket, boost::asio::buffer(buffer, length), error);
    if (error || sent != length)
        throw SocketException();
    return length;
}

uint32_t BoostSocket::tryWrite(const uint8_t* buffer, uint32_t length)
{
    if (length == 0)
        return 0;
    for (;;) {
        const ssize_t sent = ::send(m_socket->native_handle(), buffer, length, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0)
            return static_cast<uint32_t>(sent);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        throw SocketException();
    }
}

void BoostSocket::close()
{
    // A socket not yet opened has nothing to end (it may still be connected).
    if (!m_socket->is_open() || m_closed.exchange(true))
        return;
    boost::system::error_code ignored;
    m_socket->shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
}

bool BoostSocket::isOpen() const { return !m_closed && m_socket->is_open(); }

} // namespace OV2
