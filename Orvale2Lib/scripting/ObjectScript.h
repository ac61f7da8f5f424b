#ifndef OV2_OBJECTSCRIPT_H
#define OV2_OBJECTSCRIPT_H

#include <cstdint>
#include <initializer_list>
#include <string>

#include "scripting/CLuaScript.h"
#include "text/PyxString.h"

struct lua_State;

namespace OV2 {

class CLuaVirtualMachine;
class PyxObject;
class SVBase;

// Names of the functions of the script table Vrenn that run a class's script.
extern const char* const strGetObjectFunctions;
extern const char* const strCallObjectInit;
extern const char* const strCallObjectOnSvChange;
extern const char* const strCallObjectValidateSvChange;
extern const char* const strCallObjectOnParameterChange;

// The compiled script of one script-defined object class: its text runs in
// the process's one Lua state and fills the class table
// Vrenn.ObjectClasses[classId], whose functions (init, onSvChange,
// validateSvChange, onParameterChange) the class's objects run with their
// object tables. One script serves every object of the class.
//
// Its static members are the host functions through which an object table
// reaches its object (CsetSv ... Cbind, the methods of
// Vrenn.ObjectMetatable). Each takes the object table as argument 1, acts
// as Admin, prints a framework error as "Open architecture exception! " and
// the message and then gives no values. An argument 1 that is no table
// raises a script error.
class ObjectScript : public CLuaScript {
public:
    ObjectScript(uint16_t classId, CLuaVirtualMachine& vm);
    ~ObjectScript() override = default;

    uint16_t getClassId() const { return m_classId; }
    bool hasInit() const { return m_hasInit; }
    bool hasOnSvChange() const { return m_hasOnSvChange; }
    bool hasValidateSvChange() const { return m_hasValidateSvChange; }
    bool hasOnParameterChange() const { return m_hasOnParameterChange; }

    // Runs the text (its own chunk name) and then reads which functions the
    // class defines. A text that fails keeps the flags as they were and is
    // reported on the Lua diagnostic output; false then.
    bool compileScript(const std::string& text);
    // Reads which functions the class table defines; false (flags kept)
    // when that fails.
    bool getFunctions();
    // The class's init with the object's table, when the class has one.
    void runInitfunction(PyxObject* object);
    // The class's onSvChange with the object's table, the SV id and the SV's
    // value in units, when the class has one.
    void runOnSvChange(PyxObject* object, uint16_t svId, SVBase* sv);
    // The class's validateSvChange with the value in units; the value it
    // gives is written back (as Admin, unvalidated). True when that changed
    // the value. A call that fails writes nothing back and gives false.
    bool runValidateSvChange(PyxObject* object, uint16_t svId, SVBase* sv);

    // What Cbind(object, sv, da, parameter [, script]) asks for.
    struct BindArguments {
        bool byIds = false;
        uint16_t svId = 0;
        uint32_t daId = 0;
        uint32_t parameterId = 0;
        PyxString svName;
        PyxString daName;
        PyxString parameterName;
        PyxString script;
    };

    // The object whose handle is the table's id field, or null.
    static PyxObject* getObjectFromStack(lua_State* state);

    static int LuaSetSV(lua_State* state);
    static int LuaEnableSV(lua_State* state);
    static int LuaGetSV(lua_State* state);
    static int LuaSetParameter(lua_State* state);
    static int LuaGetParameter(lua_State* state);
    static int LuaStartSensorParameterRead(lua_State* state);
    static int LuaBind(lua_State* state);

    // The state variable that an SV argument names: a number is an id (a
    // numeric string too), a string a name. Null for any other value; a
    // missing SV throws BadSVException.
    static SVBase* findSVArgument(lua_State* state, int index, PyxObject& object);
    // Arguments 2 to 4 all numbers bind by ids, all strings (numbers count)
    // by names; false for any other pattern. The script is argument 5 when
    // that is a string, else empty.
    static bool readBindArguments(lua_State* state, BindArguments& arguments);

protected:
    void vHandleReturns(CLuaVirtualMachine& vm, const char* functionName) override;

private:
    // Calls the selected function with the object's handle and the numbers;
    // a failed call is reported with the class function's name.
    bool callWithHandle(PyxObject* object, std::initializer_list<double> arguments, int resultCount,
                        const char* classFunction);
    void reportFailure(const std::string& what) const;

    uint16_t m_classId;
    double m_validatedValue = 0.0;
    bool m_hasInit = false;
    bool m_hasOnSvChange = false;
    bool m_hasValidateSvChange = false;
    bool m_hasOnParameterChange = false;
};

} // namespace OV2

#endif
