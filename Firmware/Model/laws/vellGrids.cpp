/*
 * Holds the spacing tables and the arithmetic that moves a value along them. A caller takes one of
 * the shared grids, asks stepLimit for a cap, and gives vellStepBy a callback that picks a size
 * and makes one rounded step. The shared grids are built on first use and only point into the
 * constant arrays here.
 */
#include "laws/vellGrids.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "laws/LawConversions.h"
#include "values/ValueHelpers.h"

namespace OV2 {

namespace {

// Tying the second array's length to N + 1 makes the compiler reject a table without exactly one
// more size than bounds.
template <std::size_t N> constexpr vellGrid makeGrid(const float (&bounds)[N], const double (&sizes)[N + 1])
{
    return vellGrid{bounds, sizes, N};
}

// In this table and those below, each bound is a whole multiple of the size on either side, such
// as 4.2 = 28 * 0.15 = 21 * 0.2. Keep that when editing, or steps may jump over a bound.
const float frequencyBounds[] = {100.0f, 1000.0f, 10000.0f};
const double frequencySizes[] = {0.1, 1.0, 10.0, 100.0};

const float qBounds[] = {0.2f, 0.4f, 1.0f, 2.0f, 4.0f, 10.0f};
const double qSizes[] = {0.002, 0.004, 0.008, 0.02, 0.04, 0.08, 0.2};

const float slopeBounds[] = {4.2f, 6.0f, 10.5f};
const double slopeSizes[] = {0.15, 0.2, 0.3, 0.5};

const float ratioBounds[] = {2.0f, 4.0f, 15.0f};
const double ratioSizes[] = {0.1, 0.2, 1.0, 5.0};

const float longTimeBounds[] = {60.0f, 300.0f};
const double longTimeSizes[] = {1.0, 5.0, 60.0};

} // namespace

double vellGrid::sizeAt(float value) const
{
    // The first bound above the value wins, so bounds must ascend. At exactly 1000 on the
    // frequency grid this gives 10, while sizeBelow gives 1.
    for (std::size_t i = 0; i < boundCount; ++i) {
        if (value < bounds[i])
            return sizes[i];
    }
    return sizes[boundCount];
}

double vellGrid::sizeBelow(float value) const
{
    for (std::size_t i = 0; i < boundCount; ++i) {
        if (value <= bounds[i])
            return sizes[i];
    }
    return sizes[boundCount];
}

std::int64_t vellGrid::stepLimit(float value, float min, float max) const
{
    if (!std::isfinite(value) || !std::isfinite(min) || !std::isfinite(max))
        return INT64_MAX;
    const double low = std::min({double(value), double(min), double(max)});
    const double high = std::max({double(value), double(min), double(max)});
    // Grid points per interval of the grid that the span touches, plus one
    // for the part of a step where the interval begins or ends.
    double points = 0.0;
    for (std::size_t i = 0; i <= boundCount; ++i) {
        const double start = i == 0 ? low : std::max(low, double(bounds[i - 1]));
        const double end = i == boundCount ? high : std::min(high, double(bounds[i]));
        // An interval outside the span has its end before its start and adds nothing. A uniform
        // size of 0.1 over -200 to 200 gives 4001 points and a limit of 8004.
        if (end >= start)
            points += std::ceil((end - start) / sizes[i]) + 1.0;
    }
    const double limit = 2.0 * points + 2.0;
    // Checked before the cast, as converting a double too large for the integer type is undefined.
    return limit < 1e18 ? static_cast<std::int64_t>(limit) : INT64_MAX;
}

std::int64_t vellStepLimit(float value, float min, float max, double size)
{
    // Holds the address of a parameter, so this grid must not outlive the call. With no bounds,
    // the null pointer is never read.
    const vellGrid uniform{nullptr, &size, 0};
    return uniform.stepLimit(value, min, max);
}

const vellGrid& vellGrid::frequency()
{
    static const vellGrid grid = makeGrid(frequencyBounds, frequencySizes);
    return grid;
}

const vellGrid& vellGrid::q()
{
    static const vellGrid grid = makeGrid(qBounds, qSizes);
    return grid;
}

const vellGrid& vellGrid::slope()
{
    static const vellGrid grid = makeGrid(slopeBounds, slopeSizes);
    return grid;
}

const vellGrid& vellGrid::ratio()
{
    static const vellGrid grid = makeGrid(ratioBounds, ratioSizes);
    return grid;
}

const vellGrid& vellGrid::longTime()
{
    static const vellGrid grid = makeGrid(longTimeBounds, longTimeSizes);
    return grid;
}

float vellStepInFloat(float value, float size, int direction)
{
    const float moved = value + static_cast<float>(direction) * size;
    const float steps = moved / size;
    const float whole = LawConversions::toFloat(OV2::round(steps));
    return whole * size;
}

float vellStepInDouble(float value, double size, int direction)
{
    using LawConversions::toFloat;
    const float moved = toFloat(value + direction * size);
    const float steps = toFloat(moved / size);
    const float whole = toFloat(OV2::round(steps));
    return toFloat(whole * size);
}

std::int64_t vellStepBy(int steps, std::int64_t limit, float& value, const std::function<float(float, int)>& oneStep)
{
    const int direction = steps > 0 ? 1 : -1;
    // Widened before negating, because the lowest int has no positive counterpart. Zero steps
    // leave the value untouched.
    const std::int64_t wanted = steps > 0 ? static_cast<std::int64_t>(steps) : -static_cast<std::int64_t>(steps);
    const std::int64_t count = std::min(wanted, limit);
    for (std::int64_t i = 0; i < count; ++i) {
        const float next = oneStep(value, direction);
        // Once the value no longer moves, no later step moves it either.
        const bool stuck = next == value || (std::isnan(next) && std::isnan(value));
        value = next;
        if (stuck)
            return i + 1;
    }
    return count;
}

} // namespace OV2
