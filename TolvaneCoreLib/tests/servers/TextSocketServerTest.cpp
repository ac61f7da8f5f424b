#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "objects/ObjectOutput.h"
#include "servers/SocketException.h"
#include "servers/TextSocketServer.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/servers/MadeByFactory.h"

namespace {

// A command processor that answers "got " and the line, with a few lines of
// its own for the framing cases; "quit" closes it and "throw" fails.
class FakeProcessor : public ICommandProcessor {
public:
    std::string OnStarted() override { return "hello\n"; }
    std::string OnStopping() override
    {
        stopped = true;
        // A test may hold the connection's end here, for at most the
        // bounded wait, to look at what is sent meanwhile.
        eventually([this] { return !holdStopping.load(); });
        return "bye\n";
    }
    std::string ProcessCommand(const std::string& line) override
    {
        if (line == "quit\n") {
            open = false;
            return "gone\n";
        }
        if (line == "throw\n")
            throw std::runtime_error("processor failure");
        static const std::map<std::string, std::string> replies = {
            {"frame\n", "a\n\nb\n"}, {"nolf\n", "no line feed"}, {"tail\n", "t\nlost"}};
        const auto it = replies.find(line);
        return it != replies.end() ? it->second : "got " + line;
    }
    bool isOpen() override { return open; }
    void SetAsyncMessageSender(IAsyncMessageSender* newSender) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        sender = newSender;
        senderCalls.push_back(newSender != nullptr);
    }

    // Sends through the connection as a change notice would; false once the
    // connection has let the processor go.
    bool send(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (sender == nullptr)
            return false;
        sender->SendAsyncMessage(text);
        return true;
    }
    std::vector<bool> senderHistory()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return senderCalls;
    }

    std::atomic<bool> open{true};
    std::atomic<bool> stopped{false};
    std::atomic<bool> holdStopping{false};

private:
    std::mutex mutex;
    IAsyncMessageSender* sender = nullptr;
    std::vector<bool> senderCalls;
};

class TextServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<TextSocketServer>([this] { return processors.make(); }, 0);
        server->Start();
    }

    std::shared_ptr<FakeProcessor> processor(std::size_t index) { return processors.at(index); }

    // A connected client whose greeting has been read.
    std::unique_ptr<LoopbackClient> connect()
    {
        auto client = std::make_unique<LoopbackClient>(server->GetPort());
        EXPECT_EQ("hello\r\n", client->receive(7));
        return client;
    }

    MadeByFactory<FakeProcessor> processors;
    std::unique_ptr<TextSocketServer> server;
};

struct LineCase {
    const char* name;
    std::string sent;
    std::string expected;
};

TEST_F(TextServerTest, EditsLinesAndFramesReplies)
{
    const LineCase cases[] = {
        {"backspace takes back a byte", "ab\bc\n", "got ac\r\n"},
        {"backspaces at the start are ignored", "\b\bx\n", "got x\r\n"},
        {"carriage return stays in the line and the reply", "y\r\n", "got y\r\r\n"},
        {"empty reply lines are dropped", "frame\n", "a\r\nb\r\n"},
        {"a reply without line feed sends nothing", "nolf\n", ""},
        {"text after the last line feed is lost", "tail\n", "t\r\n"},
    };
    auto client = connect();
    for (const LineCase& c : cases) {
        // A marker line after each case shows exactly where its reply ends.
        client->send(c.sent + "mark\n");
        const std::string expected = c.expected + "got mark\r\n";
        EXPECT_EQ(expected, client->receive(expected.size())) << c.name;
    }
}

TEST_F(TextServerTest, BytesAfterALineFeedStartTheNextLine)
{
    auto client = connect();
    client->send("one\ntwo\nthr");
    client->send("ee\n");
    const std::string expected = "got one\r\ngot two\r\ngot three\r\n";
    EXPECT_EQ(expected, client->receive(expected.size()));
}

TEST_F(TextServerTest, LinePastTheCapClosesTheClient)
{
    auto client = connect();
    const std::string longest(TextSocketServer::kMaxLineLength - 1, 'a');
    client->send(longest + "\n");
    const std::string reply = "got " + longest + "\r\n";
    EXPECT_EQ(reply, client->receive(reply.size()));

    client->send(std::string(TextSocketServer::kMaxLineLength, 'b'));
    bool closed = false;
    EXPECT_EQ("", client->receiveUntilClosed(closed));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(eventually([&] { return processor(0)->stopped.load(); }));
}

// The line before shifts the reads, so the read that crosses the cap holds
// the line feed of the line that is too long: it is refused all the same.
TEST_F(TextServerTest, LineWhoseLineFeedArrivesInTheReadPastTheCapClosesTheClient)
{
    auto client = connect();
    client->send("ab\n" + std::string(TextSocketServer::kMaxLineLength + 4, 'c') + "\nnext\n");
    // The reply to "ab" may be lost to the reset of a connection closed with
    // unread bytes; nothing after it may come.
    bool closed = false;
    const std::string got = client->receiveUntilClosed(closed);
    EXPECT_TRUE(got.empty() || got == "got ab\r\n") << got.size() << " bytes, starting " << got.substr(0, 12);
    EXPECT_TRUE(closed);
}

TEST_F(TextServerTest, ClosedProcessorEndsTheConnectionWithoutSendingMore)
{
    auto client = connect();
    client->send("quit\nnever\n");
    bool closed = false;
    EXPECT_EQ("", client->receiveUntilClosed(closed));
    EXPECT_TRUE(closed);
}

// The reply of the closing line is queued while an earlier entry is still
// being written; once that write ends, nothing more goes out.
TEST_F(TextServerTest, ClosedProcessorSendsNothingQueuedBehindAWriteInProgress)
{
    LoopbackClient client(server->GetPort(), 4096);
    ASSERT_EQ("hello\r\n", client.receive(7));
    std::shared_ptr<FakeProcessor> p = processor(0);
    p->holdStopping = true;
    // More than the socket buffers hold: its write waits for the client.
    const std::string line(999, 'x');
    const std::size_t lines = TextSocketServer::kMaxQueuedOutput / (line.size() + 2) - 1;
    std::string large;
    for (std::size_t i = 0; i < lines; ++i)
        large += line + "\n";
    ASSERT_TRUE(p->send(large));
    // Its first bytes have come: the write is under way before the line
    // that closes the processor is sent.
    ASSERT_TRUE(eventually([&] { return client.hasPendingBytes(); }));
    client.send("quit\nnever\n");
    // Once the connection is stopping, "gone" has been queued.
    ASSERT_TRUE(eventually([&] { return p->stopped.load(); }));
    const std::size_t framed = lines * (line.size() + 2);
    EXPECT_EQ(framed, client.receive(framed).size());
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // lets a wrong send happen
    p->holdStopping = false;
    bool closed = false;
    EXPECT_EQ("", client.receiveUntilClosed(closed));
    EXPECT_TRUE(closed);
}

TEST_F(TextServerTest, ClientThatLeavesIsStoppedAndReleasedAndServingGoesOn)
{
    auto first = connect();
    std::shared_ptr<FakeProcessor> p = processor(0);
    first->close();
    EXPECT_TRUE(eventually([&] { return p->stopped && p.use_count() == 2; }));
    // The connection detached itself from the processor before letting it go.
    EXPECT_TRUE(eventually([&] { return p->senderHistory() == std::vector<bool>({true, false}); }));

    auto second = connect();
    second->send("again\n");
    EXPECT_EQ("got again\r\n", second->receive(11));
}

TEST_F(TextServerTest, ProcessorFailureEndsOnlyItsConnection)
{
    auto failing = connect();
    auto other = connect();
    failing->send("throw\n");
    EXPECT_TRUE(failing->waitForClose());
    other->send("still\n");
    EXPECT_EQ("got still\r\n", other->receive(11));
}

TEST_F(TextServerTest, AsynchronousMessagesComeFromAnyThread)
{
    auto client = connect();
    std::shared_ptr<FakeProcessor> p = processor(0);
    std::thread notifier([&] { EXPECT_TRUE(p->send("note 1\n\nnote 2\n")); });
    notifier.join();
    EXPECT_EQ("note 1\r\nnote 2\r\n", client->receive(16));
}

TEST_F(TextServerTest, ClientThatStopsReadingIsClosedOnceItsOutputPilesUp)
{
    LoopbackClient slow(server->GetPort(), 4096);
    std::shared_ptr<FakeProcessor> p = processor(0);
    const std::string notice(64 * 1024, 'n');
    // Without the cap this would queue 64 MiB and keep the client.
    for (int i = 0; i < 1024 && !p->stopped; ++i)
        if (!p->send(notice + "\n"))
            break;
    EXPECT_TRUE(eventually([&] { return p->stopped.load(); }));
    EXPECT_TRUE(slow.waitForClose());
}

TEST_F(TextServerTest, StopEndsEveryConnectionBeforeReturning)
{
    auto a = connect();
    auto b = connect();
    server->Stop();
    EXPECT_FALSE(server->IsRunning());
    EXPECT_TRUE(processor(0)->stopped);
    EXPECT_TRUE(processor(1)->stopped);
    EXPECT_TRUE(a->waitForClose());
    EXPECT_TRUE(b->waitForClose());
    server->Stop(); // a second Stop does nothing
}

TEST_F(TextServerTest, StoppedServerCanStartAgain)
{
    server->Stop();
    server->Start();
    EXPECT_TRUE(server->IsRunning());
    auto client = connect();
    client->send("back\n");
    EXPECT_EQ("got back\r\n", client->receive(10));
}

TEST_F(TextServerTest, PortIsFreeAgainRightAfterStop)
{
    const int port = server->GetPort();
    auto client = connect();
    server->Stop();
    // The server closed first, so its side of the connection lingers; only
    // address re-use lets the next listener bind at once.
    EXPECT_TRUE(client->waitForClose());
    client->close();
    TextSocketServer next([] { return std::make_shared<FakeProcessor>(); }, port);
    EXPECT_NO_THROW(next.Start());
    EXPECT_EQ(port, next.GetPort());
    LoopbackClient again(port);
    EXPECT_EQ("hello\r\n", again.receive(7));
}

// Keeps the framework's diagnostic lines while it lives.
class DiagnosticCapture : public OV2::ObjectOutputHandler {
public:
    DiagnosticCapture() { OV2::ObjectOutput::setHandler(this); }
    ~DiagnosticCapture() override { OV2::ObjectOutput::setHandler(nullptr); }
    void handleText(OV2::ObjectOutputType, uint32_t, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(text);
    }
    bool saw(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST(TextServer, ListenerSurvivesAFailedAccept)
{
    // Installed before the server's threads start, and gone after they end.
    DiagnosticCapture diagnostics;
    // Sanitizer builds check each dynamic type once, with the help of a
    // descriptor: the calls made while none is free are made once before.
    OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, "ready");
    ASSERT_TRUE(diagnostics.saw("ready"));
    auto server = std::make_unique<TextSocketServer>([] { return std::make_shared<FakeProcessor>(); }, 0);
    server->Start();
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    rlimit saved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &saved));
    // With every descriptor under a tight limit taken, the server's accept
    // of the client's connection fails for want of one.
    const int lowestFree = dup(0);
    ::close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree + 4);
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &tight));
    std::vector<int> fillers;
    for (int fd = dup(0); fd >= 0; fd = dup(0))
        fillers.push_back(fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server->GetPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const bool acceptFailed = eventually([&] { return diagnostics.saw("accept failed"); });
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &saved));
    for (const int fd : fillers)
        ::close(fd);
    EXPECT_TRUE(connected);
    EXPECT_TRUE(acceptFailed);
    // Once descriptors are free again the waiting client is served.
    timeval timeout{5, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char greeting[8] = {};
    EXPECT_EQ(7, ::recv(client, greeting, 7, MSG_WAITALL));
    EXPECT_STREQ("hello\r\n", greeting);
    ::close(client);
}

// A greeting that is still being made when the client's lines are at hand
// (it waits, bounded, until the second line is handled, by when the first
// one's reply is queued): the greeting still comes first.
class SlowGreetingProcessor : public FakeProcessor {
public:
    std::string OnStarted() override
    {
        std::unique_lock<std::mutex> lock(handledMutex);
        handledCondition.wait_for(lock, std::chrono::milliseconds(500), [this] { return handled; });
        return "hello\n";
    }
    std::string ProcessCommand(const std::string& line) override
    {
        if (line == "second\n") {
            {
                std::lock_guard<std::mutex> lock(handledMutex);
                handled = true;
            }
            handledCondition.notify_all();
        }
        return FakeProcessor::ProcessCommand(line);
    }

private:
    std::mutex handledMutex;
    std::condition_variable handledCondition;
    bool handled = false;
};

TEST(TextServer, TheGreetingComesBeforeTheReplyToALineSentAtOnce)
{
    TextSocketServer server([] { return std::make_shared<SlowGreetingProcessor>(); }, 0);
    server.Start();
    LoopbackClient client(server.GetPort());
    client.send("first\nsecond\n");
    const std::string expected = "hello\r\ngot first\r\ngot second\r\n";
    EXPECT_EQ(expected, client.receive(expected.size()));
    server.Stop();
}

TEST(TextServer, FactoryThatGivesNoProcessorRefusesTheClient)
{
    TextSocketServer server([] { return std::shared_ptr<ICommandProcessor>(); }, 0);
    server.Start();
    LoopbackClient client(server.GetPort());
    bool closed = false;
    EXPECT_EQ("", client.receiveUntilClosed(closed));
    EXPECT_TRUE(closed);
}

TEST(TextServer, StartOnAPortInUseFailsAndLeavesTheServerStopped)
{
    TextSocketServer first([] { return std::make_shared<FakeProcessor>(); }, 0);
    first.Start();
    TextSocketServer second([] { return std::make_shared<FakeProcessor>(); }, first.GetPort());
    EXPECT_THROW(second.Start(), SocketException);
    EXPECT_FALSE(second.IsRunning());
    second.Stop(); // nothing to stop
    TextSocketServer neverStarted([] { return std::make_shared<FakeProcessor>(); }, 0);
    neverStarted.Stop();
    for (const int port : {-1, 65536}) {
        TextSocketServer outOfRange([] { return std::make_shared<FakeProcessor>(); }, port);
        EXPECT_THROW(outOfRange.Start(), SocketException) << port;
    }
    EXPECT_STREQ("Socket exception", SocketException().what());
}

TEST(TextServer, RefusesAnEmptyFactory)
{
    EXPECT_THROW(TextSocketServer(TextSocketServer::ProcessorFactory(), 0), std::invalid_argument);
}

} // namespace
