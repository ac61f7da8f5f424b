/*
 * Exercises a shared-memory channel with a server and a client in one process. The server creates
 * two segments, one for each direction, and the client opens them by name; a segment holds one
 * block, with pending counting its unread bytes and readOffset marking where they start. Tests
 * drive the channel through blocking reads and writes, and look at or spoil the record through a
 * second mapping of the same segment. Calls expected to block run on threads of their own, and
 * most are waited for with a limit, so that a channel that hangs fails the test.
 */
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "exceptions/Exceptions.h"
#include "shm/SharedMemory.h"
#include "streams/PyxSocketStream.h"
#include "tests/support/FailingSharedMemoryOpen.h"
#include "transports/BoostIPC.h"

namespace OV2 {
namespace {

using namespace std::chrono_literals;

// Short waits keep the tests quick. The first value limits how long a writer waits for a stalled
// peer, and the second is the delay before a write on a client that never connected fails.
const BoostIPC::Timings FAST{200ms, 5ms, 10ms};

// A base name no other test, run or program uses.
PyxString uniqueBase()
{
    // The process id separates programs that run at the same time, the counter the calls within
    // one: in process 812 the third call gives "PelkoTest812_2". It is atomic so that two threads
    // cannot draw the same number.
    static std::atomic<int> counter{0};
    return PyxString("PelkoTest" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
}

// Has to build the same name as the channel does, since the tests open, unlink and create its
// segments by it. Base "B" and suffix "X" give "/BXShared".
std::string objectName(const PyxString& base, const char* suffix) { return "/" + base + suffix + "Shared"; }

bool objectExists(const std::string& name)
{
    // Without O_CREAT the look cannot bring the object into being.
    const int descriptor = ::shm_open(name.c_str(), O_RDONLY, 0);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// A second view of a segment, as a foreign process would map it.
struct SegmentView {
    // The size has to match exactly, as open refuses an object of another size. The mapping lasts
    // as long as this view, even when the name is removed meanwhile.
    explicit SegmentView(const std::string& name) : memory(Platform::SharedMemory::open(name, sizeof(IPCSegment))) {}
    IPCSegment& segment() { return *static_cast<IPCSegment*>(memory->address()); }
    std::unique_ptr<Platform::SharedMemory> memory;
};

std::vector<uint8_t> pattern(size_t length)
{
    std::vector<uint8_t> bytes(length);
    // As 13 is odd, the values repeat only after 256 bytes. Blocks of 2000 bytes therefore start
    // differently (1, then 145, then 33), and a lost, repeated or swapped block shows in a
    // comparison.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    return bytes;
}

// Waits (boundedly) until the condition holds.
template <typename Condition> bool eventually(Condition condition, int milliseconds = 2000)
{
    // The limit counts sleeps and not time, so the real wait can be longer. The condition is tried
    // once more after the last sleep.
    for (int i = 0; i < milliseconds; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

// Runs the call on a thread of its own; the future tells whether it failed
// with SocketException.
std::future<bool> failsAsync(std::function<void()> call)
{
    // The async policy starts the call at once; a deferred one would not run until get. The
    // destructor of such a future waits for the call to end, so a call that may hang has to go
    // through endsWithin first. Exceptions of other types come out of get.
    return std::async(std::launch::async, [call] {
        try {
            call();
        } catch (const SocketException&) {
            return true;
        }
        return false;
    });
}

// Whether the call has ended within the limit. One that has not is ended
// by wayOut (a close, which fails blocked calls), so that the test, which
// then fails, does not wait for ever in the call's future; when even that
// does not end it, nothing can, and the test program ends with a failure.
template <typename T>
bool endsWithin(std::future<T>& call, std::chrono::milliseconds limit, const std::function<void()>& wayOut)
{
    if (call.wait_for(limit) == std::future_status::ready)
        return true;
    // Even when this frees the call the result stays false: it did not end by itself in time.
    wayOut();
    if (call.wait_for(10s) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: a blocked channel call did not end\n");
        std::fflush(stderr);
        // Leaves without running destructors, since the future's would wait for the stuck thread.
        std::_Exit(1);
    }
    return false;
}

// A connected pair for each test, under a base name of its own. Members are built in the order
// declared, so the name comes first and the server's segments exist before the client connects;
// the client is destroyed before the server.
struct ChannelPair : ::testing::Test {
    PyxString base = uniqueBase();
    BoostIPC server{base, true, FAST};
    BoostIPC client{base, false, FAST};

    void SetUp() override
    {
        client.connect();
        // A failed connect does not throw but leaves the client closed, so it has to be asked. The
        // fatal check keeps the test body from running on a closed channel.
        ASSERT_TRUE(client.isOpen());
    }
};

TEST_F(ChannelPair, SegmentsAreOwnerOnlyAndSizedByTheRecord)
{
    for (const char* suffix : {BoostIPC::SERVER_TX, BoostIPC::CLIENT_TX}) {
        const int descriptor = ::shm_open(objectName(base, suffix).c_str(), O_RDONLY, 0);
        ASSERT_GE(descriptor, 0) << suffix;
        struct stat status {};
        ASSERT_EQ(::fstat(descriptor, &status), 0);
        ::close(descriptor);
        // The mask strips the file type bits and leaves the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << suffix;
        EXPECT_EQ(static_cast<size_t>(status.st_size), sizeof(IPCSegment)) << suffix;
    }
}

// The 4500 bytes cross as blocks of 2000, 2000 and 500. The writer returns only when the last
// block is in the slot, so it needs a thread of its own while this one reads.
TEST_F(ChannelPair, LongWriteCrossesInBlocksEachTakenBeforeTheNext)
{
    const auto message = pattern(4500);
    auto writer = std::async(std::launch::async, [&] { return server.blockingWrite(message.data(), 4500); });

    SegmentView view(objectName(base, BoostIPC::SERVER_TX));
    uint8_t buffer[2000];
    // A small read leaves the rest of the block in place, and the writer waits.
    ASSERT_EQ(client.blockingRead(buffer, 10), 10u);
    // 10 of the first 2000 bytes are taken, so 1990 are left and start at offset 10.
    EXPECT_EQ(view.segment().pending, 1990u);
    EXPECT_EQ(view.segment().readOffset, 10u);
    EXPECT_EQ(writer.wait_for(20ms), std::future_status::timeout);

    std::vector<uint8_t> received(buffer, buffer + 10);
    std::vector<uint32_t> reads;
    while (received.size() < 4500) {
        const uint32_t got = client.blockingRead(buffer, sizeof buffer);
        reads.push_back(got);
        received.insert(received.end(), buffer, buffer + got);
    }
    // A read ends at the end of the block even when the buffer has room for more: first the
    // remaining 1990 bytes, then one whole block, then the last 500.
    EXPECT_EQ(reads, (std::vector<uint32_t>{1990, 2000, 500}));
    EXPECT_EQ(received, message);
    EXPECT_EQ(writer.get(), 4500u);
}

TEST_F(ChannelPair, BothDirectionsCarryLinesThroughTheStream)
{
    PyxSocketStream serverStream(server, 2000, 2000);
    PyxSocketStream clientStream(client, 2000, 2000);
    const std::string request = "get \"\\\\Node\\AT\\Class_Name\"\n";
    clientStream.write(request.data(), static_cast<uint32_t>(request.size()));
    // The flush has to come before the other side reads, because both ends run on this thread and
    // a read without data would block it.
    clientStream.flush();
    std::string line;
    serverStream.readLine(line, '\n');
    EXPECT_EQ(line, request);

    serverStream.write("reply\n", 6);
    serverStream.flush();
    clientStream.readLine(line, '\n');
    EXPECT_EQ(line, "reply\n");
}

TEST_F(ChannelPair, EmptyWriteTouchesNothing)
{
    SegmentView view(objectName(base, BoostIPC::CLIENT_TX));
    // A mark that the empty write has to leave alone: it may neither reset the offset nor announce
    // a block.
    view.segment().readOffset = 7;
    uint8_t byte = 0;
    EXPECT_EQ(client.blockingWrite(&byte, 0), 0u);
    EXPECT_EQ(view.segment().pending, 0u);
    EXPECT_EQ(view.segment().readOffset, 7u);
}

TEST_F(ChannelPair, StalledPeerTimesTheWriterOutAndWakesItsReader)
{
    // The client sends nothing, so this read can end only through the failure of the server's own
    // writer.
    auto reader = failsAsync([&] {
        uint8_t buffer[10];
        server.blockingRead(buffer, sizeof buffer);
    });
    const auto block = pattern(2000);
    ASSERT_EQ(server.blockingWrite(block.data(), 2000), 2000u); // fills the slot
    // The client has not taken the first block, so even one byte finds no room and the write gives
    // up after the 200 ms of FAST. That closes the whole channel, not just this direction.
    EXPECT_THROW(server.blockingWrite(block.data(), 1), SocketException);
    EXPECT_TRUE(server.timedOut());
    EXPECT_FALSE(server.isOpen());
    ASSERT_TRUE(endsWithin(reader, 2s, [&] { server.close(); }));
    EXPECT_TRUE(reader.get());
    // The channel stays closed after a timeout; only reopen, used in the next test, brings it
    // back.
    EXPECT_THROW(server.blockingWrite(block.data(), 1), SocketException);
}

TEST_F(ChannelPair, ReopenAfterStallLetsTheClientConnectAgain)
{
    const auto block = pattern(2000);
    ASSERT_EQ(server.blockingWrite(block.data(), 2000), 2000u);
    ASSERT_THROW(server.blockingWrite(block.data(), 1), SocketException);

    // The client waits on its old segments, finds them replaced and fails.
    uint8_t buffer[2000];
    // The block written before the stall can still be read, since the client keeps its mapping of
    // the old segment.
    ASSERT_EQ(client.blockingRead(buffer, 2000), 2000u);
    auto clientRead = failsAsync([&] { client.blockingRead(buffer, sizeof buffer); });
    server.reopen();
    EXPECT_TRUE(server.isOpen());
    // Reopening also clears the mark of the earlier timeout.
    EXPECT_FALSE(server.timedOut());
    ASSERT_TRUE(endsWithin(clientRead, 2s, [&] { client.close(); }));
    EXPECT_TRUE(clientRead.get());
    EXPECT_FALSE(client.isOpen());

    // The same client object can connect again after a failure, and both directions then have to
    // work on the new segments.
    client.connect();
    ASSERT_TRUE(client.isOpen());
    ASSERT_EQ(client.blockingWrite(reinterpret_cast<const uint8_t*>("ls\n"), 3), 3u);
    ASSERT_EQ(server.blockingRead(buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer, buffer + 3), "ls\n");
    ASSERT_EQ(server.blockingWrite(reinterpret_cast<const uint8_t*>("ok\n"), 3), 3u);
    ASSERT_EQ(client.blockingRead(buffer, sizeof buffer), 3u);
}

// Unlinking takes away only the name, while the client's mapping stays valid. A waiting reader can
// therefore notice only by looking the name up again.
TEST_F(ChannelPair, ClientNoticesAVanishedServer)
{
    auto clientRead = failsAsync([&] {
        uint8_t buffer[10];
        client.blockingRead(buffer, sizeof buffer);
    });
    ::shm_unlink(objectName(base, BoostIPC::SERVER_TX).c_str());
    ASSERT_TRUE(endsWithin(clientRead, 2s, [&] { client.close(); }));
    EXPECT_TRUE(clientRead.get());
}

TEST_F(ChannelPair, CorruptReadOffsetIsRefused)
{
    SegmentView view(objectName(base, BoostIPC::SERVER_TX));
    uint8_t buffer[2000];
    {
        // The values are changed under the segment's own lock, so that the channel cannot see one
        // of them without the other.
        IPCData::Lock lock(view.segment());
        view.segment().readOffset = 1900;
        view.segment().pending = 100; // ends exactly at the payload's end
    }
    EXPECT_EQ(client.blockingRead(buffer, sizeof buffer), 100u);
    {
        IPCData::Lock lock(view.segment());
        // 1901 + 100 is 2001, one byte past the payload of 2000.
        view.segment().readOffset = 1901;
        view.segment().pending = 100;
    }
    EXPECT_THROW(client.blockingRead(buffer, sizeof buffer), SocketException);
    EXPECT_FALSE(client.isOpen());
    {
        IPCData::Lock lock(view.segment());
        // 0xFFFFFFF0 + 0x20 gives 0x10 in 32 bits, which a check of the plain sum would let
        // through.
        view.segment().readOffset = 0xFFFFFFF0u; // wraps in 32 bits
        view.segment().pending = 0x20;
    }
    // The server still has its segments, so the client opens the same ones and meets the values
    // just put in.
    client.connect();
    EXPECT_THROW(client.blockingRead(buffer, sizeof buffer), SocketException);
}

TEST_F(ChannelPair, PeerDyingWhileHoldingTheLockDoesNotHangTheChannel)
{
    SegmentView view(objectName(base, BoostIPC::CLIENT_TX));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child dies as owner of the mutex in the shared segment. It leaves with _exit so that
        // it does not run the exit handlers it inherited from the test program.
        pthread_mutex_lock(&view.segment().mutex);
        ::_exit(0);
    }
    int status = 0;
    // Waiting for the child makes sure that the lock is already orphaned when the write starts.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    auto writer =
        std::async(std::launch::async, [&] { return client.blockingWrite(reinterpret_cast<const uint8_t*>("ok"), 2); });
    ASSERT_TRUE(endsWithin(writer, 2s, [&] { client.close(); }));
    EXPECT_EQ(writer.get(), 2u);
    uint8_t buffer[4];
    EXPECT_EQ(server.blockingRead(buffer, sizeof buffer), 2u);
}

TEST_F(ChannelPair, ClientCloseKeepsTheServersNames)
{
    client.close();
    EXPECT_FALSE(client.isOpen());
    EXPECT_TRUE(objectExists(objectName(base, BoostIPC::SERVER_TX)));
    EXPECT_TRUE(objectExists(objectName(base, BoostIPC::CLIENT_TX)));

    // The server was neither closed nor reopened, so a second client can take the place of the
    // first on the same segments.
    BoostIPC another(base, false, FAST);
    another.connect();
    ASSERT_TRUE(another.isOpen());
    ASSERT_EQ(another.blockingWrite(reinterpret_cast<const uint8_t*>("x"), 1), 1u);
    uint8_t byte = 0;
    EXPECT_EQ(server.blockingRead(&byte, 1), 1u);
    EXPECT_EQ(byte, 'x');
}

TEST_F(ChannelPair, CloseFailsBlockedAndLaterCallsAndMayBeRepeated)
{
    auto reader = failsAsync([&] {
        uint8_t buffer[10];
        server.blockingRead(buffer, sizeof buffer);
    });
    // Gives the reader time to block. Should it start later the test still holds, since a read
    // after the close fails as well.
    std::this_thread::sleep_for(5ms);
    server.close();
    // The server is closed already, so closing the client is the only way out left to try.
    ASSERT_TRUE(endsWithin(reader, 2s, [&] { client.close(); }));
    EXPECT_TRUE(reader.get());
    EXPECT_FALSE(objectExists(objectName(base, BoostIPC::SERVER_TX)));
    EXPECT_FALSE(objectExists(objectName(base, BoostIPC::CLIENT_TX)));
    uint8_t byte = 0;
    EXPECT_THROW(server.blockingWrite(&byte, 1), SocketException);
    EXPECT_THROW(server.blockingRead(&byte, 1), SocketException);
    server.close();
}

TEST_F(ChannelPair, EveryServerCloseLogsAndRemovesTheNamesAgainButLeavesANewerServers)
{
    const auto closeLogging = [this] {
        ::testing::internal::CaptureStdout();
        server.close();
        return ::testing::internal::GetCapturedStdout();
    };
    const std::string first = closeLogging();
    EXPECT_NE(std::string::npos,
              first.find("Removed shared mem " + std::string(base.c_str()) + BoostIPC::SERVER_TX + "\n"));
    EXPECT_NE(std::string::npos,
              first.find("Removed shared mem " + std::string(base.c_str()) + BoostIPC::CLIENT_TX + "\n"));
    // A server started meanwhile under the same names keeps them.
    BoostIPC newer(base, true, FAST);
    // The log is the same although the names now belong to the newer server, so the text does not
    // tell whether a name was really removed. The checks that follow show that both are still
    // there.
    EXPECT_EQ(first, closeLogging());
    EXPECT_TRUE(objectExists(objectName(base, BoostIPC::SERVER_TX)));
    EXPECT_TRUE(objectExists(objectName(base, BoostIPC::CLIENT_TX)));
    BoostIPC another(base, false, FAST);
    another.connect();
    EXPECT_TRUE(another.isOpen());
}

TEST_F(ChannelPair, WriteIntoAClosedSegmentIsAFailure)
{
    const auto block = pattern(2000);
    ASSERT_EQ(server.blockingWrite(block.data(), 2000), 2000u);
    auto writer = failsAsync([&] { server.blockingWrite(block.data(), 10); });
    std::this_thread::sleep_for(5ms);
    server.close();
    ASSERT_TRUE(endsWithin(writer, 2s, [&] { client.close(); }));
    EXPECT_TRUE(writer.get());
    // The close comes long before the 200 ms limit, so the write fails because of it and must not
    // count as a timeout.
    EXPECT_FALSE(server.timedOut());
}

// A look at the names that the system cannot make for want of descriptors
// (a burst of connections may take them all for a while) is no sign that the
// peer has gone: readers and writers that wait meanwhile, on either side,
// stay, and what comes afterwards crosses.
TEST(BoostIPCTest, ALookWithoutAFreeDescriptorLeavesTheChannelOpen)
{
    // EMFILE is the limit of the process and ENFILE that of the whole system; neither says
    // anything about whether the name exists.
    const struct {
        const char* what;
        int error;
        bool writersWait;
    } cases[] = {
        {"readers wait, the process has no descriptor free", EMFILE, false},
        {"writers wait, the system has no descriptor free", ENFILE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PyxString base = uniqueBase();
        // Waits that outlast the looks by far.
        const BoostIPC::Timings patient{30s, 5ms, 10ms};
        BoostIPC server(base, true, patient);
        BoostIPC client(base, false, patient);
        client.connect();
        ASSERT_TRUE(client.isOpen());
        const auto block = pattern(2000);
        if (c.writersWait) {
            // Full slots both ways: the next writes wait for room.
            ASSERT_EQ(server.blockingWrite(block.data(), 2000), 2000u);
            ASSERT_EQ(client.blockingWrite(block.data(), 2000), 2000u);
        }
        // Starts one byte across the channel on its own thread. The text is the byte to send when
        // writers wait, and the byte expected when readers wait; a channel given up gives false.
        const auto transfer = [&c](BoostIPC& channel, const char* text) {
            return std::async(std::launch::async, [&channel, &c, text] {
                try {
                    if (c.writersWait)
                        return channel.blockingWrite(reinterpret_cast<const uint8_t*>(text), 1) == 1u;
                    uint8_t byte = 0;
                    return channel.blockingRead(&byte, 1) == 1u && byte == static_cast<uint8_t>(*text);
                } catch (const SocketException&) {
                    return false;
                }
            });
        };
        // Declared before the guard below and so destroyed after it: on an early return the guard
        // closes both channels first, which ends the calls these futures would otherwise wait for.
        std::future<bool> atServer;
        std::future<bool> atClient;
        // Whichever way the case ends, no wait outlasts it.
        struct Close {
            BoostIPC& server;
            BoostIPC& client;
            ~Close()
            {
                server.close();
                client.close();
            }
        } close{server, client};
        {
            // Installed only once both sides are connected, so that the connect itself is not
            // disturbed. The end of this block removes the hook, and later looks reach the system
            // again.
            test::FailingSharedMemoryOpen looks(base.c_str(), test::FailingSharedMemoryOpen::Kind::Look, c.error);
            // Both sides draw on the same 40 failures.
            looks.arm(40);
            atServer = transfer(server, "s");
            atClient = transfer(client, "c");
            const auto ended = [](std::future<bool>& transferred) {
                return transferred.wait_for(0ms) == std::future_status::ready;
            };
            // A side that gives up ends the wait.
            ASSERT_TRUE(eventually([&] { return looks.failed() == 40 || ended(atServer) || ended(atClient); }, 30000));
        }
        // A timeout is the good result here: the call is still waiting after all the failed looks.
        EXPECT_EQ(std::future_status::timeout, atServer.wait_for(0ms)) << "the server gave the channel up";
        EXPECT_EQ(std::future_status::timeout, atClient.wait_for(0ms)) << "the client gave the channel up";
        uint8_t buffer[2000];
        if (c.writersWait) {
            // Taking the full slots lets the waiting writes in.
            ASSERT_EQ(client.blockingRead(buffer, sizeof buffer), 2000u);
            ASSERT_EQ(server.blockingRead(buffer, sizeof buffer), 2000u);
        } else {
            // The server's reader expects "s", so the client sends it, and the other way round.
            ASSERT_EQ(client.blockingWrite(reinterpret_cast<const uint8_t*>("s"), 1), 1u);
            ASSERT_EQ(server.blockingWrite(reinterpret_cast<const uint8_t*>("c"), 1), 1u);
        }
        // The limit of 10 s is below the channel's own 30 s, so a transfer that is stuck shows
        // here first.
        ASSERT_EQ(std::future_status::ready, atServer.wait_for(10s));
        ASSERT_EQ(std::future_status::ready, atClient.wait_for(10s));
        EXPECT_TRUE(atServer.get());
        EXPECT_TRUE(atClient.get());
        EXPECT_TRUE(server.isOpen());
        EXPECT_TRUE(client.isOpen());
    }
}

TEST(BoostIPCTest, ClientBeforeServerStaysClosedAndFailsAfterTheDelay)
{
    BoostIPC client(uniqueBase(), false, BoostIPC::Timings{200ms, 30ms, 10ms});
    client.connect();
    EXPECT_FALSE(client.isOpen());
    uint8_t byte = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(client.blockingWrite(&byte, 1), SocketException);
    // Only the lower bound is checked, as a busy machine may take longer. The delay is the 30 ms
    // given above.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    EXPECT_THROW(client.blockingRead(&byte, 1), SocketException);
}

TEST(BoostIPCTest, SegmentOfAnotherSizeIsRefused)
{
    const PyxString base = uniqueBase();
    // Only one of the two segments has a wrong size, and that alone has to keep the client closed.
    auto wrong = Platform::SharedMemory::create(objectName(base, BoostIPC::CLIENT_TX), 100);
    auto right = Platform::SharedMemory::create(objectName(base, BoostIPC::SERVER_TX), sizeof(IPCSegment));
    BoostIPC client(base, false, FAST);
    client.connect();
    EXPECT_FALSE(client.isOpen());
    try {
        Platform::SharedMemory::open(objectName(base, BoostIPC::CLIENT_TX), sizeof(IPCSegment));
        ADD_FAILURE() << "a segment of another size was opened";
    } catch (const Platform::SharedMemoryError& error) {
        EXPECT_STREQ(error.what(), "Wrong size");
    }
    // The client never removes names, even of objects it could not use.
    EXPECT_TRUE(objectExists(objectName(base, BoostIPC::CLIENT_TX)));
    // No server owns these objects, so the test has to remove the names itself.
    wrong->unlinkName();
    right->unlinkName();
}

TEST(BoostIPCTest, ServerReplacesStaleObjectsWithZeroedOnes)
{
    const PyxString base = uniqueBase();
    {
        auto stale = Platform::SharedMemory::create(objectName(base, BoostIPC::SERVER_TX), sizeof(IPCSegment));
        // Taken over as it is, this segment would announce 1234 unread bytes that nobody sent.
        static_cast<IPCSegment*>(stale->address())->pending = 1234;
    }
    BoostIPC server(base, true, FAST);
    SegmentView view(objectName(base, BoostIPC::SERVER_TX));
    EXPECT_EQ(view.segment().pending, 0u);
    EXPECT_EQ(view.segment().readOffset, 0u);
}

TEST(BoostIPCTest, ServerDestructionRemovesOnlyItsOwnNames)
{
    const PyxString base = uniqueBase();
    auto older = std::make_unique<BoostIPC>(base, true, FAST);
    // Replaces the older server's objects under the same names, so the older one no longer owns
    // what the names lead to when it is destroyed.
    BoostIPC newer(base, true, FAST);
    older.reset();
    EXPECT_TRUE(objectExists(objectName(base, BoostIPC::SERVER_TX)));
    BoostIPC client(base, false, FAST);
    client.connect();
    // The client needs both segments, so this also covers the name not checked above.
    EXPECT_TRUE(client.isOpen());
}

} // namespace
} // namespace OV2
