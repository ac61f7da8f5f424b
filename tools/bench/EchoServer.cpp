// A plain TCP echo server for the model benchmark: one thread per connection,
// blocking reads and writes. Like the model's console it answers line by
// line: every complete line read is written back on its own (one write per
// line), so both servers pay for the same number of writes. It sends the
// model console's banner line first, so one client serves both.
//
// bench-echo-server [port]   (0 or none: a free port; the port is printed)

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

bool writeAll(int fd, const char* data, size_t length)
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

void serve(int fd)
{
    static const char banner[] = "Rodevi Console\r\n";
    std::vector<char> input(65536);
    size_t held = 0; // bytes of a line not yet complete, at the start of input
    bool open = writeAll(fd, banner, sizeof banner - 1);
    while (open) {
        const ssize_t n = ::recv(fd, input.data() + held, input.size() - held, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        held += static_cast<size_t>(n);
        size_t start = 0;
        for (size_t i = 0; i < held && open; ++i) {
            if (input[i] == '\n') {
                open = writeAll(fd, input.data() + start, i + 1 - start);
                start = i + 1;
            }
        }
        if (start == 0 && held == input.size())
            start = held; // a line longer than the buffer: dropped, as the console drops it
        std::memmove(input.data(), input.data() + start, held - start);
        held -= start;
    }
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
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
        std::perror("bench-echo-server");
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
