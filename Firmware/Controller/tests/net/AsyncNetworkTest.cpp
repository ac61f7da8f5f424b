// The asynchronous network wrapper on loopback: send order and whole
// buffers, exact-count and open-ended reads, every way a connection or an
// acceptor fails (once), the hive's stop and reset, address re-use and the
// pending-send cap.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "asyncnet/Acceptor.h"
#include "asyncnet/Connection.h"
#include "asyncnet/Hive.h"
#include "asyncnet/MyAcceptor.h"
#include "asyncnet/MyConnection.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/FakeModelConsole.h"

using ControllerTest::eventually;

namespace {

// Records every hook but the tick, which it counts.
class RecordingConnection : public Connection {
public:
    explicit RecordingConnection(std::shared_ptr<Hive> owner) : Connection(std::move(owner)) {}
    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return log;
    }
    std::size_t count(const std::string& prefix)
    {
        std::size_t found = 0;
        for (const std::string& event : events())
            if (event.rfind(prefix, 0) == 0)
                ++found;
        return found;
    }
    bool waitFor(const std::string& prefix, std::size_t wanted = 1)
    {
        return eventually([&] { return count(prefix) >= wanted; });
    }
    std::atomic<int> ticks{0};

protected:
    void OnAccept(const std::string&, uint16_t) override { add("accept"); }
    void OnConnect(const std::string& host, uint16_t) override { add("connect " + host); }
    void OnSend(const std::vector<unsigned char>& buffer) override
    {
        add("send " + std::to_string(buffer.size()));
    }
    void OnRecv(std::vector<unsigned char>& buffer) override
    {
        add("recv " + std::string(buffer.begin(), buffer.end()));
    }
    void OnTimer(const boost::posix_time::time_duration&) override { ++ticks; }
    void OnError(const boost::system::error_code& error) override { add("error " + std::to_string(error.value())); }

private:
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(mutex);
        log.push_back(event);
    }
    std::mutex mutex;
    std::vector<std::string> log;
};

class RecordingAcceptor : public Acceptor {
public:
    RecordingAcceptor(std::shared_ptr<Hive> owner, bool letConnectionStart)
        : Acceptor(std::move(owner)), startConnections(letConnectionStart)
    {
    }
    std::atomic<int> accepted{0};
    std::atomic<int> errors{0};
    std::atomic<int> lastError{-1};

protected:
    bool OnAccept(std::shared_ptr<Connection>, const std::string&, uint16_t) override
    {
        ++accepted;
        return startConnections;
    }
    void OnTimer(const boost::posix_time::time_duration&) override {}
    void OnError(const boost::system::error_code& error) override
    {
        lastError = error.value();
        ++errors;
    }

private:
    bool startConnections;
};

std::string errorEvent(boost::system::error_code error) { return "error " + std::to_string(error.value()); }

// Whether the connection has read every byte that reached its socket and
// run what those reads queued: the socket holds nothing, then markers posted
// through the hive and the connection's strand, a few rounds, have run behind
// the reads' completions.
bool asyncReadsSettled(Connection& connection)
{
    if (!eventually([&] { return connection.GetSocket().available() == 0; }))
        return false;
    for (int round = 0; round < 3; ++round) {
        std::promise<void> ran;
        boost::asio::post(connection.GetStrand(), [&ran] { ran.set_value(); });
        if (ran.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            return false;
    }
    return true;
}

// A hive run by a thread of its own.
class AsyncNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runner = std::thread([this] { hive->Run(); });
    }
    void TearDown() override
    {
        hive->Stop();
        if (runner.joinable())
            runner.join();
    }
    // A connection connected to the listener, with the peer's end.
    std::shared_ptr<RecordingConnection> connected(std::unique_ptr<boost::asio::ip::tcp::socket>& peer,
                                                   int tickMs = 1000)
    {
        auto connection = std::make_shared<RecordingConnection>(hive);
        connection->SetTimerInterval(tickMs);
        auto accepted = std::async(std::launch::async, [this] { return listener.accept(); });
        connection->Connect("127.0.0.1", listener.port());
        peer = accepted.get();
        EXPECT_TRUE(connection->waitFor("connect 127.0.0.1"));
        return connection;
    }

    std::shared_ptr<Hive> hive = std::make_shared<Hive>();
    std::thread runner;
    NetTest::LoopbackListener listener;
};

} // namespace

TEST_F(AsyncNetworkTest, BuffersGoOutWholeInTheOrderOfTheirSends)
{
    std::unique_ptr<boost::asio::ip::tcp::socket> peer;
    auto connection = connected(peer);
    const std::string big(300000, 'b');
    connection->Send({'a', 'b', 'c'});
    connection->Send(std::vector<unsigned char>(big.begin(), big.end()));
    connection->Send({'e', 'n', 'd'});
    EXPECT_EQ("abc" + big + "end", NetTest::readExactly(*peer, 3 + big.size() + 3));
    ASSERT_TRUE(connection->waitFor("send", 3));
    EXPECT_EQ((std::vector<std::string>{"connect 127.0.0.1", "send 3", "send 300000", "send 3"}),
              connection->events());
}

TEST_F(AsyncNetworkTest, ReadsDeliverExactCountsOrWhateverArrives)
{
    std::unique_ptr<boost::asio::ip::tcp::socket> peer;
    auto connection = connected(peer);
    connection->Recv(10);
    NetTest::sendAll(*peer, "abc");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(0u, connection->count("recv")) << "three of ten bytes are not a read";
    NetTest::sendAll(*peer, "defghijklm");
    ASSERT_TRUE(connection->waitFor("recv"));
    connection->Recv(0);
    ASSERT_TRUE(connection->waitFor("recv", 2));
    connection->Recv(-1);
    NetTest::sendAll(*peer, "z");
    ASSERT_TRUE(connection->waitFor("recv", 3));
    EXPECT_EQ((std::vector<std::string>{"connect 127.0.0.1", "recv abcdefghij", "recv klm", "recv z"}),
              connection->events());
}

TEST_F(AsyncNetworkTest, AnOpenEndedReadTakesAtMostTheReceiveBufferSize)
{
    std::unique_ptr<boost::asio::ip::tcp::socket> peer;
    auto connection = connected(peer);
    connection->SetReceiveBufferSize(4);
    NetTest::sendAll(*peer, "123456");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    connection->Recv(0);
    connection->Recv(0);
    ASSERT_TRUE(connection->waitFor("recv", 2));
    EXPECT_EQ((std::vector<std::string>{"connect 127.0.0.1", "recv 1234", "recv 56"}), connection->events());
}

TEST_F(AsyncNetworkTest, EveryWayOfFailingCallsOnErrorOnce)
{
    struct FailureCase {
        const char* name;
        std::function<void(RecordingConnection&, boost::asio::ip::tcp::socket&)> fail;
        boost::system::error_code expected;
    };
    const std::vector<FailureCase> cases = {
        {"disconnect twice",
         [](RecordingConnection& c, boost::asio::ip::tcp::socket&) {
             c.Disconnect();
             c.Disconnect();
         },
         boost::asio::error::connection_reset},
        {"the peer closes under a pending read",
         [](RecordingConnection& c, boost::asio::ip::tcp::socket& peer) {
             c.Recv(0);
             std::this_thread::sleep_for(std::chrono::milliseconds(10));
             peer.close();
         },
         boost::asio::error::eof},
    };
    for (const FailureCase& c : cases) {
        std::unique_ptr<boost::asio::ip::tcp::socket> peer;
        auto connection = connected(peer);
        c.fail(*connection, *peer);
        ASSERT_TRUE(connection->waitFor("error")) << c.name;
        connection->Disconnect();
        connection->Send({'x'});
        connection->Recv(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ((std::vector<std::string>{"connect 127.0.0.1", errorEvent(c.expected)}), connection->events())
            << c.name;
        EXPECT_TRUE(connection->HasError()) << c.name;
    }
}

TEST_F(AsyncNetworkTest, APeerThatStopsReadingFailsTheConnectionAtTheSendCap)
{
    std::unique_ptr<boost::asio::ip::tcp::socket> peer;
    auto connection = connected(peer);
    const std::vector<unsigned char> chunk(1024 * 1024, 'x');
    for (std::size_t sent = 0; sent < 2 * Connection::kMaxPendingSendBytes; sent += chunk.size())
        connection->Send(chunk);
    ASSERT_TRUE(connection->waitFor("error"));
    EXPECT_EQ(1u, connection->count(errorEvent(boost::asio::error::no_buffer_space)));
}

TEST_F(AsyncNetworkTest, AStoppedHiveClosesAnActiveConnectionAtItsNextTick)
{
    std::unique_ptr<boost::asio::ip::tcp::socket> peer;
    auto connection = connected(peer, 30);
    connection->Recv(0);
    ASSERT_TRUE(eventually([&] { return connection->ticks >= 2; })) << "the tick repeats while healthy";
    hive->Stop();
    EXPECT_EQ((std::vector<std::string>{"connect 127.0.0.1", errorEvent({})}), connection->events())
        << "the stop is seen as the empty code";
    EXPECT_TRUE(hive->HasStopped());
    // The runner's own run ends with the stop; joined, it cannot pick up the
    // work the restarted hive gets below.
    runner.join();
    hive->Poll(); // returns at once until Reset
    hive->Reset();
    EXPECT_FALSE(hive->HasStopped());
    std::promise<void> ran;
    boost::asio::post(hive->GetService(), [&] { ran.set_value(); });
    hive->Poll();
    EXPECT_EQ(std::future_status::ready, ran.get_future().wait_for(std::chrono::seconds(0)));
}

TEST_F(AsyncNetworkTest, ListenersOnAnyAcceptAndASecondListenerOnThePortFailsToBind)
{
    auto acceptor = std::make_shared<RecordingAcceptor>(hive, true);
    auto connection = std::make_shared<RecordingConnection>(hive);
    acceptor->Listen("any", 0);
    const unsigned short port = acceptor->GetAcceptor().local_endpoint().port();
    acceptor->Accept(connection);
    NetTest::LoopbackListener clientSide;
    boost::asio::ip::tcp::socket client(clientSide.io);
    client.connect({boost::asio::ip::address_v4::loopback(), port});
    ASSERT_TRUE(connection->waitFor("accept"));
    EXPECT_EQ(1, acceptor->accepted);

    auto second = std::make_shared<RecordingAcceptor>(hive, true);
    try {
        second->Listen("any", port);
        ADD_FAILURE() << "a second listener on a busy port";
    } catch (const boost::system::system_error& error) {
        EXPECT_EQ(0u, std::string(error.what()).rfind("bind", 0)) << error.what();
    }
    acceptor->Stop();
    EXPECT_TRUE(eventually([&] { return acceptor->errors == 1; }));
}

TEST_F(AsyncNetworkTest, AnAcceptorThatDeclinesLeavesTheConnectionTickingWithoutItsOwnAccept)
{
    auto acceptor = std::make_shared<RecordingAcceptor>(hive, false);
    auto connection = std::make_shared<RecordingConnection>(hive);
    connection->SetTimerInterval(10);
    // Listening first: an accept posted before the socket listens fails at once.
    acceptor->Listen("127.0.0.1", 0);
    const unsigned short port = acceptor->GetAcceptor().local_endpoint().port();
    acceptor->Accept(connection);
    boost::asio::ip::tcp::socket client(listener.io);
    client.connect({boost::asio::ip::address_v4::loopback(), port});
    ASSERT_TRUE(eventually([&] { return connection->ticks >= 2; }));
    EXPECT_EQ(1, acceptor->accepted);
    EXPECT_TRUE(connection->events().empty());
    EXPECT_TRUE(connection->GetSocket().is_open());
    acceptor->Stop();
}

TEST_F(AsyncNetworkTest, AcceptFailsAnOpenSocketAndStopFailsAPendingAccept)
{
    auto acceptor = std::make_shared<RecordingAcceptor>(hive, true);
    acceptor->Listen("127.0.0.1", 0);

    auto busy = std::make_shared<RecordingConnection>(hive);
    busy->GetSocket().open(boost::asio::ip::tcp::v4());
    acceptor->Accept(busy);
    ASSERT_TRUE(busy->waitFor("error"));
    EXPECT_EQ(std::vector<std::string>{errorEvent(boost::asio::error::already_open)}, busy->events());

    auto waiting = std::make_shared<RecordingConnection>(hive);
    acceptor->Accept(waiting);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    acceptor->Stop();
    ASSERT_TRUE(waiting->waitFor("error"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(std::vector<std::string>{errorEvent(boost::asio::error::operation_aborted)}, waiting->events());
    EXPECT_EQ(1, acceptor->errors);
    EXPECT_EQ(boost::system::error_code(boost::asio::error::connection_reset).value(), acceptor->lastError);
    EXPECT_TRUE(acceptor->HasError());
    EXPECT_FALSE(acceptor->GetAcceptor().is_open());
}

TEST_F(AsyncNetworkTest, BindTakesNumericAddressesOnly)
{
    auto connection = std::make_shared<RecordingConnection>(hive);
    try {
        connection->Bind("localhost", 0);
        ADD_FAILURE() << "a host name was bound";
    } catch (const boost::system::system_error& error) {
        EXPECT_EQ(boost::asio::error::invalid_argument, error.code());
    }
    auto bound = std::make_shared<RecordingConnection>(hive);
    bound->Bind("127.0.0.1", 0);
    EXPECT_TRUE(bound->GetSocket().is_open());
}

TEST_F(AsyncNetworkTest, TheConcreteConnectionKeepsReadingWithOrWithoutAListener)
{
    NetTest::StdoutCapture output;
    auto connection = std::make_shared<MyConnection>(hive);
    auto accepted = std::async(std::launch::async, [this] { return listener.accept(); });
    connection->Connect("127.0.0.1", listener.port());
    auto peer = accepted.get();
    ASSERT_TRUE(eventually([&] { return output.count("Connection Made\n") == 1; }));
    NetTest::sendAll(*peer, "dropped");
    ASSERT_TRUE(asyncReadsSettled(*connection)) << "the bytes without a listener were not read";
    std::mutex mutex;
    std::string received;
    connection->setListener([&](std::vector<unsigned char> data) {
        std::lock_guard<std::mutex> guard(mutex);
        received.append(data.begin(), data.end());
    });
    NetTest::sendAll(*peer, "one ");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    NetTest::sendAll(*peer, "two");
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> guard(mutex);
        return received == "one two";
    }));
    EXPECT_FALSE(connection->HasError());
}

TEST_F(AsyncNetworkTest, TheConcreteAcceptorWritesItsError)
{
    NetTest::StdoutCapture output;
    auto acceptor = std::make_shared<MyAcceptor>(hive);
    auto connection = std::make_shared<MyConnection>(hive);
    acceptor->Accept(connection);
    acceptor->Listen("127.0.0.1", 0);
    acceptor->Stop();
    const boost::system::error_code reset = boost::asio::error::connection_reset;
    const std::string line =
        std::string("[OnError] ") + reset.category().name() + ":" + std::to_string(reset.value()) + "\n";
    EXPECT_TRUE(eventually([&] { return output.count(line) == 1; })) << output.text();
    EXPECT_TRUE(eventually([&] { return connection->HasError(); }));
}
