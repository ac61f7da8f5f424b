#include "transports/BoostSocket.h"

#include <cerrno>
#include <poll.h>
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
    // Each send takes what the connection has room for; between them the
    // wait for room is bounded by the stall limit, counted from the last
    // byte taken.
    const int waitMs = m_stallLimit.count() > 0 ? static_cast<int>(m_stallLimit.count()) : -1;
    uint32_t sent = 0;
    while (sent < length) {
        if (m_closed)
            throw SocketException();
        const ssize_t taken =
            ::send(m_socket->native_handle(), buffer + sent, length - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (taken > 0) {
            sent += static_cast<uint32_t>(taken);
            continue;
        }
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw SocketException();
        pollfd entry{m_socket->native_handle(), POLLOUT, 0};
        const int ready = ::poll(&entry, 1, waitMs);
        if (ready == 0) {
            m_stalled = true;
            throw SocketException();
        }
        if (ready < 0 && errno != EINTR)
            throw SocketException();
    }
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
