#ifndef PLATFORM_PANELFIRSTSCREEN_H
#define PLATFORM_PANELFIRSTSCREEN_H

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Platform {

class SimulatedPanel;

// Holds the key lines that come before the controller's first screen that
// takes keys, so that they act on it, in order, instead of being lost: while
// the controller starts (its boot picture, the main mode's start) it takes
// no keys. Nothing on the panel's own line marks that screen (the LED frames
// come with the start-up picture and with the model's reports while the main
// mode starts, and not at all with the lock-out chooser or the technician
// menu), so the panel looks at what its LCD shows, on the controller's LCD
// mirror (loopback, mirrorPort). The controller draws its boot picture
// first; the next screen it draws takes keys (Home, the lock-out chooser,
// the technician menu, a reset prompt), but for the forced-mute notice,
// drawn when an output-mute key was held at power-up (and neither Store nor
// Utility, whose reset prompts come first): then the screen after it does.
// (With the mutes locked out the controller shows no notice, and the lines
// wait out their bound.) Blank frames (the LCD cleared) and a screen drawn
// again are no new screen.
//
// Key lines (press, release, hold, turn and their short forms) wait; any
// other line (an amp line, an unknown word, a line refused for its bytes or
// its length) does not. A press that comes before the controller has first
// read the keys is a key held at power-up (tools/run-unit.sh's --hold
// presses so) and runs at once. Each client's lines wait in that client's
// own thread, before they are run one at a time, so a waiting client holds
// up no other one: the presses at power-up that another connection sends
// still come before the controller reads the keys. A line waits at most
// `wait`; once one has waited that long, or the first screen has shown, no
// line waits any more. A mirror port of 0 (the controller chooses one)
// leaves nothing to watch: no line waits.
class PanelFirstScreen {
public:
    static constexpr std::chrono::seconds kWait{120};
    static constexpr std::size_t kFrameBytes = 1024;

    PanelFirstScreen(const SimulatedPanel& panel, int mirrorPort, std::chrono::milliseconds wait = kWait);
    // Stops watching the mirror.
    ~PanelFirstScreen();
    PanelFirstScreen(const PanelFirstScreen&) = delete;
    PanelFirstScreen& operator=(const PanelFirstScreen&) = delete;

    // Returns once the line may run; false for the one line whose wait
    // ended at the bound.
    bool waitToRun(const std::string& line);
    // Whether the mirror has shown the first screen that takes keys.
    bool shown() const;
    // Frames the mirror has sent so far.
    unsigned framesTaken() const;

private:
    void watch(int port);
    // Reads frames from the connection until it closes, the watch is
    // stopped or no line waits any more.
    void readFrames(int connection);
    void take(const std::array<uint8_t, kFrameBytes>& frame);
    // Whether the screens drawn so far include the first that takes keys.
    bool firstScreenDrawn() const;
    bool done() const;

    const SimulatedPanel& m_panel;
    const std::chrono::milliseconds m_wait;
    int m_stopEvent = -1;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    unsigned m_frames = 0;
    // Different screens drawn, blank frames left out, and the latest.
    unsigned m_screens = 0;
    std::array<uint8_t, kFrameBytes> m_latest{};
    std::thread m_thread;
};

} // namespace Platform

#endif
