#ifndef OV2_TYPEDCREATION_H
#define OV2_TYPEDCREATION_H

#include <cstdint>

#include "exceptions/Exceptions.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/PyxDataType.h"
#include "values/PyxPayloads.h"

namespace OV2 {

// A new empty Typed<T> for a type code read off a stream, as its Base; a code
// that names no type is a PyxStreamReadException. (Stands in for the type
// factories' creation of device-abstraction classes.)
template <template <class> class Typed, class Base> Base* createTypedForCode(uint8_t code)
{
    switch (code) {
    case PyxByte: return new Typed<int8_t>();
    case PyxUByte: return new Typed<uint8_t>();
    case PyxWord: return new Typed<int16_t>();
    case PyxUWord: return new Typed<uint16_t>();
    case PyxLong: return new Typed<int32_t>();
    case PyxULong: return new Typed<uint32_t>();
    case PyxFloat32: return new Typed<float>();
    case PyxFloat64: return new Typed<double>();
    case PyxBlockType: return new Typed<PyxBlock>();
    case PyxStringType: return new Typed<PyxString>();
    case PyxLong64: return new Typed<int64_t>();
    case PyxULong64: return new Typed<uint64_t>();
    case PyxBigBlockType: return new Typed<PyxBigBlock>();
    case PyxUnitsType: return new Typed<PyxUnits>();
    case PyxPercentType: return new Typed<PyxPercent>();
    case PyxErrorType: return new Typed<PyxError>();
    default: throw PyxStreamReadException();
    }
}

} // namespace OV2

#endif
