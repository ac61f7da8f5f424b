#ifndef OV2_BOOSTSOCKET_H
#define OV2_BOOSTSOCKET_H

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <memory>

#include "transports/BoostSocketBase.h"

namespace OV2 {

// A console transport over one TCP connection. Every failure, the peer's
// end of stream included, is a SocketException.
class BoostSocket : public BoostSocketBase {
public:
    // Takes ownership of the socket, which may be connected later.
    explicit BoostSocket(boost::asio::ip::tcp::socket* socket);
    ~BoostSocket() override;

    // One receive: 1 to length bytes (0 at once for a length of 0).
    uint32_t blockingRead(uint8_t* buffer, uint32_t length) override;
    // Sends every byte before it returns length; a connection that cannot
    // take them all fails, and so does one that takes nothing for the write
    // stall limit.
    uint32_t blockingWrite(const uint8_t* buffer, uint32_t length) override;
    // A send that does not wait; a failed connection is a SocketException.
    uint32_t tryWrite(const uint8_t* buffer, uint32_t length) override;
    // Shuts the connection down both ways, which wakes a read or write
    // blocked in another thread and ends the peer's stream; every later read
    // and write fails. Errors are ignored. The descriptor itself is released
    // by the destructor only: a thread still on its way into a read or write
    // must never reach a number the system has meanwhile given to another
    // file, and it must not see the socket object change under it.
    void close() override;
    bool isOpen() const override;
    // How long a write may wait without the peer taking a byte before it
    // fails; zero (the default) waits as long as the connection lasts.
    void setWriteStallLimit(std::chrono::milliseconds limit) { m_stallLimit = limit; }
    std::chrono::milliseconds writeStallLimit() const { return m_stallLimit; }
    // Whether a write failed because the peer took nothing for the limit.
    bool writeStalled() const { return m_stalled; }
    // Grows whenever the peer is seen taking bytes (the kernel takes more,
    // or sends some of what it held), also in the middle of a write.
    uint64_t progress() const { return m_progress; }

    boost::asio::ip::tcp::socket& socket() { return *m_socket; }

private:
    // A write waits for room in slices of the limit (at most MAX_SLICE_MS),
    // after each of which it looks at what the kernel still holds.
    static constexpr int STALL_SLICES = 10;
    static constexpr int MAX_SLICE_MS = 200;

    // Bytes the kernel holds that the peer has not taken (-1: unknown).
    int unsentBytes() const;

    std::unique_ptr<boost::asio::ip::tcp::socket> m_socket;
    std::atomic<bool> m_closed{false};
    std::chrono::milliseconds m_stallLimit{0};
    std::atomic<bool> m_stalled{false};
    std::atomic<uint64_t> m_progress{0};
};

} // namespace OV2

#endif
