/*
 * Tests a server that passes bytes between each TCP client and a port object of its own, made by a
 * factory. Bytes from a client show up as Write calls on its FakeBinaryPort, and deliver() goes
 * the other way through the listener that the server has set. The ports are used by the server's
 * threads and the test at once, so their state is locked or atomic and the tests mostly poll for
 * results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "servers/BinarySocketServer.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/servers/MadeByFactory.h"

namespace {

// A client's port that records what it is given and delivers on demand.
class FakeBinaryPort : public IBinaryPort {
public:
    void Write(const char* data, unsigned long count) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        writes.emplace_back(data, count);
    }
    void SetListener(IPortListener* newListener) override
    {
        // Shares the lock with deliver(), so once a call with null returns, no delivery is still
        // running on the old listener.
        std::lock_guard<std::mutex> lock(mutex);
        listener = newListener;
    }
    void Start() override { ++starts; }
    void Stop() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
    }

    // Delivers bytes for the client as the port's own thread would.
    void deliver(const std::string& bytes)
    {
        // Held during the callback too. The mutex is not recursive, so a listener that called back
        // into this port from OnDataReceived would deadlock.
        std::lock_guard<std::mutex> lock(mutex);
        if (listener != nullptr && !stopped)
            listener->OnDataReceived(bytes.data(), bytes.size());
    }
    std::vector<std::string> written()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return writes;
    }
    std::string writtenBytes()
    {
        std::string all;
        // written() takes the lock itself and returns a copy; holding the lock here as well would
        // deadlock.
        for (const std::string& w : written())
            all += w;
        return all;
    }
    bool isStopped()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return stopped;
    }
    bool hasListener()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return listener != nullptr;
    }

    // A count and not a flag, so that a second Start for the same client would be noticed.
    std::atomic<int> starts{0};

private:
    std::mutex mutex;
    std::vector<std::string> writes;
    IPortListener* listener = nullptr;
    bool stopped = false;
};

class BinaryServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<BinarySocketServer>([this] { return ports.make(); }, 0);
        server->Start();
    }
    // The index-th client's port, once its connection has started it.
    std::shared_ptr<FakeBinaryPort> port(std::size_t index)
    {
        // The factory stores a port before the server has started it, so being in the list is not
        // enough. The result is null if no such port is made in time.
        return ports.at(index, [](FakeBinaryPort& p) { return p.starts > 0; });
    }

    // Declared before server and so destroyed after it, because the server's factory makes its
    // ports here.
    MadeByFactory<FakeBinaryPort> ports;
    std::unique_ptr<BinarySocketServer> server;
};

TEST_F(BinaryServerTest, ClientBytesReachThePortInChunksOfAtMost128)
{
    LoopbackClient client(server->GetPort());
    std::shared_ptr<FakeBinaryPort> p = port(0);
    EXPECT_EQ(1, p->starts);
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes.push_back(static_cast<char>(i));
    client.send(bytes);
    EXPECT_TRUE(eventually([&] { return p->writtenBytes().size() >= bytes.size(); }));
    EXPECT_EQ(bytes, p->writtenBytes());
    for (const std::string& chunk : p->written())
        EXPECT_LE(chunk.size(), 128u);
}

TEST_F(BinaryServerTest, PortBytesReachTheClient)
{
    LoopbackClient client(server->GetPort());
    std::shared_ptr<FakeBinaryPort> p = port(0);
    // An empty delivery must not disturb the stream: the next three bytes, one of them zero, are
    // the first the client sees.
    p->deliver("");
    p->deliver(std::string("x\0y", 3));
    EXPECT_EQ(std::string("x\0y", 3), client.receive(3));
}

TEST_F(BinaryServerTest, ClientThatLeavesEndsWithAnEmptyWriteAndReleasesItsPort)
{
    // Lives outside the block so that the port can still be examined after the client's destructor
    // has closed the connection.
    std::shared_ptr<FakeBinaryPort> p;
    {
        LoopbackClient client(server->GetPort());
        p = port(0);
        client.send("ab");
        EXPECT_TRUE(eventually([&] { return p->writtenBytes() == "ab"; }));
    }
    // Deliveries racing with the client's end are dropped, never thrown.
    for (int i = 0; i < 1000 && !p->isStopped(); ++i)
        p->deliver("late");
    // The two remaining owners are p and the list in ports; a higher count would mean that the
    // server still holds the port.
    EXPECT_TRUE(eventually([&] { return p->isStopped() && p.use_count() == 2; }));
    EXPECT_FALSE(p->hasListener());
    const std::vector<std::string> writes = p->written();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ("", writes.back());
    // The empty write marks the client's end, so it must come exactly once and no ordinary data
    // may be written as an empty block.
    EXPECT_EQ(1u, static_cast<std::size_t>(std::count(writes.begin(), writes.end(), std::string())));

    LoopbackClient next(server->GetPort());
    EXPECT_EQ(1, port(1)->starts);
}

TEST_F(BinaryServerTest, StopStopsEveryPort)
{
    LoopbackClient a(server->GetPort());
    LoopbackClient b(server->GetPort());
    // Fetching both ports waits until both connections have started; without that, Stop could run
    // before the server has taken them on.
    std::shared_ptr<FakeBinaryPort> first = port(0);
    std::shared_ptr<FakeBinaryPort> second = port(1);
    server->Stop();
    // Checked without polling, because the ports must already be stopped when Stop returns.
    EXPECT_TRUE(first->isStopped());
    EXPECT_TRUE(second->isStopped());
    EXPECT_TRUE(a.waitForClose());
}

TEST(BinaryServer, FactoryThatGivesNoPortRefusesTheClient)
{
    // The factory exists but returns null, so the client can connect and is then closed. A missing
    // factory is refused earlier, by the constructor.
    BinarySocketServer server([] { return std::shared_ptr<IBinaryPort>(); }, 0);
    server.Start();
    LoopbackClient client(server.GetPort());
    EXPECT_TRUE(client.waitForClose());
    EXPECT_THROW(BinarySocketServer(BinarySocketServer::PortFactory(), 0), std::invalid_argument);
}

} // namespace
