#ifndef OV2_TESTS_SCRIPTTESTSUPPORT_H
#define OV2_TESTS_SCRIPTTESTSUPPORT_H

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "exceptions/OV2Exception.h"
#include "objects/ScriptVariableContext.h"
#include "scripting/LuaHeaders.h"
#include "scripting/ScriptManager.h"

namespace OV2::test {

// A variable context answering from a table of values, with a parent. A name
// listed in throwing makes getVariable fail as a context in trouble would.
class MapContext : public ScriptVariableContext {
public:
    explicit MapContext(ScriptVariableContext* parent = nullptr) : m_parent(parent) {}

    PyxValue getVariable(const PyxString& name) override
    {
        if (name == "ov2Failure")
            throw OV2Exception("context failed");
        if (name == "stdFailure")
            throw std::runtime_error("context broke");
        const auto it = values.find(name);
        return it != values.end() ? it->second : ScriptVariableContext::getVariable(name);
    }
    bool hasVariable(const PyxString& name) override
    {
        return values.count(name) != 0 || name == "ov2Failure" || name == "stdFailure";
    }
    ScriptVariableContext* getParentContext() override { return m_parent; }

    std::map<PyxString, PyxValue> values;

private:
    ScriptVariableContext* m_parent;
};

// A freshly started engine for each test (the manager is process-wide; a new
// start-up replaces its Lua state).
class ScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing::internal::CaptureStdout();
        manager->startup();
        startupOutput = testing::internal::GetCapturedStdout();
    }

    // The numeric value of an expression evaluated without context.
    double number(const std::string& expression, double defaultValue = -999.0)
    {
        return manager->evaluate(expression, defaultValue);
    }
    std::string text(const std::string& expression, ScriptVariableContext* context = nullptr)
    {
        PyxString result("<unset>");
        manager->evaluate(expression, context, result);
        return result;
    }
    int stackTop() { return lua_gettop(manager->getVm().getState()); }

    ScriptManager* manager = ScriptManager::getScriptManager();
    std::string startupOutput;
};

} // namespace OV2::test

#endif
