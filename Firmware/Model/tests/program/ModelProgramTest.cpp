// The real model program on a temporary flash root, the simulated DSP and a
// free console port: a TCP client logs in, reads and writes the node and an
// SV of the preset chain (whose new value the simulated DSP receives, as its
// dspcmd console shows) and asks for the shutdown, after which the program
// ends with status 0.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/productdata/ProductDataSupport.h"

namespace {

int freePort()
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
        ASSERT_EQ(0, std::system(("cp -r '" + OV2::productdata::usrFolder() + "' '" + root + "/usr'").c_str()));
        port = freePort();
        do
            dspcmdPort = freePort();
        while (dspcmdPort == port);
    }

    void start()
    {
        program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            ::setenv("PELKO_FLASH_ROOT", root.c_str(), 1);
            ::setenv("PELKO_CONSOLE_PORT", std::to_string(port).c_str(), 1);
            ::setenv("PELKO_DSPCMD_PORT", std::to_string(dspcmdPort).c_str(), 1);
            ::setenv("PELKO_LCD_MIRROR_PORT", "0", 1);
            ::unsetenv("PELKO_SHUTDOWN_COMMAND");
            const std::string log = root + "/program.log";
            freopen(log.c_str(), "w", stdout);
            freopen(log.c_str(), "a", stderr);
            ::execl(PELKO_MODEL_PROGRAM, PELKO_MODEL_PROGRAM, static_cast<char*>(nullptr));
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
    }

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

    std::string root;
    int port = 0;
    int dspcmdPort = 0;
    pid_t program = 0;
};

TEST_F(ModelProgram, ServesTheConsoleAndEndsInOrderOnTheShutdownRequest)
{
    start();
    Client client(port);
    ASSERT_TRUE(client.connected());
    EXPECT_EQ("Rodevi Console\r\n", client.line());
    EXPECT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
    EXPECT_EQ("ls \"\\\\\"\n", client.ask("ls"));
    EXPECT_EQ("\tNode : \n", client.line());
    EXPECT_EQ("\tPreset : \n", client.line());
    EXPECT_EQ("\tStorage : \n", client.line());
    EXPECT_EQ("endls\n", client.line());
    EXPECT_EQ("get \"\\\\Node\\SV\\DeviceName\" \"Pelko\"\n", client.ask("get \\\\Node\\SV\\DeviceName"));
    client.ask("set \\\\Node\\SV\\DeviceName \"Stage left\"");
    EXPECT_EQ("get \"\\\\Node\\AT\\Instance_Name\" \"Stage left\"\n", client.ask("get \\\\Node\\AT\\Instance_Name"));
    client.ask("set \\\\Node\\SV\\Shutdown Yes");
    EXPECT_EQ(0, waitForEnd(std::chrono::seconds(10)));
}

// What the simulated DSP holds at an element of a param, asked on the dspcmd
// console; the change notices the console also sends are skipped.
std::string dspValue(Client& dspcmd, const std::string& param, int row, int column)
{
    dspcmd.send("param " + param + " at " + std::to_string(row) + " " + std::to_string(column) + " get\n");
    for (;;) {
        const std::string got = dspcmd.line();
        if (got.rfind("param ", 0) != 0)
            return got;
    }
}

TEST_F(ModelProgram, TheStartUpBuildsThePresetChainWhoseSVsReachTheDSP)
{
    start();
    Client client(port);
    ASSERT_TRUE(client.connected());
    client.line();
    ASSERT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
    // The current settings' restore loaded the chain of the factory preset.
    const std::string gain = "\\\\Preset\\High Outputs PEQ\\SV\\Band_2_Gain";
    EXPECT_EQ("get \"\\\\Preset\\High Outputs PEQ\\SV\\Band_2_Gain\" \"0.0dB\"\n", client.ask("get \"" + gain + "\""));

    Client dspcmd(dspcmdPort);
    ASSERT_TRUE(dspcmd.connected());
    EXPECT_EQ("Started Dspcmd processor\r\n", dspcmd.line());
    // The block of the High outputs' PEQ (VD 1, object 1001).
    const std::string dspGain = "OA/da_PEQ010003E9/Gain";
    EXPECT_EQ("0\r\n", dspValue(dspcmd, dspGain, 0, 1));
    for (const char* value : {"4.5", "-3"}) {
        client.ask("set \"" + gain + "\" " + value);
        EXPECT_EQ(std::string(value) + "\r\n", dspValue(dspcmd, dspGain, 0, 1)) << value;
    }
    EXPECT_EQ("0\r\n", dspValue(dspcmd, dspGain, 0, 0));

    client.ask("set \\\\Node\\SV\\Shutdown Yes");
    EXPECT_EQ(0, waitForEnd(std::chrono::seconds(10)));
    const std::string output = printed();
    EXPECT_EQ(std::string::npos, output.find("not applied")) << output;
}

TEST_F(ModelProgram, AStartUpWithoutItsDesignEndsWithAFailureStatus)
{
    ASSERT_EQ(0, std::remove((root + "/usr/xml/Config/TarvoxPelko.xml").c_str()));
    start();
    EXPECT_EQ(1, waitForEnd(std::chrono::seconds(20)));
    const std::string output = printed();
    EXPECT_NE(std::string::npos, output.find("Parse error Could not load")) << output;
    EXPECT_NE(std::string::npos, output.find("Open architecture exception! ")) << output;
}

} // namespace
