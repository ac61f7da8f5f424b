#ifndef OV2_CLUAVIRTUALMACHINE_H
#define OV2_CLUAVIRTUALMACHINE_H

#include <functional>
#include <string>

struct lua_State;

namespace OV2 {

class CLuaDebugger;

// Owns the process's one Lua state: opens the libraries and runs buffers,
// files and function calls in protected mode. Not thread-safe: every use
// comes from start-up or from the thread that holds the model's global lock.
class CLuaVirtualMachine {
public:
    CLuaVirtualMachine() = default;
    CLuaVirtualMachine(const CLuaVirtualMachine&) = delete;
    CLuaVirtualMachine& operator=(const CLuaVirtualMachine&) = delete;
    virtual ~CLuaVirtualMachine();

    // Opens a new state (closing an open one first) with the standard
    // libraries and bit, and registers "trace".
    bool fInitialiseVM();
    // Closes the state; always true.
    bool fDestroyVM();
    virtual bool fOk();

    // Loads the buffer under chunkName ("Temp" when null) and runs it,
    // keeping all of its results on the stack. On failure the engine's error
    // message is on top instead and the debugger is told.
    bool fRunBuffer(const unsigned char* buffer, unsigned int length, const char* chunkName);
    bool fRunFile(const char* path);
    // Calls the function that lies below argumentCount arguments. False
    // without touching the stack when no function is there; on a failed call
    // the error message replaces function and arguments.
    bool fCallFunction(int argumentCount, int resultCount);

    // Runs body in protected mode on a fresh stack frame: a Lua error inside
    // gives false (its message in error, when given) instead of reaching the
    // panic handler. The stack is as before on every path; a C++ exception of
    // body other than a Lua error is passed on after that.
    bool fProtect(const std::function<void(lua_State*)>& body, std::string* error = nullptr);

    lua_State* getState() const { return m_state; }
    CLuaDebugger* getDebugger() const { return m_debugger; }
    void setDebugger(CLuaDebugger* debugger) { m_debugger = debugger; }

    // Pushes Vrenn[name], or nil when the global Vrenn is no table. Raw
    // access runs no script code, so it cannot raise a script error.
    static void pushScriptTableField(lua_State* state, const char* name);

    // The state's panic handler until the script manager installs its own.
    static int vPanic(lua_State* state);

private:
    // Runs the chunk just loaded, unless loading failed.
    bool runLoaded(int loadStatus);
    void reportFailure(int errorCode);

    lua_State* m_state = nullptr;
    bool m_ok = false;
    CLuaDebugger* m_debugger = nullptr;
};

} // namespace OV2

#endif
