#ifndef OV2_MEMBERSCRIPTS_H
#define OV2_MEMBERSCRIPTS_H

#include "text/PyxString.h"

namespace OV2 {

class PyxObjectStructureBase;
class StructureMember;

// The script expressions of design members, evaluated with the member as the
// first variable context (names it does not know go up its parents to the
// object being built).

// The result of a member's value expression: a number (booleans as 1 or 0)
// or a text, or a failure with the engine's message.
struct MemberScriptResult {
    bool failed = false;
    bool isNumber = false;
    double number = 0.0;
    PyxString text;
    PyxString message;
};

// Evaluates the expression into a number or a text.
MemberScriptResult evaluateValue(StructureMember& member, const PyxString& expression);
// Evaluates the expression into a number; anything else is a failure.
MemberScriptResult evaluateNumber(StructureMember& member, const PyxString& expression);
// Evaluates the expression into its text form (numbers written by the engine).
MemberScriptResult evaluateText(StructureMember& member, const PyxString& expression);

// Reports a failed expression on the diagnostic output of the object being
// built, with the member's debug text.
void reportScriptFailure(PyxObjectStructureBase* structure, const StructureMember& member, const PyxString& expression,
                         const MemberScriptResult& result);

} // namespace OV2

#endif
