#ifndef CONTROLLER_TESTS_PROGRAM_FRONTPANELUNIT_H
#define CONTROLLER_TESTS_PROGRAM_FRONTPANELUNIT_H

// The whole unit for a test: the model program (nodsp, own ports, flash root
// and shared-memory prefix), the controller program beside it on a
// simulated front panel, and a viewer on the controller's LCD mirror. The
// test presses keys, turns the encoder and reads the LCD's frames with the
// LCD text reader; every wait is for a predicate, bounded by a generous
// limit.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fonts/Fonts.h"
#include "frontpanel/FrontPanelIds.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelProgramRig.h"

namespace ControllerTest {

inline int PanelTestFreePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

class FrontPanelUnit : public ::testing::Test {
protected:
    using Reader = LcdTextReader;

    explicit FrontPanelUnit(const std::string& tag = "frontpanel") : model(tag), root(model.flashRoot()) {}

    void SetUp() override
    {
        std::ofstream(root + "/PelkoLockOut.xml") << "<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>";
    }
    void TearDown() override
    {
        if (viewer >= 0)
            ::close(viewer);
        if (controller > 0) {
            ::kill(controller, SIGKILL);
            ::waitpid(controller, nullptr, 0);
        }
    }
    // The controller on the model's shared-memory channel, or, given a
    // port, on the TCP console there (the model's or a relay's).
    void StartController(int consolePort = 0)
    {
        std::map<std::string, std::string> extras{{"PELKO_LCD_MIRROR_PORT", std::to_string(mirrorPort)},
                                                  {"PELKO_PANEL_SERIAL", panel.devicePath()},
                                                  {"PELKO_MODEL_PID", std::to_string(model.pid())}};
        if (consolePort != 0)
            extras["PELKO_CONSOLE_PORT"] = std::to_string(consolePort);
        const std::string host = consolePort != 0 ? "127.0.0.1" : "JunctraIPC";
        controller = spawnProgram({PELKO_CONTROLLER_PROGRAM, "127.0.0.1", "0", host, "19272"},
                                  model.environment(extras), root + "/controller.log");
        ASSERT_GT(controller, 0);
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool Within(std::chrono::seconds limit, const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool OpenViewer()
    {
        return Within(std::chrono::seconds(60), [&] {
            viewer = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(mirrorPort));
            if (::connect(viewer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                timeval limit{5, 0};
                ::setsockopt(viewer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                return true;
            }
            ::close(viewer);
            viewer = -1;
            return false;
        });
    }
    std::optional<LcdFrame> NextFrame()
    {
        std::array<unsigned char, LcdFrame::kBytes> bytes{};
        std::size_t have = 0;
        while (have < bytes.size()) {
            const ssize_t got = ::recv(viewer, bytes.data() + have, bytes.size() - have, 0);
            if (got <= 0)
                return std::nullopt;
            have += static_cast<std::size_t>(got);
        }
        return LcdFrame(bytes);
    }
    // Frames until one satisfies the predicate (bounded). A still screen
    // sends no frames: a quiet spell is waited through.
    std::optional<LcdFrame> FrameWhere(const std::function<bool(const Reader&)>& ok,
                                       std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto frame = NextFrame();
            if (frame)
                last = *frame;
            if (frame && ok(Reader(*frame)))
                return frame;
        }
        return std::nullopt;
    }
    bool FrameShowing(const std::vector<std::string>& texts, sFont const& font)
    {
        return FrameWhere([&](const Reader& reader) {
                   for (const std::string& text : texts)
                       if (!reader.Find(text, font))
                           return false;
                   return true;
               })
            .has_value();
    }
    // The texts of the last frame seen, for a failure's message.
    std::string LastTexts() const
    {
        std::string out;
        const Reader reader(last);
        for (sFont const* font : {&Font3x5Font, &Font5x8Font, &Font7x13Font, &Font8x16Font})
            for (const auto& row : reader.Rows(*font))
                out += std::to_string(row.y) + ": " + row.Marked() + "\n";
        return out;
    }
    // A key held down until its effect shows, then released; the release
    // reaches the controller before the next key.
    bool Press(KEY_ID key, const std::function<bool()>& effect)
    {
        panel.press(key);
        const bool shown = effect();
        panel.release(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return shown;
    }

    ModelProgramRig model;
    const std::string root;
    Platform::SimulatedPanel panel;
    int mirrorPort = PanelTestFreePort();
    int viewer = -1;
    pid_t controller = 0;
    LcdFrame last{std::array<unsigned char, LcdFrame::kBytes>{}};
};

} // namespace ControllerTest

#endif
