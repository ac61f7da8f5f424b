// The line client of the model benchmark, used alike against the model's
// console and the echo server. Each client connects, reads the banner line,
// optionally logs in, then sends its lines (cycling through the ones given)
// either one request at a time (each waits for its reply line) or pipelined
// (a writer sends all, the reader counts the replies). Prints one line of
// figures: lines per second over all clients, the mean round trip, the
// server's CPU time per line (with --pid) and how many clients were cut off.
//
// bench-line-client --port P [--clients C] [--lines N] [--mode rr|pipe]
//                   [--login] [--pid PID] --line TEXT [--line TEXT ...]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LineServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int port = 0;
    int clients = 1;
    long lines = 10000;
    bool pipelined = false;
    bool login = false;
    long pid = 0;
    std::vector<std::string> texts;
};

// Reads replies and counts their line feeds.
class Reader {
public:
    explicit Reader(int fd) : m_fd(fd) {}
    // False when the connection ended first.
    bool lines(long count)
    {
        while (count > 0) {
            if (m_position == m_fill) {
                const ssize_t n = ::recv(m_fd, m_buffer, sizeof m_buffer, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                m_fill = static_cast<size_t>(n);
                m_position = 0;
            }
            const void* found = std::memchr(m_buffer + m_position, '\n', m_fill - m_position);
            if (found == nullptr) {
                m_position = m_fill;
                continue;
            }
            m_position = static_cast<size_t>(static_cast<const char*>(found) - m_buffer) + 1;
            --count;
        }
        return true;
    }

private:
    int m_fd;
    char m_buffer[65536];
    size_t m_fill = 0;
    size_t m_position = 0;
};

double serverCpuSeconds(long pid)
{
    if (pid == 0)
        return 0;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Result {
    long done = 0;
    double roundTrips = 0; // seconds, summed
    bool cut = false;
};

// The clients connect (and log in) first; the clock and the server's CPU are
// read once they all have, and only then do they start: a start that let
// them run before the clock was read would count lines the time misses.
class Start {
public:
    explicit Start(int clients) : m_clients(clients) {}
    // A client is ready; returns at the go.
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_go; });
    }
    void waitForAll()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_arrived == m_clients; });
    }
    void go()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_go = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_clients;
    int m_arrived = 0;
    bool m_go = false;
};

void runClient(const Options& options, Start& start, Result& result)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(options.port));
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Reader reader(fd);
    bool ready = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && reader.lines(1);
    if (ready && options.login) {
        static const char login[] = "connect admin \"\"\r\n";
        ready = bench::writeAll(fd, login, sizeof login - 1) && reader.lines(1);
    }
    std::vector<std::string> lines;
    for (const auto& line : options.texts)
        lines.push_back(line + "\r\n");
    start.arriveAndWait();
    if (!ready) {
        result.cut = true;
    } else if (!options.pipelined) {
        for (long i = 0; i < options.lines; ++i) {
            const std::string& line = lines[static_cast<size_t>(i) % lines.size()];
            const auto sent = Clock::now();
            if (!bench::writeAll(fd, line.data(), line.size()) || !reader.lines(1)) {
                result.cut = true;
                break;
            }
            result.roundTrips += std::chrono::duration<double>(Clock::now() - sent).count();
            ++result.done;
        }
    } else {
        std::thread writer([&] {
            std::string batch;
            for (long i = 0; i < options.lines; ++i) {
                batch += lines[static_cast<size_t>(i) % lines.size()];
                if (batch.size() >= 16384 || i + 1 == options.lines) {
                    if (!bench::writeAll(fd, batch.data(), batch.size()))
                        return;
                    batch.clear();
                }
            }
        });
        for (long i = 0; i < options.lines; ++i) {
            if (!reader.lines(1)) {
                result.cut = true;
                ::shutdown(fd, SHUT_RDWR); // ends a writer blocked on a full connection
                break;
            }
            ++result.done;
        }
        writer.join();
    }
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc || (i < argc && std::strcmp(argv[i], "--login") == 0); ++i) {
        const std::string name = argv[i];
        if (name == "--login") {
            options.login = true;
            continue;
        }
        const char* value = argv[++i];
        if (name == "--port")
            options.port = std::atoi(value);
        else if (name == "--clients")
            options.clients = std::max(1, std::atoi(value));
        else if (name == "--lines")
            options.lines = std::max(1L, std::atol(value));
        else if (name == "--mode")
            options.pipelined = std::strcmp(value, "pipe") == 0;
        else if (name == "--pid")
            options.pid = std::atol(value);
        else if (name == "--line")
            options.texts.emplace_back(value);
    }
    if (options.port == 0 || options.texts.empty()) {
        std::fprintf(stderr, "usage: bench-line-client --port P [--clients C] [--lines N] [--mode rr|pipe] "
                             "[--login] [--pid PID] --line TEXT ...\n");
        return 2;
    }
    std::vector<Result> results(static_cast<size_t>(options.clients));
    Start start(options.clients);
    std::vector<std::thread> clients;
    for (auto& result : results)
        clients.emplace_back([&] { runClient(options, start, result); });
    start.waitForAll();
    const double cpu0 = serverCpuSeconds(options.pid);
    const auto began = Clock::now();
    start.go();
    for (auto& client : clients)
        client.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    const double cpu = serverCpuSeconds(options.pid) - cpu0;
    long done = 0;
    double roundTrips = 0;
    int cut = 0;
    for (const auto& result : results) {
        done += result.done;
        roundTrips += result.roundTrips;
        cut += result.cut ? 1 : 0;
    }
    std::printf("lines=%ld seconds=%.4f lines_per_s=%.0f rtt_us=%.1f server_cpu_us_per_line=%.2f cut=%d\n", done,
                elapsed, done / elapsed, options.pipelined || done == 0 ? 0.0 : roundTrips / done * 1e6,
                options.pid != 0 && done > 0 ? cpu / done * 1e6 : 0.0, cut);
    return cut == 0 ? 0 : 1;
}
