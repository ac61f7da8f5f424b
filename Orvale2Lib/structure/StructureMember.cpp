#include "structure/StructureMember.h"

namespace OV2 {

StructureMember::~StructureMember() = default;

ScriptVariableContext* StructureMember::getParentContext() { return m_parent; }

void StructureMember::initializeDefinitions(PyxObject* object, uint32_t& counter)
{
    for (const auto& member : m_members)
        member->initializeDefinitions(object, counter);
}

DefinitionBase* StructureMember::getDefinition(uint32_t uniqueId)
{
    for (const auto& member : m_members) {
        if (DefinitionBase* found = member->getDefinition(uniqueId))
            return found;
    }
    return nullptr;
}

bool StructureMember::isMemberOfGroup(uint32_t groupId) const
{
    for (const StructureMember* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
        if (ancestor->hasGroupId(groupId))
            return true;
    }
    return false;
}

bool StructureMember::hasGroupId(uint32_t) const { return false; }

void StructureMember::addMember(StructureMember* member)
{
    m_members.emplace_back(member);
    member->setParent(this);
}

void StructureMember::addProperty(const PyxString& name, const PyxValue& value) { m_properties[name] = value; }

PyxValue StructureMember::getProperty(const PyxString& name, const PyxValue& defaultValue) const
{
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? defaultValue : found->second;
}

} // namespace OV2
