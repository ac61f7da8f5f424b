/*
 * Finds a port number in a program's log and connects to it on the loopback. A caller takes
 * logSize before starting the program and hands it on as from, so that a line left by an earlier
 * run is passed over. connectToPrintedPort then polls, calling printedPort afresh each round until
 * a number appears and the connection is accepted. Nothing is kept between calls; the log file is
 * the only link to the program.
 */
#include "tests/support/PrintedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace ControllerTest {

int printedPort(const std::string& logPath, const std::string& prefix, std::size_t from)
{
    std::ifstream in(logPath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t line = from; line < text.size();) {
        const std::size_t end = text.find('\n', line);
        // With the prefix "LCD mirror: TCP port ", a log ending in "LCD mirror: TCP port 401"
        // gives 0; once it reads "40123" and a line end, atoi stops there and gives 40123.
        if (end == std::string::npos)
            return 0; // not ended yet: its number may still be growing
        if (text.compare(line, prefix.size(), prefix) == 0)
            return std::atoi(text.c_str() + line + prefix.size());
        line = end + 1;
    }
    return 0;
}

std::size_t logSize(const std::string& logPath)
{
    // The error_code overload reports a log that does not exist yet instead of throwing.
    std::error_code missing;
    const auto size = std::filesystem::file_size(logPath, missing);
    return missing ? 0 : static_cast<std::size_t>(size);
}

int connectToPrintedPort(const std::string& logPath, const std::string& prefix, std::size_t from,
                         std::chrono::seconds limit, std::chrono::seconds readLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const int port = printedPort(logPath, prefix, from);
        if (port != 0) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(port));
            // A program may print its port before it listens, so a refused connection is not
            // final: the socket is closed and the next round makes a new one.
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                timeval timeout{static_cast<time_t>(readLimit.count()), 0};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
                return fd;
            }
            ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

} // namespace ControllerTest
