/*
 * Converts between stored logarithms and units by a power of ten one way and a decimal logarithm
 * the other. The speed law overrides both directions to move between the logarithm's milliseconds
 * and the seconds it shows, so the two overrides must keep the same factor.
 */
#include "laws/DorrelLogControlLaw.h"

#include <cmath>
#include <utility>

#include "laws/LawConversions.h"
#include "laws/StandardFormatters.h"

namespace OV2 {

namespace {

constexpr double LOG_VALUES_PER_DECADE = 1000000.0;
constexpr double MILLISECONDS_PER_SECOND = 1000.0;

// Shared by both fromUnits methods. The result is not clamped to the law's min and max, and the
// fraction is dropped: 0.5 units give -301029.
int32_t logarithmValue(double units)
{
    // Also catches NaN.
    if (!(units > 0.0))
        return DorrelLogControlLaw::NO_LOGARITHM;
    return LawConversions::truncateToInt32(std::log10(units) * LOG_VALUES_PER_DECADE);
}

} // namespace

DorrelLogControlLaw::DorrelLogControlLaw(const UnitsFormatter& formatter, int32_t min, int32_t max,
                                         OutValue<int32_t> minOut, OutValue<int32_t> maxOut)
    : DorrelControlLaw(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

DorrelLogControlLaw::~DorrelLogControlLaw() = default;

double DorrelLogControlLaw::toUnits(const int32_t& value) const { return std::pow(10.0, value / LOG_VALUES_PER_DECADE); }

int32_t DorrelLogControlLaw::fromUnits(double units) const { return logarithmValue(units); }

DorrelSpeedControlLaw::DorrelSpeedControlLaw() : DorrelSpeedControlLaw(FULL_MIN, FULL_MAX) {}

DorrelSpeedControlLaw::DorrelSpeedControlLaw(int32_t min, int32_t max)
    : DorrelLogControlLaw(secondsFormatter(), min, max)
{
}

DorrelSpeedControlLaw::~DorrelSpeedControlLaw() = default;

double DorrelSpeedControlLaw::toUnits(const int32_t& value) const
{
    // A stored 1000000 is 10 ms and returns 0.01 s; fromUnits multiplies by the same 1000 before
    // taking the logarithm.
    return std::pow(10.0, value / LOG_VALUES_PER_DECADE) / MILLISECONDS_PER_SECOND;
}

int32_t DorrelSpeedControlLaw::fromUnits(double units) const { return logarithmValue(units * MILLISECONDS_PER_SECOND); }

} // namespace OV2
