// The message manager over loopback: CR LF framing of messages, chunks to
// every subscriber, client and server modes, a peer that goes and the next
// one, a port it cannot listen on, and managers destroyed while started.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "asyncnet/CommMgr.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/FakeModelConsole.h"

using ControllerTest::eventually;

namespace {

// Keeps every string each subscriber got, tagged with the subscriber.
class SubscriberLog {
public:
    CommMgr::Handler subscriber(const std::string& tag)
    {
        return [this, tag](std::string text) {
            std::lock_guard<std::mutex> guard(mutex);
            entries.push_back(tag + ":" + text);
        };
    }
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return entries;
    }
    bool waitFor(std::size_t count)
    {
        return eventually([&] { return all().size() >= count; });
    }

private:
    std::mutex mutex;
    std::vector<std::string> entries;
};

boost::asio::ip::tcp::socket connectTo(boost::asio::io_context& io, unsigned short port)
{
    boost::asio::ip::tcp::socket peer(io);
    boost::system::error_code error;
    // The server listens once its run thread is up.
    for (int attempt = 0; attempt < 500; ++attempt) {
        peer.connect({boost::asio::ip::address_v4::loopback(), port}, error);
        if (!error)
            break;
        peer.close();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return peer;
}

} // namespace

TEST(CommMgr, ClientMessagesEndInCrLfAndChunksReachEverySubscriberInOrder)
{
    NetTest::StdoutCapture output;
    NetTest::LoopbackListener listener;
    SubscriberLog log;
    CommMgr manager("127.0.0.1", listener.port(), false);
    manager.Subscribe(log.subscriber("first"));
    manager.Subscribe(CommMgr::Handler()); // an empty one is reported, the others still run
    manager.Subscribe(log.subscriber("second"));
    auto accepted = std::async(std::launch::async, [&] { return listener.accept(); });
    ASSERT_TRUE(manager.Start());
    auto peer = accepted.get();
    EXPECT_EQ(1u, output.count("Initiating\n"));

    struct FramingCase {
        std::string message;
        std::string sent;
    };
    const std::vector<FramingCase> cases = {
        {"hello", "hello\r\n"}, {"done\r\n", "done\r\n"}, {"", "\r\n"}, {"x\n", "x\n\r\n"}, {"\r", "\r\r\n"},
    };
    for (const FramingCase& c : cases) {
        std::string original = c.message;
        manager.SendMessage(original);
        EXPECT_EQ(c.message, original) << "the caller's string stays";
        EXPECT_EQ(c.sent, NetTest::readExactly(*peer, c.sent.size())) << c.message;
    }

    NetTest::sendAll(*peer, std::string("l1\r\nl2\r\n\0z", 11));
    ASSERT_TRUE(log.waitFor(2));
    const std::string chunk("l1\r\nl2\r\n\0z", 11);
    EXPECT_EQ((std::vector<std::string>{"first:" + chunk, "second:" + chunk}), log.all());
    manager.Stop();
}

TEST(CommMgr, AClientWhoseServerHasGoneDropsMessagesUntilStop)
{
    NetTest::StdoutCapture output;
    NetTest::LoopbackListener listener;
    CommMgr manager("127.0.0.1", listener.port(), false);
    manager.SendMessage("before start"); // no connection yet: dropped
    auto accepted = std::async(std::launch::async, [&] { return listener.accept(); });
    ASSERT_TRUE(manager.Start());
    auto peer = accepted.get();
    peer->close();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 0; i < 20; ++i)
        manager.SendMessage("dropped");
    manager.Stop();
    EXPECT_EQ(0u, output.count("Connection Closed\n")) << "a client is not replaced";
}

TEST(CommMgr, AClientStartFailsWhenTheHostCannotBeResolved)
{
    NetTest::DiagnosticRecorder diagnostics;
    NetTest::StdoutCapture output;
    CommMgr manager("999.999.999.999.invalid", 1, false);
    EXPECT_FALSE(manager.Start());
    EXPECT_TRUE(diagnostics.contains("connect failed: resolve"));
    manager.Stop();
}

TEST(CommMgr, AServerServesOnePeerAfterAnother)
{
    NetTest::StdoutCapture output;
    // Held (bound, not listening) until the manager listens on it too.
    NetTest::HeldPort held;
    const unsigned short port = held.port();
    SubscriberLog log;
    CommMgr manager("any", port, true);
    manager.Subscribe(log.subscriber("s"));
    auto started = std::async(std::launch::async, [&] { return manager.Start(); });
    boost::asio::io_context io;
    auto first = connectTo(io, port);
    ASSERT_TRUE(started.get()) << "Start returns once the first peer is accepted";
    NetTest::sendAll(first, "from one\n");
    ASSERT_TRUE(log.waitFor(1));
    manager.SendMessage("to one");
    EXPECT_EQ("to one\r\n", NetTest::readExactly(first, 8));
    first.close();
    ASSERT_TRUE(eventually([&] { return output.count("Connection Closed\n") == 1; }));

    auto second = connectTo(io, port);
    NetTest::sendAll(second, "from two\n");
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ((std::vector<std::string>{"s:from one\n", "s:from two\n"}), log.all());
    manager.SendMessage("to two");
    EXPECT_EQ("to two\r\n", NetTest::readExactly(second, 8));

    manager.Stop();
    EXPECT_EQ(2u, output.count("Connection Closed\n")) << "once more for the current peer at Stop";
    EXPECT_EQ(2u, output.count("Accepted Connection\n"));
}

TEST(CommMgr, AServerThatCannotListenReportsOnceAndMakesNoNewConnections)
{
    NetTest::DiagnosticRecorder diagnostics;
    NetTest::StdoutCapture output;
    NetTest::LoopbackListener busy; // holds the port
    CommMgr manager("127.0.0.1", busy.port(), true);
    EXPECT_FALSE(manager.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(output.count("Connection Closed\n"), 1u) << "no new connection every poll";
    EXPECT_EQ(1u, diagnostics.countContaining("listen failed: bind"));
    manager.Stop();
    EXPECT_LE(output.count("Connection Closed\n"), 1u);
}

TEST(CommMgr, ManagersStartedRepeatedlyAndDestroyedWithoutStop)
{
    NetTest::StdoutCapture output;
    NetTest::LoopbackListener listener;
    for (int round = 0; round < 5; ++round) {
        CommMgr manager("127.0.0.1", listener.port(), false);
        auto accepted = std::async(std::launch::async, [&] { return listener.accept(); });
        ASSERT_TRUE(manager.Start());
        auto peer = accepted.get();
        if (round % 2 == 0) {
            // Start again: the old hive is stopped, a new one connects.
            auto again = std::async(std::launch::async, [&] { return listener.accept(); });
            ASSERT_TRUE(manager.Start());
            auto secondPeer = again.get();
            manager.SendMessage("again");
            EXPECT_EQ("again\r\n", NetTest::readExactly(*secondPeer, 7));
        }
        // The destructor stops the started manager.
    }
    EXPECT_EQ(8u, output.count("Initiating\n"));
}
