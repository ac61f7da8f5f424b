#include "laws/LogControlLaw.h"

#include <cmath>
#include <utility>

namespace OV2 {

LogControlLaw<float>::LogControlLaw(const UnitsFormatter& formatter, float min, float max, OutValue<float> minOut,
                                    OutValue<float> maxOut)
    : ControlLaw<float>(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

LogControlLaw<float>::~LogControlLaw() = default;

float LogControlLaw<float>::limitToRange(float limit) const
{
    if (!(limit > m_min))
        return m_min;
    if (!(limit < m_max))
        return m_max;
    return limit;
}

double LogControlLaw<float>::toNormalized(const float& value, const float& min, const float& max) const
{
    const float lo = limitToRange(min);
    const float hi = limitToRange(max);
    if (hasMinOut() && value == m_minOut.getValue())
        return 0.0;
    if (hasMaxOut() && value == m_maxOut.getValue())
        return 1.0;

    const double unitsHi = toUnits(hi);
    if (!(unitsHi > 0.0))
        return ControlLaw<float>::toNormalized(value, lo, hi);
    double unitsLo = toUnits(lo);
    const bool floored = !(unitsLo > 0.0);
    if (floored)
        unitsLo = unitsHi * FLOOR_RATIO;

    const double a = std::log10(unitsLo);
    const double span = std::log10(unitsHi) - a;
    if (span == 0.0)
        return 0.0;
    const double units = toUnits(value);
    // Values with no logarithm lie below the scale. With the floor standing
    // in for the lower end, everything from that end up to the floor is the
    // bottom of the travel, not a position below it.
    if (!(units > 0.0) || (floored && units <= unitsLo))
        return unitsLo < unitsHi ? 0.0 : 1.0;
    const double position = (std::log10(units) - a) / span;
    return std::isfinite(position) ? position : 0.0;
}

float LogControlLaw<float>::fromNormalized(double position, const float& min, const float& max,
                                           const float& current) const
{
    position = rangeCheckNormalized(position);
    const float lo = limitToRange(min);
    const float hi = limitToRange(max);
    if (position == 0.0 && hasMinOut())
        return m_minOut.getValue();
    if (position == 1.0 && hasMaxOut())
        return m_maxOut.getValue();

    const double unitsHi = toUnits(hi);
    if (!(unitsHi > 0.0))
        return ControlLaw<float>::fromNormalized(position, lo, hi, current);
    const double unitsLo = toUnits(lo);
    if (!(unitsLo > 0.0)) {
        // The floor stands in for the lower end inside the scale; the end
        // itself stays reachable.
        if (position == 0.0)
            return fromUnits(unitsLo);
    }
    const double a = std::log10(unitsLo > 0.0 ? unitsLo : unitsHi * FLOOR_RATIO);
    const double b = std::log10(unitsHi);
    return fromUnits(std::pow(10.0, a + position * (b - a)));
}

} // namespace OV2
