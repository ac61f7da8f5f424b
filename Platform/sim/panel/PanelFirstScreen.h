#ifndef PLATFORM_PANELFIRSTSCREEN_H
#define PLATFORM_PANELFIRSTSCREEN_H

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Platform {

// Holds the key lines that come while the controller takes no keys, so that
// they act on the screen after, in order, instead of being lost: while the
// controller starts (its boot picture, the main mode's start) it takes no
// keys. Nothing on the panel's own line marks the screens (the LED frames
// come with the start-up picture and with the model's reports while the main
// mode starts, and not at all with the lock-out chooser or the technician
// menu), so the panel looks at what its LCD shows, on the controller's LCD
// mirror (loopback, mirrorPort). The controller draws its boot picture
// first; the next screen it draws takes keys (Home, the lock-out chooser,
// the technician menu, a reset question), but for the forced-mute notice
// ("MUTE BUTTON HELD"): then the screen after it does. The notice is told by
// its picture, not by the keys held: the controller leaves it out when the
// stored lock-out level locks the mutes, which the panel cannot know. Blank
// frames (the LCD cleared) and a screen drawn again are no new screen.
//
// A reset question (the factory reset's or the soft reset's, before and
// after the held key's release), told by its picture too, takes keys in its
// own way: it looks at the keys' state every few milliseconds instead of
// taking each change, so a change it has not looked at yet is lost to the
// next one. While one shows, the lines' pacing holds each change until the
// question has answered it with its next screen (question(),
// waitForAnotherScreen()). A question answered "no" draws the boot picture
// again and the start goes on: the lines wait again for the next screen
// that takes keys.
//
// The lock-out chooser (RTA held at power-up), told by its pictures (one for
// each level, and its confirmation page), takes keys until one leaves it.
// The controller draws nothing as it leaves: the chooser stays on the LCD
// while the main mode starts, which takes no keys, until Home. The lines'
// pacing tells which change leaves it (chooserLeft()), and the lines after
// it wait for the next screen that takes keys, one that is no chooser
// picture, as the lines before the first screen do. Once a screen of the
// controller's modes shows (one that is none of these), the watch ends.
//
// Key lines (press, release, hold, turn and their short forms, a press
// included) wait; any other line (an amp line, an unknown word, a line
// refused for its bytes or its length) does not. Keys held at power-up
// never come as key lines: the panel holds them from its start
// (SimulatedPanel::holdAtPowerUp), before the controller first reads the
// keys. Each client's lines wait in that client's own thread, before they
// are run one at a time, so a waiting client holds up no other one. A line
// waits at most `wait`; once one has waited that long, or a screen of the
// modes has shown, no line waits any more. A mirror port of 0 (the
// controller chooses one) leaves nothing to watch: no line waits. The
// controller opens its mirror a moment after the panel has started: a
// mirror that refuses the connection is tried again after kRetryPause, never
// at once, so a panel whose controller is slow to start does not spin.
class PanelFirstScreen {
public:
    static constexpr std::chrono::seconds kWait{120};
    static constexpr std::chrono::milliseconds kRetryPause{20};
    static constexpr std::size_t kFrameBytes = 1024;

    using Frame = std::array<uint8_t, kFrameBytes>;

    explicit PanelFirstScreen(int mirrorPort, std::chrono::milliseconds wait = kWait);
    // Stops watching the mirror.
    ~PanelFirstScreen();
    PanelFirstScreen(const PanelFirstScreen&) = delete;
    PanelFirstScreen& operator=(const PanelFirstScreen&) = delete;

    // Returns once the line may run; false for the one line whose wait
    // ended at the bound.
    bool waitToRun(const std::string& line);
    // Whether the mirror has shown the first screen that takes keys.
    bool shown() const;
    // The reset question the LCD shows now; none when another screen shows.
    std::optional<Frame> question() const;
    // Whether the LCD shows the lock-out chooser, and no change has left it.
    bool atChooser() const;
    // A change has left the lock-out chooser: key lines wait for the next
    // screen that takes keys (at once when one has shown since).
    void chooserLeft();
    // Waits until the LCD shows another screen than this one; false when
    // none came within the timeout.
    bool waitForAnotherScreen(const Frame& screen, std::chrono::milliseconds timeout) const;
    // Frames the mirror has sent so far.
    unsigned framesTaken() const;
    // Connections to the mirror tried so far, the refused ones included.
    unsigned connectionsTried() const;
    // Whether the frame is the controller's forced-mute notice, as its
    // mirror sends it.
    static bool isForcedMuteNotice(const Frame& frame);
    // Whether the frame is one of the reset questions, as the controller's
    // mirror sends them.
    static bool isResetQuestion(const Frame& frame);
    // Whether the frame is one of the lock-out chooser's pictures, as the
    // controller's mirror sends them.
    static bool isLockOutChooser(const Frame& frame);

private:
    void watch(int port);
    // Reads frames from the connection until it closes, the watch is
    // stopped or no line waits any more.
    void readFrames(int connection);
    void take(const Frame& frame);
    bool done() const;

    const std::chrono::milliseconds m_wait;
    int m_stopEvent = -1;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    // No line waits any more: a screen of the modes has shown, a wait ran
    // out, or there is nothing to watch.
    bool m_open = false;
    unsigned m_frames = 0;
    unsigned m_tries = 0;
    // Different screens drawn, blank frames left out; the first (the boot
    // picture) and the latest.
    unsigned m_screens = 0;
    Frame m_boot{};
    Frame m_latest{};
    bool m_question = false;
    // The latest screen is the lock-out chooser; a change has left it.
    bool m_chooser = false;
    bool m_chooserLeft = false;
    bool m_shown = false;
    std::thread m_thread;
};

} // namespace Platform

#endif
