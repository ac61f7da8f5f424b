#ifndef MODEL_TESTS_PROGRAM_MODELPROGRAMRIG_H
#define MODEL_TESTS_PROGRAM_MODELPROGRAMRIG_H

// The real model program, started as a child process on a temporary flash
// root laid from the repository's flash tree, with free console and dspcmd
// ports, and a line-based TCP client of its consoles.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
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
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/productdata/ProductDataSupport.h"

namespace modelprogram {

inline int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

class Client {
public:
    explicit Client(int port)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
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
        timeval wait{5, 0};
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
        const auto deadline = std::chrono::steady_clock::now() + limit;
        char buffer[65536];
        while (std::chrono::steady_clock::now() < deadline) {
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
        port = freePort();
        do
            dspcmdPort = freePort();
        while (dspcmdPort == port);
    }

    // Starts the program with its arguments (for example "nodsp").
    void start(const std::vector<std::string>& arguments = {})
    {
        program = ::fork();
        ASSERT_GE(program, 0);
        if (program > 0)
            started.push_back(program);
        if (program == 0) {
            ::setenv("PELKO_FLASH_ROOT", root.c_str(), 1);
            ::setenv("PELKO_CONSOLE_PORT", std::to_string(port).c_str(), 1);
            ::setenv("PELKO_DSPCMD_PORT", std::to_string(dspcmdPort).c_str(), 1);
            ::setenv("PELKO_LCD_MIRROR_PORT", "0", 1);
            // Its own shared-memory names, so programs of tests running side by side never meet.
            ::setenv("PELKO_SHM_PREFIX", shmPrefix(::getpid()).c_str(), 1);
            ::unsetenv("PELKO_SHUTDOWN_COMMAND");
            for (const auto& setting : environment)
                ::setenv(setting.first.c_str(), setting.second.c_str(), 1);
            if (descriptorLimit != 0) {
                const rlimit limit{descriptorLimit, descriptorLimit};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            const std::string log = root + "/program.log";
            freopen(log.c_str(), "w", stdout);
            freopen(log.c_str(), "a", stderr);
            std::vector<char*> argv{const_cast<char*>(PELKO_MODEL_PROGRAM)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(PELKO_MODEL_PROGRAM, argv.data());
            ::_exit(127);
        }
    }
    void TearDown() override
    {
        if (program > 0) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
        std::system(("rm -rf '" + root + "'").c_str());
        // What a program killed here, or one that left its names behind, kept.
        for (const pid_t pid : started) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
                if (entry.path().filename().string().rfind(shmPrefix(pid), 0) == 0)
                    ::shm_unlink(("/" + entry.path().filename().string()).c_str());
        }
    }

    static std::string shmPrefix(pid_t pid) { return "mp" + std::to_string(pid) + "_"; }

    // The program's exit status, or -1 when it has not ended in time.
    int waitForEnd(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(program, &status, WNOHANG) == program) {
                program = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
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

    // The number a line of the output ends with, once the line shows (a port
    // the program chose for a port of 0); 0 when it does not show in time.
    int printedNumber(const std::string& prefix, std::chrono::seconds limit = std::chrono::seconds(120)) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string output = printed();
            const auto at = output.find(prefix);
            const auto end = at == std::string::npos ? at : output.find('\n', at);
            if (end != std::string::npos)
                return std::atoi(output.substr(at + prefix.size(), end - at - prefix.size()).c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    std::string root;
    // Host settings for the program, and a descriptor limit (soft and hard;
    // 0: the test's own).
    std::vector<std::pair<std::string, std::string>> environment;
    rlim_t descriptorLimit = 0;
    int port = 0;
    int dspcmdPort = 0;
    pid_t program = 0;
    std::vector<pid_t> started;
};

} // namespace modelprogram

#endif
