/*
 * Converts a stored integer to a position and back within the overlap of the caller's and the
 * law's limits, checking the out values before any scaling.
 */
#include "laws/DorrelControlLaw.h"

#include <algorithm>
#include <utility>

#include "laws/LawConversions.h"

namespace OV2 {

DorrelControlLaw::DorrelControlLaw(const UnitsFormatter& formatter, int32_t min, int32_t max, OutValue<int32_t> minOut,
                                   OutValue<int32_t> maxOut)
    : ControlLaw<int32_t>(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

DorrelControlLaw::~DorrelControlLaw() = default;

double DorrelControlLaw::toNormalized(const int32_t& value, const int32_t& min, const int32_t& max) const
{
    // An out value may lie outside the limits: -150001 under a minimum of -150000 would otherwise
    // scale to a position below 0.
    if (hasMinOut() && value == m_minOut.getValue())
        return 0.0;
    if (hasMaxOut() && value == m_maxOut.getValue())
        return 1.0;
    const int32_t lo = std::max(min, m_min);
    const int32_t hi = std::min(max, m_max);
    // Subtracted as doubles because the full range spans 4294967294, more than an int32_t holds.
    const double span = static_cast<double>(hi) - static_cast<double>(lo);
    // Equal limits would divide by zero.
    if (span == 0.0)
        return 0.0;
    return (static_cast<double>(value) - static_cast<double>(lo)) / span;
}

int32_t DorrelControlLaw::fromNormalized(double position, const int32_t& min, const int32_t& max, const int32_t&) const
{
    position = rangeCheckNormalized(position);
    if (position == 0.0 && hasMinOut())
        return m_minOut.getValue();
    if (position == 1.0 && hasMaxOut())
        return m_maxOut.getValue();
    const double lo = std::max(min, m_min);
    const double hi = std::min(max, m_max);
    // With limits 0 and 3, position 0.5 gives 1.5 + 0 + 0.5 = 2.
    return LawConversions::truncateToInt32(position * (hi - lo) + lo + 0.5);
}

} // namespace OV2
