#ifndef PLATFORM_SIMCHIRPMEASURE_H
#define PLATFORM_SIMCHIRPMEASURE_H

#include <functional>
#include <vector>

namespace Platform {

class SimRoom;

// What the measurement microphone makes of one chirp of the simulated DSP's
// measuring blocks: the chirp sweeps its band on a log scale, so the level it
// reports is the median of the levels at points spread evenly over the log of
// the frequency (a narrow room mode or dip does not move it), with the
// room's background noise added.

// The frequencies of a chirp over the band, evenly spread on a log scale.
std::vector<double> simChirpPoints(double lowHz, double highHz, int count);

// dB of an amplitude; the floor for none.
double simDb(double amplitude);
// The level of two uncorrelated signals together, dB.
double simPowerSum(double aDb, double bDb);
double simMedian(std::vector<double> values);

struct SimChirpReading {
    double noiseDb = -120.0;
    double signalDb = -120.0; // the chirp with the noise under it
    double peakDb = -120.0;   // the chirp's loudest point alone
    bool clip = false;
};

// One chirp at the gain (dB): `heard` gives the amplitude at the microphone
// of amplitude 1 of the chirp at a frequency. The room gives the noise (the
// next of its values) and the microphone: a missing one hears nothing at
// all, a clipping one clips, and so does any chirp whose loudest point
// reaches full scale.
SimChirpReading simMeasureChirp(SimRoom& room, double lowHz, double highHz, double gainDb,
                                const std::function<double(double hz)>& heard);

// The floor of every level the simulated DSP reports, dB.
constexpr double kSimFloorDb = -120.0;

} // namespace Platform

#endif
