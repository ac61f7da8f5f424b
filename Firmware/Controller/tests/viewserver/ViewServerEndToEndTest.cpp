// Real view clients on a free port of the line server with the controller's
// connection factory: their key and encoder lines reach the current mode, and
// a DisplayUI's change reaches the newest client only.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "process/ProcessObjects.h"
#include "process/ViewConnections.h"
#include "servers/TextSocketServer.h"
#include "sim/Board.h"
#include "supervisor/SupervisorT.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/PublishedFakes.h"
#include "tests/support/RecordingMode.h"
#include "ui/DisplayUI.h"
#include "viewserver/ViewOutbox.h"

using ControllerTest::eventually;
using ControllerTest::modeCalls;

namespace {

using ViewTestSupervisor =
    SupervisorT<ControllerTest::RecordingTech, ControllerTest::RecordingMain, ControllerTest::RecordingLockOut>;

// One view client over TCP on the loopback interface.
class ViewClient {
public:
    // Failure is not reported here: connected stays false and the caller checks it.
    explicit ViewClient(int port) : fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    ViewClient(const ViewClient&) = delete;
    ViewClient& operator=(const ViewClient&) = delete;
    ~ViewClient() { close(); }

    void close()
    {
        if (fd >= 0)
            ::close(fd);
        // The number may be reused by another socket after the close. With -1 the destructor
        // cannot close that one after an explicit close().
        fd = -1;
    }
    // A short send counts as a failure, since the server would then hold half a line.
    void send(const std::string& line) { ASSERT_EQ(::send(fd, line.data(), line.size(), 0), ssize_t(line.size())); }
    // What arrives within the time.
    std::string receive(std::chrono::milliseconds limit)
    {
        // Data does not end the wait: the loop goes on collecting until the time is up, poll fails
        // or the peer closes. An empty result therefore means silence for the whole limit when the
        // connection stays up.
        std::string text;
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return text;
            pollfd poller{fd, POLLIN, 0};
            if (::poll(&poller, 1, static_cast<int>(left.count())) <= 0)
                return text;
            char chunk[256];
            const ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
            if (count <= 0)
                return text;
            text.append(chunk, static_cast<std::size_t>(count));
        }
    }
    // Reads until the text has arrived (or the limit passes) and returns all.
    std::string receiveUntil(const std::string& wanted, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + limit;
        // Slices of 50 ms let it return soon after the text arrives. The search covers all that
        // has been collected, so a line split over two slices is found, and extra lines stay in
        // the result for the caller's equality check to catch.
        while (text.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < end)
            text += receive(std::chrono::milliseconds(50));
        return text;
    }

    int fd;
    bool connected = false;
};

class ViewServerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call list is shared by all tests, and the counts below expect to start from nothing.
        modeCalls().clear();
        publishViewOutbox(std::make_unique<ViewOutbox>());
        supervisor = std::make_unique<ViewTestSupervisor>();
        // The main mode is made current, which is why the expected calls start with "main".
        supervisor->changeMode(UI_MODE_MAIN);
        // The factory uses the supervisor for each new connection, so the supervisor exists before
        // the server starts. Port 0 lets the system choose one, which GetPort() then returns.
        server = std::make_unique<TextSocketServer>([this] { return createViewMailbox(supervisor.get()); }, 0);
        server->Start();
        ASSERT_GT(server->GetPort(), 0);
    }
    void TearDown() override
    {
        // The server goes first, because its connection factory still refers to the supervisor.
        server.reset();
        supervisor.reset();
    }

    // Connects a client and waits until its connection delivers a key line.
    std::unique_ptr<ViewClient> connectClient(const char* keyWord)
    {
        auto client = std::make_unique<ViewClient>(server->GetPort());
        EXPECT_TRUE(client->connected);
        // For "Store" this sends "set \\Keys\Store Press" and waits for "main OnStoreKey 0 0". The
        // count must be exactly 1, so a key word serves for one client per test. The wait also
        // settles the order of connections before a test changes the display.
        client->send(std::string("set \\\\Keys\\") + keyWord + " Press\r\n");
        const std::string expected = std::string("main On") + keyWord + "Key 0 0";
        EXPECT_TRUE(eventually([&] { return modeCalls().count(expected) == 1; })) << expected;
        return client;
    }

    // Declared before fakes, because members are initialised in this order. The outbox part is
    // switched off since SetUp publishes a real ViewOutbox.
    ControllerTest::PublishedFakes::Parts parts = [] {
        ControllerTest::PublishedFakes::Parts p;
        p.outbox = false;
        return p;
    }();
    ControllerTest::PublishedFakes fakes{parts};
    std::unique_ptr<ViewTestSupervisor> supervisor;
    std::unique_ptr<TextSocketServer> server;
};

TEST_F(ViewServerEndToEnd, KeyAndEncoderLinesReachTheCurrentMode)
{
    Platform::TimerCounterBlock& timer = Platform::board().timerBlock();
    // Manual ticks make the time between two encoder lines exact.
    timer.setManualTicks(true);
    auto client = connectClient("Store"); // key 4, press, time 0
    timer.presetCount(500);
    client->send("bump \\\\Encoders\\Main 1\r\n");
    // The first turn must have been handled before the counter moves on, or it would be timed at
    // 620 too. Its own time is left open by comparing the prefix alone.
    ASSERT_TRUE(eventually([&] { return modeCalls().all().back().rfind("main OnMainEncoder 1 ", 0) == 0; }));
    timer.presetCount(620);
    client->send("bump \\\\Encoders\\Main -3\r\n");
    // The last number is the count since the previous turn: 620 - 500 = 120.
    EXPECT_TRUE(eventually([&] { return modeCalls().count("main OnMainEncoder -3 120") == 1; }));
    // The Limiter release comes last in the same send. Once it has arrived, the two lines before
    // it are taken as handled, so the Store count needs no wait of its own.
    client->send("set \\\\Keys\\Store Jump\r\nnot a view line\r\nset \\\\Keys\\Limiter Release\r\n");
    EXPECT_TRUE(eventually([&] { return modeCalls().count("main OnLimiterKey 1 0") == 1; }));
    EXPECT_EQ(modeCalls().count("main OnStoreKey 4 0"), 1u) << "an unknown state word passes on as 4";
    EXPECT_EQ(client->receive(std::chrono::milliseconds(50)), "") << "no reply lines, no greeting";
    timer.reset();
}

TEST_F(ViewServerEndToEnd, MirrorLinesGoToTheNewestClientOnly)
{
    DisplayUI display;
    auto first = connectClient("Back");
    display.ledOnOff(LED_XOVER, LED_ON, false);
    EXPECT_EQ(first->receiveUntil("ledSetState 5 1\r\n"), "ledSetState 5 1\r\n");

    auto second = connectClient("Wizard");
    display.ledOnOff(LED_XOVER, LED_OFF, false);
    display.dualLedOnOff(DLED_LOW_L, DLED_RED, false);
    // Waiting for the later line and comparing the whole text checks the order too, and that
    // nothing else came along.
    EXPECT_EQ(second->receiveUntil("dualLEDSetState 0 1\r\n"), "ledSetState 5 0\r\ndualLEDSetState 0 1\r\n");
    EXPECT_EQ(first->receive(std::chrono::milliseconds(100)), "") << "the first client takes no mirror lines any more";

    // The first client's keys still count.
    first->send("set \\\\Keys\\Recall Held\r\n");
    EXPECT_TRUE(eventually([&] { return modeCalls().count("main OnRecallKey 2 0") == 1; }));

    // Once the newest client has gone, mirror lines are dropped until the next one.
    second->close();
    // This meter line has no live client. The exact comparison below shows that it was not kept
    // for the third one.
    display.setMeter(METER_HIGH_R, METER_5, false);
    auto third = connectClient("Utility");
    display.allDualLedsOff(false);
    EXPECT_EQ(third->receiveUntil("dualLedBlankAll\r\n"), "dualLedBlankAll\r\n");
}

} // namespace
