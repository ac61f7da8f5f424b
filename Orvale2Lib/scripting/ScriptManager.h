#ifndef OV2_SCRIPTMANAGER_H
#define OV2_SCRIPTMANAGER_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "scripting/CLuaVirtualMachine.h"
#include "scripting/ScriptInterpreter.h"

struct lua_State;

namespace OV2 {

class CLuaDebugger;
class GlobalAddress;
class Node;
class PyxObject;
class SVBase;
class VD;

// How an evaluation went, for the framework's own callers: failed is set when
// the expression gave no usable result (it could not be loaded or run, or
// its value has no form the evaluation asked for), so the default or the
// unchanged text stands; message says why.
struct EvaluationStatus {
    bool failed = false;
    std::string message;
};

// The process's one script engine: evaluates design expressions, hosts the
// global script and its table Vrenn, and keeps the handles by which scripts
// name objects. Not thread-safe: every use comes from start-up or from the
// thread that holds the model's global lock. Evaluations may nest.
class ScriptManager : public ScriptInterpreter {
public:
    using ObjectMap = std::map<uint32_t, PyxObject*>;

    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;
    ~ScriptManager() override;

    static ScriptManager* getScriptManager();

    // Opens the Lua state, registers the host functions and runs the global
    // script. A second start-up replaces the state.
    void startup();
    void shutdown() {}

    CLuaVirtualMachine& getVm() { return m_vm; }
    // Handle -> object of every object a script may address (not owned).
    ObjectMap& getObjectsMap() { return m_objects; }

    // Script failures never reach the caller: the numeric form gives the
    // default, the text form leaves the text, the combined form gives the
    // error text and false. The Lua stack is the same afterwards.
    double evaluate(const PyxString& expression, double defaultValue);
    double evaluate(const PyxString& expression, ScriptVariableContext* context, double defaultValue) override;
    void evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text) override;
    // True with number set for a number or boolean; false with text set for
    // a string or a failure.
    virtual bool evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text, double& number);

    // The same three forms, also telling whether the expression failed.
    double evaluate(const PyxString& expression, ScriptVariableContext* context, double defaultValue,
                    EvaluationStatus& status);
    void evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text,
                  EvaluationStatus& status);
    bool evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text, double& number,
                  EvaluationStatus& status);
    // Reports a failed evaluation on the Lua diagnostic output, with the
    // debug text of the design member it belongs to (may be empty).
    static void reportFailure(const PyxString& expression, const EvaluationStatus& status,
                              const std::string& debugText);

    // Registers the object under a handle and gives it its script table.
    virtual void objectCreated(PyxObject* object, bool scripted);
    // Forgets the object's handle and script table; nothing for an object
    // never registered.
    virtual void objectDestroyed(PyxObject* object);
    // Runs the script events of a state variable of a registered object.
    void onSvChange(VD* vd, PyxObject* object, SVBase* sv, const GlobalAddress& requester);

    // The handle of a registered object, or 0.
    uint32_t getHandle(const PyxObject* object) const;
    // The object's handle, registering it under a new one first if needed.
    // Handles come from a counter, are never 0 and are unique among live
    // objects, so a stale script table never reaches a later object.
    uint32_t registerObject(PyxObject* object);

    void setContext(ScriptVariableContext* context);
    void setNode(Node* node);
    // What Vrenn.__context__ and Vrenn.__node__ hold, accepted only while it
    // is what the engine set: a value a script kept or moved gives none.
    static ScriptVariableContext* getContext(lua_State* state);
    static Node* getNode(lua_State* state);

    // Host functions: CfindPO(vd, object), CgetVariable(name), Cprint(text).
    static int LuaFindPO(lua_State* state);
    static int LuaGetVariable(lua_State* state);
    static int LuaPrint(lua_State* state);
    static int luaPanic(lua_State* state);

    // Calls Vrenn[name] with numeric arguments and no results; nothing when it
    // is not a function. A failed call leaves nothing on the stack.
    bool callScriptFunction(const char* name, std::initializer_list<double> arguments);

private:
    ScriptManager();

    enum class ResultKind { Failed, Nil, String, Number, Boolean, Other };
    struct Result {
        ResultKind kind = ResultKind::Failed;
        std::string text;
        double number = 0.0;
        bool numeric = false;
        std::string message;
    };
    // Loads and runs the expression with the context set; the result is
    // converted before the stack is restored.
    Result run(const PyxString& expression, ScriptVariableContext* context, bool parenthesised);
    void writeScriptTableField(const char* name, void* pointer);

    CLuaVirtualMachine m_vm;
    std::unique_ptr<CLuaDebugger> m_debugger;
    ObjectMap m_objects;
    std::map<const PyxObject*, uint32_t> m_handles;
    uint32_t m_lastHandle = 0;
    ScriptVariableContext* m_context = nullptr;
    Node* m_node = nullptr;
};

} // namespace OV2

#endif
