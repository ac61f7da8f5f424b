#ifndef OV2_SCRIPTVARIABLECONTEXT_H
#define OV2_SCRIPTVARIABLECONTEXT_H

#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

// Where script expressions look names up: a context answers for its own
// names and points at the next, outer context to ask (null ends the chain).
class ScriptVariableContext {
public:
    virtual ~ScriptVariableContext() = default;

    // The base knows no name: the String value "Variable Not Found!".
    virtual PyxValue getVariable(const PyxString& name);
    virtual bool hasVariable(const PyxString& name);
    virtual ScriptVariableContext* getParentContext();
};

} // namespace OV2

#endif
