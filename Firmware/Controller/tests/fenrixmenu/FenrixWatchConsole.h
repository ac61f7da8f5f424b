#ifndef CONTROLLER_TESTS_FENRIXMENU_FENRIXWATCHCONSOLE_H
#define CONTROLLER_TESTS_FENRIXMENU_FENRIXWATCHCONSOLE_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace FenrixMenuTest {

// A watcher on the model's TCP console, logged in as "admin": it sends
// command lines and keeps every line the model sends back (answers and
// change reports alike), so a test can see the order of a state
// variable's values. Reads give up after the limit, so a silent model
// fails the test instead of hanging it.
class FenrixWatchConsole {
public:
    explicit FenrixWatchConsole(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval limit{0, 200000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        Send("connect admin \"\"");
        loggedIn = WaitFor("connect logged in as admin");
    }
    ~FenrixWatchConsole()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FenrixWatchConsole(FenrixWatchConsole const&) = delete;
    FenrixWatchConsole& operator=(FenrixWatchConsole const&) = delete;

    bool LoggedIn() const { return loggedIn; }

    bool Send(std::string const& line)
    {
        const std::string sent = line + "\n";
        return ::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(sent.size());
    }
    // Reads until a line holding text arrives (true) or the limit passes.
    bool WaitFor(std::string const& text, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::size_t checked = 0;
        for (;;) {
            for (; checked < received.size(); ++checked)
                if (received[checked].find(text) != std::string::npos)
                    return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            ReadSome();
        }
    }
    // Sends the line and waits for an answer that holds text.
    bool Ask(std::string const& line, std::string const& text) { return Send(line) && WaitFor(text); }
    // Every line so far holding text, in order.
    std::vector<std::string> LinesWith(std::string const& text) const
    {
        std::vector<std::string> found;
        for (std::string const& line : received)
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
    void Forget() { received.clear(); }
    // The quoted value at the end of a line ("... "-3.0dB"\n").
    static std::string ValueOf(std::string const& line)
    {
        const std::size_t close = line.rfind('"');
        if (close == std::string::npos || close == 0)
            return std::string();
        const std::size_t open = line.rfind('"', close - 1);
        return open == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
    }

private:
    void ReadSome()
    {
        char buffer[1024];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            received.push_back(pending.substr(0, end + 1));
            pending.erase(0, end + 1);
        }
    }

    int fd = -1;
    bool loggedIn = false;
    std::string pending;
    std::vector<std::string> received;
};

} // namespace FenrixMenuTest

#endif
