#ifndef OV2_VALUEHELPERS_H
#define OV2_VALUEHELPERS_H

#include <cstdint>

#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/PyxDataType.h"
#include "values/PyxPayloads.h"

namespace OV2 {

// The type code of each payload type; the argument's value is not looked at.
constexpr PyxDataType getPyxDataType(int8_t) { return PyxByte; }
constexpr PyxDataType getPyxDataType(uint8_t) { return PyxUByte; }
constexpr PyxDataType getPyxDataType(int16_t) { return PyxWord; }
constexpr PyxDataType getPyxDataType(uint16_t) { return PyxUWord; }
constexpr PyxDataType getPyxDataType(int32_t) { return PyxLong; }
constexpr PyxDataType getPyxDataType(uint32_t) { return PyxULong; }
constexpr PyxDataType getPyxDataType(float) { return PyxFloat32; }
constexpr PyxDataType getPyxDataType(double) { return PyxFloat64; }
constexpr PyxDataType getPyxDataType(int64_t) { return PyxLong64; }
constexpr PyxDataType getPyxDataType(uint64_t) { return PyxULong64; }
inline PyxDataType getPyxDataType(const PyxBlock&) { return PyxBlockType; }
inline PyxDataType getPyxDataType(const PyxBigBlock&) { return PyxBigBlockType; }
inline PyxDataType getPyxDataType(const PyxString&) { return PyxStringType; }
inline PyxDataType getPyxDataType(const char*) { return PyxStringType; }
constexpr PyxDataType getPyxDataType(PyxUnits) { return PyxUnitsType; }
constexpr PyxDataType getPyxDataType(PyxPercent) { return PyxPercentType; }
constexpr PyxDataType getPyxDataType(PyxError) { return PyxErrorType; }

// Only Byte to Float64, Units, Percent and Error count as numbers for the
// control laws; the 64-bit integers deliberately do not.
constexpr bool isNumericalType(PyxDataType code)
{
    return code <= PyxFloat64 || code == PyxUnitsType || code == PyxPercentType || code == PyxErrorType;
}
template <class T> bool isNumericalType(const T& value) { return isNumericalType(getPyxDataType(value)); }

double toDouble(int8_t v);
double toDouble(uint8_t v);
double toDouble(int16_t v);
double toDouble(uint16_t v);
double toDouble(int32_t v);
double toDouble(uint32_t v);
double toDouble(float v);
double toDouble(double v);
double toDouble(int64_t v);
double toDouble(uint64_t v);
double toDouble(const PyxBlock& v);
double toDouble(const PyxString& v);
double toDouble(const char* v);
double toDouble(PyxUnits v);
double toDouble(PyxPercent v);
double toDouble(PyxError v);

// Integers are rounded half away from zero and saturate at the target's range
// (NaN gives 0): an out-of-range number never wraps into a different value.
void fromDouble(double x, int8_t& v);
void fromDouble(double x, uint8_t& v);
void fromDouble(double x, int16_t& v);
void fromDouble(double x, uint16_t& v);
void fromDouble(double x, int32_t& v);
void fromDouble(double x, uint32_t& v);
void fromDouble(double x, float& v);
void fromDouble(double x, double& v);
void fromDouble(double x, int64_t& v);
void fromDouble(double x, uint64_t& v);
void fromDouble(double x, PyxBlock& v);
void fromDouble(double x, PyxString& v);
void fromDouble(double x, const char* v);
void fromDouble(double x, PyxUnits& v);
void fromDouble(double x, PyxPercent& v);
// Truncated toward zero, no rounding; saturates at 0 and 0xFFFFFFFF.
void fromDouble(double x, PyxError& v);

// Truncated toward zero (no rounding) and held at the 32-bit range; NaN gives 0.
int32_t truncateToInt32(double x);
uint32_t truncateToUInt32(double x);

// Rounds half away from zero.
double round(double x);
// Amplitude ratio of a level in decibels, and back.
double fromDbs(double dB);
double toDbs(double ratio);

// The type's name as the console shows it; "UNKNOWN" for a code that names no type.
const char* getDataTypeName(PyxDataType code);

// Decimal text to a 32-bit integer as the unit's atol does (leading blanks,
// optional sign, digits, 0 when no digit comes first), clamped to 32 bits.
int32_t atol32(const char* text);

} // namespace OV2

#endif
