#include "structure/PortDefinition.h"

#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"

namespace OV2 {

void PortDefinitionBase::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                                bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    PyxString fullName;
    memberInfo.getFullName(fullName, m_name);
    onPort(structure, true, fullName);
    MemberInfo inner(memberInfo);
    // A failing child leaves the port open: the whole expansion is abandoned.
    expandChildren(*this, structure, offsets, inner);
    onPort(structure, false, fullName);
}

void PortDefinitionBase::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_name);
    stream.writePyxULong(m_portType);
}

void PortDefinitionBase::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_name);
    m_portType = stream.readPyxULong();
}

void InputDefinition::onPort(PyxObjectStructureBase* structure, bool begin, const PyxString& fullName)
{
    structure->onInput(begin, fullName, this);
}

void OutputDefinition::onPort(PyxObjectStructureBase* structure, bool begin, const PyxString& fullName)
{
    structure->onOutput(begin, fullName, this);
}

} // namespace OV2
