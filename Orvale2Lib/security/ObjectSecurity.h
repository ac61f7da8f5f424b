#ifndef OV2_OBJECTSECURITY_H
#define OV2_OBJECTSECURITY_H

#include <cstdint>
#include <map>
#include <vector>

#include "security/SVUser.h"

namespace OV2 {

class PyxStream;

// Permission masks of one processing object: one object mask per user id and,
// per user, masks for single state variables. An SV mask only adds rights: a
// user's rights on an SV are its object mask or-ed with its mask for that SV.
class ObjectSecurity {
public:
    ObjectSecurity();

    // The wanted bits limited to the user's object mask.
    uint32_t getUserPermissions(uint16_t user, uint32_t wanted) const;
    // The wanted bits limited to (object mask | the user's mask for the SV).
    uint32_t getSVUserPermissions(uint16_t user, uint16_t sv, uint32_t wanted) const;

    void setUserPermissions(uint16_t user, uint32_t mask);
    void modifyUserPermissions(uint16_t user, uint32_t add, uint32_t remove);
    void setSVUserPermissions(uint16_t user, uint16_t sv, uint32_t mask);
    void modifySVUserPermissions(uint16_t user, uint16_t sv, uint32_t add, uint32_t remove);
    // Clears the user's object mask and removes all of its SV masks.
    void deleteUser(uint16_t user);

    // Stream form: ULong n, n ULong user masks, ULong m, m x (UWord SV,
    // UWord user, ULong mask) in ascending user, then SV order.
    void serialize(PyxStream& stream) const;
    void deserialize(PyxStream& stream);

private:
    uint32_t objectMask(uint16_t user) const;
    void growTo(uint16_t user);
    void invalidateCache() { m_cacheValid = false; }

    std::vector<uint32_t> m_userMasks;
    std::map<SVUser, uint32_t> m_svMasks;

    // One-entry cache of the last answer that needed the SV masks.
    mutable uint16_t m_cacheSv = 0;
    mutable uint16_t m_cacheUser = 0;
    mutable bool m_cacheValid = false;
    mutable uint32_t m_cacheMask = 0;
};

} // namespace OV2

#endif
