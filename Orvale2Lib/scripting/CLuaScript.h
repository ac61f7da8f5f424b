#ifndef OV2_CLUASCRIPT_H
#define OV2_CLUASCRIPT_H

#include <string>

namespace OV2 {

class CLuaVirtualMachine;

// Calls one function of the script table Vrenn: select it, add its
// parameters, go; a subclass reads the results.
class CLuaScript {
public:
    explicit CLuaScript(CLuaVirtualMachine& vm);
    CLuaScript(const CLuaScript&) = delete;
    CLuaScript& operator=(const CLuaScript&) = delete;
    virtual ~CLuaScript() = default;

    // Pushes Vrenn[name] for fGo; false (stack unchanged) when it is no
    // function. True without selecting anything when the VM is not open.
    bool fSelectScriptFunction(const char* name);
    void vAddParam(int value);
    void vAddParam(double value);
    void vAddParam(char* value);
    // Calls the selected function; the results go to vHandleReturns. The
    // stack is back where it was before the selection on every path.
    bool fGo(int resultCount);

    bool fCompileFile(const char* path);
    bool fCompileBuffer(unsigned char* buffer, unsigned int length, const char* chunkName);
    bool fScriptHasFunction(const char* name);

    // The engine's message of the last failed fGo or fCompileBuffer (empty
    // after one that succeeded).
    const std::string& getLastError() const { return m_lastError; }

protected:
    // The results of the named function are the top resultCount values.
    virtual void vHandleReturns(CLuaVirtualMachine& vm, const char* functionName) = 0;

    CLuaVirtualMachine& m_vm;
    int m_paramCount = 0;
    const char* m_selectedFunction = nullptr;

private:
    bool usable();

    // Keeps the message on top of the stack as the last error.
    void takeError();

    // Stack height before the selected function was pushed.
    int m_baseTop = -1;
    std::string m_lastError;
};

} // namespace OV2

#endif
