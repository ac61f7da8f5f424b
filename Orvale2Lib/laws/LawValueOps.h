#ifndef OV2_LAWVALUEOPS_H
#define OV2_LAWVALUEOPS_H

// Compile-time helpers shared by the typed-law sources only; not part of the
// laws' public surface.

#include <cmath>
#include <type_traits>

#include "values/PyxPayloads.h"
#include "values/PyxTypeTraits.h"
#include "values/ValueHelpers.h"

namespace OV2 {
namespace LawValueOps {

// Whether a law of T works through units (range check, positions, unit text).
template <class T> constexpr bool isNumerical() { return isNumericalType(PyxTypeCode<T>::value); }

// The payload types offer == and < only; these give T's own order.
template <class T> bool lessOrEqual(const T& a, const T& b) { return a < b || a == b; }

template <class T> bool greaterOrEqual(const T& a, const T& b) { return b < a || a == b; }

// A NaN compares false with everything, so a range check would let it pass.
template <class T> bool isNotANumber(const T& v)
{
    if constexpr (std::is_floating_point<T>::value)
        return std::isnan(v);
    else if constexpr (std::is_same<T, PyxUnits>::value || std::is_same<T, PyxPercent>::value)
        return std::isnan(v.value);
    else
        return false;
}

} // namespace LawValueOps
} // namespace OV2

#endif
