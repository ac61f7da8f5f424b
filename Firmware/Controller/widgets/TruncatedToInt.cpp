/*
 * Tests NaN first, because it fails both limit comparisons and would otherwise reach the cast;
 * -2.9 gives -2.
 */
#include "widgets/TruncatedToInt.h"

#include <climits>
#include <cmath>

int TruncatedToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
