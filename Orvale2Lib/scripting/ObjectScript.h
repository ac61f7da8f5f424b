#ifndef OV2_OBJECTSCRIPT_H
#define OV2_OBJECTSCRIPT_H

#include <cstdint>

#include "text/PyxString.h"

struct lua_State;

namespace OV2 {

class PyxObject;
class SVBase;

// The host functions through which an object table reaches its object
// (CsetSv ... Cbind, the methods of Vrenn.ObjectMetatable). Each takes the
// object table as argument 1, acts as Admin, prints a framework error as
// "Open architecture exception! " and the message and then gives no values.
// An argument 1 that is no table raises a script error.
// (A class's compiled script, with its init and change functions, joins with
// the script-defined object classes.)
class ObjectScript {
public:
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
};

} // namespace OV2

#endif
