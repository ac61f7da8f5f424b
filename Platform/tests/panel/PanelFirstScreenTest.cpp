// The wait of key lines for the controller's first screen that takes keys:
// an LCD mirror played by the test sends the screens, a controller played
// by the test reads the keys held at power-up.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "sim/panel/PanelFirstScreen.h"
#include "sim/panel/PanelKeys.h"
#include "sim/panel/SimulatedPanel.h"

namespace {

using Platform::PanelFirstScreen;
using Platform::SimulatedPanel;
using Frame = std::array<uint8_t, PanelFirstScreen::kFrameBytes>;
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

// The controller's LCD mirror on a loopback port of its own: the watch's
// connection, then the frames the test sends.
class Mirror {
public:
    Mirror() : m_server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_server < 0 || ::bind(m_server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_server, 1) != 0 || ::getsockname(m_server, reinterpret_cast<sockaddr*>(&address), &length) != 0)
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

// The controller's first read of the keys, the keys held as the panel holds them.
::testing::AssertionResult ControllerReadTheKeys(SimulatedPanel& panel, const std::vector<std::string>& held)
{
    uint32_t image = 0;
    for (const std::string& name : held) {
        const int key = Platform::panelKeyIdByName(name);
        panel.holdAtPowerUp(key);
        image |= 1u << Platform::panelKeyBit(key);
    }
    const int line = ::open(panel.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const uint8_t readKeys = 0x81;
    const bool sent = line >= 0 && ::write(line, &readKeys, 1) == 1;
    const bool read = sent && panel.waitForKeyImageRead(0, image, 60s);
    if (line >= 0)
        ::close(line);
    if (read)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the controller's read of the keys never came";
}

struct ScreensCase {
    const char* name;
    std::vector<std::string> held; // at power-up
    std::vector<uint8_t> screens;  // the frames the LCD shows, in order (each a fill byte)
    std::size_t first;             // the frame of the first screen that takes keys
};

TEST(PanelFirstScreen, TheFirstScreenThatTakesKeysComesAfterTheBootPictureAndTheForcedMuteNotice)
{
    const uint8_t blank = 0x00, boot = 0x11, notice = 0x22, next = 0x33;
    const std::vector<ScreensCase> cases = {
        {"no key held: the screen after the boot picture, the LCD cleared and the picture drawn again before it",
         {}, {blank, boot, blank, boot, next}, 4},
        {"RTA held: the lock-out chooser after the boot picture", {"RTA"}, {boot, next}, 1},
        {"an output mute held: the screen after the forced-mute notice", {"MuteHighR"}, {boot, notice, next}, 2},
        {"Store and a mute held: the factory reset's prompt comes first", {"Store", "MuteLowL"}, {boot, next}, 1},
        {"Utility and a mute held: the soft reset's prompt comes first", {"MuteMidR", "Utility"}, {boot, next}, 1},
    };
    for (const ScreensCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedPanel panel;
        ASSERT_TRUE(ControllerReadTheKeys(panel, c.held));
        Mirror mirror;
        ASSERT_NE(0, mirror.port());
        PanelFirstScreen firstScreen(panel, mirror.port(), 60s);
        ASSERT_TRUE(mirror.viewerCame());
        // A key line sent before anything was drawn waits for the screen.
        auto waiting = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
        for (std::size_t i = 0; i < c.screens.size(); ++i) {
            ASSERT_TRUE(mirror.send(screen(c.screens[i])));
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

TEST(PanelFirstScreen, KeyLinesWaitButAPressBeforeTheControllerReadTheKeysIsHeldAtPowerUp)
{
    // Nothing is drawn: a line that waits returns at the bound, false.
    constexpr auto kBound = 200ms;
    const std::vector<LineCase> beforeTheRead = {
        {"press Store", false},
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
    const std::vector<LineCase> afterTheRead = {{"press Store", true}, {"amp HighL +1", false}};
    for (const bool read : {false, true}) {
        for (const LineCase& c : read ? afterTheRead : beforeTheRead) {
            SCOPED_TRACE(std::string(c.line) + (read ? ", after the controller's read" : ", before any read"));
            SimulatedPanel panel;
            if (read) {
                ASSERT_TRUE(ControllerReadTheKeys(panel, {}));
            }
            Mirror mirror;
            PanelFirstScreen firstScreen(panel, mirror.port(), kBound);
            ASSERT_TRUE(mirror.viewerCame());
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(!c.waits, firstScreen.waitToRun(c.line));
            if (c.waits) {
                EXPECT_GE(std::chrono::steady_clock::now() - start, kBound);
            }
        }
    }
}

TEST(PanelFirstScreen, TheWaitEndsAtItsBoundOnceForEveryLine)
{
    constexpr auto kBound = 300ms;
    SimulatedPanel panel;
    ASSERT_TRUE(ControllerReadTheKeys(panel, {}));
    Mirror mirror;
    PanelFirstScreen firstScreen(panel, mirror.port(), kBound);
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

TEST(PanelFirstScreen, WithoutAMirrorPortNoLineWaits)
{
    SimulatedPanel panel;
    ASSERT_TRUE(ControllerReadTheKeys(panel, {}));
    PanelFirstScreen firstScreen(panel, 0, 60s);
    auto line = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
    ASSERT_EQ(std::future_status::ready, line.wait_for(30s));
    EXPECT_TRUE(line.get());
}

} // namespace
