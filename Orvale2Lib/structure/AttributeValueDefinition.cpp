#include "structure/AttributeValueDefinition.h"

#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "structure/MemberScripts.h"

namespace OV2 {

void AttributeValueDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo, MemberInfo&, bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    const MemberScriptResult result = evaluateValue(*this, m_script);
    // An error text would read as 0 and rewrite the limit: keep the value.
    if (result.failed) {
        reportScriptFailure(structure, *this, m_script, result);
        return;
    }
    if (result.isNumber)
        structure->onAttributeValue(result.number, this);
    else
        structure->onAttributeValue(result.text, this);
}

void AttributeValueDefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_name);
    stream.writePyxString(m_script);
}

void AttributeValueDefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_name);
    stream.readPyxString(m_script);
}

} // namespace OV2
