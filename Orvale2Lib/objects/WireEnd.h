#ifndef OV2_WIREEND_H
#define OV2_WIREEND_H

#include <cstdint>
#include <map>

#include "addresses/LocalObjectAddress.h"
#include "values/DAParameterIndex.h"

namespace OV2 {

enum WireEndType : uint32_t { WireEndInput = 0, WireEndOutput = 1, WireEndDA = 2 };

// One end of an internal wire: an input or output port of an object (by
// position), or one element of a device abstraction's port parameter.
class WireEnd {
public:
    WireEnd() = default;
    WireEnd(const WireEnd&) = default;
    WireEnd& operator=(const WireEnd&) = default;
    virtual ~WireEnd() = default;

    virtual uint32_t getType() const { return type; }

    // Key order of the wiring map: type, port type, port index, object, DA,
    // parameter, column, row.
    bool operator<(const WireEnd& other) const;
    bool operator==(const WireEnd& other) const { return !(*this < other) && !(other < *this); }
    bool operator!=(const WireEnd& other) const { return !(*this == other); }

    uint32_t type = WireEndDA;
    LocalObjectAddress object;
    uint32_t daId = 0;
    uint32_t parameterId = 0;
    DAParameterIndex index;
    uint32_t portIndex = 0;
    uint32_t portType = 0;
};

// The end a signal goes into, mapped to the end it comes from.
using WiringMap = std::map<WireEnd, WireEnd>;

} // namespace OV2

#endif
