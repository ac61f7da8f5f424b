#include "objects/ScriptVariableContext.h"

namespace OV2 {

PyxValue ScriptVariableContext::getVariable(const PyxString&) { return PyxValue(PyxString("Variable Not Found!")); }

bool ScriptVariableContext::hasVariable(const PyxString&) { return false; }

ScriptVariableContext* ScriptVariableContext::getParentContext() { return nullptr; }

} // namespace OV2
