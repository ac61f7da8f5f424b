// The text socket client against loopback peers: line framing of writes,
// line splitting of what it receives and the line cap, opening by numeric
// address only, Wait_Open's attempts, and closing from either side.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/TextSocketClient.h"
#include "servers/SocketException.h"
#include "servers/TextSocketServer.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/FakeModelConsole.h"

namespace {

// Drives a TextSocketClient against real loopback sockets and checks both the bytes the peer sees
// and the lines the listener gets. LineRecorder stores lines as the client delivers them, and the
// tests poll it from their own thread, so its lines are shared under a mutex. ConnectedClient
// pairs a client with the accepted server end, and most tests start from it after checking that
// the opening worked. EchoProcessor serves the last test, where the client talks to a
// TextSocketServer instead of a bare socket.
class LineRecorder : public ITextPortListener {
public:
    void OnDataReceived(const std::string& line) override
    {
        // Thrown before anything is stored, so this line never counts towards waitFor.
        if (line == "throw")
            throw std::runtime_error("listener failed");
        // The hook is copied under the lock but runs after its release: the mutex is not
        // recursive, so a hook that called received() would otherwise deadlock.
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> guard(mutex);
            lines.push_back(line);
            hook = onLine;
        }
        if (hook)
            hook();
    }
    std::vector<std::string> received()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }
    // Returns once at least count lines are there; more may follow, so tests compare the whole
    // list afterwards.
    bool waitFor(std::size_t count)
    {
        return ControllerTest::eventually([&] { return received().size() >= count; });
    }

    std::mutex mutex;
    std::vector<std::string> lines;
    std::function<void()> onLine;
};

// A client connected to a loopback listener, with the server's end.
struct ConnectedClient {
    // The accept waits on a second thread while Open connects from this one. The listener is set
    // before Open so that no early line can miss it.
    ConnectedClient()
    {
        client.SetListener(&recorder);
        auto accepted = std::async(std::launch::async, [this] { return listener.accept(); });
        opened = client.Open("127.0.0.1", listener.port());
        peer = accepted.get();
    }
    // Members are destroyed in reverse order: the peer goes before the io_context it uses, and the
    // client before the recorder it calls.
    NetTest::LoopbackListener listener;
    LineRecorder recorder;
    TextSocketClient client;
    // Kept for the test to assert on, because a fatal assertion cannot be used in a constructor.
    bool opened = false;
    std::unique_ptr<boost::asio::ip::tcp::socket> peer;
};

// A line-server processor that answers every line with "got <line>".
class EchoProcessor : public ICommandProcessor {
public:
    std::string OnStarted() override { return "hello\n"; }
    std::string OnStopping() override { return {}; }
    std::string ProcessCommand(const std::string& line) override
    {
        // Cuts at the first CR or LF, so "ping\r\n" is answered with "got ping\n"; a line with
        // neither is kept whole.
        return "got " + line.substr(0, line.find_first_of("\r\n")) + "\n";
    }
    bool isOpen() override { return true; }
    void SetAsyncMessageSender(IAsyncMessageSender*) override {}
};

} // namespace

TEST(TextSocketClient, WritesEveryTextAsOneLineEndedByCrLf)
{
    struct WriteCase {
        std::string text;
        std::string sent;
    };
    // One line end at the tail is replaced by CR LF, or added if absent. Only the last line feed
    // counts, so "x\n\n" keeps its first one, and a CR inside the text stays.
    const std::vector<WriteCase> cases = {
        {"abc\r\n", "abc\r\n"}, {"abc\n", "abc\r\n"}, {"abc", "abc\r\n"},
        {"", "\r\n"},           {"a\rb", "a\rb\r\n"}, {"x\n\n", "x\n\r\n"},
    };
    ConnectedClient connection;
    ASSERT_TRUE(connection.opened);
    for (const WriteCase& c : cases) {
        connection.client.Write(c.text);
        // All cases share one connection, so a surplus byte from one would appear at the start of
        // the next read.
        EXPECT_EQ(c.sent, NetTest::readExactly(*connection.peer, c.sent.size())) << c.text;
    }
}

TEST(TextSocketClient, HandsOnEveryLineInOrderWithoutItsLineFeed)
{
    ConnectedClient connection;
    ASSERT_TRUE(connection.opened);
    NetTest::sendAll(*connection.peer, "one\r\ntwo\n\nthr");
    // "thr" and "ee" come from separate sends and must be joined into "three".
    NetTest::sendAll(*connection.peer, "ee\nthrow\nfour\nunfinished");
    ASSERT_TRUE(connection.recorder.waitFor(5));
    connection.peer->close();
    // Leaves time for "unfinished" to turn up if the client were to deliver it on closing.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ((std::vector<std::string>{"one\r", "two", "", "three", "four"}), connection.recorder.received())
        << "a failing listener costs its line only; bytes without a line feed are dropped at the end";
}

TEST(TextSocketClient, ALineOverTheCapEndsTheConnection)
{
    struct CapCase {
        std::size_t length;
        bool delivered;
    };
    // The cap does not count the line feed: a line of exactly kMaxLineLength passes and "after"
    // follows it, while one more byte ends the connection.
    for (const CapCase& c : {CapCase{TextSocketClient::kMaxLineLength, true},
                             CapCase{TextSocketClient::kMaxLineLength + 1, false}}) {
        ConnectedClient connection;
        ASSERT_TRUE(connection.opened);
        NetTest::sendAll(*connection.peer, std::string(c.length, 'x') + "\nafter\n");
        if (c.delivered) {
            ASSERT_TRUE(connection.recorder.waitFor(2)) << c.length;
            EXPECT_EQ(c.length, connection.recorder.received()[0].size());
            EXPECT_EQ("after", connection.recorder.received()[1]);
        } else {
            // The client shuts its side: the peer sees the end of the stream.
            EXPECT_TRUE(NetTest::endedByPeerWithin(*connection.peer, std::chrono::seconds(10))) << c.length;
            EXPECT_TRUE(connection.recorder.received().empty()) << c.length;
        }
    }
}

TEST(TextSocketClient, LinesWithoutAListenerAreDropped)
{
    ConnectedClient connection;
    ASSERT_TRUE(connection.opened);
    connection.client.SetListener(nullptr);
    NetTest::sendAll(*connection.peer, "lost\n");
    connection.client.Write("sync"); // the peer's line has been read once this arrives
    // Six bytes are "sync" with its CR LF.
    NetTest::readExactly(*connection.peer, 6);
    // Gives the client time to drop "lost" before the recorder is back; a line handled later would
    // reach it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    connection.client.SetListener(&connection.recorder);
    NetTest::sendAll(*connection.peer, "kept\n");
    ASSERT_TRUE(connection.recorder.waitFor(1));
    EXPECT_EQ(std::vector<std::string>{"kept"}, connection.recorder.received());
}

TEST(TextSocketClient, OpensNumericAddressesOnlyAndReportsARefusedConnection)
{
    TextSocketClient client;
    // A host name throws, unlike a refused connection, which returns false.
    EXPECT_THROW(client.Open("localhost", 1), boost::system::system_error);
    EXPECT_THROW(client.Wait_Open("localhost", 1, 5), boost::system::system_error) << "at once, in the caller";
    // Holds the port without listening on it, so the connection is refused and no other process
    // can take the port meanwhile.
    NetTest::HeldPort refusing;
    EXPECT_FALSE(client.Open("127.0.0.1", refusing.port()));
}

TEST(TextSocketClient, OpensOnceAndCloseIsFinal)
{
    ConnectedClient connection;
    ASSERT_TRUE(connection.opened);
    EXPECT_FALSE(connection.client.Open("127.0.0.1", connection.listener.port())) << "connected already";
    connection.client.Close();
    // An empty result means the stream ended without a single byte sent.
    EXPECT_EQ("", NetTest::readToEnd(*connection.peer));
    connection.client.Close(); // nothing left to do
    connection.client.Write("after close");
    EXPECT_FALSE(connection.client.Open("127.0.0.1", connection.listener.port()));
    EXPECT_FALSE(connection.client.Wait_Open("127.0.0.1", connection.listener.port(), 5));
}

TEST(TextSocketClient, WriteToAServerThatHasGoneFailsAsAnError)
{
    ConnectedClient connection;
    ASSERT_TRUE(connection.opened);
    connection.peer.reset();
    // The first writes can still succeed, since the system accepts them before it learns that the
    // peer is gone; hence up to 100 tries, 2 ms apart.
    EXPECT_THROW(
        {
            for (int attempt = 0; attempt < 100; ++attempt) {
                connection.client.Write(std::string(1000, 'x'));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        },
        SocketException);
}

TEST(TextSocketClient, WaitOpenTakesItsFullTimeAndConnects)
{
    NetTest::LoopbackListener listener;
    auto accepted = std::async(std::launch::async, [&] { return listener.accept(); });
    TextSocketClient client;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(client.Wait_Open("127.0.0.1", listener.port(), 150));
    // The server listens from the start, yet the call must still last the whole 150 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
    auto peer = accepted.get();
    client.Write("hi");
    EXPECT_EQ("hi\r\n", NetTest::readExactly(*peer, 4));
}

TEST(TextSocketClient, WaitOpenRetriesUntilTheServerListens)
{
    NetTest::HeldPort server;
    const unsigned short port = server.port();
    std::unique_ptr<boost::asio::ip::tcp::socket> peer;
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        server.listen();
        peer = std::make_unique<boost::asio::ip::tcp::socket>(server.io);
        NetTest::acceptWithin(server.acceptor, *peer);
    });
    TextSocketClient client;
    const auto started = std::chrono::steady_clock::now();
    // Listening begins after about 120 ms, so attempts of 40 ms each are refused around 0, 40 and
    // 80 ms before one can connect.
    EXPECT_TRUE(client.Wait_Open("127.0.0.1", port, 40));
    // Refused attempts cost their full time: not one attempt per refusal.
    const auto waited = std::chrono::steady_clock::now() - started;
    // The thread fills peer, so it must have ended before peer is read.
    late.join();
    EXPECT_GE(waited, std::chrono::milliseconds(120));
    client.Write("late");
    EXPECT_EQ("late\r\n", NetTest::readExactly(*peer, 6));
}

TEST(TextSocketClient, CloseFromTheListenerAndRepeatedClientsEndTheirThreads)
{
    for (int round = 0; round < 20; ++round) {
        ConnectedClient connection;
        ASSERT_TRUE(connection.opened);
        if (round % 2 == 0) {
            // The hook runs inside the delivery of "bye", so Close is called from within the
            // client's own callback.
            connection.recorder.onLine = [&] { connection.client.Close(); };
            NetTest::sendAll(*connection.peer, "bye\nnever\n");
            // The line is stored before the hook runs, so this can return before Close has; the
            // read below waits for the stream to end.
            ASSERT_TRUE(connection.recorder.waitFor(1));
            EXPECT_EQ("", NetTest::readToEnd(*connection.peer));
        } else {
            // Leaves the client with an incomplete line when it is destroyed while still
            // connected.
            NetTest::sendAll(*connection.peer, "partial");
        }
        // The destructor waits for the receive thread and frees the socket.
    }
}

TEST(TextSocketClient, TalksToTheLineServer)
{
    // Port 0 lets the system choose a free port, which GetPort reports after Start.
    TextSocketServer server([] { return std::make_shared<EchoProcessor>(); }, 0);
    server.Start();
    LineRecorder recorder;
    TextSocketClient client;
    client.SetListener(&recorder);
    ASSERT_TRUE(client.Open("127.0.0.1", static_cast<unsigned>(server.GetPort())));
    client.Write("ping");
    ASSERT_TRUE(recorder.waitFor(2));
    // The CR shows that the server ends its lines with CR LF, of which the client removes only the
    // line feed.
    EXPECT_EQ((std::vector<std::string>{"hello\r", "got ping\r"}), recorder.received());
    client.Close();
    server.Stop();
}
