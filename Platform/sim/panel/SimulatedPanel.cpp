/*
 * Plays the microcontroller's end of the serial line on the master side of a pseudo-terminal. One
 * thread polls the line, cuts the bytes into commands or feeds them to the boot monitor, and
 * answers; it also brings timed keys up. Other threads change keys, encoder steps and faults: a
 * change is stored first and then announced, and the controller fetches it with a command of its
 * own. m_lock guards the state and m_changed wakes those waiting on it. m_writeLock keeps each
 * message whole on the line and is taken before m_lock, never after it.
 */
#include "sim/panel/SimulatedPanel.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include "serial/PanelFirmware.h"
#include "sim/panel/PanelKeys.h"
#include "threads/ThreadName.h"

namespace Platform {
namespace {

// Sent unasked as a bare byte; it carries no keys, which the controller fetches with 0x81.
constexpr uint8_t kKeyChanged = 0x84;
// Sent with an encoder number and a checksum; the controller fetches the steps with 0x82.
constexpr uint8_t kEncoderChanged = 0x85;
// How long after its time a held key comes up when the controller has not
// read it down: a while without a controller; once one has talked on the
// line, only one gone silent keeps it down that long (a loaded machine may
// keep a live one from its reads for seconds).
constexpr std::chrono::seconds kUnreadHoldGraceAlone(2);
constexpr std::chrono::seconds kUnreadHoldGrace(120);

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // The -1 makes a second close of the same variable do nothing.
    fd = -1;
}

// Drops the oldest bytes once twice kByteHistory have come, so the copy is
// paid once per kByteHistory bytes and not on every byte.
void keepLatest(std::vector<uint8_t>& bytes)
{
    if (bytes.size() >= 2 * SimulatedPanel::kByteHistory)
        bytes.erase(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(SimulatedPanel::kByteHistory));
}

uint32_t keyMask(int key)
{
    // A key that does not exist gives an empty mask, so pressing or releasing it changes nothing.
    const int bit = panelKeyBit(key);
    return bit < 0 ? 0 : 1u << bit;
}

} // namespace

SimulatedPanel::SimulatedPanel()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        // A constructor that throws gets no destructor call, so what is open must be closed here.
        closeFd(m_master);
        throw std::runtime_error("simulated panel: no pseudo-terminal");
    }
    m_slavePath = ::ptsname(m_master);
    // Holding the slave open keeps the master from hanging up while the
    // controller's side is closed, and lets the line be raw from the start.
    m_slave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    // stop() writes to this event and nothing here reads it back, so once set it ends every later
    // wait for room too.
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC);
    // The master does not block: a send waits for room with poll, so that
    // stopping the panel can end the wait.
    const int flags = ::fcntl(m_master, F_GETFL);
    // The pipe is made last, so when any step fails there is no pipe end to close.
    if (m_slave < 0 || ::tcgetattr(m_slave, &settings) != 0 || m_stopEvent < 0 || flags < 0 ||
        ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0 || ::pipe(m_wakePipe) != 0) {
        closeFd(m_stopEvent);
        closeFd(m_slave);
        closeFd(m_master);
        throw std::runtime_error("simulated panel: pseudo-terminal not usable");
    }
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B115200);
    ::cfsetospeed(&settings, B115200);
    ::tcsetattr(m_slave, TCSANOW, &settings);
    // The thread starts last, as it uses the descriptors at once.
    m_thread = std::thread([this] {
        nameThread("panel-sim");
        run();
    });
}

SimulatedPanel::~SimulatedPanel()
{
    // The thread must have ended before the descriptors close, or it would poll closed numbers,
    // perhaps already reused by another open.
    stop();
    closeFd(m_stopEvent);
    closeFd(m_wakePipe[0]);
    closeFd(m_wakePipe[1]);
    closeFd(m_slave);
    closeFd(m_master);
}

void SimulatedPanel::stop()
{
    // The flag is set before both wake-ups, so a thread that wakes finds it. The event ends a
    // write waiting for room; the pipe ends the poll in run().
    m_stop.store(true);
    const uint64_t one = 1;
    if (::write(m_stopEvent, &one, sizeof one) < 0) {
        // the count is at its maximum: it is readable anyway
    }
    wake();
    // A thread cannot join itself: when stop() is called on the panel's own thread, say from a
    // frame listener, the join is left to a later call.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void SimulatedPanel::wake()
{
    const char byte = 1;
    if (m_wakePipe[1] >= 0 && ::write(m_wakePipe[1], &byte, 1) < 0) {
        // the pipe is full: the thread wakes anyway
    }
}

void SimulatedPanel::run()
{
    std::array<uint8_t, 256> buffer{};
    while (!m_stop.load()) {
        // Nothing to do until a byte, a wake-up or a timed release comes.
        int timeout = -1;
        // Due releases are collected under the lock and carried out after it, because release()
        // takes m_lock itself.
        std::vector<std::pair<std::chrono::steady_clock::time_point, int>> due;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            const auto now = std::chrono::steady_clock::now();
            // A held key comes up only once the controller has read it down:
            // a controller slow to read would otherwise see neither change.
            // Without a controller reading, it comes up a while after its time.
            // None comes while they are held (holdTimedReleases).
            const bool read = m_imageChangesRead >= m_imageChanges;
            const auto grace = m_heard.load() ? kUnreadHoldGrace : kUnreadHoldGraceAlone;
            for (const auto& release : m_releases) {
                if (m_releasesHeld)
                    break;
                // A key held for 500 ms that no controller reads comes up after 2.5 seconds. When
                // a read does come, this same thread answers it, so its next pass sees the change
                // as read and drops the grace.
                const auto at = read ? release.first : release.first + grace;
                if (at <= now) {
                    due.push_back(release);
                    continue;
                }
                // The cast rounds down, so one millisecond is added: with 0.4 ms left the poll
                // would otherwise get 0 and spin until the release is due.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count() + 1;
                // The poll sleeps until the earliest release. While releases are held the timeout
                // stays -1, and only a byte or wake() ends the sleep.
                timeout = timeout < 0 ? static_cast<int>(left) : std::min<int>(timeout, static_cast<int>(left));
            }
        }
        for (const auto& release : due)
            this->release(release.second);
        if (!due.empty()) {
            // Gone from the list only once released, so that a waiter for the
            // key's timed release never runs ahead of it.
            std::lock_guard<std::mutex> guard(m_lock);
            for (const auto& release : due) {
                // hold() may have added entries since the lock was given up, so each one is looked
                // up again by its time and key.
                const auto found = std::find(m_releases.begin(), m_releases.end(), release);
                if (found != m_releases.end())
                    m_releases.erase(found);
            }
            // Lets waitForTimedReleases report a release that came before it was called, until
            // waitForKeysTaken has seen the keys taken.
            m_releasedSinceTaken = true;
            m_changed.notify_all();
        }
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        // A timeout ends here as well: the next pass finds the release due.
        if (::poll(fds, 2, timeout) <= 0)
            continue;
        // Emptying the pipe keeps old wake-ups from ending the next poll at once; what exceeds 64
        // bytes costs one more pass.
        if ((fds[1].revents & POLLIN) != 0) {
            char drain[64];
            if (::read(m_wakePipe[0], drain, sizeof drain) < 0) {
                // nothing to drain
            }
        }
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
        if (n <= 0)
            continue;
        // From the first byte on, an unread held key is given 120 seconds instead of 2.
        m_heard.store(true);
        // Answers are gathered here and sent after the lock is released: send() and writeLine()
        // take m_lock and may wait for room on the line.
        std::vector<PanelCommand> commands;
        std::string monitorAnswer;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (ssize_t i = 0; i < n; ++i) {
                const uint8_t byte = buffer[static_cast<std::size_t>(i)];
                m_received.push_back(byte);
                keepLatest(m_received);
                // Decided anew for each byte, as one read may hold both the end of an update frame
                // and the first bytes meant for the monitor.
                if (m_inMonitor) {
                    monitorAnswer += m_monitor.feed(byte);
                    if (m_monitor.takeReset()) {
                        ++m_resets;
                        // Without the boot-from-flash bit the chip restarts
                        // into its ROM monitor again.
                        if (m_monitor.bootFromFlash()) {
                            m_inMonitor = false;
                            // The version comes out of the flash, so an image just written there
                            // reports its own number.
                            m_version = m_monitor.flash(kPanelImageVersionOffset, 1).at(0);
                            // A fresh reader starts between frames; badFrames() counts from zero
                            // again with it.
                            m_reader = PanelFrameReader();
                        }
                    }
                    continue;
                }
                PanelCommand command;
                if (!m_reader.feed(byte, command))
                    continue;
                if (command.code == 0xBD) {
                    // Counts refused requests too. A refused one skips the push below, so it gets
                    // no answer at all.
                    ++m_updates;
                    if (m_refuseUpdate || !std::equal(kPanelUpdateConfirmation.begin(), kPanelUpdateConfirmation.end(),
                                                      command.payload.begin()))
                        continue; // not the confirmation: the application stays
                    m_inMonitor = true;
                    m_monitor.restart();
                }
                commands.push_back(command);
            }
            m_changed.notify_all();
        }
        // Commands are answered before the monitor's text, so the 0xFD for an update frame
        // precedes anything the monitor says to bytes from the same read.
        for (const PanelCommand& command : commands)
            handle(command);
        if (!monitorAnswer.empty())
            writeLine(monitorAnswer);
    }
}

void SimulatedPanel::handle(const PanelCommand& command)
{
    switch (command.code) {
    case 0x80: send({0xC0}, false); break;
    case 0xBF: {
        std::unique_lock<std::mutex> guard(m_lock);
        const uint8_t version = m_version;
        // send() takes m_lock, so it must be free by then.
        guard.unlock();
        send({0xFF, version}, true);
        break;
    }
    case 0x81: {
        uint32_t image = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            image = m_keyImage;
            m_keyImagesRead.push_back(image);
            // Set together with the copy of the image: a key that changes after this point counts
            // as unread, although its change may come before the reply is written.
            m_imageChangesRead = m_imageChanges;
        }
        m_changed.notify_all();
        // The image goes low byte first: Select alone (bit 17) is 00 00 02, and the checksum is
        // 0xC1 ^ 0x02 = 0xC3.
        send({0xC1, static_cast<uint8_t>(image), static_cast<uint8_t>(image >> 8), static_cast<uint8_t>(image >> 16)},
             true);
        break;
    }
    case 0x82: {
        const uint8_t encoder = command.data[0];
        int count = 0;
        bool more = false;
        if (encoder == 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            // The answer has one signed byte for the steps, so a large turn is split: 300 steps go
            // out as 127, 127 and 46, with a new announcement after each of the first two.
            count = std::max(-128, std::min(127, m_steps));
            m_steps -= count;
            more = m_steps != 0;
            // m_steps reaches 0 before the answer is written; this count keeps waitForStepsRead
            // waiting until it has been.
            ++m_stepAnswersDue;
        }
        send({0xC2, encoder, static_cast<uint8_t>(count)}, true);
        if (more)
            send({kEncoderChanged, 0}, true);
        if (encoder == 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            --m_stepAnswersDue;
            m_changed.notify_all();
        }
        break;
    }
    case 0xBD: sendRaw({0xFD}); break;
    case 0xBE: {
        // The first payload byte is the length and the data follows it, so the 16 bytes hold up to
        // 15 of data. The reply repeats both behind 0xFE.
        const uint8_t length = command.payload[0];
        std::vector<uint8_t> reply{0xFE, length};
        reply.insert(reply.end(), command.payload.begin() + 1, command.payload.begin() + 1 + length);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Counts down to the frame to spoil: corruptEcho(2) lets two frames pass, spoils the
            // third and then clears itself.
            if (m_corruptEcho && *m_corruptEcho == 0) {
                // A wrong byte is changed before send() adds the checksum, so the frame is valid
                // and only a comparison of the data shows the fault. The other fault leaves the
                // data right and spoils the checksum.
                if (m_echoFault == EchoFault::WrongByte)
                    reply[2] = static_cast<uint8_t>(reply[2] ^ 0xFF);
                else
                    m_corruptNext = true;
            }
            if (m_corruptEcho)
                m_corruptEcho = *m_corruptEcho == 0 ? std::nullopt : std::optional<unsigned>(*m_corruptEcho - 1);
            ++m_dataTests;
            m_changed.notify_all();
        }
        send(reply, true);
        break;
    }
    case 0x87: {
        FrameListener listener;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_ledImage = command.data;
            // The listener is copied and called without the lock, so it may call the panel's own
            // methods.
            listener = m_frameListener;
        }
        if (listener)
            listener(command.data);
        // Counted once the listener has seen it, so a waiter sees both.
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_ledFrames;
        m_changed.notify_all();
        break;
    }
    default: break;
    }
}

void SimulatedPanel::send(std::vector<uint8_t> bytes, bool withChecksum)
{
    // Held until the bytes are written, so messages of two threads never mix and m_sent keeps the
    // order of the line.
    std::lock_guard<std::mutex> writing(m_writeLock);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Returns before the faults below are used up, so they stay armed for the first message
        // after the silence.
        if (m_silent)
            return;
        if (withChecksum) {
            uint8_t checksum = 0;
            // The checksum is the XOR of all bytes before it: C2 00 05 is followed by C7.
            for (uint8_t b : bytes)
                checksum = static_cast<uint8_t>(checksum ^ b);
            // Messages without a checksum do not reach this, so the fault waits for the next one
            // that has one.
            if (m_corruptNext)
                checksum = static_cast<uint8_t>(checksum ^ 0x5A);
            m_corruptNext = false;
            bytes.push_back(checksum);
        }
        // A drop may span messages: with 4 bytes to drop, a message of three vanishes whole and
        // the next one loses its first byte.
        const std::size_t dropped = std::min<std::size_t>(m_drop, bytes.size());
        m_drop -= static_cast<unsigned>(dropped);
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(dropped));
        // Records what goes to the line, after the faults have been applied.
        m_sent.insert(m_sent.end(), bytes.begin(), bytes.end());
        keepLatest(m_sent);
    }
    // Written without m_lock, so while the line is full the state can still be read and changed.
    writeAll(bytes.data(), bytes.size());
}

// The monitor's text has its own silence switch and no checksum; setSilent, dropBytes and
// corruptNextChecksum do not touch it.
void SimulatedPanel::writeLine(const std::string& bytes)
{
    std::lock_guard<std::mutex> writing(m_writeLock);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_monitorSilent)
            return;
        m_sent.insert(m_sent.end(), bytes.begin(), bytes.end());
        keepLatest(m_sent);
    }
    writeAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void SimulatedPanel::writeAll(const uint8_t* bytes, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        // A write may take only some of the bytes; the loop goes on behind them.
        const ssize_t n = ::write(m_master, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return;
        // The line is full: room, or the panel's stop, ends the wait.
        pollfd fds[2] = {{m_master, POLLOUT, 0}, {m_stopEvent, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // A stop wins over room on the line: the rest of the message is given up.
        if ((fds[1].revents & POLLIN) != 0)
            return;
    }
}

bool SimulatedPanel::inBootMonitor() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_inMonitor;
}

// Enters the monitor without an update frame, so nothing is answered and updateFrames() does not
// change.
void SimulatedPanel::enterBootMonitor()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_inMonitor = true;
    m_monitor.restart();
}

void SimulatedPanel::setRefuseUpdate(bool refuse)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_refuseUpdate = refuse;
}

void SimulatedPanel::setFlashBusy(bool busy)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_monitor.setBusy(busy);
}

void SimulatedPanel::setBootMonitorSilent(bool silent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_monitorSilent = silent;
}

void SimulatedPanel::setFlashReadFault(std::optional<uint32_t> address)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_monitor.setReadFault(address);
}

std::vector<uint8_t> SimulatedPanel::flash(std::size_t offset, std::size_t size) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_monitor.flash(offset, size);
}

void SimulatedPanel::setFlash(std::size_t offset, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_monitor.setFlash(offset, bytes);
}

bool SimulatedPanel::bootFromFlash() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_monitor.bootFromFlash();
}

void SimulatedPanel::setBootFromFlash(bool on)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_monitor.setBootFromFlash(on);
}

std::vector<std::string> SimulatedPanel::bootMonitorCommands() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_monitor.commands();
}

unsigned SimulatedPanel::resets() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_resets;
}

void SimulatedPanel::corruptEcho(unsigned frame, EchoFault fault)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Frames are counted from this call on: 0 spoils the next data test.
    m_corruptEcho = frame;
    m_echoFault = fault;
}

unsigned SimulatedPanel::dataTestFrames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dataTests;
}

unsigned SimulatedPanel::updateFrames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_updates;
}

void SimulatedPanel::holdAtPowerUp(int key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The key is simply down: there is no announcement and no counted change, so the controller
    // learns of it only when it asks for the keys.
    m_keyImage |= keyMask(key);
}

void SimulatedPanel::press(int key) { setKeyImage(keyImage() | keyMask(key)); }

void SimulatedPanel::release(int key) { setKeyImage(keyImage() & ~keyMask(key)); }

void SimulatedPanel::hold(int key, std::chrono::milliseconds duration)
{
    // The press comes before the entry in the list, so the release cannot overtake it. The wake-up
    // makes the thread shorten a poll that may have no end.
    press(key);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_releases.emplace_back(std::chrono::steady_clock::now() + duration, key);
    }
    wake();
}

void SimulatedPanel::holdTimedReleases(bool held)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_releasesHeld = held;
    }
    // On letting go, releases already past their time must come up at once, and the thread may be
    // in a poll without a timeout.
    wake();
}

void SimulatedPanel::setKeyImage(uint32_t image)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The reply has room for 24 bits. Setting the image it already has is no change: it is
        // neither counted nor announced.
        changed = m_keyImage != (image & 0xFFFFFF);
        m_keyImage = image & 0xFFFFFF;
        if (changed) {
            ++m_imageChanges;
            m_changed.notify_all();
        }
    }
    // Announced only after the new image is stored, so a read that answers the announcement finds
    // it.
    if (changed)
        send({kKeyChanged}, false);
}

uint32_t SimulatedPanel::keyImage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_keyImage;
}

std::vector<uint32_t> SimulatedPanel::keyImagesRead() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_keyImagesRead;
}

// after is an index into the list of reads, so earlier reads of the same image do not count. It is
// capped at the list's size, as an iterator past the end would be invalid.
bool SimulatedPanel::waitForKeyImageRead(std::size_t after, uint32_t image, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, timeout, [&] {
        return std::find(m_keyImagesRead.begin() + static_cast<std::ptrdiff_t>(std::min(after, m_keyImagesRead.size())),
                         m_keyImagesRead.end(), image) != m_keyImagesRead.end();
    });
}

// Takes two reads: one that carries the latest change, then one that follows a fresh announcement.
// Each has the full timeout, so a call may last twice as long.
bool SimulatedPanel::waitForKeysTaken(std::chrono::milliseconds timeout)
{
    std::size_t reads = 0;
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // Fixed on entry, so changes made during the wait do not prolong it.
        const uint64_t latest = m_imageChanges;
        if (!m_changed.wait_for(guard, timeout, [&] { return m_imageChangesRead >= latest; }))
            return false;
        // Noted under the same lock as the first read, so that read cannot pass for the second.
        reads = m_keyImagesRead.size();
    }
    send({kKeyChanged}, false);
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_changed.wait_for(guard, timeout, [&] { return m_keyImagesRead.size() > reads; }))
        return false;
    m_releasedSinceTaken = false;
    return true;
}

bool SimulatedPanel::waitForTimedReleases(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    const bool wasDue = !m_releases.empty();
    m_changed.wait_for(guard, timeout, [&] { return m_releases.empty(); });
    // Tells whether a release was pending or has come since the keys were last taken, not whether
    // the wait succeeded: it is true after a timeout too.
    return wasDue || m_releasedSinceTaken;
}

void SimulatedPanel::turn(int steps)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Steps add up until they are read, and opposite turns cancel: 3 and then -3 leave nothing
        // to report.
        m_steps += steps;
    }
    if (steps != 0)
        send({kEncoderChanged, 0}, true);
}

bool SimulatedPanel::waitForStepsRead(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, timeout, [&] { return m_steps == 0 && m_stepAnswersDue == 0; });
}

void SimulatedPanel::setVersion(uint8_t version)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_version = version;
}

void SimulatedPanel::corruptNextChecksum()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_corruptNext = true;
}

void SimulatedPanel::dropBytes(unsigned n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Adds to what is still to be dropped from earlier calls.
    m_drop += n;
}

void SimulatedPanel::setSilent(bool silent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_silent = silent;
}

void SimulatedPanel::sendNotAlive() { send({0xFD}, false); }

void SimulatedPanel::sendRaw(const std::vector<uint8_t>& bytes) { send(bytes, false); }

std::array<uint8_t, 12> SimulatedPanel::ledImage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ledImage;
}

unsigned SimulatedPanel::ledFrames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ledFrames;
}

unsigned SimulatedPanel::badFrames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_reader.badFrames();
}

std::vector<uint8_t> SimulatedPanel::bytesReceived() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

std::vector<uint8_t> SimulatedPanel::bytesSent() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sent;
}

void SimulatedPanel::clearReceived()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_received.clear();
}

bool SimulatedPanel::waitForReceived(const std::function<bool(const std::vector<uint8_t>&)>& condition,
                                     std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The condition runs with m_lock held, so it must not call the panel's methods; the same holds
    // for waitForLedImage.
    return m_changed.wait_for(guard, timeout, [&] { return condition(m_received); });
}

bool SimulatedPanel::waitForLedFrames(unsigned count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    // count is the total since the panel was made, so a caller waiting for one more frame passes
    // ledFrames() + 1.
    return m_changed.wait_for(guard, timeout, [&] { return m_ledFrames >= count; });
}

bool SimulatedPanel::waitForLedImage(const std::function<bool(const std::array<uint8_t, 12>&)>& condition,
                                     std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, timeout, [&] { return condition(m_ledImage); });
}

void SimulatedPanel::setFrameListener(FrameListener listener)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A frame being handled may already have copied the old listener, which can then still be
    // called once after this returns.
    m_frameListener = std::move(listener);
}

} // namespace Platform
