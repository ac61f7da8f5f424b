#include "structure/DeviceAbstractionDefinition.h"

#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"
#include "structure/MemberScripts.h"

namespace OV2 {

const PyxString DeviceAbstractionDefinition::idString("id");

PyxValue DeviceAbstractionDefinition::getVariable(const PyxString&) { return PyxValue(m_id); }

bool DeviceAbstractionDefinition::hasVariable(const PyxString& name) { return name == idString; }

PyxString DeviceAbstractionDefinition::fullName(MemberInfo& memberInfo) const
{
    memberInfo.setName(GroupId, m_name);
    PyxString name;
    memberInfo.getFullName(name);
    return name;
}

void DeviceAbstractionDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                                         bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    const uint32_t daId = expandedId(offsets);
    const PyxString name = fullName(memberInfo);
    structure->onDA(true, daId, name, this);
    MemberInfo inner(memberInfo);
    expandChildren(*this, structure, offsets, inner);
    structure->onDA(false, daId, name, this);
}

void DeviceAbstractionDefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxULong(m_id);
    stream.writePyxULong(m_type);
    stream.writePyxString(m_name);
    stream.writePyxString(m_typeName);
}

void DeviceAbstractionDefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    m_id = stream.readPyxULong();
    m_type = stream.readPyxULong();
    stream.readPyxString(m_name);
    stream.readPyxString(m_typeName);
}

void DAReferenceDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                                   bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    const uint32_t daId = expandedId(offsets);
    const PyxString name = fullName(memberInfo);
    PyxString target;
    if (m_isScript) {
        const MemberScriptResult result = evaluateText(*this, m_reference);
        if (result.failed) {
            reportScriptFailure(structure, *this, m_reference, result);
            return;
        }
        target = result.text;
    } else {
        memberInfo.setName(GroupId, m_reference);
        memberInfo.getFullName(target);
    }
    structure->onCCReference(daId, name, target, this);
}

void DAReferenceDefinition::serialize(PyxStream& stream) const
{
    DeviceAbstractionDefinition::serialize(stream);
    stream.writePyxString(m_reference);
    stream.writePyxUByte(m_isScript ? 1 : 0);
}

void DAReferenceDefinition::deserialize(PyxStream& stream)
{
    DeviceAbstractionDefinition::deserialize(stream);
    stream.readPyxString(m_reference);
    m_isScript = stream.readPyxUByte() != 0;
}

} // namespace OV2
