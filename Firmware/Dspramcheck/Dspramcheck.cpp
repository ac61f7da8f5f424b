// The DSP memory test on the host: the simulated DSP stands on the board where
// the unit has its chip (the first SPI controller, chip select 1), then the
// program runs as on the unit.
#include "program/MemoryTest.h"
#include "sim/SimulatedDsp.h"

int main(int argc, char* argv[])
{
    static Platform::SimulatedDsp dsp;
    return Dspramcheck::runMemoryTest(argc, argv);
}
