#include "tests/support/ModelConsoleClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace ControllerTest {

namespace {

// A quoted console argument: the console reads a backslash inside quotes as
// it stands, so only the quotes themselves need care (none of ours has one).
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

ModelConsoleClient::ModelConsoleClient(int port)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            break;
        ::close(fd);
        fd = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (fd < 0)
        return;
    // Generous: a loaded machine answers slowly, a lost reply still ends.
    timeval limit{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    line(); // the banner
    if (ask("connect admin \"\"").rfind("connect logged in", 0) != 0) {
        ::close(fd);
        fd = -1;
    }
}

ModelConsoleClient::~ModelConsoleClient()
{
    if (fd >= 0)
        ::close(fd);
}

std::string ModelConsoleClient::line()
{
    std::string got;
    char c = 0;
    while (fd >= 0 && ::recv(fd, &c, 1, 0) == 1) {
        got += c;
        if (c == '\n')
            break;
    }
    return got;
}

std::string ModelConsoleClient::ask(const std::string& command)
{
    if (fd < 0)
        return {};
    const std::string text = command + "\r\n";
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    return line();
}

std::string ModelConsoleClient::get(const std::string& path)
{
    const std::string reply = ask("get " + Quoted(path));
    // get "<path as the model writes it>" "<value>"
    const std::size_t close = reply.rfind('"');
    const std::size_t open = close == std::string::npos || close == 0 ? std::string::npos : reply.rfind('"', close - 1);
    if (reply.rfind("get ", 0) != 0 || open == std::string::npos)
        return reply;
    return reply.substr(open + 1, close - open - 1);
}

std::string ModelConsoleClient::set(const std::string& path, const std::string& value)
{
    return ask("set " + Quoted(path) + " " + Quoted(value));
}

} // namespace ControllerTest
