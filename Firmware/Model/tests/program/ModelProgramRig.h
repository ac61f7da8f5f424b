#ifndef MODEL_TESTS_PROGRAM_MODELPROGRAMRIG_H
#define MODEL_TESTS_PROGRAM_MODELPROGRAMRIG_H

// The real model program, started as a child process on a temporary flash
// root laid from the repository's flash tree, with console and dspcmd ports
// of the system's choice (read back from what the program prints), and a
// line-based TCP client of its consoles.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/productdata/ProductDataSupport.h"
#include "tests/support/ChildProcess.h"

namespace modelprogram {

// How long a program may take to open its consoles, or to end once asked:
// sanitizer builds on a loaded two-core machine start many times slower than
// a plain build on a quiet one.
constexpr std::chrono::seconds kProgramLimit{120};

// A TCP port on every interface held by a bound socket that does not listen:
// no other program's free-port choice lands on it while it is held, and the
// model's listener, which sets address re-use too, still binds it. -1 when
// no port could be bound.
inline int holdTcpPort(int& port)
{
    const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    ::setsockopt(held, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    if (::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(held);
        return -1;
    }
    port = ntohs(address.sin_port);
    return held;
}

class Client {
public:
    // Connects, trying again while the console is not up yet (bounded);
    // each read gives up after readLimit.
    explicit Client(int port, std::chrono::seconds readLimit = std::chrono::seconds(60))
    {
        const auto deadline = std::chrono::steady_clock::now() + kProgramLimit;
        while (port > 0 && std::chrono::steady_clock::now() < deadline) {
            fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                break;
            ::close(fd);
            fd = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        timeval wait{static_cast<time_t>(readLimit.count()), 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~Client()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool connected() const { return fd >= 0; }

    // Reads up to and including the next line end.
    std::string line()
    {
        std::string got;
        char c = 0;
        while (::recv(fd, &c, 1, 0) == 1) {
            got += c;
            if (c == '\n')
                break;
        }
        return got;
    }
    void send(const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
    std::string ask(const std::string& command)
    {
        send(command + "\r\n");
        return line();
    }
    // Whether the program ends the connection within the time; what it
    // still sends is read and dropped.
    bool endsWithin(std::chrono::seconds limit)
    {
        if (fd < 0)
            return false; // never connected: nothing the program could end
        const auto deadline = std::chrono::steady_clock::now() + limit;
        char buffer[65536];
        for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
            pollfd entry{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            if (::poll(&entry, 1, static_cast<int>(left.count()) + 1) <= 0)
                continue;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return true;
        }
        return false;
    }

private:
    int fd = -1;
};

class ModelProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/model-program-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        // The whole flash tree: usr/ and the working copies under pelkoftp/.
        ASSERT_EQ(0, std::system(("cp -r '" + OV2::productdata::usrFolder() + "/../.' '" + root + "/'").c_str()));
    }

    // Starts the program with its arguments (for example "nodsp"), on the
    // ports given (0, as at first: the system's choice, which the program
    // prints). Each program started is the rig's to the end of the test: one
    // a test gave up on, still running, is killed then with its group.
    void start(const std::vector<std::string>& arguments = {})
    {
        const std::string log = root + "/program.log";
        // Emptied here, not in the child: a look at the log right after the
        // start must not find the ports of a run before.
        std::ofstream(log, std::ios::trunc).close();
        std::map<std::string, std::string> settings = {
            {"PELKO_FLASH_ROOT", root},
            {"PELKO_CONSOLE_PORT", std::to_string(port)},
            {"PELKO_DSPCMD_PORT", std::to_string(dspcmdPort)},
            {"PELKO_LCD_MIRROR_PORT", "0"},
        };
        for (const auto& setting : environment)
            settings[setting.first] = setting.second;
        Platform::test::ChildProcess::Start how;
        if (descriptorLimit != 0)
            how.limits.push_back({RLIMIT_NOFILE, rlimit{descriptorLimit, descriptorLimit}});
        std::vector<std::string> command{PELKO_MODEL_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        started.push_back(std::make_unique<Platform::test::ChildProcess>());
        Platform::test::ChildProcess& child = *started.back();
        // Its own shared-memory names, so programs of tests running side by
        // side never meet: named by a number of the rig's, as the child's
        // process id is not known before its environment is made.
        settings["PELKO_SHM_PREFIX"] = shmPrefix(started.size());
        // The caller's own shutdown command never runs from a test.
        how.environment = Platform::test::environmentWith(settings, {"PELKO_SHUTDOWN_COMMAND"});
        ASSERT_TRUE(child.startLogged(command, log, how));
        program = child.pid();
    }

    // Starts the program on console and dspcmd ports the rig picks, each held
    // (holdTcpPort) until the console answers. The console's UDP side cannot
    // be held so, as the program binds it without address re-use: a program
    // that finds it taken in the meantime ends on the refused bind, and is
    // started again on other ports. False when the console never answered.
    bool startOnGivenPorts(const std::vector<std::string>& arguments = {})
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int heldConsole = holdTcpPort(port);
            const int heldDspcmd = holdTcpPort(dspcmdPort);
            start(arguments);
            const bool answered = consoleAnswers();
            ::close(heldConsole);
            ::close(heldDspcmd);
            if (answered)
                return true;
            if (program != 0 || printed().find("Address already in use") == std::string::npos)
                return false;
        }
        return false;
    }

    void TearDown() override
    {
        // Every program started, the one that ran last and any a test gave
        // up on, is killed with its group before the flash root goes.
        for (const auto& child : started)
            child->kill();
        program = 0;
        std::system(("rm -rf '" + root + "'").c_str());
        // What a program killed here, or one that left its names behind, kept.
        for (std::size_t run = 1; run <= started.size(); ++run) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
                if (entry.path().filename().string().rfind(shmPrefix(run), 0) == 0)
                    ::shm_unlink(("/" + entry.path().filename().string()).c_str());
        }
    }

    // The shared-memory prefix of the rig's run-th start (from 1), unique
    // to this test process.
    static std::string shmPrefix(std::size_t run)
    {
        return "mp" + std::to_string(::getpid()) + "_" + std::to_string(run) + "_";
    }

    // The program's exit status, or -1 when it has not ended in time.
    int waitForEnd(std::chrono::seconds limit = kProgramLimit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (reaped())
                return WIFEXITED(endStatus) ? WEXITSTATUS(endStatus) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // The program's output so far.
    std::string printed() const
    {
        std::ifstream log(root + "/program.log");
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    }

    // The console's TCP port: the one given, or else the one the program
    // printed for the system's choice; 0 when it printed none before it
    // ended or the limit passed.
    int consolePort() { return port != 0 ? port : printedPort("Model console: TCP and UDP port "); }
    // The dspcmd console's port, the same way.
    int dspcmdConsolePort() { return dspcmdPort != 0 ? dspcmdPort : printedPort("dspcmd console: TCP port "); }

    std::string root;
    // The ports given to the program; 0: the system's choice.
    // Host settings for the program, and a descriptor limit (soft and hard;
    // 0: the test's own).
    std::vector<std::pair<std::string, std::string>> environment;
    rlim_t descriptorLimit = 0;
    int port = 0;
    int dspcmdPort = 0;
    // The program started last, 0 once it has ended.
    pid_t program = 0;
    // The wait status of the program that ended last.
    int endStatus = 0;
    std::vector<std::unique_ptr<Platform::test::ChildProcess>> started;

private:
    // Whether the program has ended (it is reaped then).
    bool reaped()
    {
        if (program <= 0)
            return true;
        Platform::test::ChildProcess& last = *started.back();
        if (!last.ended())
            return false;
        endStatus = *last.status();
        program = 0;
        return true;
    }
    // The number a line of the output ends with, once the whole line shows.
    int printedPort(const std::string& prefix)
    {
        const auto deadline = std::chrono::steady_clock::now() + kProgramLimit;
        for (;;) {
            // Whether it has ended is taken before its output is read, so
            // that what it printed as it ended counts.
            const bool ended = reaped();
            const std::string output = printed();
            const auto at = output.find(prefix);
            const auto end = at == std::string::npos ? at : output.find('\n', at);
            if (end != std::string::npos)
                return std::atoi(output.substr(at + prefix.size(), end - at - prefix.size()).c_str());
            if (ended || std::chrono::steady_clock::now() >= deadline)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // Bounded wait until the console on the given port greets; false once
    // the program has ended.
    bool consoleAnswers()
    {
        const auto deadline = std::chrono::steady_clock::now() + kProgramLimit;
        while (!reaped() && std::chrono::steady_clock::now() < deadline) {
            const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool accepted = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(probe);
            if (accepted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

} // namespace modelprogram

#endif
