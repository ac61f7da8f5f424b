// A plain TCP echo server for the model benchmark: one thread per connection,
// blocking reads and writes. Like the model's console it answers line by
// line: every complete line read is written back on its own (one write per
// line), so both servers pay for the same number of writes. It sends the
// model console's banner line first, so one client serves both.
//
// With "gather" it writes the complete lines of each read back in one write,
// as the console sends the replies of the lines it has at hand together: no
// line server can answer faster than that, so the benchmark takes it as the
// ceiling of what a server can believably do.
//
// bench-echo-server [port [gather]]   (port 0 or none: a free port; the port is printed)

#include <string>

#include "LineServer.h"

namespace {

bool gather = false;

void serve(int fd)
{
    if (!bench::sendBanner(fd)) {
        ::close(fd);
        return;
    }
    if (!gather) {
        bench::readLines(fd, [fd](const char* line, size_t length) { return bench::writeAll(fd, line, length); });
    } else {
        std::string replies;
        bench::readLines(
            fd,
            [&replies](const char* line, size_t length) {
                replies.append(line, length);
                return true;
            },
            [fd, &replies] {
                const bool sent = bench::writeAll(fd, replies.data(), replies.size());
                replies.clear();
                return sent;
            });
    }
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    gather = argc > 2 && std::string(argv[2]) == "gather";
    return bench::runLineServer(argc, argv, "bench-echo-server", serve);
}
