#include "structure/DefinitionBase.h"

namespace OV2 {

void DefinitionBase::initializeDefinitions(PyxObject* object, uint32_t& counter)
{
    m_object = object;
    m_uniqueId = counter++;
    StructureMember::initializeDefinitions(object, counter);
}

DefinitionBase* DefinitionBase::getDefinition(uint32_t uniqueId)
{
    if (uniqueId == m_uniqueId)
        return this;
    return StructureMember::getDefinition(uniqueId);
}

} // namespace OV2
