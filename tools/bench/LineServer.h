// What the benchmark's line programs share: writing a whole buffer, and for
// the servers the listener on the loopback interface with one thread per
// connection, the model console's banner, and the reading of lines as the
// console reads them.
#ifndef BENCH_LINESERVER_H
#define BENCH_LINESERVER_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace bench {

inline bool writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Sends the model console's banner line, so one client serves every server.
inline bool sendBanner(int fd)
{
    static const char banner[] = "Rodevi Console\r\n";
    return writeAll(fd, banner, sizeof banner - 1);
}

// Reads the connection until it ends (or onLine or afterRead returns false)
// and hands every complete line, its line feed included, to onLine; after
// the lines of each read, afterRead, when given. A line longer than the
// 64 KiB buffer is dropped, as the console drops it.
inline void readLines(int fd, const std::function<bool(const char* line, size_t length)>& onLine,
                      const std::function<bool()>& afterRead = nullptr)
{
    std::vector<char> input(65536);
    size_t held = 0; // bytes of a line not yet complete, at the start of input
    for (bool open = true; open;) {
        const ssize_t n = ::recv(fd, input.data() + held, input.size() - held, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        held += static_cast<size_t>(n);
        size_t start = 0;
        for (size_t i = 0; i < held && open; ++i) {
            if (input[i] == '\n') {
                open = onLine(input.data() + start, i + 1 - start);
                start = i + 1;
            }
        }
        if (open && afterRead)
            open = afterRead();
        if (start == 0 && held == input.size())
            start = held;
        std::memmove(input.data(), input.data() + start, held - start);
        held -= start;
    }
}

// Listens on the loopback port of argv[1] (0 or none: a free port, which is
// printed) and serves each connection on a thread of its own; returns only
// on failure.
inline int runLineServer(int argc, char** argv, const char* name, void (*serve)(int fd))
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 0;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 64) != 0) {
        std::perror(name);
        return 1;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        std::thread(serve, fd).detach();
    }
}

} // namespace bench

#endif
