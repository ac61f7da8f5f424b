#ifndef OV2_CLASSREGISTRY_H
#define OV2_CLASSREGISTRY_H

#include <cstdint>
#include <map>

#include "exceptions/Exceptions.h"
#include "text/PyxString.h"

namespace OV2 {

class PyxObjectStructure;

// The table work the object and VD factories share: registered structures
// (owned copies), class names and creator look-up.
namespace classes {

using StructureMap = std::map<uint16_t, PyxObjectStructure*>;
using NameMap = std::map<PyxString, uint16_t>;

void addStructure(StructureMap& structures, NameMap& names, uint16_t classId, const PyxString& className,
                  const PyxObjectStructure& structure);
void removeStructure(StructureMap& structures, NameMap& names, uint16_t classId);
uint16_t getClassID(const NameMap& names, const PyxString& className);
// The structure of the class; none is null, or BadProcessingObjectTypeException
// when mustBeKnown.
const PyxObjectStructure* findStructure(const StructureMap& structures, uint16_t classId, bool mustBeKnown);
void clearStructures(StructureMap& structures);

// The creator of the class id: null without an entry; an entry holding null
// is BadProcessingObjectTypeException.
template <class Creator> Creator* findCreator(const std::map<uint16_t, Creator*>& creators, uint16_t classId)
{
    const auto found = creators.find(classId);
    if (found == creators.end())
        return nullptr;
    if (found->second == nullptr)
        throw BadProcessingObjectTypeException(classId);
    return found->second;
}

} // namespace classes

} // namespace OV2

#endif
