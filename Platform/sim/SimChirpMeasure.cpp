/*
 * Works out what the room's microphone reports of a chirp: simMeasureChirp samples the band at 64
 * points, takes the median level and adds the noise as power.
 */
#include "sim/SimChirpMeasure.h"

#include <algorithm>
#include <cmath>

#include "sim/SimRoom.h"

namespace Platform {

std::vector<double> simChirpPoints(double lowHz, double highHz, int count)
{
    lowHz = std::max(lowHz, 1.0);
    highHz = std::max(highHz, lowHz);
    std::vector<double> points;
    if (count < 2 || highHz == lowHz) {
        points.push_back(lowHz);
        return points;
    }
    // Equal steps of the logarithm: 100 to 10000 Hz in 3 points gives 100, 1000 and 10000.
    const double ratio = std::log(highHz / lowHz);
    for (int i = 0; i < count; ++i)
        points.push_back(lowHz * std::exp(ratio * i / (count - 1)));
    return points;
}

double simDb(double amplitude)
{
    return amplitude > 0 ? std::max(20.0 * std::log10(amplitude), kSimFloorDb) : kSimFloorDb;
}

// Adds powers, not decibels: -60 and -60 make about -57.
double simPowerSum(double aDb, double bDb)
{
    return 10.0 * std::log10(std::pow(10.0, aDb / 10.0) + std::pow(10.0, bDb / 10.0));
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value, index
// 32 of 64.
double simMedian(std::vector<double> values)
{
    if (values.empty())
        return kSimFloorDb;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    return values[middle];
}

SimChirpReading simMeasureChirp(SimRoom& room, double lowHz, double highHz, double gainDb,
                                const std::function<double(double hz)>& heard)
{
    room.refresh();
    SimChirpReading reading;
    // Taken before the microphone is asked for, so a missing one uses up a noise value too.
    const double noise = room.takeNoise();
    if (!room.hears())
        return reading;
    std::vector<double> levels;
    for (double hz : simChirpPoints(lowHz, highHz, 64))
        levels.push_back(gainDb + simDb(heard(hz)));
    const double chirp = simMedian(levels);
    reading.noiseDb = noise;
    reading.peakDb = *std::max_element(levels.begin(), levels.end());
    reading.signalDb = simPowerSum(chirp, noise);
    reading.clip = room.clips() || reading.peakDb >= 0.0;
    return reading;
}

} // namespace Platform
