// The LCD test on the host: the simulated LCD stands on the board where the
// unit has its controller (the second SPI controller, chip select 3), then
// the program runs as on the unit, until it is killed.
#include "program/LcdTest.h"
#include "sim/SimulatedLcd.h"

int main(int argc, char* argv[])
{
    static Platform::SimulatedLcd lcd;
    return Lcdprobe::runLcdTest(argc, argv, [] { return true; });
}
