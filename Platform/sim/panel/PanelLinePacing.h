#ifndef PLATFORM_PANELLINEPACING_H
#define PLATFORM_PANELLINEPACING_H

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/panel/PanelKeys.h"

namespace Platform {

class PanelFirstScreen;
class SimulatedPanel;

// Runs key lines (as runPanelLine takes them) one after the other so that
// each takes effect once, in order, however many come at once: each has been
// taken by the controller before the next one starts. The controller keeps
// only each key's latest state, so a change must have reached it before the
// next one comes: a line that changes the keys returns once the controller
// has read the new image and has read the keys again after a fresh
// announcement, which it does only once it has handed on what it took (or
// after a while when no controller reads). A line waits first until every
// timed release (hold) still due has come and been taken so. A turn returns
// once the controller has been answered its steps and has read the keys
// again so. Lines in error run at once. "Handed on" is the driver's: the
// last line's key may still be on its way into the controller's mode when
// run returns (the keys before it have arrived there).
//
// The controller toggles an output mute from the state the model last
// reported and lights the mute's LED once the model reports the change: a
// press of a mute key waits, before it presses, until the LED has changed
// since the key's previous press was taken, so that it toggles from the new
// state. A press the controller refuses (the mutes locked) changes no LED:
// that wait ends at the latest ledWait after the refused press was taken,
// and holds up no other line. Nothing on the line tells a refused press from
// one whose change the model has not reported yet, so the default is long:
// on a loaded machine the model may not answer for well over ten seconds,
// and a press that went on before its LED changed would toggle from the old
// state, setting the same value again.
//
// A reset question at power-up looks at the keys' state every few
// milliseconds instead of taking each change: a release of the held key and
// a tap of it would both pass between two looks. With the LCD watched
// (screens), a line that changes the keys while a question shows returns
// only once the question has answered with its next screen, and a hold's
// release waits for that too, at most questionWait each: a change the
// question does not answer (another key) costs that wait. A "no" then
// leaves the boot picture, for which the next key line waits
// (PanelFirstScreen). So does a change that leaves the lock-out chooser (any
// key's but SELECT's, RTA's press only): the controller draws nothing as it
// leaves, and takes no keys until the main mode's first screen.
class PanelLinePacing {
public:
    static constexpr std::chrono::seconds kLedWait{60};
    static constexpr std::chrono::seconds kQuestionWait{5};

    explicit PanelLinePacing(SimulatedPanel& panel, std::chrono::milliseconds ledWait = kLedWait,
                             PanelFirstScreen* screens = nullptr,
                             std::chrono::milliseconds questionWait = kQuestionWait);

    bool run(const std::string& line, std::string& error);

private:
    // A press of a mute key that the controller took, and its LED before.
    struct MutePress {
        bool lit;
        std::chrono::steady_clock::time_point until;
    };

    void settle();
    std::chrono::milliseconds readWait() const;
    void waitForMuteLed(int key);

    SimulatedPanel& m_panel;
    std::chrono::milliseconds m_ledWait;
    PanelFirstScreen* m_screens;
    std::chrono::milliseconds m_questionWait;
    std::array<std::optional<MutePress>, kPanelKeyCount> m_mutePresses{};
};

} // namespace Platform

#endif
