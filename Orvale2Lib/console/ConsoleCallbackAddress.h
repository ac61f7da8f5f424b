#ifndef OV2_CONSOLECALLBACKADDRESS_H
#define OV2_CONSOLECALLBACKADDRESS_H

#include <cstdint>
#include <tuple>

#include "addresses/LocalObjectAddress.h"
#include "console/SvValueType.h"

namespace OV2 {

// The key of a console's subscriptions and asynchronous reads: the object,
// the SV (0 for attribute and all-SV entries), the attribute (0 for SV
// entries) and the value aspect. Ordered field by field.
struct ConsoleCallbackAddress {
    LocalObjectAddress object;
    uint16_t svId = 0;
    uint16_t attributeId = 0;
    SvValueType valueType = SvValueNone;

    ConsoleCallbackAddress() = default;
    ConsoleCallbackAddress(const LocalObjectAddress& o, uint16_t sv, uint16_t attribute, SvValueType view)
        : object(o), svId(sv), attributeId(attribute), valueType(view)
    {
    }

    bool operator<(const ConsoleCallbackAddress& other) const
    {
        if (!(object == other.object))
            return object < other.object;
        return std::tie(svId, attributeId, valueType) < std::tie(other.svId, other.attributeId, other.valueType);
    }
    bool operator==(const ConsoleCallbackAddress& other) const
    {
        return object == other.object && svId == other.svId && attributeId == other.attributeId &&
               valueType == other.valueType;
    }
};

} // namespace OV2

#endif
