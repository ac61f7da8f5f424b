#ifndef CONTROLLER_TESTS_GEQMENU_GEQRAWCONSOLE_H
#define CONTROLLER_TESTS_GEQMENU_GEQRAWCONSOLE_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

namespace GeqMenuTest {

// A second client of the model's TCP console, as a technician's terminal
// would be: logged in as "admin", one command line at a time, each answer
// read as one line. Every read gives up after 30 s (an empty line), so a
// silent model fails the test instead of hanging it.
class GeqRawConsole {
public:
    explicit GeqRawConsole(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval limit{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        Line();
        loggedIn = Ask("connect admin \"\"") == "connect logged in as admin\n";
    }
    ~GeqRawConsole()
    {
        if (fd >= 0)
            ::close(fd);
    }
    GeqRawConsole(GeqRawConsole const&) = delete;
    GeqRawConsole& operator=(GeqRawConsole const&) = delete;

    bool LoggedIn() const { return loggedIn; }

    // Sends the line and gives the first answer line.
    std::string Ask(std::string const& line)
    {
        const std::string sent = line + "\n";
        if (::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(sent.size()))
            return std::string();
        return Line();
    }
    // The quoted value at the end of an answer line ("... "-3.0dB"\n").
    static std::string ValueOf(std::string const& answer)
    {
        const std::size_t close = answer.rfind('"');
        if (close == std::string::npos || close == 0)
            return std::string();
        const std::size_t open = answer.rfind('"', close - 1);
        return open == std::string::npos ? std::string() : answer.substr(open + 1, close - open - 1);
    }

private:
    std::string Line()
    {
        for (;;) {
            const std::size_t end = pending.find('\n');
            if (end != std::string::npos) {
                std::string line = pending.substr(0, end + 1);
                pending.erase(0, end + 1);
                return line;
            }
            char buffer[512];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return std::string();
            pending.append(buffer, static_cast<std::size_t>(got));
        }
    }

    int fd = -1;
    bool loggedIn = false;
    std::string pending;
};

} // namespace GeqMenuTest

#endif
