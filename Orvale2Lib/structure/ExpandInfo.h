#ifndef OV2_EXPANDINFO_H
#define OV2_EXPANDINFO_H

#include <cstdint>

namespace OV2 {

// The numeric part of an expansion: offsets that enclosing repeated groups
// add to the ids and element indices of the members they repeat.
struct ExpandInfo {
    uint32_t idOffset = 0;
    uint32_t daIdOffset = 0;
    uint32_t columnOffset = 0;
    uint32_t rowOffset = 0;
};

} // namespace OV2

#endif
