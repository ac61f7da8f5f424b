/*
 * Converts a stored gain to dB, to a fader position and back. toUnits and fromUnits are inverses
 * apart from truncation: both split at the same knee and use the same two scales, so these
 * constants must change together. The position methods work straight on the stored integer, so
 * equal fader travel means equal stored steps, not equal dB steps.
 */
#include "laws/DorrelGainControlLaw.h"

#include <cmath>
#include <utility>

#include "laws/LawConversions.h"
#include "laws/StandardFormatters.h"

namespace OV2 {

namespace {

// Where the linear dB part meets the logarithmic one: -10 dB.
constexpr int32_t KNEE_VALUE = -100000;
constexpr double KNEE_DB = -10.0;
constexpr double VALUES_PER_DB = 10000.0;
constexpr double VALUES_PER_DECADE = 200000.0;

} // namespace

DorrelGainControlLaw::DorrelGainControlLaw(OutValue<int32_t> minOut, OutValue<int32_t> maxOut)
    : DorrelControlLaw(dBFormatter(), MIN_VALUE, MAX_VALUE, std::move(minOut), std::move(maxOut))
{
    UnitsMarkStream(this) << 20 << 10 << -50 << -30 << -10 << -20 << -40 << -60 << -70;
    getFormat().setPrecision(2);
}

DorrelGainControlLaw::~DorrelGainControlLaw() = default;

double DorrelGainControlLaw::toUnits(const int32_t& value) const
{
    if (value >= KNEE_VALUE)
        return value / VALUES_PER_DB;
    // The distance below the knee sets the power of ten: -300000 lies 200000 below, one decade,
    // and gives -100 dB. At the knee the power is 1, so both parts meet at -10 dB.
    const double below = std::fabs(static_cast<double>(value) - KNEE_VALUE);
    return KNEE_DB * std::pow(10.0, below / VALUES_PER_DECADE);
}

double DorrelGainControlLaw::toNormalized(const int32_t& value, const int32_t& min, const int32_t& max) const
{
    if (value < min)
        return 0.0;
    if (value > max)
        return 1.0;
    // Widened first because the difference of two int32 limits can overflow. The tests above leave
    // a zero span only when value, min and max are equal, and 0 avoids dividing zero by zero.
    const double span = static_cast<double>(max) - static_cast<double>(min);
    if (span == 0.0)
        return 0.0;
    return (static_cast<double>(value) - static_cast<double>(min)) / span;
}

int32_t DorrelGainControlLaw::fromUnits(double units) const
{
    // Units that are no number take the bottom of the range, as in every law.
    if (std::isnan(units))
        return m_min;
    if (units < KNEE_DB) {
        // The ratio is above 1 here, so the logarithm is positive: -100 dB gives 1 decade and
        // stores -200000 - 100000 = -300000.
        const double decades = std::log10(std::fabs(units / KNEE_DB));
        return LawConversions::truncateToInt32(std::trunc(decades * -VALUES_PER_DECADE) + KNEE_VALUE);
    }
    return LawConversions::truncateToInt32(units * VALUES_PER_DB);
}

int32_t DorrelGainControlLaw::fromNormalized(double position, const int32_t& min, const int32_t& max,
                                             const int32_t&) const
{
    if (position == 0.0 || std::isnan(position))
        return hasMinOut() ? m_minOut.getValue() : min;
    const double lo = min;
    return LawConversions::truncateToInt32(lo + position * (static_cast<double>(max) - lo));
}

} // namespace OV2
