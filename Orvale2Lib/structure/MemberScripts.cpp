#include "structure/MemberScripts.h"

#include <ostream>

#include "objects/PyxObject.h"
#include "objects/PyxObjectStructureBase.h"
#include "scripting/ScriptManager.h"
#include "structure/StructureMember.h"

namespace OV2 {

namespace {

MemberScriptResult fromStatus(const EvaluationStatus& status, MemberScriptResult result)
{
    result.failed = status.failed;
    result.message = status.message;
    return result;
}

} // namespace

MemberScriptResult evaluateValue(StructureMember& member, const PyxString& expression)
{
    EvaluationStatus status;
    MemberScriptResult result;
    result.isNumber =
        ScriptManager::getScriptManager()->evaluate(expression, &member, result.text, result.number, status);
    return fromStatus(status, result);
}

MemberScriptResult evaluateNumber(StructureMember& member, const PyxString& expression)
{
    EvaluationStatus status;
    MemberScriptResult result;
    result.number = ScriptManager::getScriptManager()->evaluate(expression, &member, 0.0, status);
    result.isNumber = !status.failed;
    return fromStatus(status, result);
}

MemberScriptResult evaluateText(StructureMember& member, const PyxString& expression)
{
    EvaluationStatus status;
    MemberScriptResult result;
    ScriptManager::getScriptManager()->evaluate(expression, &member, result.text, status);
    return fromStatus(status, result);
}

void reportScriptFailure(PyxObjectStructureBase* structure, const StructureMember& member, const PyxString& expression,
                         const MemberScriptResult& result)
{
    structure->getParentObject()->getObjectOutput()
        << "Expression '" << expression << "' failed: " << result.message << " " << member.getDebugInfo() << std::endl;
}

} // namespace OV2
