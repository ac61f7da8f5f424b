// The floor of a DSP-bound console set, for the model benchmark: a TCP line
// server like bench-echo-server, except that every line is answered only
// after two condition-variable hand-offs between three threads of its
// connection (the reader hands the line to a middle thread, which hands it
// to the writer, which sends it back), as a set that waits for the DSP's
// answer must at least go from the console's thread to the link's receive
// thread and back. It sends the model console's banner line first, so one
// client serves both.
//
// bench-handoff [port]   (0 or none: a free port; the port is printed)

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "LineServer.h"

namespace {

// One hand-off: lines go in on one thread and come out on another.
class Handoff {
public:
    void put(std::string line)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_lines.push_back(std::move(line));
        }
        m_ready.notify_one(); // after the lock, as a careful waker does
    }
    void close()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_closed = true;
        }
        m_ready.notify_one();
    }
    // False once closed and empty.
    bool take(std::string& line)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_ready.wait(lock, [this] { return !m_lines.empty() || m_closed; });
        if (m_lines.empty())
            return false;
        line = std::move(m_lines.front());
        m_lines.pop_front();
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<std::string> m_lines;
    bool m_closed = false;
};

void serve(int fd)
{
    Handoff toMiddle;
    Handoff toWriter;
    std::thread middle([&] {
        std::string line;
        while (toMiddle.take(line))
            toWriter.put(std::move(line));
        toWriter.close();
    });
    std::thread writer([&] {
        std::string line;
        bool open = true;
        while (toWriter.take(line)) {
            if (open)
                open = bench::writeAll(fd, line.data(), line.size()); // one write per line
        }
    });
    if (bench::sendBanner(fd)) {
        bench::readLines(fd, [&](const char* line, size_t length) {
            toMiddle.put(std::string(line, length));
            return true;
        });
    }
    toMiddle.close();
    middle.join();
    writer.join();
    ::close(fd);
}

} // namespace

int main(int argc, char** argv) { return bench::runLineServer(argc, argv, "bench-handoff", serve); }
