/*
 * Runs the one script engine of the process: starts it, evaluates design expressions, keeps the
 * handles that stand for objects in Lua, and serves the host functions that look up objects and
 * variables. An expression passes through run, which compiles and executes it under a variable
 * context and gives a Result; the evaluate overloads differ in how they turn that Result into
 * numbers, text and status. The current context and node are held twice, in a member and as a
 * pointer field of Vrenn, and host functions use them only while both agree. startup must succeed
 * before expressions can run.
 */
#include "scripting/ScriptManager.h"

#include <iostream>

#include "addresses/InternalAddress.h"
#include "objects/Node.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxObject.h"
#include "objects/ScriptVariableContext.h"
#include "objects/VD.h"
#include "scripting/CLuaDebugger.h"
#include "scripting/CLuaRestoreStack.h"
#include "scripting/GlobalScript.h"
#include "scripting/LuaHeaders.h"
#include "scripting/LuaHostGuard.h"
#include "scripting/ObjectScript.h"
#include "statevars/SVBase.h"

namespace OV2 {

namespace {

// Objects may be destroyed during program exit after the manager: from then
// on there is no handle left to forget.
bool managerAlive = false;

// Fields of Vrenn that hold light userdata, the Lua-side copies of m_context and m_node.
const char* const contextKey = "__context__";
const char* const nodeKey = "__node__";
const char* const expressionPrologue = "setfenv(1, Vrenn.ExpressionEnvironment)\n";

// Reads a light userdata field of Vrenn without running script code.
void* readScriptTablePointer(lua_State* state, const char* name)
{
    CLuaVirtualMachine::pushScriptTableField(state, name);
    // Anything but light userdata reads as null, so a missing field and one overwritten by a
    // script with another type look the same.
    void* pointer = lua_islightuserdata(state, -1) ? lua_touserdata(state, -1) : nullptr;
    lua_pop(state, 1);
    return pointer;
}

void setScriptTablePointer(lua_State* state, const char* name, void* pointer)
{
    lua_pushliteral(state, "Vrenn");
    lua_rawget(state, LUA_GLOBALSINDEX);
    // Without the table, for instance after a failed global script, nothing is stored and later
    // reads give null. On both paths the final pop leaves the stack as it was.
    if (lua_istable(state, -1)) {
        lua_pushstring(state, name);
        lua_pushlightuserdata(state, pointer);
        lua_rawset(state, -3);
    }
    lua_pop(state, 1);
}

// The pointer the engine's C++ side holds for the running evaluation, put
// back when the evaluation ends on any path.
template <class T> class PointerScope {
public:
    // Saves the old value before the slot is overwritten, so nested scopes unwind in reverse
    // order.
    PointerScope(T*& slot, T* value) : m_slot(slot), m_previous(slot) { m_slot = value; }
    ~PointerScope() { m_slot = m_previous; }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;
    T* previous() const { return m_previous; }

private:
    T*& m_slot;
    T* m_previous;
};

std::string luaErrorText(lua_State* state)
{
    // lua_tostring gives null for error values such as tables or nil, which a std::string cannot
    // be built from.
    const char* message = lua_tostring(state, -1);
    return message != nullptr ? message : "(error object is not a string)";
}

} // namespace

ScriptManager* ScriptManager::getScriptManager()
{
    static ScriptManager manager;
    return &manager;
}

ScriptManager::ScriptManager() { managerAlive = true; }

ScriptManager::~ScriptManager()
{
    // Cleared first, so that objects destroyed from here on return early from objectDestroyed and
    // do not touch the maps. The flag is a plain global without a destructor and stays readable
    // after the manager is gone.
    managerAlive = false;
    m_vm.fDestroyVM();
    m_debugger.reset();
    m_objects.clear();
    m_handles.clear();
}

void ScriptManager::startup()
{
    m_context = nullptr;
    m_node = nullptr;
    // The debugger refers to the machine, so the old one goes before the state is replaced.
    m_debugger.reset();
    if (!m_vm.fInitialiseVM()) {
        ObjectOutput::handleText(ObjectOutputType::Lua, 0, "The script engine could not be started");
        return;
    }
    lua_atpanic(m_vm.getState(), luaPanic);
    m_debugger = std::make_unique<CLuaDebugger>(m_vm);

    // Creating functions and globals can raise a Lua memory error, which outside protected mode
    // would end in the panic handler. The registrations also have to precede the global script,
    // which copies most of these functions into its method tables.
    m_vm.fProtect([](lua_State* state) {
        lua_register(state, "CsetSv", ObjectScript::LuaSetSV);
        lua_register(state, "CenableSv", ObjectScript::LuaEnableSV);
        lua_register(state, "CgetSv", ObjectScript::LuaGetSV);
        lua_register(state, "CsetParameter", ObjectScript::LuaSetParameter);
        lua_register(state, "CgetParameter", ObjectScript::LuaGetParameter);
        lua_register(state, "CstartSensorRead", ObjectScript::LuaStartSensorParameterRead);
        lua_register(state, "Cbind", ObjectScript::LuaBind);
        lua_register(state, "CfindPO", LuaFindPO);
        lua_register(state, "CgetVariable", LuaGetVariable);
        lua_register(state, "Cprint", LuaPrint);
    });

    const std::string& script = getGlobalScript();
    std::string error;
    {
        // fRunBuffer leaves results or a message on the stack. The message is copied into error
        // while it is still there, before this scope ends.
        CLuaRestoreStack restore(m_vm);
        if (m_vm.fRunBuffer(reinterpret_cast<const unsigned char*>(script.data()),
                            static_cast<unsigned int>(script.size()), "GlobalScript.lua"))
            std::cout << "Global script compiled ok! " << std::endl;
        else
            error = luaErrorText(m_vm.getState());
    }
    // A failing global script leaves no table for expressions; say so rather
    // than fail silently.
    if (!error.empty())
        ObjectOutput::handleText(ObjectOutputType::Lua, 0, "Global script failed: " + error);
    // Comes after the global script, because the field can only be written once Vrenn exists.
    setNode(nullptr);
}

// --- Evaluation ------------------------------------------------------------------

ScriptManager::Result ScriptManager::run(const PyxString& expression, ScriptVariableContext* context,
                                         bool parenthesised)
{
    Result result;
    if (!m_vm.fOk()) {
        result.message = "the script engine is not started";
        return result;
    }
    // Parentheses cut the expression to exactly one value: a call without results gives nil, and a
    // list such as 1, 2 is a syntax error. Without them, 1, 2 returns both values and the last
    // one, 2, is used.
    const std::string chunk = std::string(expressionPrologue) + (parenthesised ? "return (" : "return ") + expression +
                              (parenthesised ? ")" : "");
    std::string protectionError;
    try {
        const bool completed = m_vm.fProtect(
            [&](lua_State* state) {
                // Every evaluation compiles a new chunk that soon becomes garbage; one collection
                // step each time spreads the cost of clearing it.
                lua_gc(state, LUA_GCSTEP, 1);
                // Member and Lua field change together, since getContext accepts only a matching
                // pair. Both old values are kept because a host function may start another
                // evaluation while this one is still running.
                PointerScope<ScriptVariableContext> scope(m_context, context);
                void* previous = readScriptTablePointer(state, contextKey);
                setScriptTablePointer(state, contextKey, context);

                const int base = lua_gettop(state);
                if (!m_vm.fRunBuffer(reinterpret_cast<const unsigned char*>(chunk.data()),
                                     static_cast<unsigned int>(chunk.size()), nullptr)) {
                    result.kind = ResultKind::Failed;
                    // Copied before lua_settop below removes the message.
                    result.message = luaErrorText(state);
                } else if (lua_gettop(state) == base) {
                    // The chunk ran but returned nothing, which only the form without parentheses
                    // allows; there is then no value at -1 to inspect.
                    result.kind = ResultKind::Nil;
                } else {
                    switch (lua_type(state, -1)) {
                    case LUA_TNIL: result.kind = ResultKind::Nil; break;
                    case LUA_TBOOLEAN:
                        result.kind = ResultKind::Boolean;
                        result.number = lua_toboolean(state, -1) ? 1.0 : 0.0;
                        result.text = lua_toboolean(state, -1) ? "true" : "false";
                        break;
                    case LUA_TNUMBER:
                        result.kind = ResultKind::Number;
                        // Read before lua_tostring, which replaces the number on the stack by its
                        // text. For 0.1 + 0.2 the text is "0.3"; reading the number afterwards
                        // would yield 0.3 and lose the last digits.
                        result.number = lua_tonumber(state, -1);
                        result.text = lua_tostring(state, -1); // Lua's own "%.14g" form
                        break;
                    case LUA_TSTRING: {
                        result.kind = ResultKind::String;
                        size_t length = 0;
                        const char* text = lua_tolstring(state, -1, &length);
                        result.text.assign(text, length);
                        // "12" is numeric with number 12, while "abc" is not and gets number 0, so
                        // number means something only together with this flag.
                        result.numeric = lua_isnumber(state, -1) != 0;
                        result.number = lua_tonumber(state, -1);
                        break;
                    }
                    default:
                        result.kind = ResultKind::Other;
                        result.message = std::string("the expression gives a ") + luaL_typename(state, -1);
                        break;
                    }
                }
                lua_settop(state, base);
                // Puts the outer context back only if the Lua field and the member agreed before
                // this evaluation; otherwise the field becomes null, and variable lookups then
                // find no context.
                setScriptTablePointer(state, contextKey, previous == scope.previous() ? previous : nullptr);
            },
            &protectionError);
        // A Lua error outside fRunBuffer's own protection arrives here. The result is rebuilt so
        // that nothing collected before the error remains in it.
        if (!completed) {
            result = Result();
            result.message = protectionError;
        }
    } catch (const std::exception& e) {
        result = Result();
        result.message = e.what();
    }
    if (result.kind == ResultKind::Nil)
        result.message = "the expression gives nil";
    return result;
}

double ScriptManager::evaluate(const PyxString& expression, double defaultValue)
{
    return evaluate(expression, nullptr, defaultValue);
}

double ScriptManager::evaluate(const PyxString& expression, ScriptVariableContext* context, double defaultValue)
{
    // The status is dropped here, so the caller cannot tell a failure from an expression that
    // really gives defaultValue.
    EvaluationStatus status;
    return evaluate(expression, context, defaultValue, status);
}

void ScriptManager::evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text)
{
    EvaluationStatus status;
    evaluate(expression, context, text, status);
}

bool ScriptManager::evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text,
                             double& number)
{
    EvaluationStatus status;
    return evaluate(expression, context, text, number, status);
}

double ScriptManager::evaluate(const PyxString& expression, ScriptVariableContext* context, double defaultValue,
                               EvaluationStatus& status)
{
    const Result result = run(expression, context, false);
    // Reset first, so a status object used again does not keep an earlier failure.
    status = EvaluationStatus();
    switch (result.kind) {
    case ResultKind::Number:
    case ResultKind::Boolean: return result.number;
    case ResultKind::String:
        // The text "2.5" counts as 2.5 and true as 1. The text "on" gives defaultValue, with the
        // status marked as failed.
        if (result.numeric)
            return result.number;
        status.message = "the expression gives the text '" + result.text + "', not a number";
        break;
    default: status.message = result.message; break;
    }
    status.failed = true;
    return defaultValue;
}

void ScriptManager::evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text,
                             EvaluationStatus& status)
{
    const Result result = run(expression, context, true);
    status = EvaluationStatus();
    switch (result.kind) {
    case ResultKind::String:
    case ResultKind::Number:
    // text is assigned only on success. The number 0.5 gives "0.5" and a true condition gives
    // "true".
    case ResultKind::Boolean: text = result.text; return;
    default:
        status.failed = true;
        status.message = result.message;
        return;
    }
}

// Three outcomes share the return value: true means number is set, false with a clean status means
// text is set, and false with status.failed means neither is a result. Unlike the evaluation to a
// number, the text "12" stays text here.
bool ScriptManager::evaluate(const PyxString& expression, ScriptVariableContext* context, PyxString& text,
                             double& number, EvaluationStatus& status)
{
    const Result result = run(expression, context, true);
    status = EvaluationStatus();
    switch (result.kind) {
    case ResultKind::Number:
    case ResultKind::Boolean: number = result.number; return true;
    case ResultKind::String: text = result.text; return false;
    // Only an error overwrites text, with its message; nil or a table leaves text unchanged.
    case ResultKind::Failed: text = result.message; break;
    default: break;
    }
    status.failed = true;
    status.message = result.message;
    return false;
}

void ScriptManager::reportFailure(const PyxString& expression, const EvaluationStatus& status,
                                  const std::string& debugText)
{
    std::string text = "Expression '" + expression + "' failed: " + status.message;
    if (!debugText.empty())
        text += "\n" + debugText;
    ObjectOutput::handleText(ObjectOutputType::Lua, 0, text);
}

// --- Objects -----------------------------------------------------------------------

uint32_t ScriptManager::getHandle(const PyxObject* object) const
{
    const auto it = m_handles.find(object);
    // 0 stands for an object without a handle.
    return it == m_handles.end() ? 0 : it->second;
}

uint32_t ScriptManager::registerObject(PyxObject* object)
{
    // An object keeps its first handle, so registering it again, from objectCreated or LuaFindPO,
    // changes nothing.
    if (const uint32_t handle = getHandle(object))
        return handle;
    // After 4294967295 the counter wraps to 0, which is skipped because it means no handle. Values
    // still held by living objects are skipped too.
    do {
        ++m_lastHandle;
    } while (m_lastHandle == 0 || m_objects.count(m_lastHandle) != 0);
    // The two maps mirror each other and must be changed together.
    m_objects[m_lastHandle] = object;
    m_handles[object] = m_lastHandle;
    return m_lastHandle;
}

bool ScriptManager::callScriptFunction(const char* name, std::initializer_list<double> arguments)
{
    if (!m_vm.fOk())
        return false;
    bool called = false;
    m_vm.fProtect([&](lua_State* state) {
        CLuaVirtualMachine::pushScriptTableField(state, name);
        // A missing function is no error: the caller just gets false. called also stays false when
        // the arguments cannot be pushed, since the body is then left before the call.
        if (!lua_isfunction(state, -1))
            return;
        for (double argument : arguments)
            lua_pushnumber(state, argument);
        called = m_vm.fCallFunction(static_cast<int>(arguments.size()), 0);
    });
    return called;
}

void ScriptManager::objectCreated(PyxObject* object, bool scripted)
{
    // The handle has to exist first, because the script side files the object's table under it.
    const uint32_t handle = registerObject(object);
    callScriptFunction(scripted ? "AddScriptedObject" : "AddObject", {double(object->getClassId()), double(handle)});
}

void ScriptManager::objectDestroyed(PyxObject* object)
{
    if (!managerAlive)
        return;
    const auto it = m_handles.find(object);
    // An object that never got a handle stops here, so the script's object count is not lowered
    // for it.
    if (it == m_handles.end())
        return;
    // Copied before the erase, which invalidates the iterator. The maps are cleared ahead of the
    // script call, so a script running during it can no longer reach the dying object.
    const uint32_t handle = it->second;
    m_handles.erase(it);
    m_objects.erase(handle);
    // Called from destructors: nothing may leave here.
    runHostFunction("RemoveObject", [&] {
        callScriptFunction("RemoveObject", {double(handle)});
        return 0;
    });
}

void ScriptManager::onSvChange(VD*, PyxObject* object, SVBase* sv, const GlobalAddress&)
{
    // Changes of sensor values trigger no script events.
    if (sv->isSensor())
        return;
    const uint32_t handle = getHandle(object);
    if (handle == 0)
        return;
    callScriptFunction("TriggerEvents", {double(handle), double(sv->getId())});
}

// --- Context and node ----------------------------------------------------------------

void ScriptManager::writeScriptTableField(const char* name, void* pointer)
{
    m_vm.fProtect([&](lua_State* state) { setScriptTablePointer(state, name, pointer); });
}

void ScriptManager::setContext(ScriptVariableContext* context)
{
    // Both copies are written, or getContext would reject the new context as a mismatch.
    m_context = context;
    writeScriptTableField(contextKey, context);
}

void ScriptManager::setNode(Node* node)
{
    m_node = node;
    writeScriptTableField(nodeKey, node);
}

ScriptVariableContext* ScriptManager::getContext(lua_State* state)
{
    void* stored = readScriptTablePointer(state, contextKey);
    ScriptVariableContext* current = getScriptManager()->m_context;
    // The Lua field is only compared, never used as an object itself. A script that overwrites it
    // can therefore lose the context but not substitute another pointer.
    return stored != nullptr && stored == current ? current : nullptr;
}

Node* ScriptManager::getNode(lua_State* state)
{
    void* stored = readScriptTablePointer(state, nodeKey);
    Node* current = getScriptManager()->m_node;
    return stored != nullptr && stored == current ? current : nullptr;
}

// --- Host functions ----------------------------------------------------------------

int ScriptManager::LuaFindPO(lua_State* state)
{
    Node* node = getNode(state);
    if (node == nullptr)
        return 0;
    // Only the low 8 bits count, so 257 addresses the same id as 1.
    const auto vdId = static_cast<uint8_t>(lua_tointeger(state, 1));
    const auto objectId = static_cast<uint32_t>(lua_tointeger(state, 2));
    return runHostFunction("CfindPO", [&] {
        VD* vd = node->findVD(vdId, Admin);
        PyxObject* object = vd->findChildObject(objectId, Admin);
        if (object == nullptr)
            return 0;
        // Registers an object that has no handle yet; Vrenn.Find then creates the table for it.
        lua_pushnumber(state, getScriptManager()->registerObject(object));
        return 1;
    });
}

int ScriptManager::LuaGetVariable(lua_State* state)
{
    ScriptVariableContext* context = getContext(state);
    if (context == nullptr || !lua_isstring(state, 1))
        return 0;
    size_t length = 0;
    const char* text = lua_tolstring(state, 1, &length);
    const PyxString name(text, length);
    return runHostFunction("CgetVariable", [&] {
        // The innermost context wins: with Gain 3 here and 5 in the parent, the expression sees 3.
        // When no context has the name, no value is returned and the expression environment goes
        // on to bit, math and the globals.
        for (ScriptVariableContext* at = context; at != nullptr; at = at->getParentContext()) {
            if (!at->hasVariable(name))
                continue;
            const PyxValue value = at->getVariable(name);
            if (value.getPyxDataType() == PyxStringType) {
                const PyxString& found = value.get<PyxString>();
                lua_pushlstring(state, found.data(), found.size());
            } else {
                lua_pushnumber(state, value.toDouble());
            }
            return 1;
        }
        return 0;
    });
}

int ScriptManager::LuaPrint(lua_State* state)
{
    getNode(state);
    // Script printing has no visible effect.
    if (lua_isstring(state, 1))
        lua_tostring(state, 1);
    return 0;
}

int ScriptManager::luaPanic(lua_State* state)
{
    // Lua ends the process when this returns; leave a trace of why.
    const char* message = lua_tostring(state, -1);
    // The message is null when the error value is neither string nor number, and an empty text
    // takes its place.
    ObjectOutput::handleText(ObjectOutputType::Lua, 0,
                             std::string("Unprotected script error: ") + (message != nullptr ? message : ""));
    return 0;
}

} // namespace OV2
