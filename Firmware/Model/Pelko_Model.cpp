// The model program on the host: the simulated DSP and codec stand on the
// board where the unit has its chips, then the program runs as on the unit.
#include <cstdio>
#include <cstdlib>

#include "program/Model.h"
#include "sim/SimulatedCodec.h"
#include "sim/SimulatedDsp.h"

int main(int argc, char* argv[])
{
    static Platform::SimulatedDsp dsp;
    static Platform::SimulatedCodec codec;
    const int status = runModel(argc, argv);
    // After a fatal error the objects of the model may still refer to each
    // other in any state: end without running their destructors.
    std::fflush(nullptr);
    std::_Exit(status);
}
