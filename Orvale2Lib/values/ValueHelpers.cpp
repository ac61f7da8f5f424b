#include "values/ValueHelpers.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "values/PyxTypeFactory.h"

namespace OV2 {

namespace {

// Truncates toward zero and saturates into I; NaN gives 0. The bounds are
// compared as doubles first so that no out-of-range conversion ever happens.
template <class I> I saturate(double x)
{
    if (std::isnan(x))
        return 0;
    constexpr I lo = std::numeric_limits<I>::min();
    constexpr I hi = std::numeric_limits<I>::max();
    if (x <= static_cast<double>(lo))
        return lo;
    // (double)hi may round up past hi (64-bit types), hence >=.
    if (x >= static_cast<double>(hi))
        return hi;
    return static_cast<I>(x);
}

template <class I> I roundToInteger(double x) { return saturate<I>(OV2::round(x)); }

} // namespace

double toDouble(int8_t v) { return v; }
double toDouble(uint8_t v) { return v; }
double toDouble(int16_t v) { return v; }
double toDouble(uint16_t v) { return v; }
double toDouble(int32_t v) { return v; }
double toDouble(uint32_t v) { return v; }
double toDouble(float v) { return v; }
double toDouble(double v) { return v; }
double toDouble(int64_t v) { return static_cast<double>(v); }
double toDouble(uint64_t v) { return static_cast<double>(v); }
double toDouble(const PyxBlock&) { return 0.0; }
double toDouble(const PyxString&) { return 0.0; }
double toDouble(const char*) { return 0.0; }
double toDouble(PyxUnits v) { return v.value; }
double toDouble(PyxPercent v) { return v.value; }
double toDouble(PyxError v) { return v.code; }

void fromDouble(double x, int8_t& v) { v = roundToInteger<int8_t>(x); }
void fromDouble(double x, uint8_t& v) { v = roundToInteger<uint8_t>(x); }
void fromDouble(double x, int16_t& v) { v = roundToInteger<int16_t>(x); }
void fromDouble(double x, uint16_t& v) { v = roundToInteger<uint16_t>(x); }
void fromDouble(double x, int32_t& v) { v = roundToInteger<int32_t>(x); }
void fromDouble(double x, uint32_t& v) { v = roundToInteger<uint32_t>(x); }
void fromDouble(double x, int64_t& v) { v = roundToInteger<int64_t>(x); }
void fromDouble(double x, uint64_t& v) { v = roundToInteger<uint64_t>(x); }

void fromDouble(double x, float& v)
{
    // Converting a double outside the float range is undefined in C++, so the
    // IEEE result is spelt out: up to half a step past the largest float rounds
    // back to it, beyond that lies infinity.
    const double largest = static_cast<double>(FLT_MAX);
    const double halfStep = std::ldexp(1.0, 103);
    const double magnitude = std::fabs(x);
    if (magnitude > largest) {
        const float limit = magnitude < largest + halfStep ? FLT_MAX : std::numeric_limits<float>::infinity();
        v = x < 0 ? -limit : limit;
    } else {
        v = static_cast<float>(x);
    }
}

void fromDouble(double x, double& v) { v = x; }
void fromDouble(double, PyxBlock&) {}
void fromDouble(double, PyxString&) {}
void fromDouble(double, const char*) {}
void fromDouble(double x, PyxUnits& v) { v.value = x; }
void fromDouble(double x, PyxPercent& v) { v.value = x; }

void fromDouble(double x, PyxError& v) { v.code = truncateToUInt32(x); }

int32_t truncateToInt32(double x) { return saturate<int32_t>(x); }

uint32_t truncateToUInt32(double x) { return saturate<uint32_t>(x); }

double round(double x) { return x > 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); }

double fromDbs(double dB) { return std::pow(10.0, dB / 20.0); }

double toDbs(double ratio) { return 20.0 * std::log10(ratio); }

const char* getDataTypeName(PyxDataType code)
{
    try {
        return getTypeFactory(code).getTypeName();
    } catch (...) {
        return "UNKNOWN";
    }
}

int32_t atol32(const char* text)
{
    // Out of range, strtoll holds at its own limits, which clamp below too.
    const long long v = std::strtoll(text, nullptr, 10);
    if (v < INT32_MIN)
        return INT32_MIN;
    if (v > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

} // namespace OV2
