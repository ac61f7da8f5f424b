#ifndef CONTROLLER_TESTS_PROGRAM_FRONTPANELSESSION_H
#define CONTROLLER_TESTS_PROGRAM_FRONTPANELSESSION_H

// The front panel as a test works it while the controller program runs: the
// simulated panel's keys, encoder and LEDs, and the LCD through the mirror
// port. Shared by the end-to-end tests of the main mode.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fonts/Fonts.h"
#include "frontpanel/FrontPanelIds.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/MirrorViewer.h"

namespace ProgramTest {

inline bool Within(std::chrono::seconds limit, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The Home header: the preset number (7x13) and the bank label (3x5).
inline bool HomeHeader(const ControllerTest::LcdTextReader& reader, const std::string& number, const std::string& label)
{
    const auto shown = reader.Find(number, Font7x13Font);
    return shown && shown->y == 0 && reader.Find(label, Font3x5Font).has_value();
}

// Where each state LED sits in the panel's LED image (byte, mask).
struct LedBit {
    int byte;
    unsigned char mask;
};
constexpr LedBit kStateLeds[13] = {{1, 0x03}, {1, 0x04}, {1, 0x10}, {1, 0x40}, {1, 0x08}, {1, 0x20}, {1, 0x80},
                                   {3, 0x04}, {3, 0x10}, {3, 0x40}, {3, 0x08}, {3, 0x20}, {3, 0x80}};
constexpr int kStoreLed = 2;

class FrontPanelSession {
public:
    using Predicate = ControllerTest::MirrorViewer::Predicate;

    bool Led(int led) const { return (panel.ledImage()[kStateLeds[led].byte] & kStateLeds[led].mask) != 0; }

    std::optional<ControllerTest::LcdFrame> FrameWhere(const Predicate& ok,
                                                       std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return viewer.frameWhere(ok, limit);
    }
    bool FrameShowing(const std::vector<std::string>& texts, sFont const& font)
    {
        return viewer.frameWhere(Showing(texts, font)).has_value();
    }
    static Predicate Showing(const std::vector<std::string>& texts, sFont const& font)
    {
        return ControllerTest::MirrorViewer::showing(texts, font);
    }
    // What a failed wait reports: the unit's state, when the fixture tells
    // it, else the viewer's (its connection, frames, the last frame's texts).
    std::string LastTexts() const { return unitState ? unitState() : viewer.describe(); }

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

    // A short press of the key, then the frame that shows its effect: down
    // until the controller has read it and handed the press on, and up at
    // once, well within the one-second hold time however long the effect
    // takes to show.
    bool Tap(KEY_ID key, const Predicate& effect)
    {
        panel.press(key);
        panel.waitForKeysTaken(std::chrono::seconds(60));
        panel.release(key);
        panel.waitForKeysTaken(std::chrono::seconds(60));
        return FrameWhere(effect).has_value();
    }

    // RECALL, the encoder turned by the steps until the row (number, colon,
    // name) is marked, and RECALL until the frame shows home.
    ::testing::AssertionResult RecallPreset(int steps, const std::string& row, const Predicate& home)
    {
        if (!Press(KEY_RECALL, [&] { return FrameShowing({"RECALL PRESET"}, Font5x8Font); }))
            return ::testing::AssertionFailure() << "no recall page; " << LastTexts();
        panel.turn(steps);
        if (!FrameWhere([&](const ControllerTest::LcdTextReader& reader) {
                 const auto shown = reader.Find(row, Font5x8Font);
                 return shown && shown->AllInverted();
             }).has_value())
            return ::testing::AssertionFailure() << row << " not marked; " << LastTexts();
        if (!Tap(KEY_RECALL, home))
            return ::testing::AssertionFailure() << "no Home after the recall; " << LastTexts();
        return ::testing::AssertionSuccess();
    }

    Platform::SimulatedPanel panel;
    // Where the controller's LCD mirror serves (0 until it is known): set by
    // the rig that starts the controller, on a port of the system's choice.
    ControllerTest::MirrorViewer::PortSource mirrorPort = [] { return 0; };
    ControllerTest::MirrorViewer viewer{[this] { return mirrorPort(); }};
    // The state of the programs and parts of the unit, the viewer's among
    // them, for LastTexts.
    std::function<std::string()> unitState;
};

} // namespace ProgramTest

#endif
