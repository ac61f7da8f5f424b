#ifndef TUNINGS_TESTS_BYTEPROPERTIES_H
#define TUNINGS_TESTS_BYTEPROPERTIES_H

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "configstring/ConfigObject.h"

namespace OV2 {

// Structural properties as UByte values, as descriptions read from text hold them.
inline ConfigProperties bytes(std::initializer_list<std::pair<const char*, int>> values)
{
    ConfigProperties properties;
    for (const auto& value : values)
        properties[value.first] = PyxValue(static_cast<uint8_t>(value.second));
    return properties;
}

} // namespace OV2

#endif
