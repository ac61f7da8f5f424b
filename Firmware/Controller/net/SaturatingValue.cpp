/*
 * Reads a text into a value of the requested type; integers pass through one wide floating-point
 * number that is clamped before it is narrowed.
 */
#include "net/SaturatingValue.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace Junctra {

namespace {

template <class T> OV2::PyxValue saturated(long double number)
{
    // NaN compares false with both limits and would otherwise reach the cast, which is undefined
    // for it.
    if (std::isnan(number))
        return OV2::PyxValue(T(0));
    if (number <= static_cast<long double>(std::numeric_limits<T>::min()))
        return OV2::PyxValue(std::numeric_limits<T>::min());
    // Where long double is no wider than double, the 64-bit maximum rounds up to 2^63; >= stops
    // that number too, which the cast could not hold.
    if (number >= static_cast<long double>(std::numeric_limits<T>::max()))
        return OV2::PyxValue(std::numeric_limits<T>::max());
    return OV2::PyxValue(static_cast<T>(number));
}

} // namespace

OV2::PyxValue reportedValue(OV2::PyxDataType type, const OV2::PyxString& text)
{
    const long double number = std::strtold(text.c_str(), nullptr); // 0 when no number leads
    // As PyxUByte, "300" gives 255, "-3" gives 0 and "12.7" gives 12.
    switch (type) {
    case OV2::PyxByte: return saturated<int8_t>(number);
    case OV2::PyxUByte: return saturated<uint8_t>(number);
    case OV2::PyxWord: return saturated<int16_t>(number);
    case OV2::PyxUWord: return saturated<uint16_t>(number);
    case OV2::PyxLong: return saturated<int32_t>(number);
    case OV2::PyxULong: return saturated<uint32_t>(number);
    case OV2::PyxLong64: return saturated<int64_t>(number);
    case OV2::PyxULong64: return saturated<uint64_t>(number);
    default: {
        OV2::PyxValue value(type);
        value.fromString(text);
        return value;
    }
    }
}

} // namespace Junctra
