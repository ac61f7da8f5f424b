#include "sim/panel/PanelFirstScreen.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "sim/panel/PanelCommandLine.h"
#include "sim/panel/PanelLineWords.h"
#include "threads/ThreadName.h"

namespace Platform {
namespace {

// The forced-mute notice as the controller's LCD mirror sends it ("MUTE
// BUTTON HELD", "All outputs will be muted after initialization."): its
// FNV-1a fingerprint. The controller's tests hold it to the notice the
// controller draws.
constexpr uint64_t kForcedMuteNotice = 0x8b1ab2f904c432eaull;
// The reset questions likewise: the factory reset's "Release STORE button"
// and its "Yes: Press WIZARD / No: Press STORE", the soft reset's "Release
// UTILITY button" and its "Yes: Press WIZARD / No: Press UTILITY".
constexpr uint64_t kResetQuestions[] = {0x24c825ded254f8ebull, 0x9bbe61743d99ab07ull, 0x330cfdc89adb23daull,
                                        0xba92a136a4c7175aull};

// The lock-out chooser's pictures: "System Lockout" with SYSTEM UNLOCKED,
// SYSTEM LOCKED, LOCKED WITH FENRIX CLEAR and LOCKED WITH FENRIX AND MUTES
// chosen, and its "Press <RTA> to / Confirm Selection".
constexpr uint64_t kLockOutChooser[] = {0x0d6d034a6b671e77ull, 0x7a493259439c1e47ull, 0x27dc69d30ea2453bull,
                                        0x07089b636a760f87ull, 0xfe5bf2041a3ff7fcull};

uint64_t fingerprint(const PanelFirstScreen::Frame& frame)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const uint8_t byte : frame) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Whether the frame is one of the pictures whose fingerprints are given.
template <std::size_t N>
bool isOneOf(const PanelFirstScreen::Frame& frame, const uint64_t (&prints)[N])
{
    return std::find(std::begin(prints), std::end(prints), fingerprint(frame)) != std::end(prints);
}

// Whether the line is a key line (its short forms written out).
bool isKeyLine(const std::string& line)
{
    if (!panelLineFault(line).empty())
        return false;
    std::istringstream words(longPanelLine(line));
    std::string verb;
    words >> verb;
    return verb == "press" || verb == "release" || verb == "hold" || verb == "turn";
}

// A connection to the loopback port; -1 when it is refused, or when the
// stop event came first (a port that takes no connection may keep a
// blocking connect waiting for minutes).
int connectToLoopback(int port, int stopEvent)
{
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return connection;
    if (errno == EINPROGRESS) {
        pollfd fds[2] = {{connection, POLLOUT, 0}, {stopEvent, POLLIN, 0}};
        int error = 0;
        socklen_t length = sizeof error;
        if (::poll(fds, 2, -1) > 0 && (fds[1].revents & POLLIN) == 0 &&
            ::getsockopt(connection, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return connection;
    }
    ::close(connection);
    return -1;
}

bool stopped(int stopEvent)
{
    pollfd stop{stopEvent, POLLIN, 0};
    return ::poll(&stop, 1, 0) > 0;
}

} // namespace

PanelFirstScreen::PanelFirstScreen(int mirrorPort, std::chrono::milliseconds wait) : m_wait(wait)
{
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC);
    if (mirrorPort <= 0 || m_stopEvent < 0) {
        m_open = true; // nothing to watch
        return;
    }
    m_thread = std::thread([this, mirrorPort] {
        nameThread("lcd-watch");
        try {
            watch(mirrorPort);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "panel simulator: watching the LCD failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "panel simulator: watching the LCD failed\n");
        }
    });
}

PanelFirstScreen::~PanelFirstScreen()
{
    const uint64_t one = 1;
    if (m_stopEvent >= 0 && ::write(m_stopEvent, &one, sizeof one) < 0) {
        // the count is at its maximum: it is readable anyway
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_stopEvent >= 0)
        ::close(m_stopEvent);
}

bool PanelFirstScreen::done() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_open;
}

void PanelFirstScreen::watch(int port)
{
    while (!done() && !stopped(m_stopEvent)) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_tries;
        }
        const int connection = connectToLoopback(port, m_stopEvent);
        if (connection >= 0) {
            readFrames(connection);
            ::close(connection);
            continue;
        }
        pollfd stop{m_stopEvent, POLLIN, 0};
        if (::poll(&stop, 1, static_cast<int>(kRetryPause.count())) > 0)
            return;
    }
}

void PanelFirstScreen::readFrames(int connection)
{
    Frame frame{};
    std::size_t filled = 0;
    while (!done()) {
        pollfd fds[2] = {{connection, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if ((fds[1].revents & POLLIN) != 0)
            return;
        const ssize_t n = ::read(connection, frame.data() + filled, frame.size() - filled);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return; // the mirror went: tried again
        filled += static_cast<std::size_t>(n);
        if (filled == frame.size()) {
            take(frame);
            filled = 0;
        }
    }
}

bool PanelFirstScreen::isForcedMuteNotice(const Frame& frame) { return fingerprint(frame) == kForcedMuteNotice; }

bool PanelFirstScreen::isResetQuestion(const Frame& frame) { return isOneOf(frame, kResetQuestions); }

bool PanelFirstScreen::isLockOutChooser(const Frame& frame) { return isOneOf(frame, kLockOutChooser); }

void PanelFirstScreen::take(const Frame& frame)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_frames;
    const bool blank = std::all_of(frame.begin(), frame.end(), [](uint8_t byte) { return byte == 0; });
    if (!blank && (m_screens == 0 || frame != m_latest)) {
        // The boot picture comes first, and again after a question
        // answered "no"; the other screens take keys, but for the notice.
        if (m_screens == 0)
            m_boot = frame;
        m_latest = frame;
        ++m_screens;
        const bool boot = frame == m_boot;
        m_question = !boot && isResetQuestion(frame);
        m_chooser = !boot && isLockOutChooser(frame);
        if (!boot && !isForcedMuteNotice(frame)) {
            m_shown = true;
            m_open = m_open || (!m_question && !m_chooser);
        }
    }
    m_changed.notify_all();
}

bool PanelFirstScreen::waitToRun(const std::string& line)
{
    if (!isKeyLine(line))
        return true;
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_changed.wait_for(lock, m_wait, [this] { return m_open || m_question || (m_chooser && !m_chooserLeft); }))
        return true;
    m_open = true;
    m_changed.notify_all();
    return false;
}

bool PanelFirstScreen::shown() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_shown;
}

bool PanelFirstScreen::atChooser() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_chooser && !m_chooserLeft;
}

void PanelFirstScreen::chooserLeft()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_chooserLeft = true;
    m_changed.notify_all();
}

std::optional<PanelFirstScreen::Frame> PanelFirstScreen::question() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_question)
        return std::nullopt;
    return m_latest;
}

bool PanelFirstScreen::waitForAnotherScreen(const Frame& screen, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_latest != screen; });
}

unsigned PanelFirstScreen::framesTaken() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frames;
}

unsigned PanelFirstScreen::connectionsTried() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tries;
}

} // namespace Platform
