// Pelko_Controller ViewHost ViewPort ModelHost ModelPort: the front panel's
// program beside the model program.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "program/ControllerProgram.h"
#include "program/PowerUpCommands.h"
#include "sim/SimulatedLcd.h"
#include "system/StopSignals.h"

namespace {

// Where the program stands for a stop signal: still starting (nothing of
// the panel's is pending yet, and a start-up wait, for the model say, may
// last), in its main loop, or ending at once.
enum Phase : int { Starting, Looping, EndingAtOnce };
std::atomic<int> phase{Starting};

} // namespace

int main(int argc, char** argv)
{
    // SIGTERM and SIGINT: during the start-up the program ends at once;
    // once the main loop runs, the loop ends and the program tears down in
    // order, so that the mode leaves its state as a key would and saves
    // what it saves then (the utility menu's settings).
    Platform::catchStopSignals([](int) {
        int starting = Starting;
        if (phase.compare_exchange_strong(starting, EndingAtOnce)) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
    // The LCD stands on the board where the unit has its display.
    static Platform::SimulatedLcd lcd;
    PlatformPowerUpCommands commands;
    ControllerProgram::Timing timing = ControllerProgram::realTiming();
    timing.keepRunning = [] {
        int starting = Starting;
        phase.compare_exchange_strong(starting, Looping);
        return phase.load() == Looping && Platform::stopSignalReceived() == 0;
    };
    ControllerProgram program(commands, std::move(timing), std::cout);
    const int status = program.Run(argc, argv);
    // The threads of the panel link, the LCD and the model connection may
    // still run: end without the destructors of the objects they use.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
