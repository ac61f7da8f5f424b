/*
 * Runs CSocketPort against real TCP sockets on the loopback address, with Peer accepting the
 * connection that the port opens. What the test sends through Peer reaches the listener on another
 * thread, so the tests poll with eventually before they compare. What the port writes is read
 * straight from the peer's socket.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/system/system_error.hpp>
#include <stdexcept>
#include <string>

#include "servers/CSocketPort.h"
#include "tests/ports/RecordingListener.h"
#include "tests/servers/LoopbackClient.h"

using boost::asio::ip::tcp;

namespace {

// The far end of a socket port: a listener on a free loopback port.
class Peer {
public:
    // Port 0 lets the system choose a free port, which port() reads back.
    Peer() : acceptor(context, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)), socket(context) {}
    int port() const { return acceptor.local_endpoint().port(); }

    // Opens the port on this peer (listener first) and takes its connection.
    bool connect(CSocketPort& client, IPortListener* listener)
    {
        client.SetListener(listener);
        // The system completes the connection from the listening queue, so Open can return before
        // accept is called on this same thread. After a failed Open, accept would wait for a
        // connection that never comes, hence the early return.
        if (!client.Open("127.0.0.1", port()))
            return false;
        acceptor.accept(socket);
        return true;
    }
    void send(const std::string& bytes) { boost::asio::write(socket, boost::asio::buffer(bytes)); }

    // Declared first because the acceptor and the socket are built on it and must be destroyed
    // before it.
    boost::asio::io_context context;
    tcp::acceptor acceptor;
    tcp::socket socket;
};

TEST(CSocketPort, CarriesBytesBothWays)
{
    Peer peer;
    // Declared before the port, so the port is destroyed first and its listener is still there
    // while it ends.
    RecordingListener listener;
    CSocketPort port;
    ASSERT_TRUE(peer.connect(port, &listener));

    port.Write("abc", 3);
    std::string got(3, '\0');
    boost::asio::read(peer.socket, boost::asio::buffer(&got[0], got.size()));
    EXPECT_EQ("abc", got);

    const std::string bytes = everyByteValue();
    peer.send(bytes);
    EXPECT_TRUE(eventually([&] { return listener.received().size() >= bytes.size(); }));
    EXPECT_EQ(bytes, listener.received());
    // The 300 bytes therefore take at least three deliveries.
    EXPECT_LE(listener.largest(), 128u);
}

TEST(CSocketPort, ReadingEndsWhenThePeerCloses)
{
    Peer peer;
    RecordingListener listener;
    CSocketPort port;
    ASSERT_TRUE(peer.connect(port, &listener));
    peer.send("last");
    peer.socket.close();
    EXPECT_TRUE(eventually([&] { return listener.received() == "last"; }));
    // Closing must also work after the peer has ended the connection, and must not deliver
    // anything twice.
    port.Close();
    EXPECT_EQ("last", listener.received());
}

TEST(CSocketPort, ListenerFailureDoesNotEndTheReading)
{
    // The first delivery throws; the port reports it and goes on reading.
    class FailingOnce : public RecordingListener {
    public:
        void OnDataReceived(const char* data, unsigned long count) override
        {
            // exchange returns the old value, so only the first call throws, before anything is
            // recorded.
            if (!failed.exchange(true))
                throw std::runtime_error("listener failure");
            RecordingListener::OnDataReceived(data, count);
        }
        std::atomic<bool> failed{false};
    };
    Peer peer;
    FailingOnce listener;
    CSocketPort port;
    ASSERT_TRUE(peer.connect(port, &listener));
    peer.send("lost");
    // Waits for the failure before sending more; otherwise both texts could arrive in one chunk
    // and be dropped together.
    EXPECT_TRUE(eventually([&] { return listener.failed.load(); }));
    peer.send("kept");
    EXPECT_TRUE(eventually([&] { return listener.received() == "kept"; }));
}

TEST(CSocketPort, OpensOnlyNumericAddressesWhereSomethingListens)
{
    CSocketPort port;
    EXPECT_THROW(port.Open("localhost", 1), boost::system::system_error) << "no name look-up";
    // A port bound and never listening, held while it is tried: refused.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor closed(io);
    closed.open(boost::asio::ip::tcp::v4());
    closed.bind({boost::asio::ip::address_v4::loopback(), 0});
    EXPECT_FALSE(port.Open("127.0.0.1", closed.local_endpoint().port()));
    // 70000 is above 65535, the highest port, and cut to 16 bits it would become 4464. It gives
    // false, whereas a name in place of an address throws.
    EXPECT_FALSE(port.Open("127.0.0.1", 70000));
}

TEST(CSocketPort, TakesIpv6Text)
{
    boost::asio::io_context context;
    boost::system::error_code error;
    tcp::acceptor acceptor(context);
    acceptor.open(tcp::v6(), error);
    if (!error)
        acceptor.bind(tcp::endpoint(boost::asio::ip::address_v6::loopback(), 0), error);
    if (!error)
        acceptor.listen(1, error);
    // Each step runs only while error is clear, so the first failure is the one seen here, and a
    // host without IPv6 skips the test.
    if (error)
        GTEST_SKIP() << "no IPv6 loopback here";
    CSocketPort port;
    EXPECT_TRUE(port.Open("::1", acceptor.local_endpoint().port()));
}

TEST(CSocketPort, ClosedPortWritesNothing)
{
    Peer peer;
    CSocketPort port;
    port.Write("x", 1); // before Open
    ASSERT_TRUE(peer.connect(port, nullptr));
    port.Close();
    port.Write("y", 1);
    char byte = 0;
    boost::system::error_code error;
    // Waits for a byte or the end of the stream. Had x or y been sent, it would arrive here ahead
    // of the end.
    const std::size_t n = peer.socket.read_some(boost::asio::buffer(&byte, 1), error);
    EXPECT_EQ(0u, n);
    EXPECT_EQ(boost::asio::error::eof, error);
}

} // namespace
