// Pelko_Controller ViewHost ViewPort ModelHost ModelPort: the front panel's
// program beside the model program.
#include <iostream>

#include "program/ControllerProgram.h"
#include "program/PowerUpCommands.h"
#include "sim/SimulatedLcd.h"

int main(int argc, char** argv)
{
    // The LCD stands on the board where the unit has its display.
    static Platform::SimulatedLcd lcd;
    PlatformPowerUpCommands commands;
    ControllerProgram program(commands, ControllerProgram::realTiming(), std::cout);
    return program.Run(argc, argv);
}
