/*
 * Connects a script-defined object class with its C++ objects in both directions. Towards Lua,
 * compileScript runs the class text and then asks the class table which functions exist; later the
 * run methods select a dispatch function of Vrenn, pass the object's handle and numbers, and
 * collect results through vHandleReturns into members. Towards C++, the static host functions turn
 * the object table in argument 1 back into a PyxObject by its id and do their work inside
 * runHostFunction. The handle maps of ScriptManager link both sides, so an object needs a
 * registered handle before its script functions can find its table.
 */
#include "scripting/ObjectScript.h"

#include <cstring>
#include <vector>

#include "addresses/InternalAddress.h"
#include "objects/DeviceAbstraction.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxObject.h"
#include "scripting/CLuaVirtualMachine.h"
#include "scripting/LuaHeaders.h"
#include "scripting/LuaHostGuard.h"
#include "scripting/ScriptManager.h"
#include "statevars/SVBase.h"

namespace OV2 {

// Each name has to match a function of Vrenn in the global script. vHandleReturns compares against
// the same constants to decide how to read the results, so a name changed in one place only would
// lose them.
const char* const strGetObjectFunctions = "GetObjectFunctions";
const char* const strCallObjectInit = "CallObjectInit";
const char* const strCallObjectOnSvChange = "CallObjectOnSvChange";
const char* const strCallObjectValidateSvChange = "CallObjectValidateSvChange";
const char* const strCallObjectOnParameterChange = "CallObjectOnParameterChange";

ObjectScript::ObjectScript(uint16_t classId, CLuaVirtualMachine& vm) : CLuaScript(vm), m_classId(classId) {}

bool ObjectScript::compileScript(const std::string& text)
{
    std::vector<unsigned char> buffer(text.begin(), text.end());
    if (!fCompileBuffer(buffer.data(), static_cast<unsigned int>(buffer.size()), text.c_str())) {
        reportFailure("did not compile: " + getLastError());
        return false;
    }
    // The functions can be read only now, because running the text is what fills the class table.
    return getFunctions();
}

bool ObjectScript::getFunctions()
{
    if (!fSelectScriptFunction(strGetObjectFunctions))
        return false;
    // The dispatch function returns four values, and the count given to fGo has to agree with the
    // stack positions that vHandleReturns reads.
    vAddParam(static_cast<double>(m_classId));
    if (fGo(4))
        return true;
    if (!getLastError().empty())
        reportFailure("has no class table: " + getLastError());
    return false;
}

void ObjectScript::vHandleReturns(CLuaVirtualMachine& vm, const char* functionName)
{
    lua_State* state = vm.getState();
    if (std::strcmp(functionName, strGetObjectFunctions) == 0) {
        // Results lie in the order GetObjectFunctions returns them, the last on top at -1. A class
        // that defines only init and onSvChange gives function, nil, function, nil, so just the
        // flags read at -4 and -2 become true.
        m_hasInit = !lua_isnil(state, -4);
        m_hasValidateSvChange = !lua_isnil(state, -3);
        m_hasOnSvChange = !lua_isnil(state, -2);
        m_hasOnParameterChange = !lua_isnil(state, -1);
    } else if (std::strcmp(functionName, strCallObjectValidateSvChange) == 0) {
        // The value travels to runValidateSvChange through this member. lua_tonumber gives 0 for a
        // result that is no number.
        m_validatedValue = lua_tonumber(state, -1);
    }
}

bool ObjectScript::callWithHandle(PyxObject* object, std::initializer_list<double> arguments, int resultCount,
                                  const char* classFunction)
{
    // The handle goes first, since the dispatch functions use their first parameter as key into
    // Vrenn.ObjectInstances. A double holds every 32-bit handle exactly.
    vAddParam(static_cast<double>(ScriptManager::getScriptManager()->getHandle(object)));
    for (double argument : arguments)
        vAddParam(argument);
    if (fGo(resultCount))
        return true;
    if (!getLastError().empty())
        reportFailure(std::string(classFunction) + " failed: " + getLastError());
    return false;
}

void ObjectScript::runInitfunction(PyxObject* object)
{
    // The flag is tested first, so a class without the function never selects anything in the
    // engine.
    if (m_hasInit && fSelectScriptFunction(strCallObjectInit))
        callWithHandle(object, {}, 0, "init");
}

void ObjectScript::runOnSvChange(PyxObject* object, uint16_t svId, SVBase* sv)
{
    if (m_hasOnSvChange && fSelectScriptFunction(strCallObjectOnSvChange))
        callWithHandle(object, {double(svId), sv->getValueAsUnits(Admin, true)}, 0, "onSvChange");
}

bool ObjectScript::runValidateSvChange(PyxObject* object, uint16_t svId, SVBase* sv)
{
    if (!m_hasValidateSvChange || !fSelectScriptFunction(strCallObjectValidateSvChange))
        return false;
    // Read before the call, so that the script's answer is compared with what it was given. With
    // 120 passed in and 100 returned, 100 is written back and the result is true; with 120
    // returned, it is false.
    const double value = sv->getValueAsUnits(Admin, true);
    if (!callWithHandle(object, {double(svId), value}, 1, "validateSvChange"))
        return false;
    sv->setValueFromUnits(m_validatedValue, Admin, false);
    return m_validatedValue != value;
}

void ObjectScript::reportFailure(const std::string& what) const
{
    ObjectOutput::handleText(ObjectOutputType::Lua, 0,
                             "Script of object class " + std::to_string(m_classId) + " " + what);
}

namespace {

PyxString stringArgument(lua_State* state, int index)
{
    // The explicit length keeps text with embedded zero characters whole. A number at this index
    // is converted to a string in place on the Lua stack.
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text != nullptr ? PyxString(text, length) : PyxString();
}

bool allOfType(lua_State* state, int first, int last, int type)
{
    for (int index = first; index <= last; ++index) {
        // A missing argument has the type LUA_TNONE, which matches no real type, so too few
        // arguments also give false.
        if (lua_type(state, index) != type)
            return false;
    }
    return true;
}

bool allStrings(lua_State* state, int first, int last)
{
    for (int index = first; index <= last; ++index) {
        if (!lua_isstring(state, index))
            return false;
    }
    return true;
}

} // namespace

PyxObject* ObjectScript::getObjectFromStack(lua_State* state)
{
    // Raises a Lua error, which leaves this function, when argument 1 is no table.
    luaL_checktype(state, 1, LUA_TTABLE);
    lua_getfield(state, 1, "id");
    // A table without a numeric id gives 0, which registerObject never hands out, so the lookup
    // finds nothing. The handle of a destroyed object is no longer in the map either, and such a
    // table gives null instead of a dangling pointer.
    const auto handle = static_cast<uint32_t>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    const ScriptManager::ObjectMap& objects = ScriptManager::getScriptManager()->getObjectsMap();
    const auto it = objects.find(handle);
    return it == objects.end() ? nullptr : it->second;
}

namespace {

// Runs body with the object of argument 1, guarded; no values without one.
template <class Body> int onObject(lua_State* state, const char* name, Body&& body)
{
    PyxObject* object = ObjectScript::getObjectFromStack(state);
    if (object == nullptr)
        return 0;
    return runHostFunction(name, [&] { return body(*object); });
}

// A device-abstraction or parameter id argument.
uint32_t uint32Argument(lua_State* state, int index) { return static_cast<uint32_t>(lua_tointeger(state, index)); }

} // namespace

SVBase* ObjectScript::findSVArgument(lua_State* state, int index, PyxObject& object)
{
    uint16_t svId = 0;
    // Numbers are tested first because lua_isstring also accepts them. The text "5" therefore
    // means id 5, not a name.
    if (lua_isnumber(state, index))
        svId = static_cast<uint16_t>(lua_tointeger(state, index));
    else if (lua_isstring(state, index))
        svId = object.findSV(stringArgument(state, index), Admin, true);
    else
        return nullptr;
    return object.findSV(svId, Admin);
}

int ObjectScript::LuaSetSV(lua_State* state)
{
    return onObject(state, "CsetSv", [&](PyxObject& object) {
        SVBase* sv = findSVArgument(state, 2, object);
        if (sv == nullptr)
            return 0;
        // lua_type tells the text "5" from the number 5, which lua_isstring would not, so each
        // takes its own conversion. Other types leave the state variable as it is.
        if (lua_type(state, 3) == LUA_TSTRING)
            sv->setValueFromString(stringArgument(state, 3), Admin, true);
        else if (lua_type(state, 3) == LUA_TNUMBER)
            sv->setValueFromUnits(lua_tonumber(state, 3), Admin, true);
        return 0;
    });
}

int ObjectScript::LuaEnableSV(lua_State* state)
{
    return onObject(state, "CenableSv", [&](PyxObject& object) {
        SVBase* sv = findSVArgument(state, 2, object);
        if (sv == nullptr)
            return 0;
        bool enable = false;
        // A number enables when it is above 0, a text only when it is exactly "enable". Any other
        // type, or a missing argument 3, disables.
        switch (lua_type(state, 3)) {
        case LUA_TNUMBER: enable = lua_tonumber(state, 3) > 0; break;
        case LUA_TBOOLEAN: enable = lua_toboolean(state, 3) != 0; break;
        case LUA_TSTRING: enable = stringArgument(state, 3) == "enable"; break;
        default: break;
        }
        sv->setEnabled(enable, Admin);
        return 0;
    });
}

int ObjectScript::LuaGetSV(lua_State* state)
{
    return onObject(state, "CgetSv", [&](PyxObject& object) {
        SVBase* sv = findSVArgument(state, 2, object);
        // The 0.0 covers an argument 2 that is neither number nor string. A missing state variable
        // throws instead, and the script then gets no value.
        lua_pushnumber(state, sv != nullptr ? sv->getValueAsUnits(Admin, true) : 0.0);
        return 1;
    });
}

// Parameter functions reach element (0, 0) of a parameter of one of the
// object's device abstractions, by ids.
int ObjectScript::LuaSetParameter(lua_State* state)
{
    return onObject(state, "CsetParameter", [&](PyxObject& object) {
        object.findDeviceAbstraction(uint32Argument(state, 2))
            ->setParameterFromDouble(uint32Argument(state, 3), lua_tonumber(state, 4), DAParameterIndex());
        return 0;
    });
}

int ObjectScript::LuaGetParameter(lua_State* state)
{
    return onObject(state, "CgetParameter", [&](PyxObject& object) {
        // The value is fetched before anything is pushed, so an exception leaves no half-made
        // result behind.
        lua_pushnumber(state, object.findDeviceAbstraction(uint32Argument(state, 2))
                                  ->getParameterAsDouble(uint32Argument(state, 3), DAParameterIndex()));
        return 1;
    });
}

int ObjectScript::LuaStartSensorParameterRead(lua_State* state)
{
    return onObject(state, "CstartSensorRead", [&](PyxObject& object) {
        object.startSensorRead(uint32Argument(state, 2), uint32Argument(state, 3), DAParameterIndex());
        return 0;
    });
}

bool ObjectScript::readBindArguments(lua_State* state, BindArguments& arguments)
{
    // Clears what an earlier use of the structure left, so unused fields keep their defaults.
    arguments = BindArguments();
    // The pure number test has to come first: numbers also pass allStrings, and ids 3, 10, 2 would
    // otherwise be looked up as names. A mix such as 3, "Valve", 2 fails here and binds by names.
    if (allOfType(state, 2, 4, LUA_TNUMBER)) {
        arguments.byIds = true;
        arguments.svId = static_cast<uint16_t>(lua_tointeger(state, 2));
        arguments.daId = static_cast<uint32_t>(lua_tointeger(state, 3));
        arguments.parameterId = static_cast<uint32_t>(lua_tointeger(state, 4));
    } else if (allStrings(state, 2, 4)) {
        arguments.svName = stringArgument(state, 2);
        arguments.daName = stringArgument(state, 3);
        arguments.parameterName = stringArgument(state, 4);
    } else {
        return false;
    }
    if (lua_isstring(state, 5))
        arguments.script = stringArgument(state, 5);
    return true;
}

// Binds element (0, 0), both flags off; any other argument pattern does nothing.
int ObjectScript::LuaBind(lua_State* state)
{
    return onObject(state, "Cbind", [&](PyxObject& object) {
        BindArguments arguments;
        if (!readBindArguments(state, arguments))
            return 0;
        if (arguments.byIds)
            object.bind(arguments.svId, arguments.daId, arguments.parameterId, arguments.script, false, false,
                        DAParameterIndex());
        else
            object.bind(arguments.svName, arguments.daName, arguments.parameterName, arguments.script, false, false,
                        DAParameterIndex());
        return 0;
    });
}

} // namespace OV2
