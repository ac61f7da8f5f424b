#ifndef CONTROLLER_CONTROLLERPROGRAM_H
#define CONTROLLER_CONTROLLERPROGRAM_H

#include <functional>
#include <ostream>

#include "program/HomeTimerPoll.h"
#include "program/PowerUpCommands.h"

// The controller program: brings the front panel up in its fixed order (LCD
// and boot screen, command line, front-panel link, power-up key actions,
// model driver, view outbox, home timer, supervisor, view server, model
// connection), enters the mode chosen at power-up and polls the home timer.
class ControllerProgram {
public:
    static constexpr unsigned kSettleMs = 1000;
    static constexpr unsigned kLoopMs = 100;
    // How long the start waits for the power-up key events to be delivered.
    static constexpr unsigned kPowerUpDeliveryMs = 5000;

    // The waits and the clock, replaceable so that tests run without real time.
    struct Timing {
        std::function<void()> settle;   // after the front-panel link opens
        std::function<void()> loopPause; // one main-loop period
        std::function<void()> keyPoll;   // one power-up key poll
        TimeOfDay clock = systemTimeOfDay;
        // The main loop runs while this holds (for ever when empty); the
        // program's entry ends it on a stop signal.
        std::function<bool()> keepRunning;
    };

    static Timing realTiming();

    ControllerProgram(IPowerUpCommands& commands, Timing timing, std::ostream& out);

    // The program's exit status: 1 for the usage lines; 0 when the main loop
    // was told to stop.
    int Run(int argc, const char* const* argv);

private:
    IPowerUpCommands& m_commands;
    Timing m_timing;
    std::ostream& m_out;
};

#endif
