/*
 * Holds the Lua text that builds the script side of the framework and hands it out as one shared
 * string. Control runs through it both ways: the host calls functions of Vrenn with numeric
 * handles, which pick a table out of the instance registries, and scripts reach back through
 * object methods that are host functions stored in a method table. Those methods are copied while
 * the text runs, so the host functions must be registered beforehand; a name missing at that
 * moment would leave its method nil. ScriptManager::startup keeps this order, and each start
 * begins with empty registries.
 */
#include "scripting/GlobalScript.h"

namespace OV2 {

namespace {

const char* const globalScriptText = R"LUA(-- The framework's script table.
Vrenn = {}

Vrenn.NumObjectClasses = 0
Vrenn.NumDeviceAbstractionClasses = 0
Vrenn.NumObjects = 0
Vrenn.NumDeviceAbstractions = 0

-- Every design expression runs in this empty table. A free name is looked up
-- in the variable contexts of the evaluation first, then among the bit and
-- math functions, then among the globals; the first value that is neither
-- nil nor false wins.
Vrenn.ExpressionEnvironment = {}
Vrenn.ExpressionEnvironmentMt = {
    _G = _G,
    __index = function(t, k)
        local value = CgetVariable(k)
        if value then
            return value
        end
        value = bit[k]
        if value then
            return value
        end
        value = math[k]
        if value then
            return value
        end
        return _G[k]
    end
}
setmetatable(Vrenn.ExpressionEnvironment, Vrenn.ExpressionEnvironmentMt)

-- print joins its arguments, up to the first nil, and hands them to the host.
function Vrenn.Print(...)
    local parts = {}
    for i = 1, select("#", ...) do
        local value = select(i, ...)
        if value == nil then
            break
        end
        parts[#parts + 1] = tostring(value)
    end
    Cprint(table.concat(parts))
end
print = Vrenn.Print

-- Methods of the table that stands for a processing object.
Vrenn.ObjectMetatable = {
    setSv = CsetSv,
    enableSv = CenableSv,
    getSv = CgetSv,
    setParameter = CsetParameter,
    getParameter = CgetParameter,
    startSensorRead = CstartSensorRead,
    bind = Cbind
}
Vrenn.ObjectMetatable.__index = Vrenn.ObjectMetatable

-- Methods of the table that stands for a scripted device abstraction.
Vrenn.DeviceAbstractionMetatable = {
    createByteControl = CcreateByteControl,
    createFloatControl = CcreateFloatControl,
    setFloatCoeff = CsetFloatCoeff,
    get = CgetParameter
}
Vrenn.DeviceAbstractionMetatable.__index = Vrenn.DeviceAbstractionMetatable

Vrenn.ObjectClasses = {}
Vrenn.DeviceAbstractionClasses = {}

-- A class table finds its own functions first, then the object methods.
function Vrenn.AddObjectClass(classID)
    if Vrenn.ObjectClasses[classID] == nil then
        local class = setmetatable({}, Vrenn.ObjectMetatable)
        class.__index = class
        Vrenn.ObjectClasses[classID] = class
        Vrenn.NumObjectClasses = Vrenn.NumObjectClasses + 1
        return class
    end
end

function Vrenn.AddDeviceAbstractionClass(classID)
    if Vrenn.DeviceAbstractionClasses[classID] == nil then
        local class = setmetatable({}, Vrenn.DeviceAbstractionMetatable)
        class.__index = class
        Vrenn.DeviceAbstractionClasses[classID] = class
        Vrenn.NumDeviceAbstractionClasses = Vrenn.NumDeviceAbstractionClasses + 1
        return class
    end
end

-- Instances, keyed by the handle the host gave the object.
Vrenn.ObjectInstances = {}
Vrenn.DeviceAbstractionInstances = {}

function Vrenn.AddObject(classID, objectID)
    local object = setmetatable({id = objectID, events = {}}, Vrenn.ObjectMetatable)
    Vrenn.ObjectInstances[objectID] = object
    Vrenn.NumObjects = Vrenn.NumObjects + 1
    return object
end

function Vrenn.AddScriptedObject(classID, objectID)
    local object = setmetatable({id = objectID, events = {}}, Vrenn.ObjectClasses[classID])
    Vrenn.ObjectInstances[objectID] = object
    Vrenn.NumObjects = Vrenn.NumObjects + 1
    return object
end

function Vrenn.RemoveObject(objectID)
    Vrenn.ObjectInstances[objectID] = nil
    Vrenn.NumObjects = Vrenn.NumObjects - 1
end

function Vrenn.AddScriptedDeviceAbstraction(classID, ccID)
    local da = setmetatable({id = ccID}, Vrenn.DeviceAbstractionClasses[classID])
    Vrenn.DeviceAbstractionInstances[ccID] = da
    Vrenn.NumDeviceAbstractions = Vrenn.NumDeviceAbstractions + 1
    return da
end

function Vrenn.RemoveScriptedDeviceAbstraction(ccID)
    Vrenn.DeviceAbstractionInstances[ccID] = nil
    Vrenn.NumDeviceAbstractions = Vrenn.NumDeviceAbstractions - 1
end

-- Dispatch from the host to the functions of a scripted class.
function Vrenn.CallObjectInit(objectId)
    Vrenn.ObjectInstances[objectId]:init()
end

function Vrenn.CallObjectOnSvChange(objectId, sv, value)
    Vrenn.ObjectInstances[objectId]:onSvChange(sv, value)
end

function Vrenn.CallObjectValidateSvChange(objectId, sv, value)
    return Vrenn.ObjectInstances[objectId]:validateSvChange(sv, value)
end

function Vrenn.CallObjectOnParameterChange(objectId, da, parameter, indexx, indexy, value)
    Vrenn.ObjectInstances[objectId]:onParameterChange(da, parameter, indexx, indexy, value)
end

function Vrenn.GetObjectFunctions(classId)
    local class = Vrenn.ObjectClasses[classId]
    return class.init, class.validateSvChange, class.onSvChange, class.onParameterChange
end

function Vrenn.CallDeviceAbstractionInit(daId)
    Vrenn.DeviceAbstractionInstances[daId]:init()
end

function Vrenn.CallDeviceAbstractionCalculate(daId)
    Vrenn.DeviceAbstractionInstances[daId]:calculate()
end

-- The table of an object of the node, made on first use.
function Vrenn.Find(vd, object)
    local handle = CfindPO(vd, object)
    if handle then
        local found = Vrenn.ObjectInstances[handle]
        if found == nil then
            found = Vrenn.AddObject(nil, handle)
        end
        return found
    end
end

-- Script events of state variables.
function Vrenn.TriggerEvents(object, sv)
    local target = Vrenn.ObjectInstances[object]
    if target and target.events[sv] then
        for _, event in pairs(target.events[sv]) do
            event(target, sv)
        end
    end
end

function Vrenn.AddEvent(object, sv, event)
    local events = object.events[sv]
    if events == nil then
        events = {}
        object.events[sv] = events
    end
    for _, present in ipairs(events) do
        if present == event then
            print("Duplicate event")
            return
        end
    end
    print("Event inserted")
    events[#events + 1] = event
end

function Vrenn.RemoveEvent(object, sv, event)
    local events = object.events[sv]
    if events == nil then
        error("No events for state variable " .. tostring(sv))
    end
    for i, present in ipairs(events) do
        if present == event then
            table.remove(events, i)
            break
        end
    end
    print("Event removed")
end
)LUA";

} // namespace

// Gives a reference to a string that lives until program exit, so a caller may keep it and its
// data pointer without copying. ScriptManager::startup relies on this when it passes data() and
// size() straight to fRunBuffer.
const std::string& getGlobalScript()
{
    // Built on the first call and reused by later ones; the language makes that first construction
    // thread-safe. The conversion from the literal stops at the first zero character, so the Lua
    // text must not contain one, or everything after it would be missing from the chunk.
    static const std::string text(globalScriptText);
    return text;
}

} // namespace OV2
