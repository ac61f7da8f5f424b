/*
 * Turns a float reading into a display amount whose whole part can be negated without overflow.
 */
#include "menus/wizard/WizardMeterAmount.h"

#include <cmath>
#include <limits>

WizardMeterAmount WizardMeterAmount::Of(float reading)
{
    if (!std::isfinite(reading))
        return WizardMeterAmount{0.0f, 0};
    // A double holds 2147483647 exactly, while a float would round it to 2147483648. The limits
    // are tested before the cast because converting an out-of-range value to int is undefined.
    const double largest = static_cast<double>(std::numeric_limits<int>::max());
    const double rounded = std::round(static_cast<double>(reading));
    if (rounded >= largest)
        return WizardMeterAmount{reading, std::numeric_limits<int>::max()};
    if (rounded <= -largest)
        return WizardMeterAmount{reading, -std::numeric_limits<int>::max()};
    return WizardMeterAmount{reading, static_cast<int>(rounded)};
}
