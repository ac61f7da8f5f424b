#ifndef OV2_CLUARESTORESTACK_H
#define OV2_CLUARESTORESTACK_H

struct lua_State;

namespace OV2 {

class CLuaVirtualMachine;

// Puts the Lua stack back to its height at construction when the scope ends,
// whatever the scope left on it. Does nothing for a VM that is not open.
class CLuaRestoreStack {
public:
    explicit CLuaRestoreStack(CLuaVirtualMachine& vm);
    CLuaRestoreStack(const CLuaRestoreStack&) = delete;
    CLuaRestoreStack& operator=(const CLuaRestoreStack&) = delete;
    virtual ~CLuaRestoreStack();

private:
    lua_State* m_state = nullptr;
    int m_top = 0;
};

} // namespace OV2

#endif
