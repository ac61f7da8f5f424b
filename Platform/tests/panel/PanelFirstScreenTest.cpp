// The wait of key lines for the controller's first screen that takes keys:
// an LCD mirror played by the test sends the screens, among them the
// controller's forced-mute notice as its mirror sends it (a golden frame),
// and refuses the watch's connection while it is not open yet.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "sim/panel/PanelFirstScreen.h"

namespace {

using Platform::PanelFirstScreen;
using Frame = PanelFirstScreen::Frame;
using namespace std::chrono_literals;

bool within(std::chrono::milliseconds limit, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A screen: every byte the same, 0 for the cleared LCD.
Frame screen(uint8_t fill)
{
    Frame frame{};
    frame.fill(fill);
    return frame;
}

// A picture as the LCD mostly shows one: the cleared LCD with a few bytes
// lit, so that a frame that is blank but for them is told by all its bytes.
Frame picture(std::initializer_list<std::size_t> lit)
{
    Frame frame{};
    for (const std::size_t byte : lit)
        frame[byte] = 0x18;
    return frame;
}

// The controller's forced-mute notice, as its LCD mirror sent it.
Frame forcedMuteNotice()
{
    std::ifstream file(PELKO_TEST_DATA_DIR "/forced-mute-notice.frame", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Frame frame{};
    if (bytes.size() == frame.size())
        std::copy(bytes.begin(), bytes.end(), frame.begin());
    return frame;
}

// The controller's LCD mirror on a loopback port of its own: the watch's
// connection, then the frames the test sends. A refusing mirror, like that
// of a controller still starting, holds its port bound but does not listen
// until open(): every connection to it is refused, and as the socket sets no
// address re-use, no other program can bind the port meanwhile or be handed
// it as a free one.
class Mirror {
public:
    enum class Start { Open, Refusing };

    explicit Mirror(Start start = Start::Open) : m_server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_server < 0 || ::bind(m_server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(m_server, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        if (start == Start::Open && !open())
            return;
        m_port = ntohs(address.sin_port);
    }
    ~Mirror()
    {
        if (m_viewer >= 0)
            ::close(m_viewer);
        if (m_server >= 0)
            ::close(m_server);
    }
    int port() const { return m_port; }
    // Takes connections from now on.
    bool open() { return ::listen(m_server, 1) == 0; }
    // The watch has connected.
    bool viewerCame()
    {
        pollfd p{m_server, POLLIN, 0};
        if (::poll(&p, 1, 60000) != 1)
            return false;
        m_viewer = ::accept4(m_server, nullptr, nullptr, SOCK_CLOEXEC);
        return m_viewer >= 0;
    }
    bool send(const Frame& frame)
    {
        return ::send(m_viewer, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    }

private:
    int m_server;
    int m_viewer = -1;
    int m_port = 0;
};

struct ScreensCase {
    const char* name;
    std::vector<Frame> screens; // the frames the LCD shows, in order
    std::size_t first;          // the frame of the first screen that takes keys
};

TEST(PanelFirstScreen, TheFirstScreenThatTakesKeysComesAfterTheBootPictureAndTheForcedMuteNotice)
{
    const Frame notice = forcedMuteNotice();
    ASSERT_TRUE(PanelFirstScreen::isForcedMuteNotice(notice)) << "the golden notice is no longer the one told";
    const Frame blank = screen(0x00), boot = screen(0x11), next = screen(0x33);
    // The notice with one pixel more is another screen.
    Frame nearly = notice;
    nearly[1023] ^= 0x80;
    const std::vector<ScreensCase> cases = {
        {"the screen after the boot picture, the LCD cleared and the picture drawn again before it",
         {blank, boot, blank, boot, next}, 4},
        {"the screen after the forced-mute notice", {boot, notice, next}, 2},
        {"the notice drawn again is no new screen", {boot, notice, notice, next}, 3},
        {"the notice's picture alone tells it: another after the boot picture takes keys", {boot, nearly}, 1},
        // Pictures on the cleared LCD: a frame is blank only when every one
        // of its bytes is.
        {"a picture lit in its first byte alone, then one lit in its last byte alone",
         {blank, picture({0}), blank, picture({1023})}, 3},
        {"pictures lit in the middle alone, the LCD cleared and the first drawn again between them",
         {picture({500, 501, 630}), blank, picture({500, 501, 630}), picture({130, 900})}, 3},
        {"a picture that differs from the boot picture in its last byte alone",
         {picture({500, 501, 630}), picture({500, 501, 630, 1023})}, 1},
    };
    for (const ScreensCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mirror mirror;
        ASSERT_NE(0, mirror.port());
        PanelFirstScreen firstScreen(mirror.port(), 60s);
        ASSERT_TRUE(mirror.viewerCame());
        // A key line sent before anything was drawn waits for the screen.
        auto waiting = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
        for (std::size_t i = 0; i < c.screens.size(); ++i) {
            ASSERT_TRUE(mirror.send(c.screens[i]));
            ASSERT_TRUE(within(60s, [&] { return firstScreen.framesTaken() == i + 1; })) << "frame " << i;
            EXPECT_EQ(i >= c.first, firstScreen.shown()) << "after frame " << i;
        }
        ASSERT_EQ(std::future_status::ready, waiting.wait_for(60s));
        EXPECT_TRUE(waiting.get()) << "the line waited to the bound";
    }
}

struct LineCase {
    const char* line;
    bool waits;
};

TEST(PanelFirstScreen, KeyLinesAPressIncludedWaitAndOtherLinesDoNot)
{
    // Nothing is drawn: a line that waits returns at the bound, false.
    constexpr auto kBound = 200ms;
    const std::vector<LineCase> cases = {
        {"press Store", true},
        {"Store", true},
        {"hold Store 0.2", true},
        {"release Store", true},
        {"turn 1", true},
        {"-3", true},
        {"amp HighL +1", false},
        {"", false},
        {"bogus", false},
        {"hold Store\x01 0.2", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        Mirror mirror;
        PanelFirstScreen firstScreen(mirror.port(), kBound);
        ASSERT_TRUE(mirror.viewerCame());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(!c.waits, firstScreen.waitToRun(c.line));
        if (c.waits) {
            EXPECT_GE(std::chrono::steady_clock::now() - start, kBound);
        }
    }
}

TEST(PanelFirstScreen, TheWaitEndsAtItsBoundOnceForEveryLine)
{
    constexpr auto kBound = 300ms;
    Mirror mirror;
    PanelFirstScreen firstScreen(mirror.port(), kBound);
    ASSERT_TRUE(mirror.viewerCame());
    ASSERT_TRUE(mirror.send(screen(0x11))); // the boot picture, and nothing after it
    // Two clients' lines wait together: one of them ends at the bound, the
    // other goes on with it, and no line waits after that.
    auto first = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
    auto second = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("turn 1"); });
    ASSERT_EQ(std::future_status::ready, first.wait_for(60s));
    ASSERT_EQ(std::future_status::ready, second.wait_for(60s));
    EXPECT_NE(first.get(), second.get()) << "exactly one line says that the wait ran out";
    EXPECT_TRUE(firstScreen.waitToRun("Back"));
    EXPECT_FALSE(firstScreen.shown());
}

// The panel simulator's own bound: a controller on a loaded machine may take
// far longer than a few seconds to its first screen, and a line that gave up
// before it would act on the boot picture and be lost. A line still waits
// well past a short bound, and goes on once the screen shows.
TEST(PanelFirstScreen, TheUnitsBoundOutlastsASlowStart)
{
    constexpr auto kSlowStart = 15s;
    Mirror mirror;
    PanelFirstScreen firstScreen(mirror.port());
    ASSERT_TRUE(mirror.viewerCame());
    ASSERT_TRUE(mirror.send(screen(0x11)));
    auto line = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
    EXPECT_EQ(std::future_status::timeout, line.wait_for(kSlowStart)) << "the line gave up early";
    ASSERT_TRUE(mirror.send(screen(0x33)));
    ASSERT_EQ(std::future_status::ready, line.wait_for(60s));
    EXPECT_TRUE(line.get());
}

// The controller opens its mirror a moment after the panel has started, and
// on a loaded machine that moment may be long: the watch tries a mirror that
// refuses again after each pause, never at once, and connects once it opens.
TEST(PanelFirstScreen, ARefusedMirrorIsTriedAgainAfterAPauseUntilItOpens)
{
    constexpr unsigned kRefusals = 10;
    Mirror mirror(Mirror::Start::Refusing);
    ASSERT_NE(0, mirror.port());
    const auto start = std::chrono::steady_clock::now();
    PanelFirstScreen firstScreen(mirror.port(), 60s);
    ASSERT_TRUE(within(60s, [&] { return firstScreen.connectionsTried() >= kRefusals; }));
    const unsigned tried = firstScreen.connectionsTried();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Every try after the first comes after a whole pause.
    const auto pauses = elapsed / PanelFirstScreen::kRetryPause;
    EXPECT_LE(static_cast<decltype(pauses)>(tried), pauses + 1)
        << tried << " connections tried in "
        << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() << " us";
    EXPECT_EQ(0u, firstScreen.framesTaken());

    ASSERT_TRUE(mirror.open());
    ASSERT_TRUE(mirror.viewerCame());
    ASSERT_TRUE(mirror.send(screen(0x11)));
    ASSERT_TRUE(mirror.send(screen(0x33)));
    EXPECT_TRUE(within(60s, [&] { return firstScreen.shown(); }));
}

TEST(PanelFirstScreen, WithoutAMirrorPortNoLineWaits)
{
    PanelFirstScreen firstScreen(0, 60s);
    auto line = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
    ASSERT_EQ(std::future_status::ready, line.wait_for(30s));
    EXPECT_TRUE(line.get());
}

} // namespace
