#include "scripting/CLuaRestoreStack.h"

#include "scripting/CLuaVirtualMachine.h"
#include "scripting/LuaHeaders.h"

namespace OV2 {

CLuaRestoreStack::CLuaRestoreStack(CLuaVirtualMachine& vm)
{
    if (vm.fOk()) {
        m_state = vm.getState();
        m_top = lua_gettop(m_state);
    }
}

CLuaRestoreStack::~CLuaRestoreStack()
{
    if (m_state != nullptr)
        lua_settop(m_state, m_top);
}

} // namespace OV2
