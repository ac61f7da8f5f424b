#ifndef OV2_SVNOCROSSINGCALLBACK_H
#define OV2_SVNOCROSSINGCALLBACK_H

#include <cstdint>

#include "objects/ObjectCallback.h"
#include "objects/PyxObject.h"
#include "statevars/SVBase.h"
#include "values/PyxValue.h"

namespace OV2 {

// Keeps the SV lowerSvId of an object from rising above its SV upperSvId
// (equal values are allowed). A class holds one per pair and registers it with
// its own object; SVs of descendants with the same ids are left alone.
template <class T> class SVNoCrossingCallback : public ObjectCallback {
public:
    SVNoCrossingCallback(uint16_t lowerSvId, uint16_t upperSvId) : m_lowerSvId(lowerSvId), m_upperSvId(upperSvId) {}

    void onSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed, const GlobalAddress&) override
    {
        if (&origin != getObject())
            return;
        if (sv.getId() == m_lowerSvId) {
            const T upper = origin.getSvValue<T>(m_upperSvId);
            if (upper < proposed.get<T>())
                proposed.set(upper);
        } else if (sv.getId() == m_upperSvId) {
            const T lower = origin.getSvValue<T>(m_lowerSvId);
            if (lower > proposed.get<T>())
                proposed.set(lower);
        }
    }

    PyxString toString() override { return PyxString("No crossing callback"); }

private:
    uint16_t m_lowerSvId;
    uint16_t m_upperSvId;
};

} // namespace OV2

#endif
