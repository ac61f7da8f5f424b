/*
 * Keeps a time in seconds on the long-time grid, both when it is validated and when it is stepped,
 * and prints it as whole minutes and seconds. Stepping ignores the range, so limits take effect
 * only through validateValue.
 */
#include "laws/vellLongTimeControlLaw.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "laws/LawConversions.h"
#include "laws/StandardFormatters.h"
#include "laws/vellGrids.h"
#include "values/ValueHelpers.h"

namespace OV2 {

vellLongTimeControlLaw::vellLongTimeControlLaw() : LogControlLaw<float>(secondsFormatter(), 0.0f, MAX_VALUE)
{
    getFormat().setPrecision(1);
}

vellLongTimeControlLaw::~vellLongTimeControlLaw() = default;

bool vellLongTimeControlLaw::validateValue(const float& min, const float& max, bool useMinOut, bool useMaxOut,
                                           float& value) const
{
    const float original = value;
    ControlLaw<float>::validateValue(min, max, useMinOut, useMaxOut, value);
    // The size is chosen after the base class has adjusted the value: 63 snaps to 65, and 320 to
    // 300.
    const double grid = vellGrid::longTime().sizeAt(value);
    value = fromUnits(OV2::round(toUnits(value) / grid) * grid);
    // Compares with the value as it came in, so a change by either stage counts.
    return !(value == original);
}

void vellLongTimeControlLaw::step(int steps, const float&, const float&, bool, bool, float& value) const
{
    if (steps == 0)
        return;
    const vellGrid& grid = vellGrid::longTime();
    const int direction = steps > 0 ? 1 : -1;
    // From exactly 60 a step up gives 65 and a step down 59.
    const double size = direction > 0 ? grid.sizeAt(value) : grid.sizeBelow(value);
    value = vellStepInFloat(value, static_cast<float>(size), direction);
}

PyxString vellLongTimeControlLaw::toString(const float& value, const float&, const float&, bool, bool,
                                           const ControlLawStringFormat&) const
{
    // Held at the 32-bit range: times beyond it print as the largest count.
    const uint32_t minutes = LawConversions::truncateToUInt32(value / 60.0);
    // Fractions are dropped: 125.9 prints as "2m 5s".
    const uint32_t seconds = LawConversions::truncateToUInt32(value) % 60;
    std::string text;
    if (minutes != 0)
        text = std::to_string(minutes) + "m ";
    return text + std::to_string(seconds) + "s";
}

float vellLongTimeControlLaw::fromString(const PyxString& text) const { return ControlLaw<float>::fromString(text); }

} // namespace OV2
