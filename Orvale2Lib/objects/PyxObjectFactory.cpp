#include "objects/PyxObjectFactory.h"

#include "exceptions/Exceptions.h"
#include "objects/PyxObject.h"

namespace OV2 {

std::map<uint16_t, PyxObjectFactory*>& PyxObjectFactory::getCreatorsMap()
{
    static std::map<uint16_t, PyxObjectFactory*> creators;
    return creators;
}

std::map<PyxString, uint16_t>& PyxObjectFactory::getNameMap()
{
    static std::map<PyxString, uint16_t> names;
    return names;
}

PyxObjectStructureBase* PyxObjectFactory::createStructure(uint16_t) { return nullptr; }

PyxObjectStructureBase* PyxObjectFactory::createClassStructure(uint16_t classId)
{
    const auto it = getCreatorsMap().find(classId);
    return it == getCreatorsMap().end() || it->second == nullptr ? nullptr : it->second->createStructure(classId);
}

PyxObject* PyxObjectFactory::createProcessingObject(uint16_t classId)
{
    auto& creators = getCreatorsMap();
    const auto it = creators.find(classId);
    if (it == creators.end())
        return new PyxObject(classId);
    if (it->second == nullptr)
        throw BadProcessingObjectTypeException(classId);
    return it->second->create(classId);
}

void PyxObjectFactory::startup() {}

void PyxObjectFactory::shutdown()
{
    auto& creators = getCreatorsMap();
    for (auto& entry : creators) {
        PyxObjectFactory* creator = entry.second;
        if (creator == nullptr || !creator->m_deleteOnShutdown)
            continue;
        for (auto& other : creators) {
            if (other.second == creator)
                other.second = nullptr;
        }
        delete creator;
    }
    creators.clear();
}

} // namespace OV2
