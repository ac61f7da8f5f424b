/*
 * Wraps the panel's serial device in a descriptor with timed reads and bounded writes. The
 * descriptor is -1 while the line is closed, and each method checks for that: writes then do
 * nothing and reads only wait. Opening first closes an earlier descriptor and discards input that
 * was already waiting, so old bytes are not taken for a reply.
 */
#include "line/PanelLine.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "serial/SerialDevice.h"

namespace {

// How long one write may wait for the line to take its bytes.
constexpr int kWriteWaitMs = 1000;

} // namespace

PanelLine::PanelLine(std::ostream& errors) : m_errors(errors) {}

PanelLine::~PanelLine() { close(); }

bool PanelLine::open(std::size_t drainChunk)
{
    close();
    const std::string path = Platform::serialDevicePath(Platform::kPanelSerialPath);
    // O_NONBLOCK lets the drain loop end once no input is left, and O_NOCTTY keeps the device from
    // becoming the process's controlling terminal.
    m_fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0) {
        m_errors << "Error with open().  Make sure exists.\n";
        return false;
    }
    // A read into an empty buffer returns 0 at once and would drain nothing, so the chunk is at
    // least 1.
    std::vector<unsigned char> scratch(drainChunk == 0 ? 1 : drainChunk);
    while (::read(m_fd, scratch.data(), scratch.size()) > 0) {
    }
    return true;
}

void PanelLine::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Returns as soon as some bytes are there, possibly fewer than size, and 0 when the time runs out.
// A wait of 0 still polls once.
std::size_t PanelLine::read(unsigned char* buffer, std::size_t size, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Worked out anew in each round, so a signal or an empty wake-up does not lengthen the
        // wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (m_fd < 0) {
            if (left.count() > 0)
                std::this_thread::sleep_for(left);
            return 0;
        }
        pollfd watch{m_fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready > 0 && (watch.revents & POLLIN) != 0) {
            const ssize_t n = ::read(m_fd, buffer, size);
            if (n > 0)
                return static_cast<std::size_t>(n);
        }
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0 && (watch.revents & (POLLHUP | POLLERR)) != 0 && left.count() > 0) {
            // A hung-up line reads nothing: wait out the time without spinning.
            std::this_thread::sleep_for(left);
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
    }
}

void PanelLine::write(unsigned char byte) { write(&byte, 1); }

void PanelLine::write(const char* text)
{
    write(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

// The device may take only part of the bytes, so done marks where the next attempt starts.
void PanelLine::write(const unsigned char* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (m_fd >= 0 && done < size) {
        const ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return;
        pollfd watch{m_fd, POLLOUT, 0};
        // The limit applies to each stall, not to the whole write, so a slow line that keeps
        // taking bytes is not cut off.
        if (::poll(&watch, 1, kWriteWaitMs) <= 0)
            return; // the line takes nothing: the rest is lost, as on a dead line
    }
}
