// The model program on the host: the simulated DSP and codec stand on the
// board where the unit has its chips, then the program runs as on the unit.
#include <cstdio>
#include <cstdlib>

#include "program/Model.h"
#include "program/ModelArguments.h"
#include "sim/SimulatedCodec.h"
#include "sim/SimulatedDsp.h"
#include "system/MemoryArenas.h"
#include "system/StopSignals.h"

int main(int argc, char* argv[])
{
    Platform::useOneMemoryArena(); // before any thread starts
    // Before any other thread too: SIGTERM and SIGINT end the main loop, and
    // the model then ends in order, as on the node's shutdown request.
    Platform::catchStopSignals();
    // The DSP sits where the argument makes the driver look for it.
    Platform::SimulatedDsp::Options where;
    if (readModelArguments(argc, argv).spi1) {
        where.path = "/dev/spi1";
        where.chipSelect = 0;
    }
    static Platform::SimulatedDsp dsp(where);
    static Platform::SimulatedCodec codec;
    const int status = runModel(argc, argv);
    // After a fatal error the objects of the model may still refer to each
    // other in any state: end without running their destructors.
    std::fflush(nullptr);
    std::_Exit(status);
}
