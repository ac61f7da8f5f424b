#include "structure/EnumDefinition.h"

#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "structure/MemberScripts.h"

namespace OV2 {

void EnumDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo, MemberInfo&, bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    if (!m_isScript) {
        structure->onEnum(m_text, this);
        return;
    }
    const MemberScriptResult result = evaluateText(*this, m_text);
    structure->onEnum(result.failed ? PyxString() : result.text, this);
}

void EnumDefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_text);
    stream.writePyxUByte(m_isScript ? 1 : 0);
}

void EnumDefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_text);
    m_isScript = stream.readPyxUByte() != 0;
}

} // namespace OV2
