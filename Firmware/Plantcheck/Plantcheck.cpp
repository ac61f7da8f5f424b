// The factory audio test on the host: the simulated DSP stands on the board
// where the unit has its chip (the first SPI controller, chip select 1), then
// the program runs as on the unit. Leaving it destroys the driver, which
// stops the dspcmd console.
#include "dsplink/DSPDriver.h"
#include "program/AudioTest.h"
#include "sim/SimulatedDsp.h"

int main(int argc, char* argv[])
{
    static Platform::SimulatedDsp dsp;
    return Plantcheck::runAudioTest(argc, argv, *Plantcheck::DSPDriver::GetInstance());
}
