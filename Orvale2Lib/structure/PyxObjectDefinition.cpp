#include "structure/PyxObjectDefinition.h"

#include <limits>
#include <string>

#include "exceptions/Exceptions.h"
#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"

namespace OV2 {

uint16_t PyxObjectDefinition::toClassId(uint64_t classId)
{
    if (classId > std::numeric_limits<uint16_t>::max())
        throw BadProcessingObjectTypeException(PyxString(std::to_string(classId)));
    return static_cast<uint16_t>(classId);
}

void PyxObjectDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                                 bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    memberInfo.setName(GroupId, m_name);
    PyxString fullName;
    memberInfo.getFullName(fullName);
    structure->onPO(true, fullName, this);
    MemberInfo inner(memberInfo);
    // A failing member leaves the scope open and makes no child: the whole
    // expansion is abandoned.
    expandChildren(*this, structure, offsets, inner);
    structure->onPO(false, fullName, this);
}

void PyxObjectDefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxUWord(m_classId);
    stream.writePyxString(m_name);
}

void PyxObjectDefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    m_classId = stream.readPyxUWord();
    stream.readPyxString(m_name);
}

} // namespace OV2
