#ifndef OV2_CLUADEBUGGER_H
#define OV2_CLUADEBUGGER_H

struct lua_State;
struct lua_Debug;

namespace OV2 {

class CLuaVirtualMachine;

// Owns the VM's debug hook (installed switched off) and hears of every
// failed run.
class CLuaDebugger {
public:
    explicit CLuaDebugger(CLuaVirtualMachine& vm);
    CLuaDebugger(const CLuaDebugger&) = delete;
    CLuaDebugger& operator=(const CLuaDebugger&) = delete;
    virtual ~CLuaDebugger();

    // Installs the hook for the given event mask (0 switches it off).
    void vSetHooksFlag(int mask);
    void vErrorRun(int errorCode);

    // Prints the call stack on a call event, the line on a line or count event.
    static void LuaHook(lua_State* state, lua_Debug* event);

private:
    int m_hookCount = 10;
    CLuaVirtualMachine& m_vm;
};

} // namespace OV2

#endif
