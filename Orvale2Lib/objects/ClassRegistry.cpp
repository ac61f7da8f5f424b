#include "objects/ClassRegistry.h"

#include "structure/PyxObjectStructure.h"

namespace OV2::classes {

void addStructure(StructureMap& structures, NameMap& names, uint16_t classId, const PyxString& className,
                  const PyxObjectStructure& structure)
{
    removeStructure(structures, names, classId);
    structures[classId] = structure.clone();
    names[className] = classId;
}

void removeStructure(StructureMap& structures, NameMap& names, uint16_t classId)
{
    const auto found = structures.find(classId);
    if (found != structures.end()) {
        delete found->second;
        structures.erase(found);
    }
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (it->second == classId) {
            names.erase(it);
            return;
        }
    }
}

uint16_t getClassID(const NameMap& names, const PyxString& className)
{
    const auto found = names.find(className);
    if (found == names.end())
        throw BadProcessingObjectTypeException(className);
    return found->second;
}

const PyxObjectStructure* findStructure(const StructureMap& structures, uint16_t classId, bool mustBeKnown)
{
    const auto found = structures.find(classId);
    if (found != structures.end())
        return found->second;
    if (mustBeKnown)
        throw BadProcessingObjectTypeException(classId);
    return nullptr;
}

void clearStructures(StructureMap& structures)
{
    for (auto& entry : structures)
        delete entry.second;
    structures.clear();
}

} // namespace OV2::classes
