#ifndef OV2_OBJECTSECURITYUSERINSTANCE_H
#define OV2_OBJECTSECURITYUSERINSTANCE_H

#include <cstdint>
#include <map>

#include "objects/PyxValueKey.h"

namespace OV2 {

// The permissions of one user on one object as the design gives them: the
// object mask and SV masks keyed by SV id or by SV name.
struct ObjectSecurityUserInstance {
    uint32_t objectMask = 0;
    std::map<PyxValueKey, uint32_t> svMasks;
};

} // namespace OV2

#endif
