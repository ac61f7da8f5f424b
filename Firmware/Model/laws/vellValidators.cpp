/*
 * Provides validators that adjust a value in place and report whether they changed it. The
 * snapping ones convert the value to the law's units, round to a multiple of a grid size and
 * convert back, differing in how they choose that size; IllegalRange moves values out of a
 * forbidden span. None of them looks at the caller's minimum or maximum, so holding the range is
 * left to others.
 */
#include "laws/vellValidators.h"

#include <cmath>

#include "laws/vellGrids.h"
#include "values/ValueHelpers.h"

namespace OV2 {

namespace {

constexpr double RATIO_TOP_STEP = 40.0;
constexpr double RATIO_INFINITE = 100.0;
constexpr double RATIO_HALFWAY = 70.0;

// Whether the value changed; a NaN that stays NaN counts as unchanged.
bool replace(float& value, float next)
{
    const bool changed = !(next == value) && !(std::isnan(next) && std::isnan(value));
    value = next;
    return changed;
}

bool snap(const ControlLaw<float>& law, float& value, double grid)
{
    // Rounding happens in units, but the grid validators choose their size by the stored value, so
    // those suit laws where the two agree. The grid is a divisor and must not be 0.
    const double units = law.toUnits(value);
    return replace(value, law.fromUnits(OV2::round(units / grid) * grid));
}

} // namespace

SnapUnits<float>::SnapUnits(double grid) : m_grid(grid) {}

bool SnapUnits<float>::validate(const ControlLaw<float>& law, const float&, const float&, bool, bool,
                                float& value) const
{
    return snap(law, value, m_grid);
}

IllegalRange<float>::IllegalRange(float low, float high, int32_t mode) : m_low(low), m_high(high), m_mode(mode) {}

bool IllegalRange<float>::validate(const ControlLaw<float>&, const float&, const float&, bool, bool, float& value) const
{
    // Both ends are allowed values. NaN fails the comparisons and is left alone.
    if (!(m_low < value && value < m_high))
        return false;
    switch (m_mode) {
    case ToLow: value = m_low; return true;
    case ToHigh: value = m_high; return true;
    // A tie goes to the upper end: 5 between 0 and 10 becomes 10.
    case ToNearer: value = (value - m_low) < (m_high - value) ? m_low : m_high; return true;
    default: return false;
    }
}

bool SnapvellFrequencyUnits<float>::validate(const ControlLaw<float>& law, const float&, const float&, bool, bool,
                                             float& value) const
{
    // 1004 snaps to 1000 with size 10, and 999.6 also reaches 1000 with size 1.
    return snap(law, value, vellGrid::frequency().sizeAt(value));
}

bool SnapvellQUnits<float>::validate(const ControlLaw<float>& law, const float&, const float&, bool, bool,
                                     float& value) const
{
    return snap(law, value, vellGrid::q().sizeAt(value));
}

bool SnapvellSlopeUnits<float>::validate(const ControlLaw<float>& law, const float&, const float&, bool, bool,
                                         float& value) const
{
    return snap(law, value, vellGrid::slope().sizeAt(value));
}

bool SnapvellRatioUnits<float>::validate(const ControlLaw<float>& law, const float&, const float&, bool, bool,
                                         float& value) const
{
    // From 40 up there are just two results: 69 becomes 40, and 70 becomes 100. Below that the
    // grid applies, so 39 rounds to 40.
    if (value >= static_cast<float>(RATIO_TOP_STEP)) {
        const double units = law.toUnits(value);
        return replace(value, law.fromUnits(units < RATIO_HALFWAY ? RATIO_TOP_STEP : RATIO_INFINITE));
    }
    return snap(law, value, vellGrid::ratio().sizeAt(value));
}

bool SnapvellFloatTypeUnits<float>::validate(const ControlLaw<float>& law, const float&, const float&, bool, bool,
                                             float& value) const
{
    return snap(law, value, 1.0);
}

} // namespace OV2
