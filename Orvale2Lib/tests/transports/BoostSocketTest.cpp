#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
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
    EXPECT_EQ(transport->blockingWrite(data.data(), static_cast<uint32_t>(data.size())), data.size());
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
    ASSERT_EQ(reader.wait_for(2s), std::future_status::ready);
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

// With a stall limit, a write fails once the peer has taken nothing for it,
// and says so; a peer that keeps taking a little, if slowly, is waited for
// however long the whole write takes.
TEST(BoostSocketStall, AWriteFailsOnlyWhenThePeerTakesNothingForTheStallLimit)
{
    // Small buffers on both sides, set before the connection is made (a
    // receive buffer shrunk afterwards makes the kernel drop what it had
    // announced room for).
    const int small = 4096;
    boost::asio::io_context io;
    tcp::acceptor listener(io);
    listener.open(tcp::v4());
    listener.set_option(boost::asio::socket_base::receive_buffer_size(small));
    listener.bind(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    listener.listen();
    auto* socket = new tcp::socket(io);
    socket->open(tcp::v4());
    socket->set_option(boost::asio::socket_base::send_buffer_size(small));
    BoostSocket transport(socket);
    socket->connect(listener.local_endpoint());
    tcp::socket peer(io);
    listener.accept(peer);
    transport.setWriteStallLimit(1000ms);

    // Some 128 kB read 4 kB at a time, 60 ms apart: the write
    // lasts well past the limit but never waits that long for a byte.
    std::vector<uint8_t> data(128 * 1024, 'x');
    auto reader = std::async(std::launch::async, [&] {
        std::vector<uint8_t> buffer(small);
        size_t got = 0;
        while (got < data.size()) {
            std::this_thread::sleep_for(60ms);
            got += peer.read_some(boost::asio::buffer(buffer));
        }
        return got;
    });
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(data.size(), transport.blockingWrite(data.data(), static_cast<uint32_t>(data.size())));
    EXPECT_GT(std::chrono::steady_clock::now() - begin, 1000ms) << "the write waited for the reader";
    EXPECT_EQ(data.size(), reader.get());
    EXPECT_FALSE(transport.writeStalled());

    // Now the peer reads nothing.
    transport.setWriteStallLimit(200ms);
    std::vector<uint8_t> more(8 * 1024 * 1024, 'y');
    auto writer = std::async(std::launch::async, [&] {
        try {
            transport.blockingWrite(more.data(), static_cast<uint32_t>(more.size()));
        } catch (const SocketException&) {
            return true;
        }
        return false;
    });
    ASSERT_EQ(std::future_status::ready, writer.wait_for(30s));
    EXPECT_TRUE(writer.get());
    EXPECT_TRUE(transport.writeStalled());
}

} // namespace
} // namespace OV2
