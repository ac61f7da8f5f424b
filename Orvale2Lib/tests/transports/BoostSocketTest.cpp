#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "exceptions/Exceptions.h"
#include "transports/BoostSocket.h"

namespace OV2 {
namespace {

using boost::asio::ip::tcp;
using namespace std::chrono_literals;

// A connected loopback pair: the transport under test and its raw peer.
struct TcpPair : ::testing::Test {
    boost::asio::io_context io;
    tcp::acceptor acceptor{io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)};
    tcp::socket peer{io};
    std::unique_ptr<BoostSocket> transport;

    void SetUp() override
    {
        auto* socket = new tcp::socket(io);
        transport = std::make_unique<BoostSocket>(socket);
        socket->connect(acceptor.local_endpoint());
        acceptor.accept(peer);
    }
};

TEST_F(TcpPair, ReadReturnsWhatArrivedAndZeroForAnEmptyRequest)
{
    boost::asio::write(peer, boost::asio::buffer("abc", 3));
    uint8_t buffer[16];
    EXPECT_EQ(transport->blockingRead(buffer, 0), 0u);
    uint32_t got = 0;
    while (got < 3)
        got += transport->blockingRead(buffer + got, sizeof buffer - got);
    EXPECT_EQ(std::string(buffer, buffer + 3), "abc");
}

TEST_F(TcpPair, WriteSendsEveryByteOfALargeBuffer)
{
    // Far more than the socket buffers hold, so the kernel takes it in parts.
    std::vector<uint8_t> data(8 * 1024 * 1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 31);
    auto reader = std::async(std::launch::async, [&] {
        std::vector<uint8_t> received(data.size());
        boost::asio::read(peer, boost::asio::buffer(received));
        return received;
    });
    const uint32_t written = transport->blockingWrite(data.data(), static_cast<uint32_t>(data.size()));
    if (written != data.size())
        transport->close(); // ends the reader, which waits for the rest
    EXPECT_EQ(written, data.size());
    EXPECT_EQ(reader.get(), data);
}

TEST_F(TcpPair, PeerClosingIsASocketException)
{
    peer.close();
    uint8_t buffer[4];
    EXPECT_THROW(transport->blockingRead(buffer, sizeof buffer), SocketException);
    // Writing to a closed peer fails as well, and never kills the program.
    std::vector<uint8_t> data(1024 * 1024);
    EXPECT_THROW(for (int i = 0; i < 64; ++i) transport->blockingWrite(data.data(), static_cast<uint32_t>(data.size())),
                 SocketException);
}

TEST_F(TcpPair, CloseWakesABlockedReadAndIsRepeatable)
{
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[4];
        try {
            transport->blockingRead(buffer, sizeof buffer);
        } catch (const SocketException&) {
            return true;
        }
        return false;
    });
    EXPECT_EQ(reader.wait_for(10ms), std::future_status::timeout);
    transport->close();
    const bool woken = reader.wait_for(2s) == std::future_status::ready;
    if (!woken)
        peer.close(); // the peer's end ends the read, so the reader can be waited for
    ASSERT_TRUE(woken);
    EXPECT_TRUE(reader.get());
    EXPECT_FALSE(transport->isOpen());
    transport->close();
    uint8_t byte = 0;
    EXPECT_THROW(transport->blockingWrite(&byte, 1), SocketException);
}

TEST_F(TcpPair, CloseEndsBothStreamsButKeepsTheDescriptorUntilTheTransportGoes)
{
    boost::asio::write(peer, boost::asio::buffer("late", 4));
    const int descriptor = transport->socket().native_handle();
    transport->close();

    uint8_t byte = 0;
    EXPECT_THROW(transport->blockingRead(&byte, 1), SocketException) << "bytes that came before the close stay unread";
    EXPECT_THROW(transport->blockingWrite(&byte, 1), SocketException);
    EXPECT_FALSE(transport->isOpen());
    boost::system::error_code error;
    peer.read_some(boost::asio::buffer(&byte, 1), error);
    EXPECT_EQ(boost::asio::error::eof, error) << "the peer sees the end of the stream";

    // A thread on its way into a read still finds this socket behind the
    // number, never a file opened after the close.
    EXPECT_NE(-1, ::fcntl(descriptor, F_GETFD));
    const int opened = ::open("/dev/null", O_RDONLY);
    EXPECT_NE(descriptor, opened);
    ::close(opened);
    transport.reset();
    EXPECT_EQ(-1, ::fcntl(descriptor, F_GETFD)) << "released with the transport";
}

// A loopback connection whose buffers are set before it is made (a receive
// buffer shrunk afterwards makes the kernel drop what it had announced room
// for): the transport's side sends, the peer's side receives.
struct SizedPair {
    SizedPair(int sendBuffer, int receiveBuffer)
    {
        listener.open(tcp::v4());
        listener.set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer));
        listener.bind(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
        listener.listen();
        auto* socket = new tcp::socket(io);
        socket->open(tcp::v4());
        socket->set_option(boost::asio::socket_base::send_buffer_size(sendBuffer));
        transport = std::make_unique<BoostSocket>(socket);
        socket->connect(listener.local_endpoint());
        listener.accept(peer);
    }

    boost::asio::io_context io;
    tcp::acceptor listener{io};
    tcp::socket peer{io};
    std::unique_ptr<BoostSocket> transport;
};

// Writes the bytes on a thread of its own; the future tells whether the write
// failed with SocketException.
std::future<bool> writeFailsAsync(BoostSocket& transport, const std::vector<uint8_t>& bytes)
{
    return std::async(std::launch::async, [&transport, &bytes] {
        try {
            transport.blockingWrite(bytes.data(), static_cast<uint32_t>(bytes.size()));
        } catch (const SocketException&) {
            return true;
        }
        return false;
    });
}

// The longest time the transport's progress stayed the same while it is
// watched: from the start until stop().
class ProgressWatch {
public:
    explicit ProgressWatch(const BoostSocket& transport)
        : m_watch(std::async(std::launch::async, [this, &transport] {
              using Clock = std::chrono::steady_clock;
              uint64_t seen = transport.progress();
              auto since = Clock::now();
              Clock::duration longest{0};
              while (!m_stop) {
                  std::this_thread::sleep_for(2ms);
                  const auto now = Clock::now();
                  if (transport.progress() != seen) {
                      seen = transport.progress();
                      since = now;
                  }
                  longest = std::max(longest, now - since);
              }
              return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
          }))
    {
    }
    ~ProgressWatch() { m_stop = true; }

    std::chrono::milliseconds stop()
    {
        m_stop = true;
        return m_watch.get();
    }

private:
    std::atomic<bool> m_stop{false};
    std::future<std::chrono::milliseconds> m_watch;
};

// With a stall limit, a write fails once the peer has taken nothing for it,
// and says so; a peer that keeps taking a little, if slowly, is waited for
// however long the whole write takes, and its progress shows within each
// limit. That holds also where the peer takes far less per limit than the
// kernel waits to have free before it reports room: a send buffer of 208 KiB
// read 4 kB every 25 ms (some kernels report room only every 400 ms or so
// then), and a send buffer cut once the kernel holds what the write gave it
// first, so that the kernel has room again only once nearly all of it has
// gone (some two seconds of the peer's reading).
TEST(BoostSocketStall, AWriteFailsOnlyWhenThePeerTakesNothingForTheStallLimit)
{
    const struct {
        const char* what;
        int sendBuffer;
        int receiveBuffer;
        size_t bytes;
        std::chrono::milliseconds limit;
        std::chrono::milliseconds pause;
        bool cutSendBuffer;
    } cases[] = {
        {"small buffers", 4096, 4096, 128 * 1024, 1000ms, 60ms, false},
        {"a large send buffer", 212992, 4096, 640 * 1024, 600ms, 25ms, false},
        {"a large send buffer, a short limit", 212992, 4096, 640 * 1024, 300ms, 25ms, false},
        {"the kernel's room held back past the limit", 212992, 4096, 640 * 1024, 300ms, 25ms, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SizedPair pair(c.sendBuffer, c.receiveBuffer);
        BoostSocket& transport = *pair.transport;
        transport.setWriteStallLimit(c.limit);
        // The write lasts well past the limit but never waits that long for
        // a byte.
        std::vector<uint8_t> data(c.bytes, 'x');
        auto reader = std::async(std::launch::async, [&] {
            std::vector<uint8_t> buffer(4096);
            size_t got = 0;
            boost::system::error_code error;
            while (got < data.size() && !error) {
                std::this_thread::sleep_for(c.pause);
                got += pair.peer.read_some(boost::asio::buffer(buffer), error);
            }
            return got;
        });
        const auto begin = std::chrono::steady_clock::now();
        const uint64_t progress = transport.progress();
        ProgressWatch watch(transport);
        auto writeFails = writeFailsAsync(transport, data);
        if (c.cutSendBuffer) {
            const auto taken = std::chrono::steady_clock::now() + 10s;
            while (transport.progress() == progress && std::chrono::steady_clock::now() < taken)
                std::this_thread::sleep_for(1ms);
            const int small = 4096;
            ASSERT_EQ(0, ::setsockopt(transport.socket().native_handle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small));
        }
        EXPECT_FALSE(writeFails.get()) << "the write failed";
        EXPECT_LT(watch.stop().count(), c.limit.count()) << "the longest time without progress, in ms";
        EXPECT_GT(std::chrono::steady_clock::now() - begin, c.limit) << "the write waited for the reader";
        EXPECT_GE(transport.progress() - progress, data.size());
        if (transport.writeStalled())
            transport.close(); // ends the reader
        EXPECT_EQ(data.size(), reader.get());
        EXPECT_FALSE(transport.writeStalled());

        // Now the peer reads nothing.
        transport.setWriteStallLimit(200ms);
        std::vector<uint8_t> more(8 * 1024 * 1024, 'y');
        auto writer = writeFailsAsync(transport, more);
        const bool ended = writer.wait_for(30s) == std::future_status::ready;
        if (!ended)
            pair.peer.close(); // the peer's end ends the write, so the writer can be waited for
        ASSERT_TRUE(ended);
        EXPECT_TRUE(writer.get());
        EXPECT_TRUE(transport.writeStalled());
    }
}

} // namespace
} // namespace OV2
