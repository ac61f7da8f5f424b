#ifndef OV2_SCRIPTINTERPRETER_H
#define OV2_SCRIPTINTERPRETER_H

#include "text/PyxString.h"

namespace OV2 {

class ScriptVariableContext;

// Evaluates design expressions against a chain of variable contexts.
class ScriptInterpreter {
public:
    virtual ~ScriptInterpreter() = default;

    // The expression's number, or defaultValue when it gives none.
    virtual double evaluate(const PyxString& expression, ScriptVariableContext* context, double defaultValue) = 0;
    // The expression's text; text stays as it was when it gives none.
    virtual void evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text) = 0;
};

} // namespace OV2

#endif
