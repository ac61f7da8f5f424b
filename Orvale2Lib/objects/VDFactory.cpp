#include "objects/VDFactory.h"

#include "exceptions/Exceptions.h"
#include "objects/ClassRegistry.h"
#include "objects/VD.h"
#include "structure/PyxObjectStructure.h"

namespace OV2 {

std::map<uint16_t, PyxObjectStructure*>& VDFactory::getStructuresMap()
{
    static std::map<uint16_t, PyxObjectStructure*> structures;
    return structures;
}

std::map<uint16_t, VDFactory*>& VDFactory::getCreatorsMap()
{
    static std::map<uint16_t, VDFactory*> creators;
    return creators;
}

std::map<PyxString, uint16_t>& VDFactory::getNameMap()
{
    static std::map<PyxString, uint16_t> names;
    return names;
}

void VDFactory::addStructure(uint16_t classId, const PyxString& className, const PyxObjectStructure& structure)
{
    classes::addStructure(getStructuresMap(), getNameMap(), classId, className, structure);
}

void VDFactory::removeStructure(uint16_t classId)
{
    classes::removeStructure(getStructuresMap(), getNameMap(), classId);
}

uint16_t VDFactory::getClassID(const PyxString& className) { return classes::getClassID(getNameMap(), className); }

VD* VDFactory::createVD(uint16_t classId)
{
    VDFactory* creator = classes::findCreator(getCreatorsMap(), classId);
    return creator == nullptr ? new VD(classId) : creator->create(classId);
}

VD* VDFactory::createVD(uint8_t vdId, uint16_t classId, const PyxString& name, const PyxObjectStructure& structure)
{
    VDFactory* creator = classes::findCreator(getCreatorsMap(), classId);
    return creator == nullptr ? new VD(vdId, classId, name, structure)
                              : creator->create(vdId, classId, name, structure);
}

VD* VDFactory::createVD(uint8_t vdId, uint16_t classId, const PyxString& name)
{
    const PyxObjectStructure* structure = classes::findStructure(getStructuresMap(), classId, false);
    if (structure != nullptr)
        return createVD(vdId, classId, name, *structure);
    return createVD(vdId, classId, name, PyxObjectStructure());
}

// The registries are made here, so they outlive a shutdown run by an exit
// handler registered after start-up (statics made later go first).
void VDFactory::startup()
{
    getStructuresMap();
    getCreatorsMap();
    getNameMap();
}

void VDFactory::shutdown()
{
    getCreatorsMap().clear();
    classes::clearStructures(getStructuresMap());
}

} // namespace OV2
