#ifndef OV2_VDFACTORY_H
#define OV2_VDFACTORY_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"

namespace OV2 {

class PyxObjectStructure;
class VD;

// The process-wide registry of virtual-device classes by class id (their
// structures, creators and names), and the interface of a creator of one
// class. A class id without a creator yields a plain VD. The registry owns
// its structures and never destroys a creator: VD creators belong to the
// program.
class VDFactory {
public:
    virtual VD* create(uint8_t vdId, uint16_t classId, const PyxString& name, const PyxObjectStructure& structure) = 0;
    virtual VD* create(uint16_t classId) = 0;

    static std::map<uint16_t, PyxObjectStructure*>& getStructuresMap();
    static std::map<uint16_t, VDFactory*>& getCreatorsMap();
    static std::map<PyxString, uint16_t>& getNameMap();

    // As for processing objects.
    static void addStructure(uint16_t classId, const PyxString& className, const PyxObjectStructure& structure);
    static void removeStructure(uint16_t classId);
    static uint16_t getClassID(const PyxString& className);

    // BadProcessingObjectTypeException for a registered id without a creator.
    static VD* createVD(uint16_t classId);
    static VD* createVD(uint8_t vdId, uint16_t classId, const PyxString& name, const PyxObjectStructure& structure);
    // With the registered structure of the class, else an empty one.
    static VD* createVD(uint8_t vdId, uint16_t classId, const PyxString& name);
    static void startup();
    // Forgets every creator without destroying any and destroys every
    // structure; the names stay.
    static void shutdown();

protected:
    virtual ~VDFactory() = default;
};

// The creator of one program type T of virtual devices.
template <class T, class Structure> class VDCreator : public VDFactory {
public:
    VD* create(uint8_t vdId, uint16_t classId, const PyxString& name, const PyxObjectStructure& structure) override
    {
        return new T(vdId, classId, name, structure);
    }
    VD* create(uint16_t classId) override { return new T(classId); }
};

} // namespace OV2

#endif
