#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScriptTestSupport.h"
#include "objects/Startup.h"

namespace OV2::test {
namespace {

using Evaluate = ScriptTest;

TEST_F(Evaluate, StartupRunsTheGlobalScriptAndSaysSo)
{
    EXPECT_EQ("Global script compiled ok! \n", startupOutput);
    EXPECT_EQ("table", text("type(Vrenn.ExpressionEnvironment)"));
    EXPECT_EQ(0.0, number("Vrenn.NumObjects"));
}

TEST_F(Evaluate, NumericFormResults)
{
    struct Case {
        const char* expression;
        double expected;
    };
    const Case cases[] = {
        {"2+3", 5.0},
        {"x > 1", -999.0}, // comparison with nil: a run error
        {"true", 1.0},
        {"false", 0.0},
        {"'12'", 12.0}, // a numeric string gives its number
        {"'abc'", -999.0},
        {"nil", -999.0},
        {"{}", -999.0},
        {"1, 2", 2.0},       // no parentheses: the last value counts
        {"1 +", -999.0},     // syntax error
        {"", -999.0},        // nothing returned
        {"floor(2.7)", 2.0}, // math without prefix
        {"bor(1, 6)", 7.0},  // bit without prefix
        {"band(0xFF, rshift(0x1234, 4))", 0x23},
        {"max(3, 9, 4)", 9.0},
        {"string.len('four')", 4.0}, // globals last
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, number(c.expression)) << c.expression;
}

TEST_F(Evaluate, TextFormResults)
{
    struct Case {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"'abc'", "abc"},          {"'12'", "12"},    {"12", "12"},         {"1/3", "0.33333333333333"},
        {"2^40", "1099511627776"}, {"true", "true"},  {"false", "false"},   {"nil", "<unset>"},
        {"1 +", "<unset>"},        {"{}", "<unset>"}, {"'a' .. 'b'", "ab"}, {"1, 2", "<unset>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, text(c.expression)) << c.expression;
}

TEST_F(Evaluate, CombinedFormResults)
{
    struct Case {
        const char* expression;
        bool isNumber;
        const char* text; // expected text, or a fragment of the error message
        double number;
    };
    const Case cases[] = {
        {"'12'", false, "12", -1.0}, // a numeric string is text here
        {"12", true, "<unset>", 12.0},
        {"true", true, "<unset>", 1.0},
        {"false", true, "<unset>", 0.0},
        {"'abc'", false, "abc", -1.0},
        {"nil", false, "<unset>", -1.0},
        {"1 +", false, "[string \"Temp\"]:2:", -1.0},
        {"1, 2", false, "[string \"Temp\"]:2:", -1.0}, // the parentheses take one expression
        {"x.y", false, "attempt to index", -1.0},
    };
    for (const Case& c : cases) {
        PyxString result("<unset>");
        double value = -1.0;
        EXPECT_EQ(c.isNumber, manager->evaluate(c.expression, nullptr, result, value)) << c.expression;
        EXPECT_NE(std::string::npos, result.find(c.text)) << c.expression << " gave " << result;
        EXPECT_DOUBLE_EQ(c.number, value) << c.expression;
    }
}

TEST_F(Evaluate, TheFailureSignalTellsAFallbackFromAResult)
{
    struct Case {
        const char* expression;
        bool numberFails;
        bool textFails;
        bool combinedFails;
        const char* message; // fragment of the numeric form's message
    };
    const Case cases[] = {
        {"2+3", false, false, false, ""},
        {"false", false, false, false, ""},
        {"'12'", false, false, false, ""},
        {"'abc'", true, false, false, "abc"},
        {"nil", true, true, true, "nil"},
        {"{}", true, true, true, "table"},
        {"print", true, true, true, "function"},
        {"1 +", true, true, true, ":2:"},
        {"undefinedName < 3", true, true, true, "compare"},
        {"error('custom')", true, true, true, "custom"},
    };
    for (const Case& c : cases) {
        EvaluationStatus status;
        status.failed = !c.numberFails; // every form resets the status
        const double value = manager->evaluate(c.expression, nullptr, 77.0, status);
        EXPECT_EQ(c.numberFails, status.failed) << c.expression;
        EXPECT_NE(std::string::npos, status.message.find(c.message)) << c.expression << ": " << status.message;
        if (c.numberFails) {
            EXPECT_EQ(77.0, value) << c.expression;
        }

        PyxString result;
        manager->evaluate(c.expression, nullptr, result, status);
        EXPECT_EQ(c.textFails, status.failed) << c.expression;
        double number = 0.0;
        manager->evaluate(c.expression, nullptr, result, number, status);
        EXPECT_EQ(c.combinedFails, status.failed) << c.expression;
        EXPECT_EQ(c.combinedFails, !status.message.empty()) << c.expression;
    }
}

TEST_F(Evaluate, AFailureIsReportedWithTheMembersDebugText)
{
    EvaluationStatus status;
    manager->evaluate("1 +", nullptr, 0.0, status);
    testing::internal::CaptureStdout();
    ScriptManager::reportFailure("1 +", status, "@ LINE : 12");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, printed.find("Lua : Expression '1 +' failed: [string \"Temp\"]:2:")) << printed;
    EXPECT_NE(std::string::npos, printed.find("\n@ LINE : 12\n")) << printed;
}

TEST_F(Evaluate, TwentyFailuresInARowLeaveTheEngineWorkingAndTheStackAsItWas)
{
    const int top = stackTop();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(-1.0, manager->evaluate("error('again')", -1.0));
        PyxString result;
        double value = 0.0;
        EXPECT_FALSE(manager->evaluate("1 +", nullptr, result, value));
        manager->evaluate("nil", nullptr, result);
        EXPECT_EQ(top, stackTop()) << "after round " << i;
    }
    EXPECT_EQ(5.0, number("2+3"));
    EXPECT_EQ(top, stackTop());
}

TEST_F(Evaluate, ContextVariablesWinOverLibrariesAndGlobals)
{
    MapContext context;
    context.values["floor"] = PyxValue(int32_t{41});
    context.values["bor"] = PyxValue(PyxString("mine"));
    context.values["Vrenn"] = PyxValue(uint8_t{3});
    EXPECT_EQ(41.0, manager->evaluate("floor", &context, 0.0));
    EXPECT_EQ("mine", text("bor", &context));
    EXPECT_EQ(3.0, manager->evaluate("Vrenn", &context, 0.0));
    EXPECT_EQ(2.0, manager->evaluate("math.floor(2.5)", &context, 0.0)) << "prefixed names are not context names";
}

TEST_F(Evaluate, TheLookUpClimbsTheContextChain)
{
    MapContext definition;
    definition.values["id"] = PyxValue(uint16_t{7});
    definition.values["Label"] = PyxValue(PyxString("Band"));
    MapContext object(&definition);
    object.values["Gain"] = PyxValue(-6.5f);
    object.values["id"] = PyxValue(uint16_t{1});
    MapContext member(&object);
    member.values["Channel"] = PyxValue(int64_t{2});

    EXPECT_EQ(-6.5 + 2 * 10, manager->evaluate("Gain + Channel * 10", &member, 0.0));
    EXPECT_EQ(1.0, manager->evaluate("id", &member, 0.0)) << "the nearest context answers";
    EXPECT_EQ("Band2", text("Label .. Channel", &member));
    EXPECT_EQ("string", text("type(Label)", &member)) << "a String value arrives as a string";
    EXPECT_EQ("number", text("type(id)", &member)) << "an integer value arrives as a number";
    EXPECT_EQ(-1.0, manager->evaluate("Missing", &member, -1.0));
}

TEST_F(Evaluate, CgetVariableTakesStringsAndNumbersOnly)
{
    MapContext context;
    context.values["5"] = PyxValue(int32_t{55});
    EXPECT_EQ(55.0, manager->evaluate("CgetVariable(5)", &context, 0.0)) << "a number counts as a string";
    EXPECT_EQ(0.0, manager->evaluate("select('#', CgetVariable({}))", &context, -1.0));
    EXPECT_EQ(0.0, manager->evaluate("select('#', CgetVariable())", &context, -1.0));
}

TEST_F(Evaluate, WithoutAContextNamesFallThroughToTheLibraries)
{
    EXPECT_EQ(0.0, number("select('#', CgetVariable('x'))")) << "CgetVariable gives no values";
    EXPECT_EQ(3.0, number("bxor(1, 2)"));
    EXPECT_NEAR(M_PI, number("pi"), 1e-12);
}

TEST_F(Evaluate, TheContextIsPutBackAfterEveryEvaluation)
{
    MapContext outer;
    outer.values["a"] = PyxValue(int32_t{1});
    MapContext inner;
    inner.values["a"] = PyxValue(int32_t{2});

    // The expression keeps the context pointer in a global; later evaluations
    // without a context must not reach it through CgetVariable.
    EXPECT_EQ(1.0, manager->evaluate("(function() kept = Vrenn.__context__ return a end)()", &outer, 0.0));
    EXPECT_EQ(-1.0, number("(function() Vrenn.__context__ = kept return a end)()", -1.0))
        << "a kept pointer to an earlier context gives nothing";

    // Nested: an inner evaluation with its own context, then the outer again.
    struct NestingContext : MapContext {
        MapContext* inner = nullptr;
        double innerValue = 0.0;
        PyxValue getVariable(const PyxString& name) override
        {
            if (name == "nested") {
                innerValue = ScriptManager::getScriptManager()->evaluate("a", inner, -1.0);
                return PyxValue(innerValue);
            }
            return MapContext::getVariable(name);
        }
        bool hasVariable(const PyxString& name) override { return name == "nested" || MapContext::hasVariable(name); }
    } nesting;
    nesting.values["a"] = PyxValue(int32_t{10});
    nesting.inner = &inner;
    EXPECT_EQ(12.0, manager->evaluate("nested + a", &nesting, 0.0));
    EXPECT_EQ(2.0, nesting.innerValue);
}

TEST_F(Evaluate, AContextThatFailsNeverThrowsIntoLua)
{
    MapContext context;
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1.0, manager->evaluate("ov2Failure", &context, -1.0));
    EXPECT_EQ("Open architecture exception! context failed\n", testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1.0, manager->evaluate("stdFailure", &context, -1.0));
    EXPECT_EQ("Lua : CgetVariable failed: context broke\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(5.0, manager->evaluate("2+3", &context, -1.0));
}

TEST_F(Evaluate, TraceFromAnExpressionNamesTempAndLineTwo)
{
    testing::internal::CaptureStdout();
    number("trace('here')");
    EXPECT_EQ("SCRIPT: here -- at Temp line 2\n", testing::internal::GetCapturedStdout());
}

TEST_F(Evaluate, AScriptErrorInAGarbageCollectorStepDoesNotEndTheProcess)
{
    // A userdata whose finaliser fails: the collection step each evaluation
    // runs must stay inside protection.
    number("(function() local p = newproxy(true) getmetatable(p).__gc = function() error('gc') end end)()");
    for (int i = 0; i < 200; ++i)
        number("string.rep('x', 1000)");
    EXPECT_EQ(5.0, number("2+3"));
}

TEST_F(Evaluate, WithoutAStartedEngineEveryFormFallsBack)
{
    manager->getVm().fDestroyVM();
    EvaluationStatus status;
    EXPECT_EQ(4.0, manager->evaluate("1", nullptr, 4.0, status));
    EXPECT_TRUE(status.failed);
    EXPECT_EQ("<unset>", text("'x'"));
}

} // namespace
} // namespace OV2::test

namespace OV2::test {
namespace {

TEST(FrameworkStartup, StartsTheScriptEngineAndShutdownLeavesItRunning)
{
    ScriptManager* manager = ScriptManager::getScriptManager();
    manager->getVm().fDestroyVM();
    testing::internal::CaptureStdout();
    startup();
    EXPECT_EQ("Global script compiled ok! \n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(5.0, manager->evaluate("2+3", 0.0));
    shutdown();
    EXPECT_EQ(7.0, manager->evaluate("bor(3, 4)", 0.0));
}

} // namespace
} // namespace OV2::test
