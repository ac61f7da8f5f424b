#include "transports/BoostSocket.h"

#include <algorithm>
#include <cerrno>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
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
    // Each send takes what the connection has room for. The kernel reports
    // room (POLLOUT) only once a good part of its send buffer is free, so a
    // peer that reads slowly but steadily could wait past the limit for that
    // while it takes bytes all along: the wait is cut into slices, and after
    // each the bytes still unsent in the kernel show whether the peer took
    // any. The limit counts from the last byte taken.
    using Clock = std::chrono::steady_clock;
    const bool limited = m_stallLimit.count() > 0;
    const int sliceMs = limited ? static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
                                      m_stallLimit.count() / STALL_SLICES, 1, MAX_SLICE_MS))
                                : -1;
    auto lastTaken = Clock::now();
    int unsentBefore = -1;
    uint32_t sent = 0;
    while (sent < length) {
        if (m_closed)
            throw SocketException();
        const ssize_t taken =
            ::send(m_socket->native_handle(), buffer + sent, length - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (taken > 0) {
            sent += static_cast<uint32_t>(taken);
            m_progress += static_cast<uint64_t>(taken);
            lastTaken = Clock::now();
            unsentBefore = -1;
            continue;
        }
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw SocketException();
        if (limited && unsentBefore < 0)
            unsentBefore = unsentBytes();
        pollfd entry{m_socket->native_handle(), POLLOUT, 0};
        const int ready = ::poll(&entry, 1, sliceMs);
        if (ready < 0 && errno != EINTR)
            throw SocketException();
        if (ready != 0 || !limited)
            continue;
        const int unsent = unsentBytes();
        if (unsent >= 0 && unsent < unsentBefore) {
            ++m_progress; // the peer took bytes the kernel held
            lastTaken = Clock::now();
        }
        unsentBefore = unsent;
        if (Clock::now() - lastTaken >= m_stallLimit) {
            m_stalled = true;
            throw SocketException();
        }
    }
    return length;
}

int BoostSocket::unsentBytes() const
{
    int unsent = 0;
    return ::ioctl(m_socket->native_handle(), SIOCOUTQ, &unsent) == 0 ? unsent : -1;
}

uint32_t BoostSocket::tryWrite(const uint8_t* buffer, uint32_t length)
{
    if (length == 0)
        return 0;
    for (;;) {
        const ssize_t sent = ::send(m_socket->native_handle(), buffer, length, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) {
            m_progress += static_cast<uint64_t>(sent);
            return static_cast<uint32_t>(sent);
        }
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
