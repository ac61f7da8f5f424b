#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scripting/CLuaDebugger.h"
#include "scripting/CLuaRestoreStack.h"
#include "scripting/CLuaScript.h"
#include "scripting/CLuaVirtualMachine.h"
#include "scripting/LuaHeaders.h"
#include "scripting/LuaHostGuard.h"

namespace OV2::test {
namespace {

bool run(CLuaVirtualMachine& vm, const std::string& text, const char* chunkName = nullptr)
{
    return vm.fRunBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()),
                         chunkName);
}

// Records what the selected function gave back.
class RecordingScript : public CLuaScript {
public:
    using CLuaScript::CLuaScript;
    std::string handled;
    double firstResult = 0.0;

protected:
    void vHandleReturns(CLuaVirtualMachine& vm, const char* functionName) override
    {
        handled = functionName;
        firstResult = lua_tonumber(vm.getState(), -4);
    }
};

class LuaWrappers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vm.fInitialiseVM());
        ASSERT_TRUE(run(vm, "Vrenn = { four = function(a, b) return a + b, 2, 3, 4 end,"
                            " fail = function() error('boom') end, notAFunction = 5 }"));
        lua_settop(vm.getState(), 0);
    }
    int top() { return lua_gettop(vm.getState()); }

    CLuaVirtualMachine vm;
};

TEST_F(LuaWrappers, ANewMachineHasNoStateUntilInitialised)
{
    CLuaVirtualMachine fresh;
    EXPECT_FALSE(fresh.fOk());
    EXPECT_EQ(nullptr, fresh.getState());
    EXPECT_FALSE(run(fresh, "return 1"));
    EXPECT_TRUE(fresh.fDestroyVM());
}

TEST_F(LuaWrappers, EveryStateOpensTheSpecifiedLibrariesIncludingBit)
{
    for (const char* library : {"string", "table", "math", "io", "os", "debug", "package", "bit"}) {
        lua_getglobal(vm.getState(), library);
        EXPECT_TRUE(lua_istable(vm.getState(), -1)) << library;
        lua_pop(vm.getState(), 1);
    }
    ASSERT_TRUE(run(vm, "return bit.band(0xF0, 0x3C), bit.bor(1, 2), bit.lshift(1, 4), bit.tohex(255, 2)"));
    EXPECT_EQ(0x30, lua_tointeger(vm.getState(), -4));
    EXPECT_EQ(3, lua_tointeger(vm.getState(), -3));
    EXPECT_EQ(16, lua_tointeger(vm.getState(), -2));
    EXPECT_STREQ("ff", lua_tostring(vm.getState(), -1));
}

TEST_F(LuaWrappers, ARuntimeErrorInAnUnnamedBufferNamesTemp)
{
    EXPECT_FALSE(run(vm, "local x = nil\nreturn x.y"));
    const std::string message = lua_tostring(vm.getState(), -1);
    EXPECT_NE(std::string::npos, message.find("Temp")) << message;
    EXPECT_NE(std::string::npos, message.find(":2:")) << message;
    EXPECT_EQ(1, top()) << "the message is on top";
}

TEST_F(LuaWrappers, ABufferRunsWithItsExactLengthAndKeepsItsResults)
{
    const std::string text = "return 7, 8garbage";
    EXPECT_TRUE(vm.fRunBuffer(reinterpret_cast<const unsigned char*>(text.data()), 11, "Chunk"));
    EXPECT_EQ(2, top());
    EXPECT_EQ(8, lua_tointeger(vm.getState(), -1));
}

TEST_F(LuaWrappers, CallFunctionRefusesANonFunctionWithoutTouchingTheStack)
{
    lua_State* state = vm.getState();
    lua_pushnumber(state, 1);
    lua_pushnumber(state, 2);
    lua_pushnumber(state, 3);
    EXPECT_FALSE(vm.fCallFunction(2, 0));
    EXPECT_EQ(3, top());
    EXPECT_EQ(1, lua_tointeger(state, 1));
}

TEST_F(LuaWrappers, AFailedCallLeavesOnlyItsMessage)
{
    CLuaDebugger debugger(vm);
    EXPECT_EQ(&debugger, vm.getDebugger());
    lua_getglobal(vm.getState(), "error");
    lua_pushstring(vm.getState(), "stop");
    EXPECT_FALSE(vm.fCallFunction(1, 0));
    EXPECT_EQ(1, top());
    EXPECT_STREQ("stop", lua_tostring(vm.getState(), -1));
}

TEST_F(LuaWrappers, SelectingAMissingOrNonFunctionEntryFailsAndKeepsTheStack)
{
    RecordingScript script(vm);
    lua_pushnumber(vm.getState(), 42);
    EXPECT_FALSE(script.fSelectScriptFunction("missing"));
    EXPECT_FALSE(script.fSelectScriptFunction("notAFunction"));
    EXPECT_EQ(1, top());
    EXPECT_FALSE(script.fScriptHasFunction("missing"));
    EXPECT_TRUE(script.fScriptHasFunction("four"));
    EXPECT_EQ(1, top());
}

TEST_F(LuaWrappers, GoHandsTheResultsOverAndLeavesTheStackAsBeforeTheSelection)
{
    RecordingScript script(vm);
    lua_pushnumber(vm.getState(), 42);
    ASSERT_TRUE(script.fSelectScriptFunction("four"));
    script.vAddParam(5);
    script.vAddParam(2.5);
    EXPECT_TRUE(script.fGo(4));
    EXPECT_EQ("four", script.handled);
    EXPECT_DOUBLE_EQ(7.5, script.firstResult);
    EXPECT_EQ(1, top());
}

TEST_F(LuaWrappers, TwentyFailedCallsInARowLeaveNothingBehind)
{
    RecordingScript script(vm);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(script.fSelectScriptFunction("fail"));
        char text[] = "argument";
        script.vAddParam(text);
        EXPECT_FALSE(script.fGo(1));
        EXPECT_EQ(0, top()) << "after failure " << i;
    }
    EXPECT_TRUE(script.handled.empty()) << "a failed call hands nothing over";
    ASSERT_TRUE(script.fSelectScriptFunction("four"));
    script.vAddParam(1);
    script.vAddParam(2);
    EXPECT_TRUE(script.fGo(4));
    EXPECT_DOUBLE_EQ(3.0, script.firstResult);
}

TEST_F(LuaWrappers, TheLastErrorIsTheMessageOfTheLastFailedRunOnly)
{
    RecordingScript script(vm);
    ASSERT_TRUE(script.fSelectScriptFunction("fail"));
    EXPECT_FALSE(script.fGo(0));
    EXPECT_NE(std::string::npos, script.getLastError().find("boom")) << script.getLastError();
    ASSERT_TRUE(script.fSelectScriptFunction("four"));
    script.vAddParam(1);
    script.vAddParam(2);
    EXPECT_TRUE(script.fGo(1));
    EXPECT_EQ("", script.getLastError());
    std::string bad = "return +";
    EXPECT_FALSE(script.fCompileBuffer(reinterpret_cast<unsigned char*>(bad.data()), unsigned(bad.size()), "bad"));
    EXPECT_NE(std::string::npos, script.getLastError().find("bad")) << script.getLastError();
    EXPECT_FALSE(script.fGo(0)) << "nothing selected";
    EXPECT_EQ("", script.getLastError());
    EXPECT_EQ(0, top());
}

TEST_F(LuaWrappers, CompiledScriptsLeaveNeitherResultsNorMessages)
{
    RecordingScript script(vm);
    std::string good = "return 1, 2, 3";
    std::string bad = "return +";
    EXPECT_TRUE(script.fCompileBuffer(reinterpret_cast<unsigned char*>(good.data()), unsigned(good.size()), "good"));
    EXPECT_FALSE(script.fCompileBuffer(reinterpret_cast<unsigned char*>(bad.data()), unsigned(bad.size()), "bad"));
    EXPECT_EQ(0, top());
}

TEST_F(LuaWrappers, RestoreStackPutsTheHeightBack)
{
    lua_pushnumber(vm.getState(), 1);
    {
        CLuaRestoreStack restore(vm);
        lua_pushnumber(vm.getState(), 2);
        lua_pushnumber(vm.getState(), 3);
    }
    EXPECT_EQ(1, top());
    CLuaVirtualMachine closed;
    CLuaRestoreStack harmless(closed);
}

TEST_F(LuaWrappers, ProtectTurnsAScriptErrorIntoFalseAndRestoresTheStack)
{
    lua_pushnumber(vm.getState(), 1);
    std::string error;
    EXPECT_FALSE(vm.fProtect(
        [](lua_State* state) {
            lua_pushnumber(state, 5);
            luaL_error(state, "inside %d", 3);
        },
        &error));
    EXPECT_EQ("inside 3", error);
    EXPECT_EQ(1, top());
    EXPECT_TRUE(vm.fProtect([](lua_State* state) { lua_pushnumber(state, 5); }));
    EXPECT_EQ(1, top());
    EXPECT_THROW(vm.fProtect([](lua_State*) { throw std::runtime_error("not Lua"); }), std::runtime_error);
    EXPECT_EQ(1, top());
}

TEST_F(LuaWrappers, TracePrintsTheMessageWithTheChunkNameAndLine)
{
    struct Case {
        const char* call;
        const char* printed;
    };
    const Case cases[] = {
        {"trace('hello')", "SCRIPT: hello -- at GlobalScript.lua line 3\n"},
        {"trace(12.5)", "SCRIPT: 12.5 -- at GlobalScript.lua line 3\n"},
        {"trace(nil)", "SCRIPT: nil -- at GlobalScript.lua line 3\n"},
        {"trace(true)", "SCRIPT: true -- at GlobalScript.lua line 3\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(run(vm, std::string("local a = 1\nlocal b = 2\n") + c.call, "GlobalScript.lua"));
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
    }
}

TEST_F(LuaWrappers, TheDebugHookPrintsCallsAndLinesOnlyWhenSwitchedOn)
{
    CLuaDebugger debugger(vm);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(run(vm, "local function f() return 1 end\nreturn f()", "hooked"));
    EXPECT_EQ("", testing::internal::GetCapturedStdout()) << "installed switched off";

    debugger.vSetHooksFlag(LUA_MASKCALL | LUA_MASKLINE);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(run(vm, "local function f() return 1 end\nreturn f()", "hooked"));
    debugger.vSetHooksFlag(0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("---- Call Stack ----\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("SRC='[string \"hooked\"]'")) << printed;
    EXPECT_NE(std::string::npos, printed.find("exe [string \"hooked\"] on line 2\n")) << printed;
}

} // namespace
} // namespace OV2::test

namespace OV2::test {
namespace {

TEST(LuaDebugger, AGoneDebuggerIsNoLongerToldOfFailures)
{
    CLuaVirtualMachine vm;
    ASSERT_TRUE(vm.fInitialiseVM());
    {
        CLuaDebugger debugger(vm);
        EXPECT_EQ(&debugger, vm.getDebugger());
    }
    EXPECT_EQ(nullptr, vm.getDebugger());
    EXPECT_FALSE(run(vm, "error('after')"));
}

} // namespace
} // namespace OV2::test

namespace OV2::test {
namespace {

TEST_F(LuaWrappers, CallFunctionRefusesMoreArgumentsThanTheStackHolds)
{
    lua_getglobal(vm.getState(), "print");
    lua_pushnumber(vm.getState(), 1);
    EXPECT_FALSE(vm.fCallFunction(5, 0));
    EXPECT_EQ(2, top());
}

TEST_F(LuaWrappers, GoWithoutASelectionOrWithoutAStateCallsNothing)
{
    RecordingScript script(vm);
    EXPECT_FALSE(script.fGo(0));
    CLuaVirtualMachine closed;
    RecordingScript idle(closed);
    EXPECT_TRUE(idle.fSelectScriptFunction("four")) << "nothing to select on a closed VM";
    EXPECT_FALSE(idle.fGo(0));
    EXPECT_FALSE(idle.fScriptHasFunction("four"));
}

int failingHostFunction(lua_State* state)
{
    return runHostFunction("failing", [&]() -> int { return luaL_error(state, "raised inside"); });
}

int throwingHostFunction(lua_State*)
{
    return runHostFunction("throwing", []() -> int { throw std::logic_error("C++ only"); });
}

TEST_F(LuaWrappers, AGuardedHostFunctionLetsLuaErrorsPassAndStopsEverythingElse)
{
    lua_register(vm.getState(), "failing", failingHostFunction);
    lua_register(vm.getState(), "throwing", throwingHostFunction);
    EXPECT_FALSE(run(vm, "failing()"));
    EXPECT_NE(std::string::npos, std::string(lua_tostring(vm.getState(), -1)).find("raised inside"));
    lua_settop(vm.getState(), 0);

    testing::internal::CaptureStdout();
    EXPECT_TRUE(run(vm, "return select('#', throwing()), 'after'"));
    EXPECT_EQ("Lua : throwing failed: C++ only\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(0, lua_tointeger(vm.getState(), 1)) << "no values";
    EXPECT_STREQ("after", lua_tostring(vm.getState(), 2)) << "the script goes on";
}

} // namespace
} // namespace OV2::test
