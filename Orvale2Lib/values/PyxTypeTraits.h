#ifndef OV2_PYXTYPETRAITS_H
#define OV2_PYXTYPETRAITS_H

#include <cstdint>

#include "values/PyxDataType.h"

namespace OV2 {

class PyxBlock;
class PyxBigBlock;
class PyxString;
struct PyxUnits;
struct PyxPercent;
struct PyxError;

// The type code of each of the sixteen payload types, at compile time.
template <class T> struct PyxTypeCode;

template <> struct PyxTypeCode<int8_t> {
    static constexpr PyxDataType value = PyxByte;
};
template <> struct PyxTypeCode<uint8_t> {
    static constexpr PyxDataType value = PyxUByte;
};
template <> struct PyxTypeCode<int16_t> {
    static constexpr PyxDataType value = PyxWord;
};
template <> struct PyxTypeCode<uint16_t> {
    static constexpr PyxDataType value = PyxUWord;
};
template <> struct PyxTypeCode<int32_t> {
    static constexpr PyxDataType value = PyxLong;
};
template <> struct PyxTypeCode<uint32_t> {
    static constexpr PyxDataType value = PyxULong;
};
template <> struct PyxTypeCode<float> {
    static constexpr PyxDataType value = PyxFloat32;
};
template <> struct PyxTypeCode<double> {
    static constexpr PyxDataType value = PyxFloat64;
};
template <> struct PyxTypeCode<PyxBlock> {
    static constexpr PyxDataType value = PyxBlockType;
};
template <> struct PyxTypeCode<PyxString> {
    static constexpr PyxDataType value = PyxStringType;
};
template <> struct PyxTypeCode<int64_t> {
    static constexpr PyxDataType value = PyxLong64;
};
template <> struct PyxTypeCode<uint64_t> {
    static constexpr PyxDataType value = PyxULong64;
};
template <> struct PyxTypeCode<PyxBigBlock> {
    static constexpr PyxDataType value = PyxBigBlockType;
};
template <> struct PyxTypeCode<PyxUnits> {
    static constexpr PyxDataType value = PyxUnitsType;
};
template <> struct PyxTypeCode<PyxPercent> {
    static constexpr PyxDataType value = PyxPercentType;
};
template <> struct PyxTypeCode<PyxError> {
    static constexpr PyxDataType value = PyxErrorType;
};

} // namespace OV2

#endif
