/*
 * Computes filter gains at one frequency from closed formulas, without any state.
 */
#include "sim/SimFilterShapes.h"

#include <algorithm>
#include <cmath>

namespace Platform {

double simCrossoverMagnitude(bool highPass, double cornerHz, int shape, double hz)
{
    if (cornerHz <= 0 || hz <= 0)
        return highPass ? 1.0 : 0.0;
    // Turns both directions into one ratio that grows into the stop band, so a single formula
    // serves both.
    const double x = highPass ? cornerHz / hz : hz / cornerHz;
    shape = std::clamp(shape, 0, 11);
    if (shape < 8) {
        const int order = shape + 1;
        return 1.0 / std::sqrt(1.0 + std::pow(x, 2.0 * order));
    }
    // Linkwitz-Riley: a Butterworth of half the order, twice; -6 dB at the corner.
    const int order = 2 * (shape - 7);
    return 1.0 / (1.0 + std::pow(x, order));
}

double simPeakingMagnitude(double centreHz, double gainDb, double q, double hz)
{
    if (centreHz <= 0 || hz <= 0 || q <= 0)
        return 1.0;
    // The square root of the linear gain: at the centre the result is a * a, so -9 dB gives about
    // 0.355.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double x = hz / centreHz;
    const double real = (1.0 - x * x) * (1.0 - x * x);
    const double numerator = real + (x * a / q) * (x * a / q);
    const double denominator = real + (x / (a * q)) * (x / (a * q));
    return std::sqrt(numerator / denominator);
}

} // namespace Platform
