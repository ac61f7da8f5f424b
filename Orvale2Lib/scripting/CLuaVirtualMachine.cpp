#include "scripting/CLuaVirtualMachine.h"

#include <exception>
#include <iostream>

#include "scripting/CLuaDebugger.h"
#include "scripting/LuaHeaders.h"

namespace OV2 {

namespace {

// "trace(message)": the message tagged with the calling chunk and line.
int printMessage(lua_State* state)
{
    // Any value prints: a string or number as its text, others as Lua names them.
    const char* text = lua_tostring(state, 1);
    std::string message;
    if (text != nullptr)
        message = text;
    else if (lua_isboolean(state, 1))
        message = lua_toboolean(state, 1) ? "true" : "false";
    else
        message = luaL_typename(state, 1);

    lua_Debug caller;
    std::string source;
    int line = -1;
    if (lua_getstack(state, 1, &caller) != 0 && lua_getinfo(state, "Sl", &caller) != 0) {
        source = caller.source != nullptr ? caller.source : "";
        line = caller.currentline;
    }
    std::cout << "SCRIPT: " << message << " -- at " << source << " line " << line << std::endl;
    return 0;
}

struct ProtectedBody {
    const std::function<void(lua_State*)>* body;
    std::exception_ptr failure;
};

int runProtectedBody(lua_State* state)
{
    auto* call = static_cast<ProtectedBody*>(lua_touserdata(state, 1));
    lua_pop(state, 1);
    try {
        (*call->body)(state);
    } catch (void*) {
        throw; // Lua's own error: the protected call takes it
    } catch (...) {
        call->failure = std::current_exception();
    }
    return 0;
}

} // namespace

CLuaVirtualMachine::~CLuaVirtualMachine()
{
    if (m_state != nullptr)
        lua_close(m_state);
}

bool CLuaVirtualMachine::fInitialiseVM()
{
    if (fOk() && m_state != nullptr) {
        lua_close(m_state);
        m_state = nullptr;
        m_ok = false;
    }
    m_state = luaL_newstate();
    if (m_state == nullptr)
        return false;
    m_ok = true;

    static const lua_CFunction libraries[] = {luaopen_base,   luaopen_package, luaopen_table, luaopen_io, luaopen_os,
                                              luaopen_string, luaopen_math,    luaopen_debug, luaopen_bit};
    const bool opened = fProtect([](lua_State* state) {
        for (lua_CFunction open : libraries) {
            lua_pushcfunction(state, open);
            lua_call(state, 0, 0);
        }
        lua_register(state, "trace", printMessage);
    });
    lua_atpanic(m_state, vPanic);
    return opened;
}

bool CLuaVirtualMachine::fDestroyVM()
{
    if (m_state != nullptr) {
        lua_close(m_state);
        m_state = nullptr;
        m_ok = false;
    }
    return true;
}

bool CLuaVirtualMachine::fOk() { return m_ok; }

bool CLuaVirtualMachine::fRunBuffer(const unsigned char* buffer, unsigned int length, const char* chunkName)
{
    if (!fOk())
        return false;
    return runLoaded(luaL_loadbuffer(m_state, reinterpret_cast<const char*>(buffer), length,
                                     chunkName != nullptr ? chunkName : "Temp"));
}

bool CLuaVirtualMachine::fRunFile(const char* path)
{
    if (!fOk())
        return false;
    return runLoaded(luaL_loadfile(m_state, path));
}

bool CLuaVirtualMachine::runLoaded(int loadStatus)
{
    const int status = loadStatus == 0 ? lua_pcall(m_state, 0, LUA_MULTRET, 0) : loadStatus;
    if (status == 0)
        return true;
    reportFailure(status);
    return false;
}

bool CLuaVirtualMachine::fCallFunction(int argumentCount, int resultCount)
{
    if (!fOk() || argumentCount < 0 || lua_gettop(m_state) < argumentCount + 1)
        return false;
    if (!lua_isfunction(m_state, -(argumentCount + 1)))
        return false;
    const int status = lua_pcall(m_state, argumentCount, resultCount, 0);
    if (status == 0)
        return true;
    reportFailure(status);
    return false;
}

bool CLuaVirtualMachine::fProtect(const std::function<void(lua_State*)>& body, std::string* error)
{
    if (!fOk())
        return false;
    const int top = lua_gettop(m_state);
    ProtectedBody call{&body, nullptr};
    const int status = lua_cpcall(m_state, runProtectedBody, &call);
    if (status != 0) {
        if (error != nullptr) {
            const char* message = lua_tostring(m_state, -1);
            *error = message != nullptr ? message : "unknown script error";
        }
        reportFailure(status);
    }
    lua_settop(m_state, top);
    if (call.failure)
        std::rethrow_exception(call.failure);
    return status == 0;
}

void CLuaVirtualMachine::pushScriptTableField(lua_State* state, const char* name)
{
    lua_pushliteral(state, "Vrenn");
    lua_rawget(state, LUA_GLOBALSINDEX);
    if (lua_istable(state, -1)) {
        lua_pushstring(state, name);
        lua_rawget(state, -2);
    } else {
        lua_pushnil(state);
    }
    lua_remove(state, -2);
}

int CLuaVirtualMachine::vPanic(lua_State*) { return 0; }

void CLuaVirtualMachine::reportFailure(int errorCode)
{
    if (m_debugger != nullptr)
        m_debugger->vErrorRun(errorCode);
}

} // namespace OV2
