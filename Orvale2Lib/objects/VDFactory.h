#ifndef OV2_VDFACTORY_H
#define OV2_VDFACTORY_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"

namespace OV2 {

class VD;

// The process-wide registry of virtual-device classes by class id, and the
// interface of a creator of one class. A class id without a creator yields a
// plain VD of that class id. (Class structures join with the structure work.)
class VDFactory {
public:
    virtual VD* create(uint16_t classId) = 0;

    static std::map<uint16_t, VDFactory*>& getCreatorsMap();
    static std::map<PyxString, uint16_t>& getNameMap();

    // BadProcessingObjectTypeException for a registered id without a creator.
    static VD* createVD(uint16_t classId);
    // A named VD of a class, ready to enter a node (the node's own VD 0).
    static VD* createVD(uint8_t vdId, uint16_t classId, const PyxString& name);
    static void startup();
    // Forgets every creator without destroying any.
    static void shutdown();

protected:
    ~VDFactory() = default;
};

} // namespace OV2

#endif
