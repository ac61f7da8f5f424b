#include "structure/IfDefinition.h"

#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"

namespace OV2 {

bool IfDefinition::calculateSvInfo(uint16_t svId, MemberInfo& memberInfo)
{
    return calculateSvInfoOfMembers(svId, memberInfo);
}

bool IfDefinition::decodeName(const PyxString& fullName, uint32_t& id) { return decodeNameOfMembers(fullName, id); }

void IfDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    MemberInfo local(memberInfo);
    expandChildren(*this, structure, offsets, local);
}

} // namespace OV2
