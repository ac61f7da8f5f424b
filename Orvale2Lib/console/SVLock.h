#ifndef OV2_SVLOCK_H
#define OV2_SVLOCK_H

#include <cstdint>

#include "addresses/InternalAddress.h"
#include "objects/ObjectCallback.h"
#include "objects/PyxObject.h"
#include "statevars/SVBase.h"
#include "values/PyxValue.h"

namespace OV2 {

// Keeps every writer but its owner off one SV of the object it is registered
// on, or (allSvs) off every SV of that object and of the objects below it. A
// held write goes on with the SV's current value, so it changes nothing.
template <class Address> class SVLock : public ObjectCallback {
public:
    SVLock(uint16_t svId_, bool allSvs_, const Address& owner) : svId(svId_), allSvs(allSvs_), ownerAddress(owner) {}

    void onSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed, const GlobalAddress& requester) override
    {
        // Read as the framework: the writer may hold the set right alone, and
        // the value only goes back into the SV.
        if (holds(origin, sv, requester))
            proposed = sv.getValueAsPyxValue(Admin, false);
    }

    bool isLocked(PyxObject& origin, SVBase& sv, const GlobalAddress& requester) override
    {
        return holds(origin, sv, requester);
    }

    uint16_t getLockedSVId() const { return svId; }
    bool coversAllSvs() const { return allSvs; }
    const Address& getOwnerAddress() const { return ownerAddress; }

protected:
    bool holds(PyxObject& origin, SVBase& sv, const GlobalAddress& requester) const
    {
        if (ownerAddress.equals(requester))
            return false;
        return allSvs || (&origin == getObject() && sv.getId() == svId);
    }

    uint16_t svId;
    bool allSvs;
    Address ownerAddress;
};

} // namespace OV2

#endif
