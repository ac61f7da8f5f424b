/*
 * Supplies the step methods of the laws, all of which run through vellStepBy with a cap derived
 * from the caller's range. The frequency, Q and slope laws share stepOnGrid and differ only in the
 * grid they pass, the 0.1 law uses one fixed size, and the ratio law adds a jump at its top. The
 * size is looked up again for every single step, so one call can cross several intervals.
 */
#include "laws/vellStepControlLaws.h"

#include <utility>

#include "laws/vellGrids.h"

namespace OV2 {

namespace {

constexpr double LINEAR_STEP = 0.1;

void stepOnGrid(const vellGrid& grid, int steps, float min, float max, float& value)
{
    // Two steps up from 99.9 on the frequency grid give 100 and then 101. Capturing the grid by
    // reference is fine, since the callback is used only during this call.
    vellStepBy(steps, grid.stepLimit(value, min, max), value, [&grid](float v, int direction) {
        // The direction decides which side's size applies at a bound. Taking sizeAt for a step
        // down from 1000 would give 990 and skip 999.
        const double size = direction > 0 ? grid.sizeAt(v) : grid.sizeBelow(v);
        return vellStepInFloat(v, static_cast<float>(size), direction);
    });
}

} // namespace

vellControlLaw<float>::vellControlLaw(const UnitsFormatter& formatter, float min, float max, OutValue<float> minOut,
                                      OutValue<float> maxOut)
    : ControlLaw<float>(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

vellControlLaw<float>::~vellControlLaw() = default;

void vellControlLaw<float>::step(int steps, const float& min, const float& max, bool, bool, float& value) const
{
    // An off-grid value is rounded as it moves: 0.26 goes up to 0.4, not 0.36.
    vellStepBy(steps, vellStepLimit(value, min, max, LINEAR_STEP), value,
               [](float v, int direction) { return vellStepInDouble(v, LINEAR_STEP, direction); });
}

vellLogControlLaw<float>::vellLogControlLaw(const UnitsFormatter& formatter, float min, float max,
                                            OutValue<float> minOut, OutValue<float> maxOut)
    : LogControlLaw<float>(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

vellLogControlLaw<float>::~vellLogControlLaw() = default;

void vellLogControlLaw<float>::step(int steps, const float& min, const float& max, bool, bool, float& value) const
{
    // Steps are even in the value itself within an interval, not in its position on the
    // logarithmic scale.
    stepOnGrid(vellGrid::frequency(), steps, min, max, value);
}

vellQControlLaw<float>::vellQControlLaw(const UnitsFormatter& formatter, float min, float max, OutValue<float> minOut,
                                        OutValue<float> maxOut)
    : ControlLaw<float>(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

vellQControlLaw<float>::~vellQControlLaw() = default;

void vellQControlLaw<float>::step(int steps, const float& min, const float& max, bool, bool, float& value) const
{
    stepOnGrid(vellGrid::q(), steps, min, max, value);
}

vellSlopeControlLaw<float>::vellSlopeControlLaw(const UnitsFormatter& formatter, float min, float max,
                                                OutValue<float> minOut, OutValue<float> maxOut)
    : ControlLaw<float>(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

vellSlopeControlLaw<float>::~vellSlopeControlLaw() = default;

void vellSlopeControlLaw<float>::step(int steps, const float& min, const float& max, bool, bool, float& value) const
{
    stepOnGrid(vellGrid::slope(), steps, min, max, value);
}

vellRatioControlLaw::vellRatioControlLaw(const UnitsFormatter& formatter, float min, float max, OutValue<float> minOut,
                                         OutValue<float> maxOut)
    : ControlLaw<float>(formatter, min, max, std::move(minOut), std::move(maxOut))
{
}

vellRatioControlLaw::~vellRatioControlLaw() = default;

void vellRatioControlLaw::step(int steps, const float& min, const float& max, bool, bool, float& value) const
{
    const vellGrid& grid = vellGrid::ratio();
    vellStepBy(steps, grid.stepLimit(value, min, max), value, [&grid](float v, int direction) {
        if (direction > 0) {
            // From 36 a step gives 40, and the next one 100. A further step returns 100 again,
            // which vellStepBy sees as no movement and stops.
            if (v >= TOP_STEP)
                return INFINITE_RATIO;
            return vellStepInFloat(v, static_cast<float>(grid.sizeAt(v)), direction);
        }
        // The comparison is strict, so 100 drops to 40, while exactly 40 goes on to the grid and
        // becomes 35.
        if (v > TOP_STEP)
            return TOP_STEP;
        return vellStepInFloat(v, static_cast<float>(grid.sizeBelow(v)), direction);
    });
}

} // namespace OV2
