#ifndef PLATFORM_TESTS_LCDMIRROR_H
#define PLATFORM_TESTS_LCDMIRROR_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Platform {
namespace test {

// The controller's LCD mirror on a loopback port of its own: the watch's
// connection, then the frames the test sends. A refusing mirror, like that
// of a controller still starting, holds its port bound but does not listen
// until open(): every connection to it is refused, and as the socket sets no
// address re-use, no other program can bind the port meanwhile or be handed
// it as a free one.
class LcdMirror {
public:
    enum class Start { Open, Refusing };
    using Frame = std::array<uint8_t, 1024>;

    explicit LcdMirror(Start start = Start::Open) : m_server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_server < 0 || ::bind(m_server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(m_server, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        if (start == Start::Open && !open())
            return;
        m_port = ntohs(address.sin_port);
    }
    ~LcdMirror()
    {
        if (m_viewer >= 0)
            ::close(m_viewer);
        if (m_server >= 0)
            ::close(m_server);
    }
    LcdMirror(const LcdMirror&) = delete;
    LcdMirror& operator=(const LcdMirror&) = delete;

    int port() const { return m_port; }
    // Takes connections from now on.
    bool open() { return ::listen(m_server, 1) == 0; }
    // The watch has connected.
    bool viewerCame()
    {
        pollfd p{m_server, POLLIN, 0};
        if (::poll(&p, 1, 60000) != 1)
            return false;
        m_viewer = ::accept4(m_server, nullptr, nullptr, SOCK_CLOEXEC);
        return m_viewer >= 0;
    }
    bool send(const Frame& frame)
    {
        return ::send(m_viewer, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    }

private:
    int m_server;
    int m_viewer = -1;
    int m_port = 0;
};

// A screen whose every byte is the same (0 for the cleared LCD).
inline LcdMirror::Frame filledLcdFrame(uint8_t fill)
{
    LcdMirror::Frame frame{};
    frame.fill(fill);
    return frame;
}

// A screen of the controller's as its LCD mirror sent it: the golden frame
// NAME.frame of the tests' data folder (all zero when it cannot be read).
inline LcdMirror::Frame goldenLcdFrame(const std::string& name)
{
    std::ifstream file(PELKO_TEST_DATA_DIR "/" + name + ".frame", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LcdMirror::Frame frame{};
    if (bytes.size() == frame.size())
        std::copy(bytes.begin(), bytes.end(), frame.begin());
    return frame;
}

} // namespace test
} // namespace Platform

#endif
