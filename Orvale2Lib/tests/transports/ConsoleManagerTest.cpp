#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/write.hpp>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "objects/ObjectOutput.h"
#include "settings/HostSettings.h"
#include "streams/PyxSocketStream.h"
#include "tests/console/ConsoleTestSupport.h"
#include "tests/support/FailingSharedMemoryOpen.h"
#include "tests/support/HeapBytes.h"
#include "threads/ThreadStart.h"
#include "transports/BoostIPC.h"
#include "transports/ConsoleManager.h"
#include "transports/ConsoleOutputPass.h"
#include "transports/LoginThrottle.h"
#include "transports/SocketConsole.h"

namespace OV2::test {
namespace {

using namespace std::chrono_literals;
using boost::asio::ip::address_v4;
using boost::asio::ip::tcp;
using boost::asio::ip::udp;

// Waits for a condition that another thread makes true.
template <class Condition> bool eventually(Condition condition, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Whether the descriptor has something to read (or its end) within the time.
bool readable(int descriptor, std::chrono::milliseconds limit)
{
    pollfd entry{descriptor, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(limit.count())) > 0;
}

// A TCP client of the console on the loopback.
class TcpClient {
public:
    // A receive buffer and a segment size, when given, are set before the
    // connection is made. Small segments keep the server's side of a
    // loopback connection from taking megabytes the client does not read.
    // A local address, when given, is the one the connection comes from (the
    // loopback holds all of 127/8).
    explicit TcpClient(int port, int receiveBuffer = 0, int segment = 0, const char* local = nullptr) : socket(io)
    {
        socket.open(tcp::v4());
        if (local != nullptr)
            socket.bind(tcp::endpoint(boost::asio::ip::make_address_v4(local), 0));
        if (receiveBuffer > 0)
            socket.set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer));
        if (segment > 0)
            ::setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
        socket.connect(tcp::endpoint(address_v4::loopback(), static_cast<unsigned short>(port)));
    }

    void send(const std::string& text) { boost::asio::write(socket, boost::asio::buffer(text)); }

    // Reads until the text received holds the needle; returns everything up
    // to and including it and keeps the rest.
    std::string readUntil(const std::string& needle, std::chrono::milliseconds limit = 5s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        size_t found;
        while ((found = received.find(needle)) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readMore(left))
                return "(timeout or end) " + received;
        }
        std::string text = received.substr(0, found + needle.size());
        received.erase(0, found + needle.size());
        return text;
    }

    // True when the server ends the connection within the time.
    bool closedByServer(std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (!readable(socket.native_handle(), 50ms))
                continue;
            char buffer[4096];
            const ssize_t got = ::recv(socket.native_handle(), buffer, sizeof buffer, 0);
            if (got <= 0)
                return true;
        }
        return false;
    }

    boost::asio::io_context io;
    tcp::socket socket;
    std::string received;

private:
    bool readMore(std::chrono::milliseconds limit)
    {
        if (!readable(socket.native_handle(), limit))
            return false;
        char buffer[4096];
        const ssize_t got = ::recv(socket.native_handle(), buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        received.append(buffer, static_cast<size_t>(got));
        return true;
    }
};

// A UDP client: one datagram out, at most one back.
class UdpClient {
public:
    // Sends from the local address (the loopback holds all of 127/8).
    explicit UdpClient(const char* local = "127.0.0.1")
        : socket(io, udp::endpoint(boost::asio::ip::make_address_v4(local), 0))
    {
    }

    void send(int port, const std::string& datagram)
    {
        socket.send_to(boost::asio::buffer(datagram),
                       udp::endpoint(address_v4::loopback(), static_cast<unsigned short>(port)));
    }
    // The next datagram's text, or "(none)" when none comes in time.
    std::string receive(std::chrono::milliseconds limit = 5s)
    {
        if (!readable(socket.native_handle(), limit))
            return "(none)";
        char buffer[65536];
        udp::endpoint from;
        const size_t got = socket.receive_from(boost::asio::buffer(buffer), from);
        return std::string(buffer, got);
    }
    std::string ask(int port, const std::string& datagram)
    {
        send(port, datagram);
        return receive();
    }

    boost::asio::io_context io;
    udp::socket socket;
};

const std::string BANNER = "Rodevi Console\r\n";

// The design of the console tests behind a manager on a free port, with
// the model's line handler: every line of every console under one lock.
class Manager : public ConsoleTree {
public:
    Manager() { facade()->enableValidation(true); }
    ~Manager() override { manager.reset(); }

    void start(bool withSecurity = true)
    {
        manager = std::make_unique<ConsoleManager>(
            service,
            [this](Console* console, std::string* line) {
                ++linesEntered;
                std::lock_guard<std::mutex> model(modelLock);
                *line = console->parseCommand(PyxString(*line));
            },
            facade(), 0, true, withSecurity ? &security : nullptr);
        port = manager->getPort();
    }

    boost::asio::io_context service;
    std::mutex modelLock;
    // Lines that reached the handler, whether or not they have the lock yet.
    std::atomic<unsigned> linesEntered{0};
    std::unique_ptr<ConsoleManager> manager;
    int port = 0;
};

// Ends the manager where it stands, before the locals a test's handlers (or
// its output handler) use, whichever way the test ends.
struct ManagerEnd {
    std::unique_ptr<ConsoleManager>& manager;
    ~ManagerEnd() { manager.reset(); }
};

TEST_F(Manager, TwoTcpConsolesLogInAndWorkAtOnce)
{
    start();
    TcpClient first(port);
    TcpClient second(port);
    EXPECT_EQ(first.readUntil("\r\n"), BANNER);
    EXPECT_EQ(second.readUntil("\r\n"), BANNER);
    ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == 2; }));

    // Nothing can be read before a login.
    second.send("get \\\\V\\Amp\\SV\\Level\n");
    EXPECT_EQ(second.readUntil("\n"), "error \"\\\\V\\Amp\\SV\\Level\"\n");

    first.send("connect setter s-pass\r\n");
    EXPECT_EQ(first.readUntil("\n"), "connect logged in as setter\n");
    first.send("set \\\\V\\Amp\\SV\\Level 4\r\n");
    EXPECT_EQ(first.readUntil("\n"), "setr \"\\\\V\\Amp\\SV\\Level\" \"4\"\n");
    second.send("connect reader r-pass\nget \\\\V\\Amp\\SV\\Level\n");
    EXPECT_EQ(second.readUntil("\n"), "connect logged in as reader\n");
    EXPECT_EQ(second.readUntil("\n"), "get \"\\\\V\\Amp\\SV\\Level\" \"4\"\n");
    // The reader may not set.
    second.send("set \\\\V\\Amp\\SV\\Level 5\n");
    EXPECT_EQ(second.readUntil("\n"), "error \"\\\\V\\Amp\\SV\\Level\"\n");
}

TEST_F(Manager, SubscribedChangesReachTheClientAsLines)
{
    start();
    TcpClient watcher(port);
    TcpClient writer(port);
    watcher.send("connect reader r-pass\nsub \\\\V\\Amp\\SV\\Level\n");
    EXPECT_EQ(watcher.readUntil("subr \"\\\\V\\Amp\\SV\\Level\" \"0\"\n").substr(BANNER.size()),
              "connect logged in as reader\nsubr \"\\\\V\\Amp\\SV\\Level\" \"0\"\n");
    writer.send("connect setter s-pass\nset \\\\V\\Amp\\SV\\Level 2\n");
    EXPECT_EQ(watcher.readUntil("\n"), "set \"\\\\V\\Amp\\SV\\Level\" \"2\"\n");
}

TEST_F(Manager, ExitIsAnsweredWithByeAndTheConsoleIsReaped)
{
    start();
    TcpClient client(port);
    client.readUntil(BANNER);
    // Editing: "gex", BS, "t" is "get"; a BS at the start goes alone.
    client.send("\bgex\bt\n");
    EXPECT_EQ(client.readUntil("\n"), "get \"\\\\\" \n");
    client.send("exit\n");
    EXPECT_EQ(client.readUntil("bye", 5s), "bye");
    EXPECT_TRUE(client.closedByServer());
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }));
}

TEST_F(Manager, VanishingAndHostilePeersEndOnlyTheirOwnConsoles)
{
    start();
    TcpClient steady(port);
    steady.readUntil(BANNER);
    for (int i = 0; i < 5; ++i) {
        TcpClient vanishing(port);
        vanishing.send(i % 2 == 0 ? "get \\\\V\\Am" : "");
    }
    {
        // Bytes of 0x80 and above, control bytes and an unclosed quote.
        TcpClient hostile(port);
        hostile.readUntil(BANNER);
        hostile.send(std::string("\x80\xff\x01 \"unclosed\n") + "\xfe\xfd\n");
        EXPECT_EQ(hostile.readUntil("\n\n"), "\n\n");
    }
    {
        // A line past 64 KiB closes the connection.
        TcpClient flooding(port);
        flooding.readUntil(BANNER);
        flooding.send(std::string(70000, 'x'));
        EXPECT_TRUE(flooding.closedByServer());
    }
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 1; }));
    steady.send("connect admin \"\"\nget \\\\V\\Amp\\SV\\Level\\f\n");
    steady.readUntil("\n");
    EXPECT_EQ(steady.readUntil("\n"), "get \"\\\\V\\Amp\\SV\\Level\\f\" \"0\"\n");
}

TEST_F(Manager, APeerThatDoesNotReadIsCutOffAtTheOutputCap)
{
    start();
    TcpClient slow(port, 4096);
    std::atomic<bool> done{false};
    // Each help reply is some 600 bytes; the peer reads none of them.
    std::thread sender([&] {
        const std::string lines(2000, '?');
        std::string burst;
        for (char c : lines) {
            burst += c;
            burst += '\n';
        }
        boost::system::error_code error;
        for (int i = 0; i < 20 && !error && !done; ++i)
            boost::asio::write(slow.socket, boost::asio::buffer(burst), error);
    });
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 1; }, 5s));
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }, 30s));
    done = true;
    // A console never cut off leaves the sender blocked in a write the
    // server does not take: the end of the connection ends that write.
    ::shutdown(slow.socket.native_handle(), SHUT_RDWR);
    sender.join();
    // The service goes on for others.
    TcpClient next(port);
    EXPECT_EQ(next.readUntil("\r\n"), BANNER);
}

// Sends the lines in one burst from a thread of its own, so the test may read
// (or not) meanwhile.
// A burst still being written when the test ends (a check failed before the
// test read the replies, so the server no longer takes the lines) is ended
// by the end of the connection, so that its thread can be joined.
class Burst {
public:
    Burst(TcpClient& client, const std::string& line, int count)
        : socket(client.socket.native_handle()), thread([this, &client, line, count] {
              std::string burst;
              for (int i = 0; i < count; ++i)
                  burst += line;
              boost::system::error_code error;
              boost::asio::write(client.socket, boost::asio::buffer(burst), error);
              written = true;
          })
    {
    }
    ~Burst()
    {
        if (!eventually([this] { return written.load(); }, 60s))
            ::shutdown(socket, SHUT_RDWR);
        thread.join();
    }

private:
    const int socket;
    std::atomic<bool> written{false};
    std::thread thread;
};

// Reads at most chunk bytes every pause until count replies (each ending with
// the text) have come, the server closes or the time is up: the replies read.
size_t readRepliesSlowly(TcpClient& client, const std::string& end, size_t count, size_t chunk,
                         std::chrono::milliseconds pause, std::chrono::seconds limit)
{
    const int descriptor = client.socket.native_handle();
    std::vector<char> buffer(chunk);
    std::string tail;
    size_t replies = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (replies < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pause);
        if (!readable(descriptor, 0ms))
            continue;
        const ssize_t got = ::recv(descriptor, buffer.data(), buffer.size(), 0);
        if (got <= 0)
            break; // closed
        tail.append(buffer.data(), static_cast<size_t>(got));
        for (size_t at = tail.find(end); at != std::string::npos; at = tail.find(end)) {
            ++replies;
            tail.erase(0, at + end.size());
        }
    }
    return replies;
}

TEST_F(Manager, APeerThatReadsItsRepliesIsNeverCutOffForSendingFast)
{
    Platform::resetHostSettings();
    start();
    // Some 3 MB of help replies, far past the output cap, asked for at once
    // and read through a small receive buffer: the console stops reading
    // lines while its queue is full instead of giving the connection up.
    TcpClient client(port, 4096);
    client.readUntil(BANNER);
    const int lines = 5000;
    Burst burst(client, "?\n", lines);
    int replies = 0;
    while (replies < lines) {
        const std::string reply = client.readUntil("end?\n", 20s);
        ASSERT_EQ(reply.find("(timeout or end)"), std::string::npos) << "cut off after " << replies << " replies";
        ++replies;
    }
    EXPECT_EQ(manager->getConsoleCount(), 1);
}

TEST_F(Manager, APeerThatStopsReadingIsCutOffWhenItTakesNothingForTheStallTime)
{
    Platform::setConsoleStallTimeoutMs(50);
    start();
    TcpClient client(port, 4096);
    client.readUntil(BANNER);
    Burst burst(client, "?\n", 40000); // some 24 MB of replies; none read
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }, 30s));
    // Ends the burst if it still waits (a close would not wake its write).
    ::shutdown(client.socket.native_handle(), SHUT_RDWR);
    Platform::resetHostSettings();
}

TEST_F(Manager, ChangeLinesOfOtherThreadsWaitInTheQueueSoASlowWatcherStallsNoOne)
{
    Platform::resetHostSettings();
    start();
    TcpClient watcher(port, 4096);
    watcher.send("connect reader r-pass\nsub \\\\V\\Amp\\SV\\Level\n");
    watcher.readUntil("subr \"\\\\V\\Amp\\SV\\Level\" \"0\"\n");
    // The watcher reads no more. The model's own thread changes the SV, as
    // the tick does, under the model lock: each change line for the watcher
    // waits in its queue, so every change returns at once, and past the cap
    // (and what the connection itself holds) the watcher is cut off.
    for (int i = 0; i < 300000 && manager->getConsoleCount() == 1; ++i) {
        std::lock_guard<std::mutex> model(modelLock);
        sv(amp, 3).setValueFromUnits(i % 2 == 0 ? 1.0 : 2.0, Admin, true);
    }
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }, 30s));
    // Another client is served as before.
    TcpClient next(port);
    EXPECT_EQ(next.readUntil("\r\n"), BANNER);
}

TEST_F(Manager, RepliesAndTheConsolesOwnChangeLinesKeepTheirOrder)
{
    start();
    TcpClient client(port);
    client.readUntil(BANNER);
    client.send("connect setter s-pass\nsub \\\\V\\Amp\\SV\\Level\n");
    client.readUntil("subr \"\\\\V\\Amp\\SV\\Level\" \"0\"\n");
    // In one burst, so the replies are gathered and sent together.
    client.send("set \\\\V\\Amp\\SV\\Level 1\nset \\\\V\\Amp\\SV\\Level 2\nget \\\\V\\Amp\\SV\\Level\n");
    const std::string expected = "set \"\\\\V\\Amp\\SV\\Level\" \"1\"\n"
                                 "setr \"\\\\V\\Amp\\SV\\Level\" \"1\"\n"
                                 "set \"\\\\V\\Amp\\SV\\Level\" \"2\"\n"
                                 "setr \"\\\\V\\Amp\\SV\\Level\" \"2\"\n"
                                 "get \"\\\\V\\Amp\\SV\\Level\" \"2\"\n";
    EXPECT_EQ(client.readUntil("get \"\\\\V\\Amp\\SV\\Level\" \"2\"\n"), expected);
}

// The replies of a write go out once its last line has been handled, also
// when that line answers nothing at once: no reply waits for a later write or
// for a change of the model.
TEST_F(Manager, EveryAnswerOfAWriteArrivesAtOnceWhateverItsLastLine)
{
    start();
    TcpClient client(port);
    client.readUntil(BANNER);
    client.send("connect setter s-pass\n");
    ASSERT_EQ(client.readUntil("\n"), "connect logged in as setter\n");
    const std::string get = "get \\\\V\\Amp\\SV\\Level\n";
    const std::string answer = "get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n";
    client.send("?\n");
    const std::string help = client.readUntil("end?\n");
    ASSERT_EQ(help.find("(timeout or end)"), std::string::npos) << help;
    struct Case {
        const char* what;
        std::string write;
        std::string answers;
        // A line that ends what the write left pending, and its answer.
        std::string after;
        std::string afterAnswer;
    };
    const Case cases[] = {
        {"an asyncget of an SV with nothing new", get + get + "asyncget \\\\V\\Amp\\SV\\Level\n", answer + answer, "",
         ""},
        {"an asyncget of all SVs of an object", "?\n" + get + "asyncget \\\\V\\Amp\\Eq\\SV\\*\\$\n", help + answer, "",
         ""},
        {"an acknowledgement of a subscription's line", get + "setr \\\\V\\Amp\\SV\\Level\n", answer, "", ""},
        {"a line held while paused", get + "pause\n" + get, answer + "paused\n", "play\n", answer + "\n"},
        {"several lines that answer nothing", get + "setr \\\\V\\Amp\\SV\\Level\nasyncget \\\\V\\Amp\\SV\\Level\n",
         answer, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client.send(c.write);
        EXPECT_EQ(client.readUntil(c.answers, 10s), c.answers);
        if (!c.after.empty()) {
            client.send(c.after);
            EXPECT_EQ(client.readUntil(c.afterAnswer, 10s), c.afterAnswer);
        }
    }
}

// With a batch handler, the lines a console has read but not yet run go to
// it together, and their replies leave in one write.
TEST_F(Manager, TheLinesAtHandGoToTheBatchHandlerTogether)
{
    std::mutex batchesMutex;
    std::vector<std::vector<std::string>> batches;
    std::promise<void> holding;
    std::promise<void> release;
    std::atomic<int> singleLines{0};
    const ManagerEnd managerEnd{manager};
    manager = std::make_unique<ConsoleManager>(
        service,
        [&](Console* console, std::string* line) {
            ++singleLines;
            *line = console->parseCommand(PyxString(*line));
        },
        facade(), 0, true, &security,
        [&](Console* console, ConsoleManager::LineBatch& lines) {
            std::lock_guard<std::mutex> model(modelLock);
            std::vector<std::string> batch;
            std::string line;
            while (lines.next(line)) {
                batch.push_back(line);
                if (line == "hold\n") {
                    holding.set_value();
                    release.get_future().wait();
                    line = "held\n";
                } else {
                    line = console->parseCommand(PyxString(line));
                }
                lines.answer(line);
            }
            std::lock_guard<std::mutex> lock(batchesMutex);
            batches.push_back(batch);
        });
    port = manager->getPort();
    TcpClient client(port);
    client.readUntil(BANNER);
    client.send("connect setter s-pass\n");
    ASSERT_EQ(client.readUntil("\n"), "connect logged in as setter\n");
    client.send("hold\n");
    holding.get_future().wait();
    // Read by the console only once the held line is done.
    const std::string set = "set \\\\V\\Amp\\SV\\Level 3\n";
    const std::string get = "get \\\\V\\Amp\\SV\\Level\n";
    client.send(set + get + get);
    release.set_value();
    const std::string answer = "get \"\\\\V\\Amp\\SV\\Level\" \"3\"\n";
    const std::string answers = "setr \"\\\\V\\Amp\\SV\\Level\" \"3\"\n" + answer + answer;
    EXPECT_EQ(client.readUntil("held\n"), "held\n");
    EXPECT_EQ(client.readUntil(answers), answers);
    std::lock_guard<std::mutex> lock(batchesMutex);
    EXPECT_EQ(batches,
              (std::vector<std::vector<std::string>>{{"connect setter s-pass\n"}, {"hold\n"}, {set, get, get}}));
    EXPECT_EQ(singleLines, 0);
}

TEST_F(Manager, AnyExceptionOfALineIsReportedAndEndsOnlyItsConsole)
{
    OutputCapture output;
    const ManagerEnd managerEnd{manager};
    manager = std::make_unique<ConsoleManager>(
        service,
        [](Console* console, std::string* line) {
            if (*line == "boom\n")
                throw std::runtime_error("not a framework failure");
            if (*line == "bang\n")
                throw 42;
            *line = console->parseCommand(PyxString(*line));
        },
        facade(), 0, true, &security);
    port = manager->getPort();
    for (const char* line : {"boom\n", "bang\n"}) {
        TcpClient client(port);
        client.readUntil(BANNER);
        client.send(line);
        EXPECT_TRUE(client.closedByServer()) << line;
    }
    EXPECT_EQ(output.count("not a framework failure"), 1u);
    EXPECT_EQ(output.count("unknown exception"), 1u);
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }));
    UdpClient udp;
    EXPECT_EQ(udp.ask(port, "boom\n?\n").substr(0, 7), "error \n");
    TcpClient next(port);
    EXPECT_EQ(next.readUntil("\r\n"), BANNER);
}

TEST_F(Manager, WebSocketConsolesSpeakInFrames)
{
    manager = std::make_unique<ConsoleManager>(
        service, [](Console* console, std::string* line) { *line = console->parseCommand(PyxString(*line)); }, facade(),
        0, false);
    TcpClient client(manager->getPort());
    client.send("GET /console HTTP/1.1\r\nHost: h\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    EXPECT_EQ(client.readUntil("\r\n\r\n"), "HTTP/1.1 101 WebSocket Protocol Handshake\r\nUpgrade: websocket\r\n"
                                            "Connection: Upgrade\r\n"
                                            "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n");
    // One masked text frame with two lines; each reply is a frame of its own.
    const std::string payload = "get \\\\V\\Amp\\SV\\Level\\f\n?\n";
    const uint8_t mask[4] = {1, 2, 3, 4};
    std::string frame{char(0x81), char(0x80 | payload.size())};
    frame.append(reinterpret_cast<const char*>(mask), 4);
    for (size_t i = 0; i < payload.size(); ++i)
        frame += char(payload[i] ^ mask[i % 4]);
    client.send(frame);
    const std::string reply = "get \"\\\\V\\Amp\\SV\\Level\\f\" \"0\"\n";
    const std::string header{char(0x81), char(reply.size())};
    EXPECT_EQ(client.readUntil(reply), header + reply);
    const std::string longHeader{char(0x81), char(0x7E)};
    EXPECT_EQ(client.readUntil("end?\n").substr(0, 2), longHeader);
    // A frame of another kind ends the conversation.
    client.send(std::string{char(0x88), char(0x80), 0, 0, 0, 0});
    EXPECT_TRUE(client.closedByServer());
}

TEST_F(Manager, AQuickRestartBindsTheSamePortAgain)
{
    start();
    const int first = port;
    {
        TcpClient client(port);
        client.readUntil(BANNER);
        client.send("?\n");
        client.readUntil("end?\n");
        manager.reset();
        EXPECT_TRUE(client.closedByServer());
    }
    manager = std::make_unique<ConsoleManager>(
        service, [](Console* console, std::string* line) { *line = console->parseCommand(PyxString(*line)); }, facade(),
        first, true, &security);
    EXPECT_EQ(manager->getPort(), first);
    TcpClient again(first);
    EXPECT_EQ(again.readUntil("\r\n"), BANNER);
}

TEST_F(Manager, UdpDatagramsRunTheirLinesUnderTheirOwnLogin)
{
    start();
    UdpClient client;
    // Without a login nothing can be read.
    EXPECT_EQ(client.ask(port, "get \\\\V\\Amp\\SV\\Level\n"), "error \"\\\\V\\Amp\\SV\\Level\"\n");
    EXPECT_EQ(
        client.ask(port, "connect reader r-pass\nget \\\\V\\Amp\\SV\\Level\nlc \\\\V\\Amp\\Eq\n"),
        "connect logged in as reader\nget \"\\\\V\\Amp\\SV\\Level\" \"0\"\nlc \"\\\\V\\Amp\\Eq\"\n\tBand\n\tSV\n\tAT\n"
        "endlc\n");
    // The next datagram starts without it.
    EXPECT_EQ(client.ask(port, "get \\\\V\\Amp\\SV\\Level\n"), "error \"\\\\V\\Amp\\SV\\Level\"\n");
    // A cd stays for later datagrams.
    client.ask(port, "connect reader r-pass\ncd \\\\V\\Amp\n");
    EXPECT_EQ(client.ask(port, "connect reader r-pass\nget SV\\Level\\f\n"),
              "connect logged in as reader\nget \"\\\\V\\Amp\\SV\\Level\\f\" \"0\"\n");
    // Lines without tokens, a datagram of CR LF.
    EXPECT_EQ(client.ask(port, "\r\n"), "\n");
    // No answer to an empty datagram.
    client.send(port, "");
    EXPECT_EQ(client.receive(300ms), "(none)");
}

TEST_F(Manager, UdpRefusesWhatWouldOutliveTheDatagram)
{
    start();
    UdpClient client;
    EXPECT_EQ(client
                  .ask(port, "connect admin \"\"\npause\nplay\nlock \\\\V\\Amp\\SV\\Level\nunlock x\nsub x\nsubt x\n"
                             "unsub x\nasyncget x\n")
                  .substr(27),
              "error pause is not available over UDP\nerror play is not available over UDP\n"
              "error lock is not available over UDP\nerror unlock is not available over UDP\n"
              "error sub is not available over UDP\nerror subt is not available over UDP\n"
              "error unsub is not available over UDP\nerror asyncget is not available over UDP\n");
    // A datagram longer than the buffer is refused whole, not run cut.
    std::string longer = "connect admin \"\"\nset \\\\V\\Amp\\SV\\Level 12345";
    longer += std::string(ConsoleManager::UDP_BUFFER_SIZE + 1 - longer.size(), ' ');
    EXPECT_EQ(client.ask(port, longer), "error datagram longer than 2000 bytes\n");
    EXPECT_DOUBLE_EQ(units(amp, 3), 0.0);
}

TEST(UdpDelayBound, OnlyAnUnsignedDecimalIsTakenAndAtMostTheLargestBound)
{
    const unsigned fallback = ConsoleManager::DEFAULT_DELAY_BOUND_MS;
    const unsigned largest = ConsoleManager::MAX_DELAY_BOUND_MS;
    const struct {
        const char* text;
        unsigned bound;
    } cases[] = {
        {"500", 500u},
        {"0", 0u},
        {"60000", 60000u},
        {"60001", largest},
        {"4294967295", largest},
        {"4294967296", largest},         // past 32 bits: not wrapped to 0
        {"9999999999", largest},         // ten digits, past 32 bits
        {"12345678901", largest},        // eleven digits
        {"000000000000000000500", 500u}, // leading zeros count for nothing
        {"5x", fallback},                // a number with a tail is no number
        {"x", fallback},
        {"-5", fallback},
        {"+5", fallback},
        {"", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bound, ConsoleManager::delayBound(c.text)) << c.text;
}

TEST_F(Manager, UdpDelaysPostponeTheRestOfTheirDatagram)
{
    start(false);
    manager->setRandomSource([] { return 1234567u; });
    UdpClient client;
    // 1234567 % 500 = 67 ms; a bound of 0 or one that is not a number
    // cannot stop the service.
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(client.ask(port, "get \\\\V\\Amp\\SV\\Level\ndelay 500\nget \\\\V\\Amp\\SV\\Level\\f\n"),
              "get \"\\\\V\\Amp\\SV\\Level\" \"0\"\nget \"\\\\V\\Amp\\SV\\Level\\f\" \"0\"\n");
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 60ms);
    EXPECT_EQ(client.ask(port, "delay 0\ndelay\ndelay -5\ndelay x\nget \\\\V\\Amp\\SV\\Level\\f\n"),
              "get \"\\\\V\\Amp\\SV\\Level\\f\" \"0\"\n");

    // A datagram waiting on its delay is still answered to its own sender.
    manager->setRandomSource([] { return 300u; });
    UdpClient other;
    client.send(port, "delay 1000\nget \\\\V\\Amp\\SV\\Level\\%\n");
    EXPECT_EQ(other.ask(port, "get \\\\V\\Amp\\SV\\Level\\f\n"), "get \"\\\\V\\Amp\\SV\\Level\\f\" \"0\"\n");
    EXPECT_EQ(client.receive(), "get \"\\\\V\\Amp\\SV\\Level\\%\" \"50%\"\n");
    EXPECT_EQ(other.receive(200ms), "(none)");
}

// The controller's end of a channel console of the test's manager.
class ChannelController {
public:
    explicit ChannelController(const std::string& channelName)
        : name(channelName), client(PyxString(channelName), false),
          serverSegment("/dev/shm/" + Platform::sharedMemoryPrefix() + channelName + BoostIPC::SERVER_TX + "Shared")
    {
        client.connect();
    }

    // One line there and its reply back; "(channel failed)" when the
    // channel fails on the way.
    std::string ask(const std::string& line)
    {
        try {
            client.blockingWrite(reinterpret_cast<const uint8_t*>(line.data()), static_cast<uint32_t>(line.size()));
            PyxSocketStream stream(client, 2000, 2000);
            std::string reply;
            stream.readLine(reply, '\n');
            return reply;
        } catch (const SocketException&) {
            return "(channel failed)";
        }
    }

    // The object behind the server's segment name (0: none), a new one once
    // the server has given the channel up and made a new one.
    ino_t serverObject() const
    {
        struct stat status {};
        return ::stat(serverSegment.c_str(), &status) == 0 ? status.st_ino : ino_t{0};
    }

    // Lines whose replies the controller does not take, so that the server's
    // send times out and it gives the channel up.
    void stall()
    {
        std::string lines;
        for (int i = 0; i < 20; ++i)
            lines += "?\n";
        client.blockingWrite(reinterpret_cast<const uint8_t*>(lines.data()), static_cast<uint32_t>(lines.size()));
    }

    // Once the server has made a new channel in place of the first: the
    // client reads (a read before would take the stalled replies and end
    // the stall), finds its segments replaced, and connects again. No reply
    // to the old lines may reach the new channel. A server console that
    // ends instead ends the wait.
    bool reconnectAfterStall(ino_t first, const SocketConsole& server)
    {
        if (!eventually(
                [&] {
                    const ino_t now = serverObject();
                    return server.isDead() || (now != 0 && now != first);
                },
                60s) ||
            server.isDead())
            return false;
        uint8_t buffer[2000];
        const bool failed = eventually([&] {
            try {
                client.blockingRead(buffer, sizeof buffer);
                return false;
            } catch (const SocketException&) {
                return true;
            }
        });
        return failed && eventually([&] {
            client.connect();
            return client.isOpen();
        });
    }

    const std::string name;
    BoostIPC client;
    const std::string serverSegment;
};

const std::string GET_LEVEL = "get \\\\V\\Amp\\SV\\Level\\f\n";
const std::string LEVEL_REPLY = "get \"\\\\V\\Amp\\SV\\Level\\f\" \"0\"\n";

// A manager without security, the server side of a channel console on it
// and the controller's end, with a send time-out short enough for a stall.
class ChannelConsole : public Manager {
protected:
    ChannelConsole()
    {
        Platform::setIpcSendTimeoutMs(200);
        start(false);
        server = std::make_unique<SocketConsole>(manager.get(), facade(), name.c_str(), true);
        server->start();
        controller = std::make_unique<ChannelController>(name);
    }
    ~ChannelConsole() override
    {
        server.reset(); // stops it unless the test did
        controller.reset();
        Platform::resetHostSettings();
    }

    const std::string name = "PelkoConsoleTest" + std::to_string(::getpid());
    std::unique_ptr<SocketConsole> server;
    std::unique_ptr<ChannelController> controller;
};

// The channel console of the controller: no banner, no login, and a channel
// that stalls is reopened for the next connection.
TEST_F(ChannelConsole, ServesTheControllerAndSurvivesAStall)
{
    ASSERT_TRUE(controller->client.isOpen());
    EXPECT_EQ(controller->ask(GET_LEVEL), LEVEL_REPLY);
    EXPECT_EQ(controller->ask("connect admin x\n"), "error security is not enabled\n");

    const ino_t firstSegment = controller->serverObject();
    ASSERT_NE(ino_t{0}, firstSegment) << controller->serverSegment;
    controller->stall();
    ASSERT_TRUE(controller->reconnectAfterStall(firstSegment, *server));
    EXPECT_EQ(controller->ask(GET_LEVEL), LEVEL_REPLY);
    EXPECT_FALSE(server->isDead());
    server->stop();
    EXPECT_TRUE(server->isDead());
}

// A burst of connections may take every descriptor of the model for a while.
// A look at the channel's names that cannot be made then is no sign that the
// controller has gone: the channel stays as it is. A reopen that cannot
// create the names is tried again until it can. Either way the controller's
// lines reach the model again once descriptors are free.
TEST_F(ChannelConsole, OutlastsATimeWithoutFreeDescriptors)
{
    ASSERT_TRUE(controller->client.isOpen());
    ASSERT_EQ(controller->ask(GET_LEVEL), LEVEL_REPLY);
    const ino_t firstSegment = controller->serverObject();
    ASSERT_NE(ino_t{0}, firstSegment);

    using Kind = test::FailingSharedMemoryOpen::Kind;
    {
        // The server's input thread looks at the names every 250 ms while
        // it waits for a line: eight failed opens are four looks at least.
        test::FailingSharedMemoryOpen looks(name, Kind::Look);
        looks.arm(8);
        ASSERT_TRUE(eventually([&] { return looks.failed() == 8; }, 60s));
    }
    EXPECT_EQ(controller->ask(GET_LEVEL), LEVEL_REPLY) << "the channel stayed as it was";
    EXPECT_EQ(firstSegment, controller->serverObject());

    {
        // Nine tries fail: the waits between them double from the first and
        // stop growing at the last, which the eighth wait would pass.
        test::FailingSharedMemoryOpen creations(name, Kind::Create);
        creations.arm(9);
        controller->stall();
        ASSERT_TRUE(controller->reconnectAfterStall(firstSegment, *server));
        EXPECT_EQ(9, creations.failed());
        const auto times = creations.failureTimes();
        ASSERT_EQ(9u, times.size());
        const auto gap = [&times](size_t k) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(times[k] - times[k - 1]).count();
        };
        for (size_t k = 1; k < times.size(); ++k)
            EXPECT_GE(gap(k), SocketConsole::channelRetryWait(static_cast<unsigned>(k)).count()) << "wait " << k;
        EXPECT_LT(gap(times.size() - 1), 2 * SocketConsole::CHANNEL_RETRY_LAST.count()) << "a bounded wait";
    }
    EXPECT_EQ(controller->ask(GET_LEVEL), LEVEL_REPLY);
    EXPECT_FALSE(server->isDead());

    // A console that stops while its reopens fail stops at once.
    test::FailingSharedMemoryOpen creations(name, Kind::Create);
    creations.arm(1000);
    controller->stall();
    ASSERT_TRUE(eventually([&] { return creations.failed() >= 2; }, 60s));
    auto stopped = std::async(std::launch::async, [this] { server->stop(); });
    const bool inTime = stopped.wait_for(10s) == std::future_status::ready;
    creations.arm(0); // lets a stop that waited for a reopen end
    EXPECT_TRUE(inTime) << "the stop waited for the channel";
    stopped.get();
    EXPECT_TRUE(server->isDead());
}

// The waits between failed reopens of the channel: soon after a short
// shortage of descriptors, doubling, and never longer than two seconds for a
// controller that has no other way to the model.
TEST(ChannelRetryWait, DoublesFromFiftyMillisecondsUpToTwoSeconds)
{
    const struct {
        unsigned failures;
        long long waitMs;
    } cases[] = {{1, 50}, {2, 100}, {3, 200}, {4, 400}, {5, 800}, {6, 1600}, {7, 2000}, {8, 2000}, {100, 2000}};
    for (const auto& c : cases)
        EXPECT_EQ(c.waitMs, SocketConsole::channelRetryWait(c.failures).count())
            << "after " << c.failures << " failures";
}

// The meter answers one pass of the model's tick makes reach the controller
// in one write at the pass's end; a line of another thread is not held by
// the pass, and a console that goes during a pass is not woken after it.
TEST_F(Manager, TheLinesOfATicksPassLeaveInOneWriteAtItsEnd)
{
    start(false);
    const std::string name = "PelkoPassTest" + std::to_string(::getpid());
    auto server = std::make_unique<SocketConsole>(manager.get(), facade(), name.c_str(), true);
    server->start();
    BoostIPC client{PyxString(name), false};
    client.connect();
    ASSERT_TRUE(client.isOpen());
    auto readBlock = [&client] {
        uint8_t buffer[2000];
        const uint32_t taken = client.blockingRead(buffer, sizeof buffer);
        return std::string(reinterpret_cast<const char*>(buffer), taken);
    };

    // A first line outside a pass: the output thread runs and, once it has
    // sent it, waits for the next.
    const std::string first = "set \"\\\\V\\Amp\\SV\\Level\" \"0 dB\"\n";
    server->callback(PyxString(first));
    ASSERT_EQ(readBlock(), first);
    std::this_thread::sleep_for(50ms);

    std::string answers;
    {
        ConsoleOutputPass pass;
        for (int i = 0; i < 5; ++i) {
            const std::string line =
                "get \"\\\\V\\Meter" + std::to_string(i) + "\\SV\\Level\" \"-" + std::to_string(i) + " dB\"\n";
            server->callback(PyxString(line));
            answers += line;
            // Time for an output thread woken by this line to send it alone.
            std::this_thread::sleep_for(20ms);
        }
    }
    EXPECT_EQ(readBlock(), answers) << "the pass's answers in one block";

    const std::string other = "set \"\\\\V\\Amp\\SV\\Level\" \"-3 dB\"\n";
    {
        auto pass = std::make_unique<ConsoleOutputPass>();
        std::thread([&] { server->callback(PyxString(other)); }).join();
        auto read = std::async(std::launch::async, readBlock);
        const bool arrived = read.wait_for(10s) == std::future_status::ready;
        pass.reset(); // ends a read that waited for the pass
        EXPECT_TRUE(arrived) << "another thread's line waited for this thread's pass";
        EXPECT_EQ(read.get(), other);
    }

    {
        ConsoleOutputPass pass;
        server->callback(PyxString(other));
        EXPECT_EQ(1u, ConsoleOutputPass::waiting());
        server->stop();
        server.reset();
        EXPECT_EQ(0u, ConsoleOutputPass::waiting()) << "the pass would wake a console that has gone";
    }
}

// --- What a client can make the manager hold, and how fast it may guess ----------------

// Reads the line from the client count times; returns the first line that
// differs, or the line itself when all were equal.
std::string readLines(TcpClient& client, const std::string& line, size_t count, std::chrono::milliseconds limit = 60s)
{
    for (size_t i = 0; i < count; ++i) {
        const std::string got = client.readUntil("\n", limit);
        if (got != line)
            return got;
    }
    return line;
}

// Four clients pause, then each sends 1000 lines of 60,000 bytes: the model
// keeps a few lines of each, answers the rest with an error, and a "play"
// answers every queued line in order.
TEST_F(Manager, PausedClientsHoldAFewLinesOnly)
{
    start();
    constexpr size_t lines = 1000;
    auto line = [](size_t n) { return "get \"" + std::to_string(n) + std::string(60000, 'A') + "\"\n"; };
    const size_t queued = Console::MAX_QUEUED_BYTES / (line(0).size() + Console::QUEUED_LINE_OVERHEAD);
    ASSERT_LT(queued, lines);
    const std::string refused = "error too many queued bytes\n";

    std::vector<std::unique_ptr<TcpClient>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(std::make_unique<TcpClient>(port));
        ASSERT_EQ(BANNER + "paused\n", (clients.back()->send("pause\n"), clients.back()->readUntil("paused\n")));
    }
    const size_t before = heapBytesInUse();
    std::vector<std::thread> senders;
    for (auto& client : clients) {
        senders.emplace_back([&client, &line] {
            boost::system::error_code error;
            for (size_t n = 0; n < lines && !error; ++n)
                boost::asio::write(client->socket, boost::asio::buffer(line(n)), error);
        });
    }
    for (auto& client : clients)
        EXPECT_EQ(refused, readLines(*client, refused, lines - queued));
    for (std::thread& sender : senders)
        sender.join();
    const size_t grown = heapBytesInUse() - std::min(before, heapBytesInUse());
    EXPECT_LT(grown, 4u * 1024 * 1024) << "bytes held for four paused clients";

    std::string answers;
    for (size_t n = 0; n < queued; ++n)
        answers += "error \"" + std::to_string(n) + std::string(60000, 'A') + "\"\n";
    answers += "\n";
    for (auto& client : clients) {
        client->send("play\n");
        EXPECT_EQ(answers, client->readUntil(answers, 30s));
    }
}

// Collects the console manager's reports; its own lock, since the UDP
// thread reports while the test reads.
class Reports : public ObjectOutputHandler {
public:
    Reports() { ObjectOutput::setHandler(this); }
    ~Reports() override { ObjectOutput::setHandler(nullptr); }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    void handleText(ObjectOutputType, uint32_t, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        texts.push_back(text);
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return texts.size();
    }
    std::vector<std::string> containing(const std::string& needle)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> found;
        for (const std::string& text : texts) {
            if (text.find(needle) != std::string::npos)
                found.push_back(text);
        }
        return found;
    }

private:
    std::mutex mutex;
    std::vector<std::string> texts;
};

// The events the manager reported so far in its counted lines of that kind
// ("Console manager: N <what>").
size_t reportedCount(Reports& reports, const std::string& what)
{
    size_t sum = 0;
    for (const std::string& text : reports.containing(what))
        sum += std::stoul(text.substr(text.find(": ") + 2));
    return sum;
}

// The datagrams the manager reported dropped so far.
size_t reportedDrops(Reports& reports) { return reportedCount(reports, " UDP datagrams dropped"); }

// 20,000 datagrams from 16 senders that wait on the longest delay: a few
// are held, the others are dropped where they stand, their logins ended,
// and the drops counted in one report a second at most; a plain "?" is
// answered throughout.
TEST_F(Manager, DatagramsWaitingOnADelayAreBounded)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    manager->setRandomSource([] { return 4294967294u; });
    UdpClient client;
    const std::string help = client.ask(port, "?\n");
    ASSERT_EQ(0u, help.find("\texit")) << help;
    // Enough of them that their shares together pass the bound of all.
    std::vector<std::unique_ptr<UdpClient>> senders;
    for (int n = 2; n < 18; ++n)
        senders.push_back(std::make_unique<UdpClient>(("127.0.0." + std::to_string(n)).c_str()));
    ASSERT_GT(senders.size() * ConsoleManager::MAX_WAITING_DATAGRAMS_PER_ADDRESS,
              ConsoleManager::MAX_WAITING_DATAGRAMS);
    const size_t before = heapBytesInUse();
    const auto begin = std::chrono::steady_clock::now();
    const int datagrams = 20000;
    for (int i = 1; i <= datagrams; ++i) {
        senders[static_cast<size_t>(i) % senders.size()]->send(port, "connect reader r-pass\ndelay 4294967295\n?\n");
        // In short runs, which the receive buffer holds on a busy machine
        // too; the answer to "?" shows the run was handled, and that nothing
        // else was answered.
        if (i % 20 == 0) {
            client.send(port, "?\n");
            ASSERT_EQ(help, client.receive(30s)) << i;
        }
    }
    const size_t grown = heapBytesInUse() - std::min(before, heapBytesInUse());
    EXPECT_LT(grown, 1024u * 1024) << "bytes held for " << datagrams << " delayed datagrams";
    {
        // The user table is the model's, under its lock.
        std::lock_guard<std::mutex> model(modelLock);
        EXPECT_EQ(ConsoleManager::MAX_WAITING_DATAGRAMS, security.findUser(READER).getSessionsInUse())
            << "the logins of dropped datagrams end";
    }

    const size_t expected = datagrams - ConsoleManager::MAX_WAITING_DATAGRAMS;
    EXPECT_TRUE(eventually([&] { return reportedDrops(reports) == expected; }, 30s)) << reportedDrops(reports);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begin);
    EXPECT_LE(reports.containing(" UDP datagrams dropped").size(), static_cast<size_t>(seconds.count()) + 1);
    EXPECT_EQ(help, client.ask(port, "?\n"));
}

// One sender's datagrams take a small share of the waiting slots and
// bytes: after 64 of them that would wait as long as a delay may, a delayed
// datagram of another address is answered; one whose reply so far passes
// the share of bytes is dropped even where all the slots are free.
TEST_F(Manager, OneSenderTakesASmallShareOfTheWaitingDatagrams)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    // Waits of 47 s, and of 44 ms on a bound of 50.
    manager->setRandomSource([] { return 4294967294u; });
    UdpClient flood;
    for (size_t i = 0; i < ConsoleManager::MAX_WAITING_DATAGRAMS; ++i)
        flood.send(port, "delay 4294967295\n?\n");
    // Answered once the flood before it was handled.
    const std::string help = flood.ask(port, "?\n");
    ASSERT_EQ(0u, help.find("\texit")) << help;
    const size_t floodDrops = ConsoleManager::MAX_WAITING_DATAGRAMS - ConsoleManager::MAX_WAITING_DATAGRAMS_PER_ADDRESS;
    EXPECT_TRUE(eventually([&] { return reportedDrops(reports) == floodDrops; }, 30s)) << reportedDrops(reports);

    UdpClient other("127.0.0.2");
    EXPECT_EQ(help, other.ask(port, "delay 50\n?\n"));

    std::string large;
    while (large.size() < 120)
        large += "?\n";
    ASSERT_GT(large.size() / 2 * help.size(), ConsoleManager::MAX_WAITING_BYTES_PER_ADDRESS);
    ASSERT_LT(4 * large.size() / 2 * help.size(), ConsoleManager::MAX_WAITING_BYTES);
    UdpClient third("127.0.0.3");
    third.send(port, large + "delay 4294967295\n?\n");
    EXPECT_TRUE(eventually([&] { return reportedDrops(reports) == floodDrops + 1; }, 30s)) << reportedDrops(reports);
}

// Logins that one address sends.
struct Guesses {
    // Lines sent over TCP connections (one list per connection), and in
    // datagrams (one text per datagram, sent once the one before is answered).
    std::vector<std::vector<std::string>> connections;
    std::vector<std::string> datagrams;
};

// The time until every wrong login of the guesses has been answered.
std::chrono::milliseconds timeGuesses(int port, const Guesses& guesses, size_t& refusedReplies)
{
    std::vector<std::unique_ptr<TcpClient>> clients;
    for (size_t i = 0; i < guesses.connections.size(); ++i) {
        clients.push_back(std::make_unique<TcpClient>(port));
        clients.back()->readUntil(BANNER);
    }
    UdpClient udp;
    const auto begin = std::chrono::steady_clock::now();
    for (size_t i = 0; i < clients.size(); ++i) {
        std::string burst;
        for (const std::string& line : guesses.connections[i])
            burst += line;
        clients[i]->send(burst);
    }
    refusedReplies = 0;
    const std::string refused = "error could not connect as reader\n";
    std::vector<std::thread> readers;
    std::mutex countMutex;
    for (size_t i = 0; i < clients.size(); ++i) {
        readers.emplace_back([&, i] {
            const size_t count = guesses.connections[i].size();
            const bool all = readLines(*clients[i], refused, count) == refused;
            std::lock_guard<std::mutex> lock(countMutex);
            refusedReplies += all ? count : 0;
        });
    }
    // One after the other: a datagram that would wait behind another of its
    // address is dropped.
    for (const std::string& datagram : guesses.datagrams) {
        udp.send(port, datagram);
        const std::string reply = udp.receive(60s);
        std::lock_guard<std::mutex> lock(countMutex);
        for (size_t at = reply.find(refused); at != std::string::npos; at = reply.find(refused, at + 1))
            ++refusedReplies;
    }
    for (std::thread& reader : readers)
        reader.join();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
}

// 20 wrong logins from one address take at least 20 waits, however they
// come: on one connection, on parallel ones, in datagrams, or both ways.
TEST_F(Manager, WrongLoginsOfOneAddressAreAnsweredAWaitApart)
{
    start();
    const auto wait = 150ms;
    manager->setLoginWait(wait);
    const std::string wrong = "connect reader wrong\n";
    const std::vector<std::string> ten(10, wrong);
    const std::string fiveInOne = wrong + wrong + wrong + wrong + wrong;
    const std::string tenInOne = fiveInOne + fiveInOne;
    const struct {
        const char* what;
        Guesses guesses;
    } cases[] = {
        {"one connection", {{std::vector<std::string>(20, wrong)}, {}}},
        {"parallel connections", {std::vector<std::vector<std::string>>(5, std::vector<std::string>(4, wrong)), {}}},
        {"datagrams", {{}, {tenInOne, fiveInOne, fiveInOne}}},
        {"connections and datagrams", {{ten}, {tenInOne}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        size_t refusedReplies = 0;
        const auto took = timeGuesses(port, c.guesses, refusedReplies);
        EXPECT_EQ(20u, refusedReplies);
        EXPECT_GE(took, 20 * wait);
        // The last refusal's wait passes before the next case.
        std::this_thread::sleep_for(wait);
    }
}

// A WebSocket console's logins wait their turn as well.
TEST_F(Manager, WrongLoginsInWebSocketFramesAreAnsweredAWaitApart)
{
    manager = std::make_unique<ConsoleManager>(
        service, [](Console* console, std::string* line) { *line = console->parseCommand(PyxString(*line)); }, facade(),
        0, false, &security);
    const auto wait = 150ms;
    manager->setLoginWait(wait);
    TcpClient client(manager->getPort());
    client.send("GET /console HTTP/1.1\r\nHost: h\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    ASSERT_EQ(0u, client.readUntil("\r\n\r\n").find("HTTP/1.1 101"));
    std::string payload;
    for (int i = 0; i < 5; ++i)
        payload += "connect reader wrong\n";
    std::string frame{char(0x81), char(payload.size())};
    frame += payload;
    const auto begin = std::chrono::steady_clock::now();
    client.send(frame);
    const std::string refused = "error could not connect as reader\n";
    const std::string framed = std::string{char(0x81), char(refused.size())} + refused;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(framed, client.readUntil(refused, 30s)) << i;
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 5 * wait);
}

// A wrong login waits outside the model lock: other consoles answer
// meanwhile; the correct login after it, and the UDP service's own log-outs,
// are answered at once.
TEST_F(Manager, TheWaitHoldsUpNoOneElse)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    const auto wait = 5s;
    manager->setLoginWait(wait);
    TcpClient other(port);
    other.send("connect setter s-pass\n");
    ASSERT_EQ(BANNER + "connect logged in as setter\n", other.readUntil("setter\n"));
    TcpClient guesser(port);
    guesser.readUntil(BANNER);
    UdpClient udp;
    UdpClient udpOther;
    const std::string get = "get \\\\V\\Amp\\SV\\Level\n";
    const std::string answer = "get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n";

    const auto begin = std::chrono::steady_clock::now();
    guesser.send("connect reader wrong\n");
    udp.send(port, "connect reader wrong\n");
    auto since = [&begin] { return std::chrono::steady_clock::now() - begin; };
    // While both refusals wait, the rest of the world goes on.
    std::this_thread::sleep_for(100ms);
    other.send(get);
    EXPECT_EQ(answer, other.readUntil("\n"));
    EXPECT_EQ(0u, udpOther.ask(port, "?\n").find("\texit"));
    EXPECT_LT(since(), wait) << "other consoles were held up";
    EXPECT_FALSE(readable(guesser.socket.native_handle(), 0ms)) << "the refusal came before its wait";
    // A second datagram of the address that reaches a login while the first
    // waits for its own is dropped.
    udpOther.send(port, "connect reader r-pass\n?\n");
    EXPECT_TRUE(eventually([&] { return reports.containing("1 UDP datagrams dropped").size() == 1; }));

    EXPECT_EQ("error could not connect as reader\n", guesser.readUntil("\n", 30s));
    EXPECT_EQ("error could not connect as reader\n", udp.receive(30s));
    EXPECT_GE(since(), wait);

    // Correct logins, on the connection and in datagrams one after the
    // other, are not held back by the refusals nor by the log-out that
    // ends each datagram's login.
    const auto correct = std::chrono::steady_clock::now();
    guesser.send("connect reader r-pass\n");
    EXPECT_EQ("connect logged in as reader\n", guesser.readUntil("\n"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ("connect logged in as reader\n", udp.ask(port, "connect reader r-pass\n")) << i;
    EXPECT_LT(std::chrono::steady_clock::now() - correct, wait);
}

// A datagram's login takes its place in the line of its address's logins
// with those of the connections: it is checked in its turn, its reply comes
// after its own wait, and the login that came after it waits for it.
TEST_F(Manager, ADatagramsLoginTakesItsTurnAmongTheConnections)
{
    start();
    const auto wait = 1s;
    manager->setLoginWait(wait);
    LoginThrottle& throttle = manager->getLoginThrottle();
    const std::string address = "127.0.0.1";
    TcpClient first(port);
    TcpClient second(port);
    TcpClient last(port);
    for (TcpClient* client : {&first, &second, &last})
        client->readUntil(BANNER);
    UdpClient udp;
    const std::string wrong = "connect reader wrong\n";
    const std::string refused = "error could not connect as reader\n";

    const auto begin = std::chrono::steady_clock::now();
    // One is checked and refused; the other waits for the address's time.
    first.send(wrong);
    second.send(wrong);
    ASSERT_TRUE(eventually([&] { return throttle.lineLength(address) == 1; }));
    udp.send(port, wrong);
    ASSERT_TRUE(eventually([&] { return throttle.lineLength(address) == 2; }));
    last.send("connect reader r-pass\n");
    ASSERT_TRUE(eventually([&] { return throttle.lineLength(address) == 3; }));

    EXPECT_EQ(refused, first.readUntil("\n", 30s));
    EXPECT_EQ(refused, second.readUntil("\n", 30s));
    EXPECT_EQ(refused, udp.receive(30s));
    EXPECT_EQ("connect logged in as reader\n", last.readUntil("\n", 30s));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 3 * wait) << "checked after the datagram's refusal";
}

// A datagram's login that takes its place in its address's line and is then
// dropped (its address's waiting slots are full) leaves the line: the
// address's next login is still answered.
TEST_F(Manager, ADatagramsLoginDroppedFromTheWaitingSlotsLeavesItsAddressesLine)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    manager->setLoginWait(3s);
    // Delays of some 47 s hold the address's share of the waiting slots.
    manager->setRandomSource([] { return 4294967294u; });
    LoginThrottle& throttle = manager->getLoginThrottle();
    const std::string address = "127.0.0.1";
    UdpClient udp;
    for (size_t i = 0; i < ConsoleManager::MAX_WAITING_DATAGRAMS_PER_ADDRESS; ++i)
        udp.send(port, "delay 60000\n?\n");
    // Answered once those before it were handled.
    ASSERT_EQ(0u, udp.ask(port, "?\n").find("\texit"));

    // Two wrong logins of the address: one is checked, the other waits in
    // the line for the address's time; the datagram's login takes its place
    // behind them and is dropped there.
    const std::string wrong = "connect reader wrong\n";
    const std::string refused = "error could not connect as reader\n";
    TcpClient first(port);
    TcpClient second(port);
    first.readUntil(BANNER);
    second.readUntil(BANNER);
    first.send(wrong);
    second.send(wrong);
    ASSERT_TRUE(eventually([&] { return throttle.lineLength(address) == 1; }));
    udp.send(port, "connect reader r-pass\n?\n");
    ASSERT_TRUE(eventually([&] { return reportedDrops(reports) == 1; }, 30s)) << "the login's datagram was dropped";
    EXPECT_EQ(refused, first.readUntil("\n", 30s));
    EXPECT_EQ(refused, second.readUntil("\n", 30s));

    second.send("connect reader r-pass\n");
    EXPECT_EQ("connect logged in as reader\n", second.readUntil("\n", 30s)) << "the address's next login";
}

// --- What consoles hold for peers that do not read, and connections ---------------------

// The host settings of a test, put back however it ends.
struct HostSettingsOfTheTest {
    ~HostSettingsOfTheTest() { Platform::resetHostSettings(); }
};

// An object whose listing is long: 40 SVs with long names under \\V\Amp\Wide.
class WideManager : public Manager {
protected:
    WideManager()
    {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> made;
            for (int i = 0; i < 40; ++i)
                made.push_back("AParameterWithAQuiteLongName" + std::to_string(i));
            return made;
        }();
        std::vector<SVShape> shapes;
        for (size_t i = 0; i < names.size(); ++i)
            shapes.push_back({static_cast<uint16_t>(i + 1), names[i].c_str()});
        wide = std::make_unique<SVClass>(shapes);
        tree.add(amp, 11, "Wide", wide->expansion());
    }

    // A client that pauses, sends the lines, plays (and sends what follows
    // in the same write) and reads nothing more.
    std::unique_ptr<TcpClient> playUnread(const std::string& start, const std::string& line, size_t count,
                                          const std::string& after = "")
    {
        auto client = std::make_unique<TcpClient>(port, 4096, 536);
        client->send(start + "pause\n");
        EXPECT_EQ(std::string::npos, client->readUntil("paused\n", 30s).find("(timeout or end)"));
        std::string lines;
        for (size_t i = 0; i < count; ++i)
            lines += line;
        client->send(lines + "play\n" + after);
        return client;
    }

    std::unique_ptr<SVClass> wide;
};

const std::string LIST_WIDE = "ls \\\\V\\Amp\\Wide\\SV\n";

// A console that pauses, sends 900 lines and plays, and never reads the
// replies, is closed without another line from it: at once when the replies
// pass what a console may hold, or once a write takes nothing for the stall
// time. Its replies are not kept, and the reason is reported.
TEST_F(WideManager, UnreadRepliesOfAPlayCloseTheConsoleWithoutAnotherLine)
{
    const struct {
        const char* what;
        std::string start;
        std::string line;
        size_t count;
        unsigned stallMs;
        std::string reason;
    } cases[] = {
        // Some 1.4 MB of replies: only the output cap can close it in time.
        {"past the cap", "connect admin \"\"\n", LIST_WIDE, 900, 600000,
         "closed: its output passed " + std::to_string(SocketConsole::MAX_QUEUED_BYTES) + " bytes"},
        // Some 900 kB of replies: below the cap, the stalled write closes it.
        {"below the cap", "", "?\n", 900, 300, "closed: it took none of its output for 300 ms"},
        // Some 300 kB: too little for the console to wait for room before
        // its next line, so only the stalled write itself can close it.
        {"a third of the cap", "", "?\n", 300, 300, "closed: it took none of its output for 300 ms"},
    };
    HostSettingsOfTheTest restore;
    Reports reports;
    const ManagerEnd managerEnd{manager};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Platform::setConsoleStallTimeoutMs(c.stallMs);
        start();
        const size_t before = heapBytesInUse();
        const size_t reported = reports.containing(c.reason).size();
        // A line after the play does not run once the console is closed.
        auto client = playUnread(c.start, c.line, c.count, "set \\\\V\\Amp\\SV\\Level 9\n");
        // The client reads nothing until its console has gone.
        EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }, 30s));
        EXPECT_TRUE(client->closedByServer(30s));
        EXPECT_TRUE(eventually([&] { return reports.containing(c.reason).size() == reported + 1; }));
        const size_t grown = heapBytesInUse() - std::min(before, heapBytesInUse());
        EXPECT_LT(grown, 256u * 1024) << "bytes kept after the console closed";
        EXPECT_EQ(0.0, units(amp, 3));
        manager.reset();
    }
}

// A peer that reads slowly but steadily is not cut off, however long its
// output takes: the listings of two plays (some 870 kB, the second past half
// a console's cap) read 2 KiB every 10 ms, ten times the stall time in all.
// One that stops reading is (see above).
TEST_F(WideManager, APeerThatReadsSlowlyButSteadilyIsNotCutOff)
{
    HostSettingsOfTheTest restore;
    Platform::setConsoleStallTimeoutMs(500);
    Reports reports;
    start();
    const size_t first = 200;
    const size_t lines = 560;
    std::string second = "pause\n";
    for (size_t i = first; i < lines; ++i)
        second += LIST_WIDE;
    auto client = playUnread("connect admin \"\"\n", LIST_WIDE, first, second + "play\n");
    // A listing ends with its last SV's line.
    EXPECT_EQ(lines, readRepliesSlowly(*client, "AParameterWithAQuiteLongName39", lines, 2048, 10ms, 60s));
    EXPECT_EQ(1u, manager->getConsoleCount());
    EXPECT_TRUE(reports.containing("closed:").empty());
}

// A client on the loopback with the system's own buffers, reading steadily:
// the system lets more through to it only once it has read some 64 to 128 KB,
// so it is kept while it reads that much within each stall limit. The rate
// docs/CONSOLE-LIMITS.md gives, 96 KB/s at the 2 s default, is 192 KB per
// limit: here 384 KB/s at a limit of 500 ms, for 15 s (30 limits, as 60 s at
// 2 s). Once it stops taking its output it is closed within the limit and one
// slice of the write's wait (a tenth of the limit), give or take the
// machine's load.
TEST_F(WideManager, AReaderAtTheDocumentedRateIsKeptAndClosedSoonAfterItStops)
{
    HostSettingsOfTheTest restore;
    const auto limit = 500ms;
    Platform::setConsoleStallTimeoutMs(static_cast<unsigned>(limit.count()));
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    TcpClient client(port);
    client.send("connect admin \"\"\n");
    ASSERT_EQ(std::string::npos, client.readUntil("logged in as admin\n", 30s).find("(timeout or end)"));
    const int descriptor = client.socket.native_handle();
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    Burst burst(client, LIST_WIDE, 20000); // far more listings than the reader takes

    using Clock = std::chrono::steady_clock;
    const double bytesPerSecond = 2 * 96 * 1024 * (2000.0 / static_cast<double>(limit.count()));
    const auto begin = Clock::now();
    size_t taken = 0;
    bool closed = false;
    while (!closed && Clock::now() - begin < 15s) {
        std::this_thread::sleep_for(10ms);
        // The rate holds on average, also where this thread is woken late.
        const double due = bytesPerSecond * std::chrono::duration<double>(Clock::now() - begin).count();
        while (!closed && static_cast<double>(taken) < due) {
            char buffer[16384];
            const size_t want = std::min(sizeof buffer, static_cast<size_t>(due - static_cast<double>(taken)) + 1);
            const ssize_t got = ::recv(descriptor, buffer, want, 0);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            closed = got <= 0;
            taken += got > 0 ? static_cast<size_t>(got) : 0;
        }
    }
    EXPECT_FALSE(closed) << "closed after " << taken << " bytes";
    EXPECT_GT(taken, 4u * 1024 * 1024);
    EXPECT_TRUE(reports.containing("closed:").empty());

    // Now it takes nothing.
    const auto stopped = Clock::now();
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    ASSERT_TRUE(eventually([&] { return !reports.containing("closed: it took none of its output").empty(); }, 30s))
        << taken << " bytes taken";
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopped);
    // A loaded machine may hold the writer's next look back by seconds (4 s
    // seen on two busy cores): the close still comes well before a rule that
    // never judged it stalled would let the wait above run out.
    EXPECT_LT(after, limit + std::chrono::seconds(10));
    EXPECT_TRUE(client.closedByServer(30s));
}

// The same where the kernel holds its room back for longer than the stall
// limit while the peer takes bytes all along: a send buffer of 208 KiB, cut
// once the kernel holds a good part of the output, so that it has room again
// only once nearly all of that has gone (some two seconds of a peer that
// reads 4 kB every 25 ms through a 4 kB receive buffer). The bytes the kernel
// still holds show the peer's progress, to the write and to the console's
// wait for room alike.
TEST_F(Manager, ASteadyPeerIsKeptWhileTheKernelHoldsItsRoomBack)
{
    HostSettingsOfTheTest restore;
    Platform::setConsoleStallTimeoutMs(500);
    Reports reports;
    start(false);
    tcp::acceptor listener(service);
    listener.open(tcp::v4());
    listener.set_option(boost::asio::socket_base::send_buffer_size(212992));
    listener.bind(tcp::endpoint(address_v4::loopback(), 0));
    listener.listen();
    TcpClient client(listener.local_endpoint().port(), 4096);
    auto* accepted = new tcp::socket(service);
    listener.accept(*accepted);
    const int serverSide = accepted->native_handle();
    SocketConsole console(manager.get(), facade(), accepted, true);
    console.start();
    const struct Stop {
        SocketConsole& console;
        ~Stop() { console.stop(); }
    } stop{console};
    ASSERT_EQ(BANNER, client.readUntil("\r\n"));

    const size_t lines = 2000; // some 1.2 MB of replies, past half a console's cap
    Burst burst(client, "?\n", static_cast<int>(lines));
    const auto held = [serverSide] {
        int unsent = 0;
        return ::ioctl(serverSide, SIOCOUTQ, &unsent) == 0 ? unsent : -1;
    };
    ASSERT_TRUE(eventually([&] { return held() >= 200 * 1024; }, 30s));
    const int small = 4096;
    ASSERT_EQ(0, ::setsockopt(serverSide, SOL_SOCKET, SO_SNDBUF, &small, sizeof small));

    EXPECT_EQ(lines, readRepliesSlowly(client, "end?\n", lines, 4096, 25ms, 120s));
    EXPECT_FALSE(console.isClosing());
    EXPECT_TRUE(reports.containing("closed:").empty());
}

// Consoles that hold output for peers that do not read hold at most
// MAX_QUEUED_BYTES_TOTAL together: past it they are closed. Once their
// manager has stopped them, nothing is counted any more and a new console
// is served.
TEST_F(WideManager, WhatAllConsolesHoldTogetherIsBounded)
{
    HostSettingsOfTheTest restore;
    Platform::setConsoleStallTimeoutMs(600000);
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    const size_t before = heapBytesInUse();
    // Each some 900 kB of replies, below one console's cap; logged in, so
    // that one address may hold them all.
    const size_t consoles = 40;
    std::vector<std::unique_ptr<TcpClient>> clients;
    for (size_t i = 0; i < consoles; ++i)
        clients.push_back(playUnread("connect reader r-pass\n", "?\n", 900));
    // A play's reply is made whole before any of it is sent: once a client
    // sees the first bytes of it (or the end), its console holds what it
    // will hold.
    for (auto& client : clients)
        EXPECT_TRUE(readable(client->socket.native_handle(), 60s));
    const std::string reason = "closed: the consoles' output passed " +
                               std::to_string(SocketConsole::MAX_QUEUED_BYTES_TOTAL) + " bytes together";
    EXPECT_TRUE(eventually([&] { return !reports.containing(reason).empty(); }));
    const size_t grown = heapBytesInUse() - std::min(before, heapBytesInUse());
    EXPECT_LT(grown, SocketConsole::MAX_QUEUED_BYTES_TOTAL + 4u * 1024 * 1024);

    manager.reset(); // stops the consoles that still hold output
    EXPECT_EQ(0u, SocketConsole::totalQueuedBytes());
    clients.clear();
    start();
    TcpClient next(port);
    next.send("?\n");
    const std::string help = next.readUntil("end?\n", 30s);
    EXPECT_EQ(std::string::npos, help.find("(timeout or end)")) << help;
}

// Past the total, the consoles that hold the most are closed, not the one
// whose output passes it: with 150 consoles holding some 120 kB each for
// peers that do not read (the total within one of their shares of its
// bound), a client that reads every reply of its plays of some 350 kB stays,
// and so many of the others are closed that the total stays bounded.
TEST_F(WideManager, PastTheTotalTheConsolesHoldingTheMostAreClosedFirst)
{
    HostSettingsOfTheTest restore;
    Platform::setConsoleStallTimeoutMs(600000);
    Reports reports;
    start();
    const std::string login = "connect reader r-pass\n";
    std::vector<std::unique_ptr<TcpClient>> unread;
    for (int i = 0; i < 150; ++i)
        unread.push_back(playUnread(login, "?\n", 300));
    for (auto& client : unread)
        ASSERT_TRUE(readable(client->socket.native_handle(), 60s));
    const std::string reason = "closed: the consoles' output passed " +
                               std::to_string(SocketConsole::MAX_QUEUED_BYTES_TOTAL) + " bytes together";
    ASSERT_TRUE(eventually([&] { return !reports.containing(reason).empty(); })) << SocketConsole::totalQueuedBytes();

    TcpClient reader(port);
    reader.send(login);
    ASSERT_EQ(BANNER + "connect logged in as reader\n", reader.readUntil("reader\n"));
    std::string lines = "pause\n";
    for (int i = 0; i < 900; ++i)
        lines += "?\n";
    for (int play = 0; play < 5; ++play) {
        SCOPED_TRACE(play);
        reader.send(lines + "play\n");
        ASSERT_EQ(std::string::npos, reader.readUntil("paused\n", 30s).find("(timeout or end)"));
        for (int i = 0; i < 900; ++i)
            ASSERT_EQ(std::string::npos, reader.readUntil("end?\n", 30s).find("(timeout or end)")) << i;
        reader.readUntil("\n", 30s); // the play's empty line
    }
    EXPECT_LE(SocketConsole::totalQueuedBytes(), SocketConsole::MAX_QUEUED_BYTES_TOTAL);
    EXPECT_LT(manager->getConsoleCount(), unread.size() + 1);
    reader.send("get \\\\V\\Amp\\SV\\Level\n");
    EXPECT_EQ("get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n", reader.readUntil("\n"));
}

// What went out to a client that reads is no longer held: once it has read
// a reply of some 900 kB to its end, the consoles' total is back to nothing,
// with its console still open.
TEST_F(WideManager, OutputThatWentOutCountsNoMore)
{
    HostSettingsOfTheTest restore;
    Platform::setConsoleStallTimeoutMs(600000);
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    auto client = playUnread("", "?\n", 900);
    for (int i = 0; i < 900; ++i)
        ASSERT_EQ(std::string::npos, client->readUntil("end?\n", 60s).find("(timeout or end)")) << i;
    EXPECT_TRUE(eventually([] { return SocketConsole::totalQueuedBytes() == 0; }, 30s))
        << SocketConsole::totalQueuedBytes() << " bytes still counted";
    EXPECT_EQ(1u, manager->getConsoleCount());
}

// Past the bound, while every connection has a login, a new connection
// receives one error line and is closed; once a console has gone, a new
// connection is served again.
TEST_F(Manager, ConnectionsPastTheBoundAreToldSoAndClosed)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    manager->setConnectionLimit(3);
    const auto period = 1000ms;
    manager->setReportPeriod(period);
    std::vector<std::unique_ptr<TcpClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<TcpClient>(port));
        clients.back()->send("connect reader r-pass\n");
        ASSERT_EQ(BANNER + "connect logged in as reader\n", clients.back()->readUntil("reader\n")) << i;
    }
    const auto firstRefused = std::chrono::steady_clock::now();
    for (int i = 0; i < 2; ++i) {
        TcpClient refused(port);
        EXPECT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, refused.readUntil("\n")) << i;
        EXPECT_TRUE(refused.closedByServer()) << i;
        EXPECT_EQ("", refused.received) << "one line only";
    }
    EXPECT_EQ(3u, manager->getConsoleCount());

    clients.pop_back();
    ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == 2; }));
    TcpClient next(port);
    EXPECT_EQ(BANNER, next.readUntil("\r\n"));
    // The first refusal was reported at once; the second, counted, once the
    // report period has passed, whether or not connections come.
    const std::string line = "1 console connections refused: 3 are open, the bound";
    EXPECT_TRUE(eventually([&] { return reports.containing(line).size() == 2; }));
    EXPECT_GE(std::chrono::steady_clock::now() - firstRefused, period);
    next.send("?\n");
    EXPECT_EQ(std::string::npos, next.readUntil("end?\n").find("(timeout or end)"));
}

// One address holds at most a few connections without a login: one more of
// it takes the place of its oldest such connection, which is closed with
// the reason. Its connections with a login, and those of other addresses,
// stay.
TEST_F(Manager, OneAddressHoldsAFewConnectionsWithoutALogin)
{
    Reports reports;
    start();
    manager->setLoginGrace(0ms); // every connection without a login is stale at once
    const char* address = "127.0.0.9";
    TcpClient loggedIn(port, 0, 0, address);
    loggedIn.send("connect reader r-pass\n");
    ASSERT_EQ(BANNER + "connect logged in as reader\n", loggedIn.readUntil("reader\n"));
    TcpClient other(port);
    ASSERT_EQ(BANNER, other.readUntil("\r\n"));
    const size_t cap = ConsoleManager::MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS;
    std::vector<std::unique_ptr<TcpClient>> held;
    for (size_t i = 0; i < cap; ++i) {
        held.push_back(std::make_unique<TcpClient>(port, 0, 0, address));
        ASSERT_EQ(BANNER, held.back()->readUntil("\r\n")) << i;
    }
    ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == cap + 2; }));
    EXPECT_TRUE(reports.containing(ConsoleManager::GAVE_WAY).empty());
    TcpClient next(port, 0, 0, address);
    EXPECT_EQ(BANNER, next.readUntil("\r\n"));
    EXPECT_TRUE(held.front()->closedByServer()) << "the oldest without a login gave way";
    EXPECT_TRUE(eventually([&] { return reports.containing(ConsoleManager::GAVE_WAY).size() == 1; }));
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == cap + 2; }));
    for (TcpClient* stays : {&loggedIn, &other, held[1].get()}) {
        stays->send("get \\\\V\\Amp\\SV\\Level\n");
        EXPECT_NE(std::string::npos, stays->readUntil("\n").find("Level")) << "closed";
    }
}

// At the bound, a new connection takes the place of the connection without
// a login that has waited longest, so a right login gets in at once;
// connections with a login keep theirs.
TEST_F(Manager, AtTheBoundANewConnectionTakesThePlaceOfTheOldestWithoutALogin)
{
    Reports reports;
    start();
    manager->setLoginGrace(0ms); // every connection without a login is stale at once
    manager->setConnectionLimit(4);
    TcpClient loggedIn(port, 0, 0, "127.0.0.20");
    loggedIn.send("connect reader r-pass\n");
    ASSERT_EQ(BANNER + "connect logged in as reader\n", loggedIn.readUntil("reader\n"));
    std::vector<std::unique_ptr<TcpClient>> waiting;
    for (const char* address : {"127.0.0.21", "127.0.0.22", "127.0.0.23"}) {
        waiting.push_back(std::make_unique<TcpClient>(port, 0, 0, address));
        ASSERT_EQ(BANNER, waiting.back()->readUntil("\r\n")) << address;
        // A line, so that none of them is idle.
        waiting.back()->send("get \\\\V\\Amp\\SV\\Level\n");
        waiting.back()->readUntil("\n");
    }
    ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == 4; }));
    const auto begin = std::chrono::steady_clock::now();
    TcpClient right(port);
    right.send("connect setter s-pass\n");
    EXPECT_EQ(BANNER + "connect logged in as setter\n", right.readUntil("setter\n"));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
    EXPECT_TRUE(waiting.front()->closedByServer());
    EXPECT_TRUE(eventually([&] { return reports.containing(ConsoleManager::GAVE_WAY).size() == 1; }));
    EXPECT_TRUE(reports.containing("console connections refused").empty());
    loggedIn.send("get \\\\V\\Amp\\SV\\Level\n");
    EXPECT_EQ("get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n", loggedIn.readUntil("\n"));
}

// A guessing address (its refused login holds its logins back) takes no
// place of another address's connection at the bound, only one of its own
// stale ones: with one it gets in, its oldest closed; with none it is
// refused, while a new connection of an address that is not guessing gets
// in.
TEST_F(Manager, AGuessingAddressTakesNoPlaceOfAnother)
{
    Reports reports;
    start();
    manager->setLoginGrace(0ms); // every connection without a login is stale at once
    manager->setLoginWait(30s);
    manager->setConnectionLimit(3);
    const char* const guessing = "127.0.0.30";
    auto guesser = std::make_unique<TcpClient>(port, 0, 0, guessing);
    guesser->readUntil(BANNER);
    guesser->send("connect reader wrong\n");
    ASSERT_TRUE(eventually([&] { return manager->getLoginThrottle().isHeldBack(guessing); }));
    std::vector<std::unique_ptr<TcpClient>> waiting;
    for (const char* address : {"127.0.0.31", "127.0.0.32"}) {
        waiting.push_back(std::make_unique<TcpClient>(port, 0, 0, address));
        ASSERT_EQ(BANNER, waiting.back()->readUntil("\r\n")) << address;
    }
    auto again = std::make_unique<TcpClient>(port, 0, 0, guessing);
    EXPECT_EQ(BANNER, again->readUntil("\r\n")) << "its own stale place";
    EXPECT_TRUE(guesser->closedByServer()) << "the guesser's oldest gave way";
    ASSERT_TRUE(eventually([&] { return reports.containing(ConsoleManager::GAVE_WAY).size() == 1; }));
    // Gone at its own end, it leaves its address holding no place, and the
    // places are the other addresses' again.
    again.reset();
    ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == 2; }));
    TcpClient other(port, 0, 0, "127.0.0.33");
    ASSERT_EQ(BANNER, other.readUntil("\r\n"));
    ASSERT_TRUE(manager->getLoginThrottle().isHeldBack(guessing));
    TcpClient refused(port, 0, 0, guessing);
    EXPECT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, refused.readUntil("\n"));
    EXPECT_EQ(1u, reports.containing(ConsoleManager::GAVE_WAY).size());
    TcpClient right(port, 0, 0, "127.0.0.34");
    right.send("connect setter s-pass\n");
    EXPECT_EQ(BANNER + "connect logged in as setter\n", right.readUntil("setter\n"));
    EXPECT_TRUE(waiting.front()->closedByServer()) << "the oldest stale place, 127.0.0.31's";
}

// A connection without a login that sends no line for the idle time is
// closed, also one whose login a refused one ended; a line that takes longer
// (a refused login's wait) is no idleness; a console with a login is not
// closed, however long it waits.
TEST_F(Manager, IdleConnectionsWithoutALoginAreClosed)
{
    HostSettingsOfTheTest restore;
    Platform::setConsoleLoginIdleMs(300);
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    const auto wait = 1000ms;
    manager->setLoginWait(wait);
    TcpClient loggedIn(port);
    loggedIn.send("connect reader r-pass\n");
    ASSERT_EQ(BANNER + "connect logged in as reader\n", loggedIn.readUntil("reader\n"));
    TcpClient loggedOut(port);
    loggedOut.send("connect reader r-pass\n");
    ASSERT_EQ(BANNER + "connect logged in as reader\n", loggedOut.readUntil("reader\n"));
    const auto begin = std::chrono::steady_clock::now();
    loggedOut.send("connect reader wrong\n");
    ASSERT_EQ("error could not connect as reader\n", loggedOut.readUntil("\n", 30s));
    {
        TcpClient guessing(port);
        guessing.send("connect reader wrong\n");
        EXPECT_EQ(BANNER + "error could not connect as reader\n", guessing.readUntil("reader\n", 30s));
        EXPECT_GE(std::chrono::steady_clock::now() - begin, 2 * wait) << "the second refusal came before its wait";
        EXPECT_TRUE(guessing.closedByServer(30s));
    }
    {
        TcpClient never(port);
        EXPECT_EQ(BANNER, never.readUntil("\r\n"));
        EXPECT_TRUE(never.closedByServer(30s));
    }
    EXPECT_TRUE(loggedOut.closedByServer(30s));
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == 1; }, 30s));
    EXPECT_EQ(3u, reports.containing("closed: no login and no line for 300 ms").size());
    // The console with a login has now been idle for longer than all three.
    loggedIn.send("get \\\\V\\Amp\\SV\\Level\n");
    EXPECT_EQ("get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n", loggedIn.readUntil("\n"));
}

// The idle time of a connection without a login runs from its last line,
// not from its connect: one that sends a line now and then stays past the
// limit, and is closed once it stops.
TEST_F(Manager, EachLineOfAConnectionWithoutALoginStartsItsIdleTimeAgain)
{
    HostSettingsOfTheTest restore;
    const auto idle = 2000ms;
    Platform::setConsoleLoginIdleMs(static_cast<unsigned>(idle.count()));
    start();
    TcpClient client(port);
    ASSERT_EQ(BANNER, client.readUntil("\r\n"));
    const auto begin = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - begin < 2 * idle) {
        client.send("get \\\\V\\Amp\\SV\\Level\n");
        ASSERT_EQ("error \"\\\\V\\Amp\\SV\\Level\"\n", client.readUntil("\n"))
            << "closed after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count()
            << " ms";
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(client.closedByServer(30s));
}

// --- The connections' places and descriptors -------------------------------------------

// Clients of one address that connect together and log in as soon as they
// are greeted all get in: younger connections without a login do not count
// against their address's cap, and none gives way to another of its own
// address, at a bound they fill and at the unit's own.
TEST_F(Manager, ClientsOfOneAddressThatLogInAtOnceAllGetIn)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    const struct {
        size_t places; // 0: the unit's own bound
        size_t clients;
    } cases[] = {{12, 12}, {0, 100}, {0, 400}};
    const size_t unitsBound = manager->getConnectionLimit();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.clients);
        manager->setConnectionLimit(each.places != 0 ? each.places : unitsBound);
        std::vector<std::unique_ptr<TcpClient>> clients;
        for (size_t i = 0; i < each.clients; ++i)
            clients.push_back(std::make_unique<TcpClient>(port, 0, 0, "127.0.0.50"));
        for (auto& client : clients)
            client->send("connect reader r-pass\n");
        for (size_t i = 0; i < clients.size(); ++i)
            ASSERT_EQ(BANNER + "connect logged in as reader\n", clients[i]->readUntil("reader\n", 60s)) << i;
        for (size_t i = 0; i < clients.size(); ++i) {
            clients[i]->send("get \\\\V\\Amp\\SV\\Level\n");
            EXPECT_EQ("get \"\\\\V\\Amp\\SV\\Level\" \"0\"\n", clients[i]->readUntil("\n", 30s)) << i;
        }
        EXPECT_TRUE(reports.containing(ConsoleManager::GAVE_WAY).empty());
        EXPECT_TRUE(reports.containing("console connections refused").empty());
        EXPECT_EQ(clients.size(), manager->getConsoleCount());
        clients.clear();
        ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }, 30s));
    }
}

// One address that holds every place with connections that never log in,
// none of them stale yet, more than it may keep stale, gives way to a right
// login of another address at its first try, its oldest first, though
// nothing of it came to nothing; its own new connections are refused.
TEST_F(Manager, OneAddressHoldingEveryPlaceGivesWayToAnotherAtOnce)
{
    const ManagerEnd managerEnd{manager};
    start();
    const auto grace = 60s; // none of the flood's connections gets stale
    manager->setLoginGrace(grace);
    const size_t bound = ConsoleManager::MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS + 1;
    manager->setConnectionLimit(bound);
    std::vector<std::unique_ptr<TcpClient>> flood;
    for (size_t i = 0; i < bound; ++i) {
        flood.push_back(std::make_unique<TcpClient>(port, 0, 0, "127.0.0.60"));
        ASSERT_EQ(BANNER, flood.back()->readUntil("\r\n")) << i;
    }
    TcpClient right(port, 0, 0, "127.0.0.61");
    right.send("connect setter s-pass\n");
    EXPECT_EQ(BANNER + "connect logged in as setter\n", right.readUntil("setter\n"));
    EXPECT_TRUE(flood.front()->closedByServer()) << "the oldest gave way";
    TcpClient again(port, 0, 0, "127.0.0.60");
    EXPECT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, again.readUntil("\n"));
    for (size_t i = 1; i < bound; ++i) {
        flood[i]->send("?\n");
        EXPECT_EQ(std::string::npos, flood[i]->readUntil("end?\n").find("(timeout or end)")) << i << " closed";
    }
}

// A flood of connections that never log in, in a few threads of their own;
// connection i comes from addresses[i % addresses.size()]. Churning, each is
// closed and opened again the hold after it opened, so that none of them is
// ever stale; held, each is kept until the server closes it, and one refused
// or closed is opened again the hold after it last opened. A churning
// connection it closes itself stays closed for the pause before it opens
// again (none: at once). It counts the
// connections refused for the bound, those the server closed before the
// grace had passed since they connected and after, and those it closed
// itself.
class Flood {
public:
    enum Shape { HELD, CHURNING };

    Flood(int port, std::vector<std::string> from, size_t connections, std::chrono::milliseconds hold,
          Shape held = CHURNING, std::chrono::milliseconds staleAfter = 0ms, std::chrono::milliseconds closedFor = 0ms)
        : addresses(std::move(from)), shape(held), grace(staleAfter), pause(closedFor)
    {
        const size_t perThread = (connections + THREADS - 1) / THREADS;
        for (size_t first = 0; first < connections; first += perThread) {
            const size_t count = std::min(perThread, connections - first);
            threads.emplace_back(
                [this, port, count, hold, first, connections] { run(port, count, hold, first, connections); });
        }
    }
    ~Flood()
    {
        ending = true;
        for (std::thread& thread : threads)
            thread.join();
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    std::atomic<unsigned> refused{0};
    std::atomic<unsigned> greeted{0};
    std::atomic<unsigned> closedBeforeGrace{0};
    std::atomic<unsigned> closedAfterGrace{0};
    std::atomic<unsigned> closedItself{0};

    // Its connections closed so far, by the server or by itself.
    unsigned closed() const { return closedBeforeGrace + closedAfterGrace + closedItself; }

private:
    static constexpr size_t THREADS = 4;

    struct Connection {
        std::unique_ptr<TcpClient> client;
        std::chrono::steady_clock::time_point openedAt;
        std::chrono::steady_clock::time_point due;
        bool answered = false;
        bool greeted = false;
    };

    // Each connection opens at its due time; the first openings are spread
    // over one hold.
    void run(int port, size_t count, std::chrono::milliseconds hold, size_t first, size_t all)
    {
        const auto begin = std::chrono::steady_clock::now();
        std::vector<Connection> connections(count);
        for (size_t i = 0; i < count; ++i)
            connections[i].due = begin + hold * (first + i) / all;
        while (!ending) {
            for (Connection& connection : connections) {
                const auto now = std::chrono::steady_clock::now();
                if (connection.client && readable(connection.client->socket.native_handle(), 0ms))
                    see(connection, now);
                if (now < connection.due)
                    continue;
                // A held flood holds what it has open, also a connection
                // the server has not answered yet: given up, one the server
                // had listed would leave its place free for whoever comes
                // next, as often as a loaded machine is slow to answer.
                if (shape == HELD && connection.client && (connection.greeted || !connection.answered)) {
                    connection.due = now + hold;
                    continue;
                }
                if (connection.client && connection.greeted) {
                    ++closedItself;
                    if (pause > 0ms) {
                        connection.client.reset();
                        connection.greeted = false;
                        connection.due = now + pause;
                        continue;
                    }
                }
                connection.client.reset();
                connection.answered = false;
                connection.greeted = false;
                connection.due = now + hold;
                connection.openedAt = now;
                try {
                    connection.client =
                        std::make_unique<TcpClient>(port, 0, 0, address(first, connections, connection));
                } catch (const std::exception&) {
                    // Tried again at its next time.
                }
            }
            std::this_thread::sleep_for(5ms);
        }
    }

    const char* address(size_t first, const std::vector<Connection>& connections, const Connection& connection) const
    {
        return addresses[(first + static_cast<size_t>(&connection - connections.data())) % addresses.size()].c_str();
    }

    // What the server sent: its first line, or the end of the connection.
    void see(Connection& connection, std::chrono::steady_clock::time_point now)
    {
        if (!connection.answered) {
            connection.answered = true;
            const std::string first = connection.client->readUntil("\n", 1s);
            if (first == ConsoleManager::TOO_MANY_CONNECTIONS)
                ++refused;
            connection.greeted = first == BANNER;
            if (connection.greeted)
                ++greeted;
            return;
        }
        char buffer[4096];
        if (::recv(connection.client->socket.native_handle(), buffer, sizeof buffer, MSG_DONTWAIT) > 0)
            return;
        if (connection.greeted)
            ++(now - connection.openedAt < grace ? closedBeforeGrace : closedAfterGrace);
        connection.client.reset();
        connection.greeted = false;
    }

    const std::vector<std::string> addresses;
    const Shape shape;
    const std::chrono::milliseconds grace;
    const std::chrono::milliseconds pause;
    std::atomic<bool> ending{false};
    std::vector<std::thread> threads;
};

// Loopback addresses 127.0.x.y from the first (127.0.1.1 on), count of them.
std::vector<std::string> loopbackAddresses(size_t count, size_t first = 0)
{
    std::vector<std::string> made;
    for (size_t i = first; i < first + count; ++i)
        made.push_back("127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250));
    return made;
}

// 40 connections of one address, each closed and opened again before the
// grace without a login, hold the bound's every place: a right login from
// another address is in at its first try, each of ten times, within the
// grace and a second at the most.
TEST_F(Manager, AnAddressThatConnectsAgainBeforeTheGraceKeepsNoRightLoginOut)
{
    const ManagerEnd managerEnd{manager};
    start();
    const auto grace = 1000ms;
    manager->setLoginGrace(grace);
    manager->setConnectionLimit(12);
    Flood churn(port, {"127.0.0.2"}, 40, grace * 4 / 5);
    unsigned refusedBefore = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        SCOPED_TRACE(attempt);
        // The flood has every place again, the last right login's too.
        ASSERT_TRUE(eventually([&] { return churn.refused > refusedBefore; }, 30s));
        const auto firstTry = std::chrono::steady_clock::now();
        unsigned refusals = 0;
        bool in = false;
        while (!in && std::chrono::steady_clock::now() - firstTry < grace + 1s) {
            TcpClient right(port, 0, 0, "127.0.0.1");
            const std::string first = right.readUntil("\n", 30s);
            if (first == ConsoleManager::TOO_MANY_CONNECTIONS) {
                ++refusals;
                std::this_thread::sleep_for(100ms); // the client's pace
                continue;
            }
            ASSERT_EQ(BANNER, first);
            right.send("connect setter s-pass\n");
            ASSERT_EQ("connect logged in as setter\n", right.readUntil("\n", 30s));
            in = true;
        }
        ASSERT_TRUE(in) << refusals << " refusals";
        EXPECT_EQ(0u, refusals);
        refusedBefore = churn.refused;
    }
}

// What a right login from 127.0.0.1 met: it connects (again 100 ms after
// each refusal, for the time given at the most), waits the time given after
// its banner, as a person typing would, and sends its password.
struct RightLogin {
    unsigned refusals = 0;
    std::chrono::milliseconds toBanner{0};
    bool greeted = false;
    bool loggedIn = false; // false once greeted: it was closed before its login
};

RightLogin tryRightLogin(int port, std::chrono::milliseconds beforeLogin, std::chrono::milliseconds tryFor)
{
    RightLogin met;
    const auto firstTry = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - firstTry < tryFor) {
        TcpClient right(port, 0, 0, "127.0.0.1");
        const std::string first = right.readUntil("\n", 30s);
        if (first == ConsoleManager::TOO_MANY_CONNECTIONS) {
            ++met.refusals;
            std::this_thread::sleep_for(100ms); // the client's pace
            continue;
        }
        met.toBanner =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - firstTry);
        met.greeted = first == BANNER;
        if (!met.greeted)
            return met;
        std::this_thread::sleep_for(beforeLogin); // the client's pace
        right.send("connect setter s-pass\n");
        met.loggedIn = right.readUntil("\n", 30s) == "connect logged in as setter\n";
        return met;
    }
    return met;
}

// The name of a case of a table of shapes, as the test names it.
const auto caseName = [](const auto& info) { return std::string(info.param.name); };

// Floods of connections that never log in, held or each closed and opened
// again before the grace, at a bound of 12 places (through the test's seam)
// and at the unit's own bound, with the unit's grace.
struct FloodCase {
    const char* name;
    size_t places; // 0: the unit's own bound
    Flood::Shape shape;
};

// A manager at a bound of 12 places (through the test's seam, with a grace
// of a second) or at the unit's own bound and grace, for floods.
class FloodRig : public Manager {
protected:
    // places: 0 for the unit's own bound.
    void startWith(size_t bound)
    {
        start();
        if (bound != 0) {
            grace = 1000ms;
            manager->setLoginGrace(grace);
            manager->setConnectionLimit(bound);
        }
        places = manager->getConnectionLimit();
    }
    // Until every place is taken, every one of the flood's first
    // connections answered (none is left in the backlog ahead of a right
    // login) and the flood has had a new connection in since the count given.
    void waitUntilFull(const Flood& flood, size_t connections, unsigned greetedBefore = 0)
    {
        ASSERT_TRUE(eventually(
            [&] {
                return flood.greeted > greetedBefore && flood.greeted + flood.refused >= connections &&
                       manager->getConsoleCount() >= places;
            },
            120s));
    }

    std::chrono::milliseconds grace = ConsoleManager::LOGIN_GRACE;
    size_t places = 0;
};

class ManyAddressFlood : public FloodRig, public ::testing::WithParamInterface<FloodCase> {
protected:
    void SetUp() override { startWith(GetParam().places); }
    // The hold of a churning flood's connections (before the grace), or the
    // pace at which a held flood's refused ones try again.
    std::chrono::milliseconds hold() const { return GetParam().shape == Flood::CHURNING ? grace * 4 / 5 : grace / 4; }
};

const FloodCase FLOOD_CASES[] = {
    {"Held12", 12, Flood::HELD},
    {"Churning12", 12, Flood::CHURNING},
    {"HeldAtTheBound", 0, Flood::HELD},
    {"ChurningAtTheBound", 0, Flood::CHURNING},
};

// From fewer addresses than places, some address holds two or more. Until
// the flood connects again, those look like clients of one address that
// connected together, and keep their places: a right login from another
// address gets one within the grace, as one of the flood's gets stale. Once
// the flood's connections come to nothing (refused, or closed without a
// login) and it connects again, a right login is in at its first try. Its
// one connection keeps its place until its login, however long the flood
// goes on; a guessing address gets no place of the flood's.
TEST_P(ManyAddressFlood, FromFewerAddressesThanPlacesARightLoginIsInAtOnce)
{
    const ManagerEnd managerEnd{manager};
    const size_t connections = places + places / 4;
    // Two fewer than places: with the guesser's place too, they hold more
    // places than they have addresses.
    Flood flood(port, loopbackAddresses(places - 2), connections, hold(), GetParam().shape, grace);
    waitUntilFull(flood, connections);
    if (HasFatalFailure())
        return;
    const RightLogin early = tryRightLogin(port, grace / 2, 2 * grace + 1s);
    ASSERT_TRUE(early.greeted) << early.refusals << " refusals";
    EXPECT_LT(early.toBanner, (grace + 1s) * PELKO_TEST_TIME_SCALE);
    EXPECT_TRUE(early.loggedIn) << "closed before its login";
    // Its connections have come to nothing, on the whole half of them once.
    ASSERT_TRUE(eventually([&] { return flood.closed() >= connections / 2; }, 120s));
    const int attempts = GetParam().places != 0 ? 10 : 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        SCOPED_TRACE(attempt);
        // The flood has every place again, the last right login's too.
        waitUntilFull(flood, connections, flood.greeted);
        if (HasFatalFailure())
            return;
        const RightLogin met = tryRightLogin(port, grace / 2, grace + 1s);
        EXPECT_EQ(0u, met.refusals);
        ASSERT_TRUE(met.greeted);
        // At the unit's bound its connection may wait behind hundreds of the
        // flood's a second here (the Release model's figure is in
        // docs/CONSOLE-LIMITS.md); it is never refused all the same.
        EXPECT_LT(met.toBanner, (GetParam().places != 0 ? 1000ms : grace) * PELKO_TEST_TIME_SCALE);
        EXPECT_TRUE(met.loggedIn) << "closed before its login";
    }
    if (GetParam().shape != Flood::HELD)
        return; // a churning flood leaves a place free now and then
    // A guessing address takes no place, though the flood's addresses hold
    // two or more.
    manager->setLoginWait(30s);
    const char* const guessing = "127.0.0.3";
    TcpClient guesser(port, 0, 0, guessing);
    ASSERT_EQ(BANNER, guesser.readUntil("\r\n", 30s));
    guesser.send("connect reader wrong\n");
    ASSERT_TRUE(eventually([&] { return manager->getLoginThrottle().isHeldBack(guessing); }));
    waitUntilFull(flood, connections, flood.greeted);
    TcpClient again(port, 0, 0, guessing);
    const std::string first = again.readUntil("\n", 30s);
    if (first == BANNER)
        EXPECT_TRUE(guesser.closedByServer()) << "only a stale place of its own";
    else
        EXPECT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, first);
}

// From as many addresses as places or more, one connection each, every
// place is held by an address's only connection: none gives its place up
// before its grace ends, and a right login from another address that gets a
// place keeps it until its login. A held flood's places change hands once
// they are stale, and the right login gets one of them. A churning flood's
// connections cannot be told from right clients on their way to a login: a
// right login gets a place only when it connects before the flood takes the
// one freed, so each of them here stays closed a while before it opens
// again (a flood that opens one again at once can keep a right login out for
// as long as it goes on, as the bench's reopen shape measures).
TEST_P(ManyAddressFlood, FromAsManyAddressesAsPlacesNoConnectionIsClosedBeforeItsGrace)
{
    const ManagerEnd managerEnd{manager};
    const size_t addresses = places + places / 2;
    Flood flood(port, loopbackAddresses(addresses), addresses, hold(), GetParam().shape, grace, grace / 5);
    waitUntilFull(flood, addresses);
    if (HasFatalFailure())
        return;
    const auto begin = std::chrono::steady_clock::now();
    const RightLogin met = tryRightLogin(port, grace / 2, 60s);
    ASSERT_TRUE(met.greeted) << met.refusals << " refusals";
    EXPECT_TRUE(met.loggedIn) << "closed before its login";
    if (GetParam().shape == Flood::HELD) {
        EXPECT_TRUE(eventually([&] { return flood.closedAfterGrace > 0; }, 60s)) << "no stale place changed hands";
    }
    // The flood goes on for two graces at least.
    std::this_thread::sleep_until(begin + 2 * grace);
    EXPECT_EQ(0u, flood.closedBeforeGrace.load());
    EXPECT_GT(flood.greeted.load(), places);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ManyAddressFlood, ::testing::ValuesIn(FLOOD_CASES), caseName);

// Right clients of one address that connect together (one, two or three),
// and a moment later a flood from other addresses that never log in, one,
// two or many connections each, which keeps its count up: each of its
// connections refused or closed is opened again a tenth of a grace later.
// Every right client keeps its place until it logs in, half a grace after
// its banner (or once the flood holds every place, on a slow machine,
// within the grace); a flood from as many addresses as places has none of its
// connections closed before its grace either. At 12 places and at the
// unit's bound. At the bound the grace is twice the unit's (and scaled as
// the build scales its time-outs): a loaded machine may take most of the
// unit's to fill a thousand places, and a login that came after the grace
// may rightly lose its stale place.
struct GroupCase {
    const char* name;
    size_t places; // 0: the unit's own bound
    size_t clients;
    size_t perAddress; // the flood's connections an address keeps; 0: half the places
};

class GroupAgainstAFlood : public FloodRig, public ::testing::WithParamInterface<GroupCase> {
protected:
    void SetUp() override
    {
        startWith(GetParam().places);
        if (GetParam().places == 0) {
            grace = 2 * ConsoleManager::LOGIN_GRACE * PELKO_TEST_TIME_SCALE;
            manager->setLoginGrace(grace);
        }
    }
};

TEST_P(GroupAgainstAFlood, EveryClientOfTheGroupKeepsItsPlaceUntilItsLogin)
{
    const ManagerEnd managerEnd{manager};
    std::vector<std::unique_ptr<TcpClient>> group;
    for (size_t i = 0; i < GetParam().clients; ++i)
        group.push_back(std::make_unique<TcpClient>(port, 0, 0, "127.0.0.1"));
    for (size_t i = 0; i < group.size(); ++i) {
        ASSERT_EQ(BANNER, group[i]->readUntil("\r\n", 30s)) << i;
    }
    const auto greeted = std::chrono::steady_clock::now();
    // The flood comes 0.3 s after the group at the unit's grace.
    std::this_thread::sleep_for(grace * 3 / 50);
    const size_t perAddress = GetParam().perAddress != 0 ? GetParam().perAddress : places / 2;
    const size_t connections = places + places / 2;
    Flood flood(port, loopbackAddresses(connections / perAddress), connections, grace / 10, Flood::HELD, grace);
    // The flood has met the bound before the group logs in: half a grace
    // after the banners, later on a slow machine, before the grace ends.
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() >= places; }, grace * 4 / 5))
        << "the flood never filled the places";
    std::this_thread::sleep_until(greeted + grace / 2);
    const auto sentAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - greeted);
    for (auto& client : group)
        client->send("connect setter s-pass\n");
    for (size_t i = 0; i < group.size(); ++i) {
        EXPECT_EQ("connect logged in as setter\n", group[i]->readUntil("\n", 30s))
            << i << " closed before its login, sent " << sentAfter.count() << " ms after its banner, the grace "
            << grace.count() << " ms";
    }
    if (perAddress == 1) {
        EXPECT_EQ(0u, flood.closedBeforeGrace.load());
    }
}

const GroupCase GROUP_CASES[] = {
    {"One12FloodOfOne", 12, 1, 1},          {"Two12FloodOfOne", 12, 2, 1},
    {"Three12FloodOfOne", 12, 3, 1},        {"One12FloodOfTwo", 12, 1, 2},
    {"Two12FloodOfTwo", 12, 2, 2},          {"Three12FloodOfTwo", 12, 3, 2},
    {"One12FloodOfMany", 12, 1, 0},         {"Two12FloodOfMany", 12, 2, 0},
    {"Three12FloodOfMany", 12, 3, 0},       {"OneAtTheBoundFloodOfOne", 0, 1, 1},
    {"TwoAtTheBoundFloodOfOne", 0, 2, 1},   {"ThreeAtTheBoundFloodOfOne", 0, 3, 1},
    {"OneAtTheBoundFloodOfTwo", 0, 1, 2},   {"TwoAtTheBoundFloodOfTwo", 0, 2, 2},
    {"ThreeAtTheBoundFloodOfTwo", 0, 3, 2}, {"OneAtTheBoundFloodOfMany", 0, 1, 0},
    {"TwoAtTheBoundFloodOfMany", 0, 2, 0},  {"ThreeAtTheBoundFloodOfMany", 0, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(Shapes, GroupAgainstAFlood, ::testing::ValuesIn(GROUP_CASES), caseName);

// An address keeps at most 8 stale connections: past them its oldest are
// closed as they get stale (reported counted), with the logins they had
// waiting in its line, so a right login of that address, over UDP or TCP,
// waits for 8 refusals at most (and the one being checked) although more of
// its connections guessed. At 12 places, which the address fills, and at
// the unit's bound with 40 of them.
struct StaleCase {
    const char* name;
    size_t places; // 0: the unit's own bound
    size_t guessers;
};

class AGuessingAddress : public FloodRig, public ::testing::WithParamInterface<StaleCase> {
protected:
    void SetUp() override { startWith(GetParam().places); }
};

TEST_P(AGuessingAddress, KeepsEightStaleConnectionsAndItsRightLoginIsAnsweredInTime)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    const auto wait = 200ms;
    manager->setLoginWait(wait);
    manager->setReportPeriod(500ms);
    const char* const address = "127.0.0.95";
    const size_t cap = ConsoleManager::MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS;
    std::string guesses;
    for (int i = 0; i < 100; ++i)
        guesses += "connect reader wrong\n";
    std::vector<std::unique_ptr<TcpClient>> guessers;
    for (size_t i = 0; i < GetParam().guessers; ++i) {
        guessers.push_back(std::make_unique<TcpClient>(port, 0, 0, address));
        ASSERT_EQ(BANNER, guessers.back()->readUntil("\r\n", 30s)) << i;
        guessers.back()->send(guesses);
    }
    LoginThrottle& throttle = manager->getLoginThrottle();
    ASSERT_TRUE(eventually([&] { return throttle.lineLength(address) + 1 >= guessers.size(); }, 30s));
    EXPECT_TRUE(eventually([&] { return manager->getConsoleCount() == cap; }, grace + 30s))
        << manager->getConsoleCount() << " held";
    EXPECT_LE(throttle.lineLength(address), cap) << "the logins of the closed ones stayed in the line";
    EXPECT_TRUE(eventually([&] { return reportedCount(reports, ConsoleManager::TRIMMED) == guessers.size() - cap; }))
        << reportedCount(reports, ConsoleManager::TRIMMED);
    // Slack for a loaded machine.
    const auto bound = static_cast<int>(cap + 1) * wait + 1s;
    UdpClient udp(address);
    auto begin = std::chrono::steady_clock::now();
    udp.send(port, "connect reader r-pass\n");
    EXPECT_EQ("connect logged in as reader\n", udp.receive(60s));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, bound) << "over UDP";
    TcpClient right(port, 0, 0, address);
    ASSERT_EQ(BANNER, right.readUntil("\r\n", 30s));
    begin = std::chrono::steady_clock::now();
    right.send("connect reader r-pass\n");
    EXPECT_EQ("connect logged in as reader\n", right.readUntil("\n", 60s));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, bound) << "over TCP";
}

const StaleCase STALE_CASES[] = {
    {"Fills12", 12, 12},
    {"FortyAtTheBound", 0, 40},
};

INSTANTIATE_TEST_SUITE_P(Shapes, AGuessingAddress, ::testing::ValuesIn(STALE_CASES), caseName);

// Under floods that make the model refuse connections, and close others for
// new ones, by the hundred, the log holds a few lines: each kind counted in
// one line per report period at most, the first at once; and every one of
// them is in a count once the floods are over. Refused: connections that
// look like right clients hold every place. Closed: every connection is
// stale at once, and an address holds more than its 8. Each flood goes on
// for two seconds, and then until the connections refused are more than
// twice the lines of a kind the log may hold by then, and (in the second)
// those closed, of two kinds, more than three times: however slowly a
// loaded machine serves the floods, a line per connection would pass the
// bound.
TEST_F(Manager, FloodsLeaveAFewCountedLinesInTheLog)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    manager->setConnectionLimit(12);
    const auto period = 1s;
    manager->setReportPeriod(period);
    const auto floodFor = 2s;
    unsigned refused = 0;
    unsigned closed = 0;
    const auto begin = std::chrono::steady_clock::now();
    // One line of each kind per period, and one more at each end.
    const auto periodsBy = [&](std::chrono::steady_clock::duration took) {
        return static_cast<size_t>(took / period) + 2;
    };
    for (const auto grace : {60s, 0s}) {
        manager->setLoginGrace(grace);
        Flood single(port, loopbackAddresses(20), 20, 300ms, Flood::CHURNING, grace);
        Flood many(port, {"127.0.0.7"}, 12, 300ms, Flood::CHURNING, grace);
        const auto floodBegin = std::chrono::steady_clock::now();
        const auto refusedNow = [&] { return refused + single.refused + many.refused; };
        const auto closedNow = [&] {
            return closed + single.closedBeforeGrace + single.closedAfterGrace + many.closedBeforeGrace +
                   many.closedAfterGrace;
        };
        const bool last = grace == 0s;
        EXPECT_TRUE(eventually(
            [&] {
                const auto now = std::chrono::steady_clock::now();
                const size_t periods = periodsBy(now - begin);
                return now - floodBegin >= floodFor && refusedNow() > 2 * periods &&
                       (!last || closedNow() > 3 * periods);
            },
            120s))
            << refusedNow() << " refused, " << closedNow() << " closed";
        refused = refusedNow();
        closed = closedNow();
    }
    const auto took = std::chrono::steady_clock::now() - begin;
    const size_t linesDuring = reports.count();
    const size_t periods = periodsBy(took);
    EXPECT_GT(refused, periods);
    EXPECT_GT(closed, 2 * periods);
    const std::string refusals = " console connections refused";
    EXPECT_LE(reports.containing(refusals).size(), periods);
    EXPECT_LE(reports.containing(ConsoleManager::GAVE_WAY).size(), periods);
    EXPECT_LE(reports.containing(ConsoleManager::TRIMMED).size(), periods);
    EXPECT_LE(linesDuring, 3 * periods) << "lines of other kinds";
    const auto closedReported = [&] {
        return reportedCount(reports, ConsoleManager::GAVE_WAY) + reportedCount(reports, ConsoleManager::TRIMMED);
    };
    EXPECT_TRUE(eventually([&] { return reportedCount(reports, refusals) >= refused; }))
        << reportedCount(reports, refusals) << " of " << refused;
    EXPECT_TRUE(eventually([&] { return closedReported() >= closed; })) << closedReported() << " of " << closed;
}

// At the bound, with no connection stale, the address that holds the most
// connections without a login, of those whose connections came to nothing
// lately (here: one refused), gives way to a new connection of another
// address that holds fewer, its oldest first (of two that hold as many, the
// one whose oldest came first). Addresses whose clients connected together
// and have had nothing refused since keep their places. A guessing address,
// one that holds as many as any other, and any address once each holds one
// only take no place; connections with a login keep theirs.
TEST_F(Manager, AtTheBoundTheAddressHoldingTheMostWithoutALoginGivesWay)
{
    const ManagerEnd managerEnd{manager};
    start();
    manager->setLoginGrace(60s); // none gets stale
    manager->setLoginWait(30s);
    std::map<std::string, std::unique_ptr<TcpClient>> clients;
    const auto connect = [&](const std::string& name, const char* address) {
        clients[name] = std::make_unique<TcpClient>(port, 0, 0, address);
        return clients[name]->readUntil("\n");
    };
    const char* const withLogin = "127.0.0.70";
    const char* const a = "127.0.0.71";
    const char* const b = "127.0.0.72";
    const char* const guesser = "127.0.0.73";
    for (const char* name : {"C0", "C1", "C2"}) {
        clients[name] = std::make_unique<TcpClient>(port, 0, 0, withLogin);
        clients[name]->send("connect reader r-pass\n");
        ASSERT_EQ(BANNER + "connect logged in as reader\n", clients[name]->readUntil("reader\n")) << name;
    }
    // B's connections come before A's: A comes first in the order of addresses.
    for (const auto& [name, address] : {std::pair{"B0", b}, {"B1", b}, {"A0", a}, {"A1", a}})
        ASSERT_EQ(BANNER, connect(name, address)) << name;
    ASSERT_EQ(BANNER, connect("G0", guesser));
    clients["G0"]->send("connect reader wrong\n");
    ASSERT_TRUE(eventually([&] { return manager->getLoginThrottle().isHeldBack(guesser); }));
    manager->setConnectionLimit(clients.size());

    const struct {
        const char* name;
        const char* address;
        const char* gone; // the connection that gave way; none: refused
    } steps[] = {
        {"G1", guesser, nullptr},      // guessing, though A and B hold more
        {"E0", "127.0.0.75", nullptr}, // A and B connected together, nothing of theirs refused since
        {"A2", a, nullptr},            // A holds as many as B (refused: A's came to nothing)
        {"B2", b, nullptr},            // B holds as many as A (refused: so did B's)
        {"E1", "127.0.0.76", "B0"},    // A and B hold as many; B's oldest came first
        {"B3", b, "A0"},               // A holds 2, B 1
        {"A3", a, "B1"},               // B holds 2, A 1
        {"A4", a, nullptr},            // A holds 2, the most
        {"E2", "127.0.0.77", "A1"},    // A holds 2, the others 1
        {"E3", "127.0.0.78", nullptr}, // every address holds 1
        {"A5", a, nullptr},            // A holds 1, as many as any other
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string first = connect(step.name, step.address);
        if (step.gone == nullptr) {
            EXPECT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, first);
            clients.erase(step.name);
            continue;
        }
        EXPECT_EQ(BANNER, first);
        EXPECT_TRUE(clients[step.gone]->closedByServer());
        clients.erase(step.gone);
    }
    clients.erase("G0"); // its refused login waits for its answer
    for (auto& [name, client] : clients) {
        client->send("?\n");
        EXPECT_EQ(std::string::npos, client->readUntil("end?\n").find("(timeout or end)")) << name << " closed";
    }
}

// A connection that gave its place up no longer counts for its address,
// also while its console is still closing (here: its line waits for the
// model lock): the next new connection finds every address holding one, and
// is refused.
TEST_F(Manager, AConnectionGivingWayCountsNoMoreForItsAddress)
{
    const ManagerEnd managerEnd{manager};
    start();
    manager->setLoginGrace(60s); // none gets stale
    manager->setConnectionLimit(3);
    std::unique_lock<std::mutex> model(modelLock);
    std::vector<std::unique_ptr<TcpClient>> clients;
    for (const char* address : {"127.0.0.80", "127.0.0.80", "127.0.0.81"}) {
        clients.push_back(std::make_unique<TcpClient>(port, 0, 0, address));
        ASSERT_EQ(BANNER, clients.back()->readUntil("\r\n")) << clients.size();
        // Its line holds its console in the handler once it gives way.
        clients.back()->send("?\n");
        ASSERT_TRUE(eventually([&] { return linesEntered == clients.size(); })) << clients.size();
    }
    // 127.0.0.80 connects again: refused, it has come to nothing lately.
    TcpClient again(port, 0, 0, "127.0.0.80");
    ASSERT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, again.readUntil("\n"));
    TcpClient third(port, 0, 0, "127.0.0.82");
    EXPECT_EQ(BANNER, third.readUntil("\r\n"));
    EXPECT_TRUE(clients[0]->closedByServer()) << "127.0.0.80 held the most";
    TcpClient fourth(port, 0, 0, "127.0.0.83");
    EXPECT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, fourth.readUntil("\n"));
    EXPECT_FALSE(clients[1]->closedByServer(1s)) << "three addresses held one each: none gives way";
}

// A connection its client closed without a login came to nothing, as a
// refused one did: its address, holding two or more, gives its oldest up to
// a new connection of another address (within the grace since). One closed
// after its login did not.
TEST_F(Manager, AConnectionClosedWithoutALoginCameToNothing)
{
    const ManagerEnd managerEnd{manager};
    start();
    manager->setLoginGrace(60s); // none gets stale
    manager->setConnectionLimit(4);
    const struct {
        const char* name;
        const char* group; // three clients, the third closed
        const char* others[3];
        bool thirdLogsIn;
    } cases[] = {
        {"after its login", "127.0.0.85", {"127.0.0.86", "127.0.0.87", "127.0.0.88"}, true},
        {"without a login", "127.0.0.90", {"127.0.0.91", "127.0.0.92", "127.0.0.93"}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }));
        std::vector<std::unique_ptr<TcpClient>> group;
        for (int i = 0; i < 3; ++i) {
            group.push_back(std::make_unique<TcpClient>(port, 0, 0, each.group));
            ASSERT_EQ(BANNER, group.back()->readUntil("\r\n")) << i;
        }
        TcpClient other(port, 0, 0, each.others[0]);
        ASSERT_EQ(BANNER, other.readUntil("\r\n"));
        if (each.thirdLogsIn) {
            group.back()->send("connect reader r-pass\n");
            ASSERT_EQ("connect logged in as reader\n", group.back()->readUntil("\n"));
        }
        group.pop_back();
        ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == 3; }));
        TcpClient filler(port, 0, 0, each.others[1]);
        ASSERT_EQ(BANNER, filler.readUntil("\r\n")) << "a free place";
        TcpClient next(port, 0, 0, each.others[2]);
        const std::string first = next.readUntil("\n");
        if (each.thirdLogsIn) {
            EXPECT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, first) << "the group keeps its places";
        } else {
            EXPECT_EQ(BANNER, first);
            EXPECT_TRUE(group.front()->closedByServer()) << "the group's oldest gave way";
        }
    }
}

// Every refused connection and every console that has gone leaves the count
// of held connections (far more of them than may be held ahead), and a
// client that connects again as soon as its login is answered finds its
// console with that login at the bound: it is the new connection that is
// refused, never the console that has just logged in.
TEST_F(Manager, RefusedAndGoneConnectionsLeaveTheCountAndALoginHoldsItsPlace)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    manager->setLoginGrace(0ms);
    manager->setConnectionLimit(1);
    for (size_t i = 0; i < 3 * ConsoleManager::MAX_ACCEPTED_AHEAD; ++i) {
        SCOPED_TRACE(i);
        TcpClient first(port);
        first.send("connect reader r-pass\n");
        ASSERT_EQ(BANNER + "connect logged in as reader\n", first.readUntil("reader\n"));
        TcpClient next(port);
        ASSERT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, next.readUntil("\n"));
        first.socket.close();
        ASSERT_TRUE(eventually([&] { return manager->getConsoleCount() == 0; }));
    }
    EXPECT_TRUE(reports.containing(ConsoleManager::GAVE_WAY).empty());
}

// While the reaper cannot keep up (64 connections closing, their lines
// waiting for the model lock), no place changes hands any more: a
// connection without a login of an address that holds its cap of stale ones
// is refused; one of another address still gets in.
TEST_F(Manager, WhileManyAreClosingAnAddressAtItsCapIsRefused)
{
    const ManagerEnd managerEnd{manager};
    start();
    manager->setLoginGrace(0ms);
    const size_t cap = ConsoleManager::MAX_CONNECTIONS_WITHOUT_LOGIN_PER_ADDRESS;
    const size_t closing = 2 * ConsoleManager::MAX_CONNECTIONS_GIVING_WAY;
    const char* address = "127.0.0.40";
    std::vector<std::unique_ptr<TcpClient>> clients;
    std::unique_lock<std::mutex> model(modelLock);
    for (size_t i = 0; i < cap + closing; ++i) {
        clients.push_back(std::make_unique<TcpClient>(port, 0, 0, address));
        ASSERT_EQ(BANNER, clients.back()->readUntil("\r\n", 30s)) << i;
        // Its line holds its console in the handler once it gives way.
        clients.back()->send("?\n");
        ASSERT_TRUE(eventually([&] { return linesEntered == i + 1; }, 30s)) << i;
    }
    for (size_t i = 0; i < closing; ++i)
        EXPECT_TRUE(clients[i]->closedByServer(30s)) << i << " gave way";
    TcpClient again(port, 0, 0, address);
    EXPECT_EQ(ConsoleManager::TOO_MANY_CONNECTIONS, again.readUntil("\n", 30s));
    TcpClient other(port, 0, 0, "127.0.0.41");
    EXPECT_EQ(BANNER, other.readUntil("\r\n", 30s));
}

// What sockets of the TCP port the process holds: accepted connections,
// and those waiting in the listen backlog.
struct PortSockets {
    size_t accepted = 0;
    size_t backlog = 0;
};

PortSockets socketsOfPort(int port)
{
    PortSockets found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int type = 0;
        socklen_t typeLength = sizeof type;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET ||
            ntohs(address.sin_port) != port || ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 ||
            type != SOCK_STREAM)
            continue;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength);
        if (listening == 0) {
            ++found.accepted;
            continue;
        }
        tcp_info info{};
        socklen_t infoLength = sizeof info;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoLength) == 0)
            found.backlog = info.tcpi_unacked; // a listener's queue of connections
    }
    return found;
}

// With the builder stalled (the reaper holds the consoles while a dying
// console's last line waits for the model lock), a burst far past the bound
// takes no more than the bound and the connections it may take ahead: the
// rest wait in the listen backlog.
TEST_F(Manager, AStalledBuilderLeavesABurstPastTheBoundInTheBacklog)
{
    const ManagerEnd managerEnd{manager};
    start();
    const size_t bound = 10;
    manager->setConnectionLimit(bound);
    std::unique_lock<std::mutex> model(modelLock);
    {
        TcpClient gone(port);
        ASSERT_EQ(BANNER, gone.readUntil("\r\n"));
    }
    // Its console's exit line, run by the reaper as it stops the console.
    ASSERT_TRUE(eventually([&] { return linesEntered == 1; }, 30s));
    // Connects without waiting for the handshakes; closed however the test ends.
    struct Connects {
        std::vector<int> fds;
        ~Connects()
        {
            for (const int fd : fds)
                ::close(fd);
        }
    } burst;
    for (int i = 0; i < 300; ++i) {
        burst.fds.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::connect(burst.fds.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    const size_t most = bound + ConsoleManager::MAX_ACCEPTED_AHEAD;
    PortSockets seen;
    EXPECT_TRUE(eventually(
        [&] {
            seen = socketsOfPort(port);
            return seen.accepted >= most && seen.backlog > 0;
        },
        30s))
        << seen.accepted << " accepted, " << seen.backlog << " in the backlog";
    EXPECT_LE(seen.accepted, most);
}

// A console whose input thread cannot be made (its output thread was) is
// closed at once and not listed: its place and its descriptor are given
// back, once, and the next connection is served.
TEST_F(Manager, AConsoleThatCannotStartIsClosedAndTheNextConnectionServed)
{
    Reports reports;
    const ManagerEnd managerEnd{manager};
    start();
    struct Refusals {
        ~Refusals() { Platform::failNextThreadStarts(0); }
    } refusals;
    TcpClient first(port);
    first.send("connect reader r-pass\n");
    ASSERT_EQ(BANNER + "connect logged in as reader\n", first.readUntil("reader\n"));
    Platform::failNextThreadStarts(1, 1);
    TcpClient failed(port);
    EXPECT_TRUE(failed.closedByServer());
    EXPECT_TRUE(eventually([&] { return reports.containing("a console could not start").size() == 1; }));
    EXPECT_TRUE(eventually([&] { return socketsOfPort(port).accepted == 1; })) << "its descriptor stays open";
    EXPECT_EQ(1u, manager->getConsoleCount());

    TcpClient next(port);
    next.send("connect reader r-pass\n");
    EXPECT_EQ(BANNER + "connect logged in as reader\n", next.readUntil("reader\n"));
    EXPECT_EQ(2u, manager->getConsoleCount());
    EXPECT_EQ(2u, manager->getHeldConnections()) << "the failed console's place given back never or twice";
    EXPECT_EQ(2u, socketsOfPort(port).accepted);
}

// The consoles' total past its bound: the holders that hold the most give
// their output up first, until the total and the new bytes fit, and never
// more than that; the holder that asks is among them only by what it holds
// already, and once it has given up, its new bytes are not held either.
class FakeHolder : public ConsoleOutputTotal::Holder {
public:
    FakeHolder(std::string name_, size_t held, std::vector<std::string>& closed_)
        : name(std::move(name_)), closed(closed_)
    {
        ConsoleOutputTotal::enter(*this);
        ConsoleOutputTotal::account(*this, held);
    }
    ~FakeHolder() override
    {
        ConsoleOutputTotal::account(*this, 0);
        ConsoleOutputTotal::leave(*this);
    }
    void giveUpOutput(const std::string&) override
    {
        closed.push_back(name);
        ConsoleOutputTotal::account(*this, 0);
    }

    const std::string name;

private:
    std::vector<std::string>& closed;
};

TEST(ConsoleOutputTotalRoom, TheHoldersThatHoldTheMostGiveUpUntilTheNewBytesFit)
{
    const struct {
        std::vector<std::pair<const char*, size_t>> holders;
        const char* asker;
        size_t more;
        std::vector<std::string> closed;
    } cases[] = {
        // It holds the most: once it has given up, nothing more is needed.
        {{{"A", 5}, {"B", 4}, {"C", 4}, {"D", 3}}, "A", 1, {"A"}},
        {{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}}, "D", 1, {"A"}},
        {{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}}, "D", 3, {"A", "B"}},
        {{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}}, "D", 6, {"A", "B", "C"}},
        // Its turn comes before the bytes fit: its own are not held, so
        // the one after it stays.
        {{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}}, "C", 9, {"A", "B", "C"}},
        // Within the bound: nobody.
        {{{"A", 5}, {"B", 3}}, "B", 2, {}},
    };
    ASSERT_EQ(0u, ConsoleOutputTotal::total());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.asker) + " +" + std::to_string(c.more));
        std::vector<std::string> closed;
        std::vector<std::unique_ptr<FakeHolder>> holders;
        FakeHolder* asker = nullptr;
        for (const auto& [name, held] : c.holders) {
            holders.push_back(std::make_unique<FakeHolder>(name, held, closed));
            if (holders.back()->name == c.asker)
                asker = holders.back().get();
        }
        ASSERT_NE(nullptr, asker);
        ConsoleOutputTotal::makeRoom(*asker, c.more, 10, "closed");
        EXPECT_EQ(c.closed, closed);
    }
    EXPECT_EQ(0u, ConsoleOutputTotal::total());
}

// A console that the total closes adds nothing after its cut: right after
// it, the total is what the others hold, and its peer finds the connection
// closed.
TEST_F(Manager, AConsoleClosedForTheTotalHoldsNothingAfterItsCut)
{
    const ManagerEnd managerEnd{manager};
    start();
    tcp::acceptor acceptor(service, tcp::endpoint(address_v4::loopback(), 0));
    tcp::socket peer(service);
    peer.connect(acceptor.local_endpoint());
    auto accepted = std::make_unique<tcp::socket>(service);
    acceptor.accept(*accepted);
    // Not started: nothing it holds goes out, and no other thread touches it.
    SocketConsole console(manager.get(), facade(), accepted.release(), true);
    const size_t own = 1000000;
    console.outputString(std::string(own, 'x'));
    ASSERT_EQ(own, SocketConsole::totalQueuedBytes());
    std::vector<std::string> closed;
    std::vector<std::unique_ptr<FakeHolder>> others;
    size_t othersHold = 0;
    // Each below the console, together past the bound with it.
    while (othersHold + own <= SocketConsole::MAX_QUEUED_BYTES_TOTAL) {
        others.push_back(std::make_unique<FakeHolder>(std::to_string(others.size()), own - 1000, closed));
        othersHold += own - 1000;
    }
    console.outputString("more\n");
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(othersHold, SocketConsole::totalQueuedBytes());
    char byte = 0;
    boost::system::error_code end;
    if (readable(peer.native_handle(), 10s))
        peer.read_some(boost::asio::buffer(&byte, 1), end);
    EXPECT_EQ(boost::asio::error::eof, end) << "the connection was not closed";
    console.stop();
}

} // namespace
} // namespace OV2::test
