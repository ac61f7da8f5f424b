#ifndef OV2_STOREDPROPERTIES_H
#define OV2_STOREDPROPERTIES_H

#include <cstdint>

#include "streams/PyxStream.h"

namespace OV2 {

// A stored stream's answer for a property: the stored value, except that a
// version or String encoding that is missing (or stored as "not set") answers
// the defaults of every stream, 9 and 0.
inline uint32_t storedPropertyOrDefault(const PyxStreamProperties& properties, uint32_t id)
{
    const uint32_t value = properties.getProperty(id);
    if (value == PROPERTY_NOT_SET && id == PROPERTY_VERSION_ID)
        return PYX_STREAM_VERSION;
    if (value == PROPERTY_NOT_SET && id == PROPERTY_TYPE_ID)
        return STRING_ENCODING_UTF8;
    return value;
}

} // namespace OV2

#endif
