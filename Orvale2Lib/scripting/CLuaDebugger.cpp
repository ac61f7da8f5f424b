#include "scripting/CLuaDebugger.h"

#include <cstdio>

#include "scripting/CLuaVirtualMachine.h"
#include "scripting/LuaHeaders.h"

namespace OV2 {

namespace {

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

} // namespace

CLuaDebugger::CLuaDebugger(CLuaVirtualMachine& vm) : m_vm(vm)
{
    if (m_vm.fOk()) {
        m_vm.setDebugger(this);
        lua_sethook(m_vm.getState(), LuaHook, 0, m_hookCount);
    }
}

CLuaDebugger::~CLuaDebugger()
{
    if (m_vm.fOk())
        lua_sethook(m_vm.getState(), LuaHook, 0, m_hookCount);
    // The VM must not tell a debugger that is gone of its next failure.
    if (m_vm.getDebugger() == this)
        m_vm.setDebugger(nullptr);
}

void CLuaDebugger::vSetHooksFlag(int mask)
{
    if (m_vm.fOk())
        lua_sethook(m_vm.getState(), LuaHook, mask, m_hookCount);
}

void CLuaDebugger::vErrorRun(int) {}

void CLuaDebugger::LuaHook(lua_State* state, lua_Debug* event)
{
    switch (event->event) {
    case LUA_HOOKCALL: {
        std::printf("---- Call Stack ----\n");
        lua_Debug level;
        for (int depth = 0; lua_getstack(state, depth, &level) != 0; ++depth) {
            if (lua_getinfo(state, "nSlu", &level) == 0)
                continue;
            std::printf("\tLevel %d : name='%s' (%s), UPs=%d,    LINE %d, SRC='%s'\n", depth, orEmpty(level.name),
                        orEmpty(level.namewhat), level.nups, level.linedefined, level.short_src);
        }
        std::printf("---------------------\n\n");
        break;
    }
    case LUA_HOOKLINE:
    case LUA_HOOKCOUNT: {
        lua_Debug current;
        if (lua_getstack(state, 0, &current) != 0 && lua_getinfo(state, "Sl", &current) != 0)
            std::printf("exe %s on line %d\n", current.short_src, current.currentline);
        break;
    }
    default: break;
    }
    std::fflush(stdout);
}

} // namespace OV2
