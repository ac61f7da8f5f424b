#include "scripting/ObjectScript.h"

#include <cstring>

#include "addresses/InternalAddress.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObject.h"
#include "scripting/LuaHeaders.h"
#include "scripting/LuaHostGuard.h"
#include "scripting/ScriptManager.h"
#include "statevars/SVBase.h"

namespace OV2 {

namespace {

PyxString stringArgument(lua_State* state, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text != nullptr ? PyxString(text, length) : PyxString();
}

bool allOfType(lua_State* state, int first, int last, int type)
{
    for (int index = first; index <= last; ++index) {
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
    luaL_checktype(state, 1, LUA_TTABLE);
    lua_getfield(state, 1, "id");
    const auto handle = static_cast<uint32_t>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    const ScriptManager::ObjectMap& objects = ScriptManager::getScriptManager()->getObjectsMap();
    const auto it = objects.find(handle);
    return it == objects.end() ? nullptr : it->second;
}

SVBase* ObjectScript::findSVArgument(lua_State* state, int index, PyxObject& object)
{
    uint16_t svId = 0;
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
    PyxObject* object = getObjectFromStack(state);
    if (object == nullptr)
        return 0;
    return runHostFunction("CsetSv", [&] {
        SVBase* sv = findSVArgument(state, 2, *object);
        if (sv == nullptr)
            return 0;
        if (lua_type(state, 3) == LUA_TSTRING)
            sv->setValueFromString(stringArgument(state, 3), Admin, true);
        else if (lua_type(state, 3) == LUA_TNUMBER)
            sv->setValueFromUnits(lua_tonumber(state, 3), Admin, true);
        return 0;
    });
}

int ObjectScript::LuaEnableSV(lua_State* state)
{
    PyxObject* object = getObjectFromStack(state);
    if (object == nullptr)
        return 0;
    return runHostFunction("CenableSv", [&] {
        SVBase* sv = findSVArgument(state, 2, *object);
        if (sv == nullptr)
            return 0;
        bool enable = false;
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
    PyxObject* object = getObjectFromStack(state);
    if (object == nullptr)
        return 0;
    return runHostFunction("CgetSv", [&] {
        SVBase* sv = findSVArgument(state, 2, *object);
        lua_pushnumber(state, sv != nullptr ? sv->getValueAsUnits(Admin, true) : 0.0);
        return 1;
    });
}

// Parameter functions reach element (0, 0) of a parameter of one of the
// object's device abstractions, by ids.
int ObjectScript::LuaSetParameter(lua_State* state)
{
    PyxObject* object = getObjectFromStack(state);
    if (object == nullptr)
        return 0;
    const auto daId = static_cast<uint32_t>(lua_tointeger(state, 2));
    const auto parameterId = static_cast<uint32_t>(lua_tointeger(state, 3));
    const double value = lua_tonumber(state, 4);
    return runHostFunction("CsetParameter", [&] {
        object->findDeviceAbstraction(daId)->setParameterFromDouble(parameterId, value, DAParameterIndex());
        return 0;
    });
}

int ObjectScript::LuaGetParameter(lua_State* state)
{
    PyxObject* object = getObjectFromStack(state);
    if (object == nullptr)
        return 0;
    const auto daId = static_cast<uint32_t>(lua_tointeger(state, 2));
    const auto parameterId = static_cast<uint32_t>(lua_tointeger(state, 3));
    return runHostFunction("CgetParameter", [&] {
        const double value = object->findDeviceAbstraction(daId)->getParameterAsDouble(parameterId, DAParameterIndex());
        lua_pushnumber(state, value);
        return 1;
    });
}

int ObjectScript::LuaStartSensorParameterRead(lua_State* state)
{
    PyxObject* object = getObjectFromStack(state);
    if (object == nullptr)
        return 0;
    const auto daId = static_cast<uint32_t>(lua_tointeger(state, 2));
    const auto parameterId = static_cast<uint32_t>(lua_tointeger(state, 3));
    return runHostFunction("CstartSensorRead", [&] {
        object->startSensorRead(daId, parameterId, DAParameterIndex());
        return 0;
    });
}

bool ObjectScript::readBindArguments(lua_State* state, BindArguments& arguments)
{
    arguments = BindArguments();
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
    PyxObject* object = getObjectFromStack(state);
    if (object == nullptr)
        return 0;
    BindArguments arguments;
    if (!readBindArguments(state, arguments))
        return 0;
    return runHostFunction("Cbind", [&] {
        if (arguments.byIds)
            object->bind(arguments.svId, arguments.daId, arguments.parameterId, arguments.script, false, false,
                         DAParameterIndex());
        else
            object->bind(arguments.svName, arguments.daName, arguments.parameterName, arguments.script, false, false,
                         DAParameterIndex());
        return 0;
    });
}

} // namespace OV2
