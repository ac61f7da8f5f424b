#include "objects/VDFactory.h"

#include "exceptions/Exceptions.h"
#include "objects/VD.h"

namespace OV2 {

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

VD* VDFactory::createVD(uint16_t classId)
{
    auto& creators = getCreatorsMap();
    const auto it = creators.find(classId);
    if (it == creators.end())
        return new VD(classId);
    if (it->second == nullptr)
        throw BadProcessingObjectTypeException(classId);
    return it->second->create(classId);
}

VD* VDFactory::createVD(uint8_t vdId, uint16_t classId, const PyxString& name) { return new VD(vdId, classId, name); }

void VDFactory::startup() {}

void VDFactory::shutdown() { getCreatorsMap().clear(); }

} // namespace OV2
