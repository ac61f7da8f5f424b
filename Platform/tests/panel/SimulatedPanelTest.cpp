#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "sim/panel/PanelCommandLine.h"
#include "sim/panel/PanelFirstScreen.h"
#include "sim/panel/PanelFrameReader.h"
#include "sim/panel/PanelKeys.h"
#include "sim/panel/PanelLinePacing.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/support/JoinedThread.h"
#include "tests/support/LcdMirror.h"
#include "tests/support/ThreadWakeUps.h"

namespace {

using Platform::PanelCommand;
using Platform::PanelFrameReader;
using Platform::SimulatedPanel;
using Platform::test::JoinedThread;
using Platform::test::wakeUpsOfThread;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

Bytes framed(uint8_t command, const Bytes& data)
{
    Bytes frame = {command};
    uint8_t checksum = command;
    for (uint8_t b : data) {
        frame.push_back(b);
        checksum = static_cast<uint8_t>(checksum ^ b);
    }
    frame.push_back(checksum);
    frame.insert(frame.end(), 13, 0x00);
    return frame;
}

TEST(PanelFrameReader, TakesCommandsSkipsFillAndCountsBadFrames)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<uint8_t> codes; // commands taken, in order
        unsigned badFrames;
        unsigned unknownBytes;
    };
    const Bytes image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes badLed = framed(0x87, image);
    badLed[13] ^= 0x01;
    Bytes ledThenAlive = framed(0x87, image);
    ledThenAlive.push_back(0x80);
    const std::vector<Case> cases = {
        {"bare commands between fill", {0x00, 0x80, 0x00, 0x00, 0xBF, 0x81}, {0x80, 0xBF, 0x81}, 0, 0},
        {"encoder query", framed(0x82, {0x00}), {0x82}, 0, 0},
        {"LED frame then a bare command", ledThenAlive, {0x87, 0x80}, 0, 0},
        {"LED frame with a bad XOR", badLed, {}, 1, 0},
        {"a byte that starts no command", {0x37, 0x80}, {0x80}, 0, 1},
        {"command codes inside a frame are data", framed(0x82, {0x80}), {0x82}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFrameReader reader;
        std::vector<uint8_t> codes;
        PanelCommand command;
        for (uint8_t b : c.bytes) {
            if (reader.feed(b, command))
                codes.push_back(command.code);
        }
        EXPECT_EQ(c.codes, codes);
        EXPECT_EQ(c.badFrames, reader.badFrames());
        EXPECT_EQ(c.unknownBytes, reader.unknownBytes());
        EXPECT_TRUE(reader.idle());
    }
    PanelFrameReader reader;
    PanelCommand command;
    for (uint8_t b : framed(0x87, image))
        reader.feed(b, command);
    EXPECT_EQ(12, command.length);
    EXPECT_EQ(image, Bytes(command.data.begin(), command.data.end()));
}

// The controller's side of the line, played by the test.
class ControllerSide {
public:
    explicit ControllerSide(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~ControllerSide() { ::close(fd); }
    void send(const Bytes& bytes) { ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(fd, bytes.data(), bytes.size())); }
    // Sends without blocking, waiting for room up to quietMs at a time: false
    // when the line took nothing for that long (the panel reads no more).
    bool sendWithin(const Bytes& bytes, int quietMs)
    {
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            pollfd p{fd, POLLOUT, 0};
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || ::poll(&p, 1, quietMs) != 1)
                break;
        }
        ::fcntl(fd, F_SETFL, flags);
        return done == bytes.size();
    }
    // Reads what arrives until count bytes came or nothing comes for a while.
    Bytes receive(std::size_t count, int quietMs = 2000)
    {
        Bytes got;
        uint8_t buffer[256];
        while (got.size() < count) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, quietMs) != 1)
                break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
    int fd;
};

// Sends a MiB on the panel's line from a thread of its own, far more than
// the line holds: the send waits for the line to be read. However the test
// ends, the thread is joined only once the send has returned: the panel is
// stopped, which ends the send's wait, and should that not end it, the line
// is read until it has.
class BlockedSend {
public:
    explicit BlockedSend(SimulatedPanel& panel)
        : m_panel(panel), m_thread([this] { m_panel.sendRaw(Bytes(1 << 20, 0x00)); }, [this] { readTheLine(); })
    {
    }
    ~BlockedSend()
    {
        m_panel.stop();
        m_thread.join(std::chrono::milliseconds(0));
    }
    bool returnedWithin(std::chrono::milliseconds timeout) const { return m_thread.endedWithin(timeout); }

private:
    void readTheLine()
    {
        ControllerSide line(m_panel.devicePath());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!returnedWithin(std::chrono::milliseconds(0)) && std::chrono::steady_clock::now() < end)
            line.receive(1 << 20, 100);
    }

    SimulatedPanel& m_panel;
    JoinedThread m_thread;
};

TEST(SimulatedPanel, AnswersTheControllersQueries)
{
    SimulatedPanel panel;
    panel.holdAtPowerUp(4);  // Store, bit 1
    panel.holdAtPowerUp(0);  // Select, bit 17
    panel.setVersion(0x21);
    ControllerSide line(panel.devicePath());
    struct Case {
        const char* name;
        Bytes query;
        Bytes answer;
    };
    const std::vector<Case> cases = {
        {"alive", {0x80}, {0xC0}},
        {"version", {0xBF}, {0xFF, 0x21, 0xDE}},
        {"keys held at power-up, nothing announced", {0x81}, {0xC1, 0x02, 0x00, 0x02, 0xC1}},
        {"encoder count with no steps", framed(0x82, {0x00}), {0xC2, 0x00, 0x00, 0xC2}},
        {"a query for another encoder counts nothing", framed(0x82, {0x02}), {0xC2, 0x02, 0x00, 0xC0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line.send(c.query);
        EXPECT_EQ(c.answer, line.receive(c.answer.size()));
    }
}

TEST(SimulatedPanel, AnnouncesChangesAndClampsCountsKeepingTheRest)
{
    SimulatedPanel panel;
    ControllerSide line(panel.devicePath());
    panel.press(5); // Utility, bit 0
    EXPECT_EQ(Bytes{0x84}, line.receive(1));
    panel.press(5); // no change: no announcement
    panel.release(5);
    EXPECT_EQ(Bytes{0x84}, line.receive(1));
    EXPECT_EQ(0u, panel.keyImage());

    panel.turn(200);
    EXPECT_EQ((Bytes{0x85, 0x00, 0x85}), line.receive(3));
    line.send(framed(0x82, {0x00}));
    EXPECT_EQ((Bytes{0xC2, 0x00, 0x7F, 0xBD, 0x85, 0x00, 0x85}), line.receive(7)) << "127 now, the rest announced";
    line.send(framed(0x82, {0x00}));
    EXPECT_EQ((Bytes{0xC2, 0x00, 0x49, 0x8B}), line.receive(4)) << "the remaining 73";
    panel.turn(-300);
    line.receive(3);
    line.send(framed(0x82, {0x00}));
    EXPECT_EQ((Bytes{0xC2, 0x00, 0x80, 0x42, 0x85, 0x00, 0x85}), line.receive(7));
}

// The steps count as read once their answer is on the line, not once they
// are counted: what the panel sends after the wait (an announcement) never
// comes before the answer. A line that takes nothing holds the answer back.
TEST(SimulatedPanel, StepsCountAsReadOnceTheirAnswerIsOnTheLine)
{
    SimulatedPanel panel;
    ControllerSide line(panel.devicePath());
    panel.turn(3);
    EXPECT_EQ((Bytes{0x85, 0x00, 0x85}), line.receive(3));
    const BlockedSend blocked(panel);
    // Kept once it is being written (and the line's buffer takes far less).
    const auto started = std::chrono::steady_clock::now() + 60s;
    while (panel.bytesSent().size() < SimulatedPanel::kByteHistory && std::chrono::steady_clock::now() < started)
        std::this_thread::sleep_for(1ms);
    line.send(framed(0x82, {0x00}));
    EXPECT_FALSE(panel.waitForStepsRead(500ms)) << "read before the answer was on the line";
    // Everything read, up to the answer behind it. Only what a read added is
    // searched, with the answer's length but one of what came before it: a
    // MiB comes in thousands of reads.
    const Bytes answer = {0xC2, 0x00, 0x03, 0xC1};
    Bytes got;
    bool found = false;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!found && std::chrono::steady_clock::now() < end) {
        const std::size_t from = got.size() >= answer.size() - 1 ? got.size() - (answer.size() - 1) : 0;
        const Bytes more = line.receive(1, 100);
        got.insert(got.end(), more.begin(), more.end());
        found = std::search(got.begin() + static_cast<std::ptrdiff_t>(from), got.end(), answer.begin(), answer.end()) !=
                got.end();
    }
    ASSERT_TRUE(found) << "not within " << got.size() << " bytes read";
    EXPECT_TRUE(panel.waitForStepsRead(60s));
    EXPECT_TRUE(blocked.returnedWithin(60s));
}

// A send that waits for room on a line nobody reads returns once the panel
// is stopped, so its thread can be joined.
TEST(SimulatedPanel, StoppingItReleasesASendWaitingForRoomOnTheLine)
{
    SimulatedPanel panel;
    const BlockedSend blocked(panel);
    EXPECT_FALSE(blocked.returnedWithin(500ms)) << "the line took a MiB that nobody read";
    panel.stop();
    EXPECT_TRUE(blocked.returnedWithin(60s)) << "still waiting for room after the stop";
}

// A test knows what the controller has seen of the keys: every image it read,
// in order, and a wait for an image read after a given number of reads.
TEST(SimulatedPanel, RecordsTheKeyImagesTheControllerRead)
{
    SimulatedPanel panel;
    ControllerSide line(panel.devicePath());
    EXPECT_FALSE(panel.waitForKeyImageRead(0, 0u, std::chrono::milliseconds(50))) << "nothing read yet";
    line.send({0x81});
    line.receive(5);
    panel.press(5); // Utility, bit 0
    line.receive(1);
    line.send({0x81});
    line.receive(5);
    EXPECT_EQ((std::vector<uint32_t>{0u, 1u}), panel.keyImagesRead());
    EXPECT_TRUE(panel.waitForKeyImageRead(1, 1u, std::chrono::seconds(5)));
    EXPECT_FALSE(panel.waitForKeyImageRead(1, 0u, std::chrono::milliseconds(50))) << "the up image came first";
    EXPECT_FALSE(panel.waitForKeyImageRead(2, 1u, std::chrono::milliseconds(50))) << "no read after the second";
}

TEST(SimulatedPanel, KeepsLedFramesAndCountsBadOnes)
{
    std::vector<std::array<uint8_t, 12>> seen; // outlives the panel's thread
    SimulatedPanel panel;
    panel.setFrameListener([&](const std::array<uint8_t, 12>& image) { seen.push_back(image); });
    ControllerSide line(panel.devicePath());
    const Bytes image = {0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3};
    Bytes bad = framed(0x87, Bytes(12, 0xFF));
    bad[13] ^= 0x01;
    line.send(bad);
    line.send(framed(0x87, image));
    ASSERT_TRUE(panel.waitForLedFrames(1, 5000ms));
    const std::array<uint8_t, 12> kept = panel.ledImage();
    EXPECT_EQ(image, Bytes(kept.begin(), kept.end()));
    EXPECT_EQ(1u, panel.ledFrames());
    EXPECT_EQ(1u, panel.badFrames());
    EXPECT_EQ(1u, seen.size());
    EXPECT_EQ(bad.size() + 27, panel.bytesReceived().size());
}

TEST(SimulatedPanel, KeepsOnlyTheLatestBytesEachWay)
{
    SimulatedPanel panel;
    ControllerSide line(panel.devicePath());
    // Alive queries, one answer byte each, past twice the bytes kept; the
    // answers are read as they come so the line never fills.
    const std::size_t total = 2 * SimulatedPanel::kByteHistory + 100;
    Bytes answers;
    std::thread reader([&] { answers = line.receive(total, 60000); });
    const Bytes queries(4096, 0x80);
    for (std::size_t sent = 0; sent < total; sent += queries.size()) {
        const std::size_t n = std::min(queries.size(), total - sent);
        // Bounded: should the reader end early, the panel waits for room
        // for its answers and reads no more queries.
        if (!line.sendWithin(Bytes(queries.begin(), queries.begin() + static_cast<std::ptrdiff_t>(n)), 60000)) {
            ADD_FAILURE() << "the line took no more queries after " << sent;
            break;
        }
    }
    reader.join();
    ASSERT_EQ(total, answers.size());
    const Bytes received = panel.bytesReceived();
    const Bytes sent = panel.bytesSent();
    for (const Bytes* kept : {&received, &sent}) {
        EXPECT_GE(kept->size(), SimulatedPanel::kByteHistory);
        EXPECT_LT(kept->size(), 2 * SimulatedPanel::kByteHistory);
    }
    EXPECT_EQ(Bytes(received.size(), 0x80), received);
    EXPECT_EQ(Bytes(sent.size(), 0xC0), sent);
}

TEST(SimulatedPanel, FaultsTheTestAsksFor)
{
    SimulatedPanel panel;
    ControllerSide line(panel.devicePath());
    panel.corruptNextChecksum();
    line.send({0xBF});
    EXPECT_EQ((Bytes{0xFF, 0x12, 0xED ^ 0x5A}), line.receive(3));
    line.send({0xBF});
    EXPECT_EQ((Bytes{0xFF, 0x12, 0xED}), line.receive(3)) << "only the next one";

    panel.dropBytes(2);
    line.send({0xBF});
    EXPECT_EQ((Bytes{0xED}), line.receive(3, 200));

    panel.sendNotAlive();
    EXPECT_EQ(Bytes{0xFD}, line.receive(1));

    panel.setSilent(true);
    line.send({0x80});
    panel.press(3);
    EXPECT_TRUE(line.receive(1, 200).empty());
    panel.setSilent(false);
    line.send({0x80});
    EXPECT_EQ(Bytes{0xC0}, line.receive(1));
}

TEST(SimulatedPanel, KeyLinesSteerThePanel)
{
    SimulatedPanel panel;
    struct Case {
        const char* line;
        bool accepted;
        uint32_t image; // the key image afterwards
    };
    const std::vector<Case> cases = {
        {"press Store", true, 1u << 1},
        {"press wizard", true, 1u << 1 | 1u << 2},
        {"release Store", true, 1u << 2},
        {"", true, 1u << 2},
        {"press Nothing", false, 1u << 2},
        {"press", false, 1u << 2},
        {"press Store now", false, 1u << 2},
        {"jump Store", false, 1u << 2},
        {"turn 3", true, 1u << 2},
        {"turn x", false, 1u << 2},
        {"turn 999999", false, 1u << 2},
        {"hold Back", false, 1u << 2},
        {"hold Back -1", false, 1u << 2},
        {"hold Back 100000", false, 1u << 2},
        {"hold Back 60", true, 1u << 2 | 1u << 3},
        {"release Wizard", true, 1u << 3},
        // The short forms: a key name alone taps it, a number alone turns.
        {"store", true, 1u << 1 | 1u << 3},
        {"-2", true, 1u << 1 | 1u << 3},
        {"Store 1", false, 1u << 1 | 1u << 3},
        {"quit", false, 1u << 1 | 1u << 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_EQ(c.accepted, Platform::runPanelLine(panel, c.line, error));
        EXPECT_EQ(c.accepted, error.empty());
        EXPECT_EQ(c.image, panel.keyImage());
    }
}

TEST(SimulatedPanel, AHeldKeyIsReleasedAfterItsTime)
{
    SimulatedPanel panel;
    std::string error;
    ASSERT_TRUE(Platform::runPanelLine(panel, "hold MuteHighR 0.05", error));
    EXPECT_EQ(1u << 18, panel.keyImage());
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (panel.keyImage() != 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(0u, panel.keyImage());
}

TEST(SimulatedPanel, AnIdlePanelSleepsUntilSomethingComes)
{
    SimulatedPanel panel;
    std::this_thread::sleep_for(50ms);
    const long before = wakeUpsOfThread("panel-sim");
    ASSERT_GE(before, 0) << "the panel's thread is named";
    std::this_thread::sleep_for(600ms);
    EXPECT_LE(wakeUpsOfThread("panel-sim") - before, 1) << "no wake-ups while nothing comes";
    // A held key still comes up on time.
    std::string error;
    ASSERT_TRUE(Platform::runPanelLine(panel, "hold Store 0.1", error));
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (panel.keyImage() != 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(0u, panel.keyImage());
}

// A controller on the line that asks for every announced image and keeps
// each image it reads (repeats dropped).
class ReadingController {
public:
    explicit ReadingController(SimulatedPanel& panel) : line(panel.devicePath())
    {
        thread = std::thread([this] { run(); });
    }
    ~ReadingController()
    {
        stop.store(true);
        thread.join();
    }
    std::vector<uint32_t> seen()
    {
        std::lock_guard<std::mutex> guard(lock);
        return images;
    }
    // From now on it asks for the image that long after the announcement,
    // once for the announcements that came meanwhile.
    void holdBackReads(std::chrono::milliseconds wait) { holdBack.store(wait.count()); }
    ControllerSide line;

private:
    void run()
    {
        Bytes reply;
        // When the held-back read is answered; none due: the clock's end.
        constexpr auto none = std::chrono::steady_clock::time_point::max();
        auto readAt = none;
        while (!stop.load()) {
            for (uint8_t b : line.receive(1, 20)) {
                if (reply.empty() && b == 0x84) {
                    const std::chrono::milliseconds wait(holdBack.load());
                    if (wait.count() == 0)
                        line.send({0x81});
                    else if (readAt == none)
                        readAt = std::chrono::steady_clock::now() + wait;
                } else if (!reply.empty() || b == 0xC1) {
                    reply.push_back(b);
                    if (reply.size() == 5) {
                        const uint32_t image = uint32_t{reply[1]} | uint32_t{reply[2]} << 8 | uint32_t{reply[3]} << 16;
                        std::lock_guard<std::mutex> guard(lock);
                        if (images.empty() || images.back() != image)
                            images.push_back(image);
                        reply.clear();
                    }
                }
            }
            if (readAt <= std::chrono::steady_clock::now()) {
                readAt = none;
                line.send({0x81});
            }
        }
    }
    std::atomic<bool> stop{false};
    std::atomic<long> holdBack{0};
    std::mutex lock;
    std::vector<uint32_t> images;
    std::thread thread;
};

// A controller on the line as the unit's is: it asks for the encoder's
// count on every announcement of it, hands on what it read (in one pass the
// key changes, then the steps, summed) a while after it read it, and asks
// for the key image only when nothing waits to be handed on, then only after
// a while of its own. It keeps what it handed on: "keys" and the image in
// hexadecimal, "steps" and their sum.
class HandingController {
public:
    struct Timing {
        std::chrono::milliseconds read{0};
        std::chrono::milliseconds handOn{0};
        std::chrono::milliseconds askSteps{0};
    };
    HandingController(SimulatedPanel& panel, Timing timing) : line(panel.devicePath()), m_timing(timing)
    {
        // It has talked on the line, and been heard, before anything else.
        line.send({0x80});
        EXPECT_EQ(Bytes{0xC0}, line.receive(1, 60000));
        m_thread = std::thread([this] { run(); });
    }
    ~HandingController()
    {
        m_stop.store(true);
        m_thread.join();
    }
    std::vector<std::string> handedOn()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_handedOn;
    }
    ControllerSide line;

private:
    using Clock = std::chrono::steady_clock;
    void run()
    {
        Bytes pending;
        while (!m_stop.load()) {
            for (uint8_t b : line.receive(1, 5))
                pending.push_back(b);
            const auto now = Clock::now();
            while (!pending.empty()) {
                const std::size_t used = take(pending, now);
                if (used == 0)
                    break;
                pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
            }
            if (m_keyQueryAt && *m_keyQueryAt <= now) {
                m_keyQueryAt.reset();
                line.send({0x81});
            }
            if (m_stepsQueryAt && *m_stepsQueryAt <= now) {
                m_stepsQueryAt.reset();
                line.send(framed(0x82, {0x00}));
            }
            if (m_handOnAt && *m_handOnAt <= now)
                handOn(now);
        }
    }
    // What the first bytes hold, and how many of them it used (0: more to come).
    std::size_t take(const Bytes& bytes, Clock::time_point now)
    {
        switch (bytes[0]) {
        case 0x84:
            if (waiting())
                m_keyQueryDeferred = true;
            else if (!m_keyQueryAt)
                m_keyQueryAt = now + m_timing.read;
            return 1;
        case 0x85:
            if (bytes.size() < 3)
                return 0;
            if (!m_stepsQueryAt)
                m_stepsQueryAt = now + m_timing.askSteps;
            return 3;
        case 0xC1:
            if (bytes.size() < 5)
                return 0;
            {
                const uint32_t image = uint32_t{bytes[1]} | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]} << 16;
                if (image != m_image) {
                    m_image = image;
                    m_keys.push_back(image);
                    startHandOn(now);
                }
            }
            return 5;
        case 0xC2:
            if (bytes.size() < 4)
                return 0;
            if (bytes[2] != 0) {
                m_steps += static_cast<int8_t>(bytes[2]);
                startHandOn(now);
            }
            return 4;
        default: return 1;
        }
    }
    bool waiting() const { return !m_keys.empty() || m_steps != 0; }
    void startHandOn(Clock::time_point now)
    {
        if (!m_handOnAt)
            m_handOnAt = now + m_timing.handOn;
    }
    void handOn(Clock::time_point now)
    {
        m_handOnAt.reset();
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (uint32_t image : m_keys) {
                char text[16];
                std::snprintf(text, sizeof text, "keys %06X", static_cast<unsigned>(image));
                m_handedOn.push_back(text);
            }
            if (m_steps != 0)
                m_handedOn.push_back("steps " + std::to_string(m_steps));
        }
        m_keys.clear();
        m_steps = 0;
        if (m_keyQueryDeferred && !m_keyQueryAt) {
            m_keyQueryDeferred = false;
            m_keyQueryAt = now + m_timing.read;
        }
    }

    Timing m_timing;
    std::optional<Clock::time_point> m_keyQueryAt;
    std::optional<Clock::time_point> m_stepsQueryAt;
    std::optional<Clock::time_point> m_handOnAt;
    bool m_keyQueryDeferred = false;
    uint32_t m_image = 0;
    std::vector<uint32_t> m_keys;
    int m_steps = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_handedOn;
    std::thread m_thread;
};

bool runLines(Platform::PanelLinePacing& pacing, const std::vector<std::string>& lines)
{
    for (const std::string& text : lines) {
        std::string error;
        if (!pacing.run(text, error)) {
            ADD_FAILURE() << text << ": " << error;
            return false;
        }
    }
    return true;
}

// Key lines sent at once each take effect once, in order: a controller that
// asks for every announced image sees each change of the key, also those of
// holds whose release is still due when the next line comes.
TEST(PanelLinePacing, EachKeyLineReachesAReadingControllerInOrder)
{
    SimulatedPanel panel;
    std::vector<uint32_t> seen;
    {
        ReadingController controller(panel);
        Platform::PanelLinePacing pacing(panel);
        runLines(pacing, {"hold GEQ 0.05", "hold GEQ 0.05", "GEQ", "press GEQ", "release GEQ"});
        // No line comes after the last release to wait for its read: the
        // controller may still be asking for it.
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (controller.seen().size() < 8 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
        seen = controller.seen();
    }
    const uint32_t down = 1u << 7;
    EXPECT_EQ((std::vector<uint32_t>{down, 0, down, 0, down, 0, down, 0}), seen);
}

// Each line has been handed on by the controller before the next one
// starts: a hold's release before a turn after it, a turn's steps before the
// next turn (not summed with them) and before a key line; the short forms
// alike.
TEST(PanelLinePacing, HoldsTurnsAndKeysAreHandedOnAloneAndInOrder)
{
    SimulatedPanel panel;
    HandingController controller(panel, {0ms, 100ms, 50ms});
    Platform::PanelLinePacing pacing(panel);
    runLines(pacing, {"hold Select 0.2", "turn 1", "turn 2", "Select", "3", "press GEQ"});
    const std::vector<std::string> expected = {"keys 020000", "keys 000000", "steps 1", "steps 2",
                                               "keys 020000", "keys 000000", "steps 3", "keys 000080"};
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (controller.handedOn().size() < expected.size() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(expected, controller.handedOn());
}

// A controller that has talked on the line but reads the keys only 3 s
// after each announcement still holds up the next line.
TEST(PanelLinePacing, ASlowControllerStillHoldsUpTheNextLine)
{
    SimulatedPanel panel;
    HandingController controller(panel, {3s, 0ms, 0ms});
    Platform::PanelLinePacing pacing(panel);
    runLines(pacing, {"press GEQ", "release GEQ"});
    const std::vector<std::string> expected = {"keys 000080", "keys 000000"};
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (controller.handedOn().size() < expected.size() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(expected, controller.handedOn());
}

// The controller toggles a mute from the state the model last reported and
// lights the mute's LED when the model reports the change: the next press
// of that mute key waits until its LED has changed, so that it toggles anew.
// A press the controller refuses (the mutes locked) changes no LED: other
// lines go on meanwhile, and the next press of that key goes on after the
// LED wait at the latest.
TEST(PanelLinePacing, AMutePressWaitsForTheLedOfItsKeysPreviousPressOnly)
{
    SimulatedPanel panel;
    ReadingController controller(panel);
    constexpr uint32_t kMuteHighR = 1u << 18;
    // Longer than the waits below: a line that waited for it would show.
    Platform::PanelLinePacing pacing(panel, 120s);
    ASSERT_TRUE(runLines(pacing, {"hold MuteHighR 0.05"}));
    // Other keys, another mute among them, and the release of the mute key.
    auto others = std::async(std::launch::async, [&] {
        return runLines(pacing, {"hold GEQ 0.05", "MuteLowL", "press Recall", "release Recall"});
    });
    ASSERT_EQ(std::future_status::ready, others.wait_for(60s)) << "another line waited for the mute's LED";
    EXPECT_TRUE(others.get());

    auto pressed = std::async(std::launch::async, [&] { return runLines(pacing, {"press MuteHighR"}); });
    EXPECT_EQ(std::future_status::timeout, pressed.wait_for(500ms)) << "the press waits for the mute's LED";
    EXPECT_EQ(0u, panel.keyImage() & kMuteHighR) << "pressed before the LED changed";
    Bytes leds(12, 0x00);
    leds[1] = 0x10; // another LED (Store) changes nothing
    controller.line.send(framed(0x87, leds));
    ASSERT_TRUE(panel.waitForLedFrames(1, 60s));
    EXPECT_EQ(std::future_status::timeout, pressed.wait_for(200ms)) << "only the mute's own LED ends the wait";
    leds[9] = 0x80; // MuteHighR lit
    controller.line.send(framed(0x87, leds));
    ASSERT_EQ(std::future_status::ready, pressed.wait_for(60s));
    EXPECT_TRUE(pressed.get());
    EXPECT_EQ(kMuteHighR, panel.keyImage() & kMuteHighR);
}

TEST(PanelLinePacing, ARefusedMutePressHoldsUpTheNextPressOfItsKeyForTheLedWaitAtMost)
{
    SimulatedPanel panel;
    ReadingController controller(panel);
    Platform::PanelLinePacing pacing(panel, 300ms);
    auto taps = std::async(std::launch::async, [&] { return runLines(pacing, {"MuteHighR", "MuteHighR"}); });
    ASSERT_EQ(std::future_status::ready, taps.wait_for(60s)) << "the second press waited on";
    EXPECT_TRUE(taps.get());
    const uint32_t down = 1u << 18;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (controller.seen().size() < 4 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ((std::vector<uint32_t>{down, 0, down, 0}), controller.seen());
}

// A timed release that came after the controller last took the keys holds
// up the next line until the controller has read it, also once it is no
// longer due: a controller slow to read would otherwise see the release and
// the next press in one image.
TEST(PanelLinePacing, AReleaseThatCameBeforeTheNextLineIsReadBeforeIt)
{
    SimulatedPanel panel;
    ReadingController controller(panel);
    Platform::PanelLinePacing pacing(panel);
    ASSERT_TRUE(runLines(pacing, {"hold Store 0.05"}));
    controller.holdBackReads(200ms);
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (panel.keyImage() != 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(0u, panel.keyImage()) << "Store not released";
    ASSERT_TRUE(runLines(pacing, {"press Select"}));
    constexpr uint32_t kStore = 1u << 1;
    constexpr uint32_t kSelect = 1u << 17;
    const std::vector<uint32_t> read = panel.keyImagesRead();
    const auto released = std::find(std::find(read.begin(), read.end(), kStore), read.end(), 0u) - read.begin();
    const auto pressed = std::find(read.begin(), read.end(), kSelect) - read.begin();
    EXPECT_LT(released, pressed) << "Store's release not read alone: " << testing::PrintToString(read);
}

// A reset question as the controller asks it, on the LCD mirror: it looks at
// the keys the controller has read, but only a while after they last
// changed, as one that looks every few milliseconds may on a loaded machine,
// so a change that gives way to the next before then is never seen. Once it
// sees the held key up it asks (its question's screen); once it sees the key
// down again, that is its "no" (the boot picture, every byte 0x11).
class SlowResetQuestion {
public:
    SlowResetQuestion(SimulatedPanel& panel, Platform::test::LcdMirror& mirror, int key, std::chrono::milliseconds look)
        : m_panel(panel), m_mirror(mirror), m_bit(1u << Platform::panelKeyBit(key)), m_look(look),
          m_thread([this] { run(); }, [this] { m_stop.store(true); })
    {
    }
    ~SlowResetQuestion() { m_stop.store(true); }
    bool answeredNo(std::chrono::milliseconds timeout) const
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!m_no.load() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        return m_no.load();
    }

private:
    void run()
    {
        uint32_t image = m_bit; // held at power-up
        std::size_t reads = 0;
        auto changed = std::chrono::steady_clock::now();
        bool asked = false;
        while (!m_stop.load() && !m_no.load()) {
            const std::vector<uint32_t> read = m_panel.keyImagesRead();
            for (; reads < read.size(); ++reads) {
                if (read[reads] != image)
                    changed = std::chrono::steady_clock::now();
                image = read[reads];
            }
            if (std::chrono::steady_clock::now() - changed >= m_look) {
                const bool down = (image & m_bit) != 0;
                if (!asked && !down) {
                    asked = true;
                    m_mirror.send(Platform::test::goldenLcdFrame("soft-reset-confirm"));
                } else if (asked && down) {
                    m_no.store(true);
                    m_mirror.send(Platform::test::filledLcdFrame(0x11));
                }
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    SimulatedPanel& m_panel;
    Platform::test::LcdMirror& m_mirror;
    const uint32_t m_bit;
    const std::chrono::milliseconds m_look;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_no{false};
    JoinedThread m_thread;
};

// The panel with a controller that reads every image, its LCD mirror
// watched, the boot picture and then the screen on it.
struct WatchedPanel {
    explicit WatchedPanel(const Platform::test::LcdMirror::Frame& screen, int held = kUtility)
    {
        panel.holdAtPowerUp(held);
        EXPECT_TRUE(mirror.viewerCame());
        EXPECT_TRUE(mirror.send(Platform::test::filledLcdFrame(0x11)));
        EXPECT_TRUE(mirror.send(screen));
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (screens.framesTaken() < 2 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
    }
    static constexpr int kUtility = 5;
    SimulatedPanel panel;
    ReadingController controller{panel};
    Platform::test::LcdMirror mirror;
    Platform::PanelFirstScreen screens{mirror.port(), 60s};
};

// The release of the key held for a reset and a tap of it, sent at once,
// each reach a question that looks at the keys only 300 ms after they last
// changed: the release stays until the question has asked, and the tap's
// press, which would come up after 200 ms, until the question has taken it
// for its no.
TEST(PanelLinePacing, AtAResetQuestionEachChangeStaysUntilTheQuestionHasAnsweredIt)
{
    WatchedPanel watched(Platform::test::goldenLcdFrame("soft-reset-release"));
    ASSERT_TRUE(watched.screens.question().has_value());
    SlowResetQuestion question(watched.panel, watched.mirror, WatchedPanel::kUtility, 300ms);
    Platform::PanelLinePacing pacing(watched.panel, 60s, &watched.screens);
    auto lines = std::async(std::launch::async, [&] { return runLines(pacing, {"release Utility", "Utility"}); });
    EXPECT_TRUE(question.answeredNo(60s))
        << "the question did not take the tap: " << testing::PrintToString(watched.panel.keyImagesRead());
    ASSERT_EQ(std::future_status::ready, lines.wait_for(60s));
    EXPECT_TRUE(lines.get());
}

// A change the question does not answer (a key it does not look at) holds
// the line, and a hold's release, for the question's wait; on any other
// screen a line and a hold's release go on as before.
TEST(PanelLinePacing, AChangeAtAResetQuestionWaitsForItsAnswerAtMostTheQuestionsWait)
{
    constexpr uint32_t kSelect = 1u << 17;
    const Platform::test::LcdMirror::Frame home = Platform::test::filledLcdFrame(0x33);
    struct QuestionWaitCase {
        const char* name;
        Platform::test::LcdMirror::Frame screen;
        std::chrono::milliseconds questionWait;
        bool waits;
    };
    const std::vector<QuestionWaitCase> cases = {
        {"a reset question", Platform::test::goldenLcdFrame("soft-reset-release"), 800ms, true},
        // A wait would show.
        {"Home", home, 60s, false},
    };
    for (const QuestionWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedPanel watched(c.screen);
        Platform::PanelLinePacing pacing(watched.panel, 60s, &watched.screens, c.questionWait);
        const auto start = std::chrono::steady_clock::now();
        auto line = std::async(std::launch::async, [&] { return runLines(pacing, {"hold Select 0.05"}); });
        if (c.waits) {
            EXPECT_EQ(std::future_status::timeout, line.wait_for(400ms)) << "the line went on";
            EXPECT_EQ(kSelect, watched.panel.keyImage() & kSelect) << "the hold's release came";
        }
        const bool ended = line.wait_for(60s) == std::future_status::ready;
        if (!ended)
            watched.mirror.send(home); // another screen ends the wait
        ASSERT_TRUE(ended) << "the line waited on";
        EXPECT_TRUE(line.get());
        EXPECT_EQ(c.waits, std::chrono::steady_clock::now() - start >= c.questionWait);
        const auto end = std::chrono::steady_clock::now() + 60s;
        while ((watched.panel.keyImage() & kSelect) != 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        EXPECT_EQ(0u, watched.panel.keyImage() & kSelect) << "the hold's release never came";
    }
}

// The lock-out chooser takes the encoder, SELECT and the release of the RTA
// held at power-up; RTA's press and any other key leave it, and the lines
// after such a change wait for the next screen that takes keys.
TEST(PanelLinePacing, AChangeThatLeavesTheLockOutChooserMakesTheNextLinesWait)
{
    constexpr int kRta = 14;
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool leaves;
    } cases[] = {
        {"a turn", {"turn 2"}, false},
        {"SELECT", {"hold Select 0.05"}, false},
        {"the release of RTA", {"release RTA"}, false},
        {"RTA pressed again (the held one: no change)", {"press RTA"}, false},
        {"RTA released and pressed", {"release RTA", "press RTA"}, true},
        {"RTA released and tapped", {"release RTA", "RTA"}, true},
        {"BACK", {"Back"}, true},
        {"RECALL pressed", {"press Recall"}, true},
        {"a mute key", {"MuteHighR"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedPanel watched(Platform::test::goldenLcdFrame("lockout-level-0"), kRta);
        ASSERT_TRUE(watched.screens.atChooser());
        Platform::PanelLinePacing pacing(watched.panel, 60s, &watched.screens);
        ASSERT_TRUE(runLines(pacing, c.lines));
        EXPECT_EQ(!c.leaves, watched.screens.atChooser());
        const auto next = std::async(std::launch::async, [&] { return watched.screens.waitToRun("Select"); });
        EXPECT_EQ(c.leaves ? std::future_status::timeout : std::future_status::ready, next.wait_for(300ms));
        ASSERT_TRUE(watched.mirror.send(Platform::test::filledLcdFrame(0x33))); // Home
        ASSERT_EQ(std::future_status::ready, next.wait_for(60s)) << "the line waited on after Home";
    }
}

// Without a controller on the line no mute LED will change: a press of a mute
// key then leaves nothing for the next press of it to wait for, and press,
// release and press again take only the waits for reads that never come.
TEST(PanelLinePacing, WithoutAControllerAMutePressWaitsForNoLed)
{
    SimulatedPanel panel;
    Platform::PanelLinePacing pacing(panel); // the LED wait: 60 s
    auto lines = std::async(std::launch::async, [&] {
        return runLines(pacing, {"press MuteLowL", "release MuteLowL", "press MuteLowL"});
    });
    // Three waits of 2 s for a read, with room for a loaded machine; short of
    // the LED wait.
    ASSERT_EQ(std::future_status::ready, lines.wait_for(9s)) << "the second press waited for the mute's LED";
    EXPECT_TRUE(lines.get());
    EXPECT_EQ(1u << 15, panel.keyImage());
}

TEST(PanelKeys, NamesBitsAndTheLedPicture)
{
    EXPECT_EQ(17, Platform::panelKeyBit(0));
    EXPECT_EQ(21, Platform::panelKeyBit(12));
    EXPECT_EQ(-1, Platform::panelKeyBit(21));
    EXPECT_EQ(-1, Platform::panelKeyBit(-1));
    EXPECT_EQ(20, Platform::panelKeyIdByName("MUTEHIGHR"));
    EXPECT_EQ(-1, Platform::panelKeyIdByName("MuteHigh"));
    const std::array<uint8_t, 12> image = {0x01, 0x13, 0, 0x03, 0, 0x03, 0x02, 0x03, 0x03, 0x03, 0xF0, 0x0B};
    EXPECT_EQ("LEDs: Wizard Store ClipL\n"
              "Dual LEDs: LowL=off LowR=red MidL=off MidR=off HighL=green HighR=yellow\n"
              "Meters: InL=...... InR=...... LowL=####.. LowR=...... MidL=...... MidR=...... HighL=...... "
              "HighR=......\n",
              Platform::describeLedImage(image));
    EXPECT_TRUE(Platform::panelKeyLedLit(image, 4)) << "Store";
    EXPECT_FALSE(Platform::panelKeyLedLit(image, 20)) << "MuteHighR";
    std::array<uint8_t, 12> all{};
    all.fill(0xFF);
    EXPECT_TRUE(Platform::panelKeyLedLit(all, 20));
    for (int key : {0, 1, -1, 21})
        EXPECT_FALSE(Platform::panelKeyLedLit(all, key)) << key << ": no LED";
    for (int key = 0; key < Platform::kPanelKeyCount; ++key)
        EXPECT_EQ(key >= 15, Platform::panelKeyTogglesItsLed(key)) << key;
    EXPECT_FALSE(Platform::panelKeyTogglesItsLed(21));
}

} // namespace
