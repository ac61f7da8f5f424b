#include "structure/MemberScripts.h"

#include <ostream>

#include "objects/PyxObject.h"
#include "objects/PyxObjectStructureBase.h"
#include "structure/StructureMember.h"

namespace OV2 {

// Until the script engine is part of the library, every expression fails and
// conditions hold.
double evaluateCondition(StructureMember&, const PyxString&, double defaultValue) { return defaultValue; }

MemberScriptResult evaluateValue(StructureMember&, const PyxString&)
{
    MemberScriptResult result;
    result.failed = true;
    result.message = "no script engine";
    return result;
}

MemberScriptResult evaluateText(StructureMember& member, const PyxString& expression)
{
    return evaluateValue(member, expression);
}

void reportScriptFailure(PyxObjectStructureBase* structure, const StructureMember& member, const PyxString& expression,
                         const MemberScriptResult& result)
{
    structure->getParentObject()->getObjectOutput()
        << "Expression failed: " << expression << ": " << result.message << " " << member.getDebugInfo() << std::endl;
}

} // namespace OV2
