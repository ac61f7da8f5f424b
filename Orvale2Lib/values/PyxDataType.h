#ifndef OV2_PYXDATATYPE_H
#define OV2_PYXDATATYPE_H

#include <cstdint>

namespace OV2 {

// The value type code; it travels in streams as one UByte.
enum PyxDataType : uint8_t {
    PyxByte = 0,
    PyxUByte = 1,
    PyxWord = 2,
    PyxUWord = 3,
    PyxLong = 4,
    PyxULong = 5,
    PyxFloat32 = 6,
    PyxFloat64 = 7,
    PyxBlockType = 8,
    PyxStringType = 9,
    PyxLong64 = 10,
    PyxULong64 = 11,
    PyxBigBlockType = 12,
    PyxUnitsType = 125,
    PyxPercentType = 126,
    PyxErrorType = 127,
};

// True for the sixteen codes that name a type.
constexpr bool isValidPyxDataType(unsigned code)
{
    return code <= PyxBigBlockType || (code >= PyxUnitsType && code <= PyxErrorType);
}

// True for the ten types whose payload is held inside the value itself.
constexpr bool isFixedSizeType(unsigned code) { return code <= PyxFloat64 || code == PyxLong64 || code == PyxULong64; }

} // namespace OV2

#endif
