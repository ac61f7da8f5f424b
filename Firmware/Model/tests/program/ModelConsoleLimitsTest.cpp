// What console clients can make the real model program hold: replies that a
// paused console never reads close it at once, with the reason in the
// program's output, and console connections stay within what the process
// may open, a connection past the bound being told so.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/ModelProgramRig.h"
#include "transports/ConsoleManager.h"

namespace {

using modelprogram::Client;
using modelprogram::ModelProgram;
using namespace std::chrono_literals;

// Whether the program's output shows the text within the time.
bool printedWithin(const std::function<std::string()>& printed, const std::string& text, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (printed().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Whether the client had the banner and then logged in as admin.
bool loggedIn(Client& client)
{
    return client.connected() && client.line() == "Rodevi Console\r\n" &&
           client.ask("connect admin \"\"") == "connect logged in as admin\n";
}

// Logged in, 1000 listings of the wizard's SVs (some 4 MB of replies) while
// paused, then play, and nothing read: only the output cap can close the
// console before the stall time of ten minutes.
TEST_F(ModelProgram, RepliesAPausedConsoleNeverReadsCloseItAtOnce)
{
    environment = {{"PELKO_CONSOLE_STALL_MS", "600000"}};
    start({"nodsp"});
    const int console = consolePort();
    ASSERT_NE(0, console) << printed();
    Client client(console);
    ASSERT_TRUE(loggedIn(client));
    ASSERT_EQ("cd \"\\\\Node\\Wizard\\SV\"\n", client.ask("cd \\\\Node\\Wizard\\SV"));
    ASSERT_EQ("paused\n", client.ask("pause"));
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "ls\n";
    client.send(lines + "play\n");

    const auto output = [this] { return printed(); };
    EXPECT_TRUE(printedWithin(output, "closed: its output passed 1048576 bytes", 60s)) << printed();
    EXPECT_TRUE(client.endsWithin(30s));
    Client other(console);
    EXPECT_TRUE(loggedIn(other));
    EXPECT_EQ("get \"\\\\Node\\SV\\DeviceName\" \"Pelko\"\n", other.ask("get \\\\Node\\SV\\DeviceName"));
}

// A process that may open 150 descriptors takes 150 less the reserve as
// connections, says so at start-up, and, while every connection has a
// login, answers one more with the error line; once a connection has gone,
// a new one is taken.
TEST_F(ModelProgram, ConsoleConnectionsStayWithinTheDescriptorLimit)
{
    descriptorLimit = 150;
    start({"nodsp"});
    const int console = consolePort();
    ASSERT_NE(0, console) << printed();
    const size_t bound = 150 - OV2::ConsoleManager::RESERVED_DESCRIPTORS;
    const auto output = [this] { return printed(); };
    ASSERT_TRUE(printedWithin(
        output, "at most " + std::to_string(bound) + " console connections: the process may open 150 descriptors", 60s))
        << printed();
    std::vector<std::unique_ptr<Client>> clients;
    for (size_t i = 0; i < bound; ++i) {
        clients.push_back(std::make_unique<Client>(console));
        ASSERT_EQ("Rodevi Console\r\n", clients.back()->line()) << i;
        ASSERT_EQ("connect logged in as admin\n", clients.back()->ask("connect admin \"\"")) << i;
    }
    Client refused(console);
    EXPECT_EQ(OV2::ConsoleManager::TOO_MANY_CONNECTIONS, refused.line());
    EXPECT_TRUE(refused.endsWithin(30s));

    clients.pop_back();
    // The console of the closed connection goes a moment later.
    bool taken = false;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!taken && std::chrono::steady_clock::now() < deadline) {
        Client next(console);
        taken = next.line() == "Rodevi Console\r\n";
        if (!taken)
            std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(taken);
}

// Bursts of connections that never log in, opened without waiting for them
// (each burst closed when the next is opened), for as long as it runs.
class ConnectionBursts {
public:
    ConnectionBursts(int port, size_t size) : thread([this, port, size] { run(port, size); }) {}
    ~ConnectionBursts()
    {
        stopping = true;
        thread.join();
    }
    unsigned bursts() const { return count; }

private:
    void run(int port, size_t size)
    {
        std::vector<int> open;
        while (!stopping) {
            for (const int fd : open)
                ::close(fd);
            open.clear();
            for (size_t i = 0; i < size; ++i) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(static_cast<uint16_t>(port));
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                open.push_back(fd);
            }
            ++count;
            std::this_thread::sleep_for(400ms); // the pace of the bursts
        }
        for (const int fd : open)
            ::close(fd);
    }

    std::atomic<bool> stopping{false};
    std::atomic<unsigned> count{0};
    std::thread thread;
};

// While bursts of connections far past the bound come in, the consoles hold
// no more descriptors than are set aside for them: every store of a
// logged-in console, which opens a file of its own, is answered.
TEST_F(ModelProgram, ConnectionBurstsLeaveTheRestOfTheModelItsDescriptors)
{
    descriptorLimit = 200;
    start({"nodsp"});
    const int console = consolePort();
    ASSERT_NE(0, console) << printed();
    Client client(console);
    ASSERT_TRUE(loggedIn(client));
    const std::string store = "\\\\Storage\\Presets\\SV\\Store";
    size_t stored = 0;
    std::vector<std::string> failed;
    {
        ConnectionBursts bursts(console, 600);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while ((stored < 150 || bursts.bursts() < 10) && std::chrono::steady_clock::now() < deadline) {
            const std::string preset = std::to_string(stored % 75 + 1);
            const std::string reply = client.ask("set " + store + " " + preset);
            ++stored;
            if (reply != "setr \"" + store + "\" \"" + preset + "\"\n")
                failed.push_back(reply);
            if (reply.empty())
                break; // the connection has gone
        }
        EXPECT_GE(bursts.bursts(), 10u);
    }
    EXPECT_GE(stored, 150u);
    EXPECT_TRUE(failed.empty()) << failed.size() << " of " << stored << " stores failed, the first: " << failed.front();
    EXPECT_EQ(std::string::npos, printed().find("Too many open files")) << printed();
}

} // namespace
