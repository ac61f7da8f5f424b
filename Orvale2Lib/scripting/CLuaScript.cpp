#include "scripting/CLuaScript.h"

#include "scripting/CLuaRestoreStack.h"
#include "scripting/CLuaVirtualMachine.h"
#include "scripting/LuaHeaders.h"

namespace OV2 {

CLuaScript::CLuaScript(CLuaVirtualMachine& vm) : m_vm(vm) {}

bool CLuaScript::usable() { return m_vm.fOk() && m_vm.getState() != nullptr; }

bool CLuaScript::fSelectScriptFunction(const char* name)
{
    if (!usable())
        return true;
    lua_State* state = m_vm.getState();
    const int top = lua_gettop(state);
    CLuaVirtualMachine::pushScriptTableField(state, name);
    if (!lua_isfunction(state, -1)) {
        lua_settop(state, top);
        return false;
    }
    m_baseTop = top;
    m_selectedFunction = name;
    m_paramCount = 0;
    return true;
}

void CLuaScript::vAddParam(int value)
{
    if (!usable())
        return;
    lua_pushnumber(m_vm.getState(), value);
    ++m_paramCount;
}

void CLuaScript::vAddParam(double value)
{
    if (!usable())
        return;
    lua_pushnumber(m_vm.getState(), value);
    ++m_paramCount;
}

void CLuaScript::vAddParam(char* value)
{
    if (!usable())
        return;
    lua_pushstring(m_vm.getState(), value);
    ++m_paramCount;
}

bool CLuaScript::fGo(int resultCount)
{
    if (!usable() || m_baseTop < 0)
        return false;
    // Results, or the message of a failed call, leave with the function, so
    // repeated failures never pile up on the stack.
    struct Reset {
        lua_State* state;
        int top;
        ~Reset() { lua_settop(state, top); }
    } reset{m_vm.getState(), m_baseTop};
    m_baseTop = -1;
    const bool called = m_vm.fCallFunction(m_paramCount, resultCount);
    m_lastError.clear();
    if (!called)
        takeError();
    else if (resultCount > 0)
        vHandleReturns(m_vm, m_selectedFunction);
    return called;
}

// A compiled script's results and error messages are never read: the stack
// is restored so that they do not pile up.
bool CLuaScript::fCompileFile(const char* path)
{
    CLuaRestoreStack restore(m_vm);
    return m_vm.fRunFile(path);
}

bool CLuaScript::fCompileBuffer(unsigned char* buffer, unsigned int length, const char* chunkName)
{
    CLuaRestoreStack restore(m_vm);
    m_lastError.clear();
    const bool ran = m_vm.fRunBuffer(buffer, length, chunkName);
    if (!ran)
        takeError();
    return ran;
}

void CLuaScript::takeError()
{
    const char* message = usable() ? lua_tostring(m_vm.getState(), -1) : nullptr;
    m_lastError = message != nullptr ? message : "unknown script error";
}

bool CLuaScript::fScriptHasFunction(const char* name)
{
    if (!usable())
        return false;
    CLuaRestoreStack restore(m_vm);
    CLuaVirtualMachine::pushScriptTableField(m_vm.getState(), name);
    return lua_isfunction(m_vm.getState(), -1);
}

} // namespace OV2
