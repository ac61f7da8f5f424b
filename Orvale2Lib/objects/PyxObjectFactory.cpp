#include "objects/PyxObjectFactory.h"

#include <memory>

#include "exceptions/Exceptions.h"
#include "objects/ClassRegistry.h"
#include "objects/PyxObject.h"
#include "structure/PyxObjectStructure.h"

namespace OV2 {

std::map<uint16_t, PyxObjectStructure*>& PyxObjectFactory::getStructuresMap()
{
    static std::map<uint16_t, PyxObjectStructure*> structures;
    return structures;
}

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

void PyxObjectFactory::addStructure(uint16_t classId, const PyxString& className, const PyxObjectStructure& structure)
{
    classes::addStructure(getStructuresMap(), getNameMap(), classId, className, structure);
}

void PyxObjectFactory::removeStructure(uint16_t classId)
{
    classes::removeStructure(getStructuresMap(), getNameMap(), classId);
}

uint16_t PyxObjectFactory::getClassID(const PyxString& className)
{
    return classes::getClassID(getNameMap(), className);
}

PyxObjectFactory* PyxObjectFactory::findCreator(uint16_t classId)
{
    return classes::findCreator(getCreatorsMap(), classId);
}

PyxObjectStructure* PyxObjectFactory::createStructure(uint16_t classId)
{
    PyxObjectFactory* creator = findCreator(classId);
    return creator == nullptr ? new PyxObjectStructure() : creator->createStructure();
}

PyxObject* PyxObjectFactory::createProcessingObject(uint16_t classId)
{
    PyxObjectFactory* creator = findCreator(classId);
    return creator == nullptr ? new PyxObject(classId) : creator->create(classId);
}

PyxObject* PyxObjectFactory::createProcessingObject(uint32_t objectId, uint16_t classId, const PyxString& name,
                                                    const PyxObjectStructure& structure)
{
    PyxObjectFactory* creator = findCreator(classId);
    return creator == nullptr ? new PyxObject(objectId, classId, name, structure)
                              : creator->create(objectId, classId, name, structure);
}

PyxObject* PyxObjectFactory::createProcessingObject(uint32_t objectId, uint16_t classId, const PyxString& name,
                                                    bool mustBeKnown)
{
    const PyxObjectStructure* structure = classes::findStructure(getStructuresMap(), classId, mustBeKnown);
    if (structure != nullptr)
        return createProcessingObject(objectId, classId, name, *structure);
    return createProcessingObject(objectId, classId, name, PyxObjectStructure());
}

// The registries are made here, so they outlive a shutdown run by an exit
// handler registered after start-up (statics made later go first).
void PyxObjectFactory::startup()
{
    getStructuresMap();
    getCreatorsMap();
    getNameMap();
}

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
    classes::clearStructures(getStructuresMap());
}

} // namespace OV2
