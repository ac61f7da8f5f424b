/*
 * Runs short Lua expressions through the script manager and checks both directions of the link
 * between framework objects and their script tables. Registering an object gives it a numeric
 * handle, which indexes its table in Vrenn.ObjectInstances; in return, a host function such as
 * CsetSv takes a table, reads its id as a handle and acts on the object behind it. Three outcomes
 * are kept apart: a framework error prints and gives no values, an unknown handle is silent, and
 * an argument one that is no table raises a script error. The bind argument tests at the end use a
 * bare Lua machine without the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../objects/ObjectTestSupport.h"
#include "ScriptTestSupport.h"
#include "scripting/ObjectScript.h"
#include "structure/StructureMember.h"

namespace OV2::test {
namespace {

using GlobalScript = ScriptTest;

TEST_F(GlobalScript, AddObjectClassMakesAClassOnlyOnce)
{
    EXPECT_EQ("table", text("type(Vrenn.AddObjectClass(1700))"));
    // select('#', ...) counts the returned values, so 0 means that nothing came back; a returned
    // nil would count as 1.
    EXPECT_EQ(0.0, number("select('#', Vrenn.AddObjectClass(1700))")) << "the second time gives nothing";
    EXPECT_EQ(1.0, number("Vrenn.NumObjectClasses"));
    EXPECT_EQ("table", text("type(Vrenn.AddDeviceAbstractionClass(3))"));
    EXPECT_EQ(1.0, number("Vrenn.NumDeviceAbstractionClasses"));
}

TEST_F(GlobalScript, ScriptedObjectsFindTheirClassFunctionsBeforeTheObjectMethods)
{
    number("Vrenn.AddObjectClass(5)");
    // An assignment is a statement, but the evaluator takes an expression, so the statement sits
    // in a function called on the spot. Later tests use the same form.
    number("(function() Vrenn.ObjectClasses[5].init = function(self) self.ran = self.id * 2 end end)()");
    EXPECT_EQ("table", text("type(Vrenn.AddScriptedObject(5, 21))"));
    number("Vrenn.CallObjectInit(21)");
    EXPECT_EQ(42.0, number("Vrenn.ObjectInstances[21].ran"));
    // The test gives the class no getSv, so the lookup goes on to the host functions shared by
    // objects. The comparison is of function identity, not of results.
    EXPECT_EQ("true", text("Vrenn.ObjectInstances[21].getSv == CgetSv"));
    EXPECT_EQ("function", text("type(Vrenn.GetObjectFunctions(5))"));
    EXPECT_EQ(1.0, number("select('#', Vrenn.GetObjectFunctions(5)) == 4 and 1 or 0"));
    EXPECT_EQ("true", text("Vrenn.DeviceAbstractionMetatable.get == CgetParameter"));
    EXPECT_EQ("true", text("Vrenn.DeviceAbstractionMetatable.createByteControl == nil"));
}

TEST_F(GlobalScript, PrintGoesNowhereAndEventsKeepTheirLists)
{
    testing::internal::CaptureStdout();
    number("print('invisible', 1, nil, 'after nil')");
    // The handler adds the SV id to seen, so the total tells how often it ran: one call for SV 4
    // gives 4, and a duplicate entry would give 8.
    number("(function() local o = Vrenn.AddObject(nil, 9) "
           "local f = function(self, sv) self.seen = (self.seen or 0) + sv end "
           "Vrenn.AddEvent(o, 4, f) Vrenn.AddEvent(o, 4, f) end)()");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(1.0, number("#Vrenn.ObjectInstances[9].events[4]")) << "a duplicate event is not added";
    number("Vrenn.TriggerEvents(9, 4)");
    EXPECT_EQ(4.0, number("Vrenn.ObjectInstances[9].seen"));
    EvaluationStatus status;
    // The overload with a status is used because a default value alone cannot tell a raised error
    // from an expression without a result. print merely serves as a function value.
    manager->evaluate("Vrenn.RemoveEvent(Vrenn.ObjectInstances[9], 5, print)", nullptr, 0.0, status);
    EXPECT_TRUE(status.failed) << "an SV without events raises an error";
}

TEST_F(GlobalScript, FindWithoutANodeGivesNothing) { EXPECT_EQ(0.0, number("select('#', Vrenn.Find(1, 2))")); }

// --- Handles ---------------------------------------------------------------------

class ScriptHandles : public ScriptTest {
protected:
    // Puts the object into the tree without giving it a handle; a test that needs one gets it
    // through objectCreated, registerObject or a script lookup.
    PyxObject* makeObject(uint32_t id) { return tree.add(tree.vd, id, ("O" + std::to_string(id)).c_str()); }
    TreeFixture tree;
};

TEST_F(ScriptHandles, CreatedObjectsGetCountedHandlesAndScriptTables)
{
    PyxObject* first = makeObject(5);
    PyxObject* second = makeObject(6);
    manager->objectCreated(first, false);
    manager->objectCreated(second, false);
    const uint32_t a = manager->getHandle(first);
    const uint32_t b = manager->getHandle(second);
    EXPECT_NE(0u, a);
    EXPECT_EQ(a + 1, b);
    EXPECT_EQ(first, manager->getObjectsMap().at(a));
    EXPECT_EQ(2.0, number("Vrenn.NumObjects"));
    EXPECT_EQ(double(a), number("Vrenn.ObjectInstances[" + std::to_string(a) + "].id"));
    manager->objectCreated(first, false);
    EXPECT_EQ(a, manager->getHandle(first)) << "an object keeps its handle";

    // Taking the object out of its parent undoes the whole registration: the handle map, the
    // lookup by object and the Lua table entry lose it without a further call to the manager.
    tree.vd->removeChildPO(5);
    EXPECT_EQ(0u, manager->getObjectsMap().count(a));
    EXPECT_EQ(0u, manager->getHandle(first));
    EXPECT_EQ("nil", text("type(Vrenn.ObjectInstances[" + std::to_string(a) + "])"));

    PyxObject* third = makeObject(7);
    // Handle a is free by now, yet the new handle must lie above b, so a script still holding an
    // old handle cannot reach a newer object through it.
    EXPECT_GT(manager->registerObject(third), b) << "a handle is never reused";
}

TEST_F(ScriptHandles, DestroyingAnUnregisteredObjectCallsNoScript)
{
    const double before = number("Vrenn.NumObjects");
    makeObject(8);
    tree.vd->removeChildPO(8);
    EXPECT_EQ(before, number("Vrenn.NumObjects"));
}

TEST_F(ScriptHandles, FindPOGivesTheHandleOfAnObjectOfTheNode)
{
    PyxObject* object = makeObject(12);
    manager->setNode(tree.device.getNode());
    // The test has not registered the object, so the handle read below comes from this lookup:
    // finding an object also registers it.
    EXPECT_EQ("table", text("type(Vrenn.Find(1, 12))"));
    const uint32_t handle = manager->getHandle(object);
    ASSERT_NE(0u, handle);
    EXPECT_EQ(double(handle), number("Vrenn.Find(1, 12).id"));
    // 257 is 0x101 and its low 8 bits are 1, so this finds the same object as CfindPO(1, 12).
    EXPECT_EQ(double(handle), number("CfindPO(257, 12)")) << "the VD id is cut to 8 bits";

    testing::internal::CaptureStdout();
    EXPECT_EQ(0.0, number("select('#', CfindPO(1, 99))"));
    EXPECT_EQ("Open architecture exception! Object not found. Object id = 99\n",
              testing::internal::GetCapturedStdout());
    manager->setNode(nullptr);
    EXPECT_EQ(0.0, number("select('#', CfindPO(1, 12))"));
}

TEST_F(ScriptHandles, TheObjectIsAVariableContextForItsExpressions)
{
    // Gain exists in the parent alone, so 1.5 * 2 = 3 shows that the lookup climbed up from the
    // child. An unknown name yields the default passed in.
    SVClass svs({{3, "Gain", 1.5f}});
    PyxObject* parent = tree.add(tree.vd, 30, "Parent", svs.expansion());
    PyxObject* child = tree.add(parent, 31, "Child");
    EXPECT_EQ(3.0, manager->evaluate("Gain * 2", child, 0.0)) << "found in the parent object";
    EXPECT_EQ(-1.0, manager->evaluate("Nothing", child, -1.0)) << "the chain ends at the virtual device";
}

TEST_F(ScriptHandles, ScriptedObjectsGetTheirClassAsMetatable)
{
    PyxObject* object = tree.add(tree.vd, 50, "Scripted", nullptr, 77);
    // Class 77 must be new here: AddObjectClass gives its table on the first call and nothing on a
    // repeat, and setting a field on nothing would raise an error.
    number("(function() Vrenn.AddObjectClass(77).kind = 'scripted' end)()");
    manager->objectCreated(object, true);
    const std::string handle = std::to_string(manager->getHandle(object));
    EXPECT_EQ("scripted", text("Vrenn.ObjectInstances[" + handle + "].kind"));
}

TEST_F(ScriptHandles, SvChangesTriggerTheScriptEventsOfRegisteredObjectsExceptForSensors)
{
    SVClass svs({{3, "Gain"}, {4, "Meter", 0.0f, SVBase::FLAG_SENSOR}});
    PyxObject* object = tree.add(tree.vd, 51, "Amp", svs.expansion());
    PyxObject* unregistered = tree.add(tree.vd, 52, "Other", svs.expansion());
    const std::string handle = std::to_string(manager->registerObject(object));
    number("(function() local o = Vrenn.AddObject(nil, " + handle +
           ") local f = function(self, sv) self.count = (self.count or 0) + sv end"
           " Vrenn.AddEvent(o, 3, f) Vrenn.AddEvent(o, 4, f) end)()");
    // The handler adds the SV id to count, so SV 3 of the registered object gives 3. The sensor
    // would raise the total to 7, and the unregistered object must add nothing.
    manager->onSvChange(tree.vd, object, object->findSV(3, Admin), Admin);
    manager->onSvChange(tree.vd, object, object->findSV(4, Admin), Admin);
    manager->onSvChange(tree.vd, unregistered, unregistered->findSV(3, Admin), Admin);
    EXPECT_EQ(3.0, number("Vrenn.ObjectInstances[" + handle + "].count"));
}

TEST_F(ScriptHandles, AScriptTableReplacedByAScriptNeverEndsTheProcess)
{
    // Vrenn gone: dispatch, context and node writes find no table and skip.
    number("(function() _G.Vrenn = 5 end)()");
    PyxObject* object = tree.add(tree.vd, 53, "Amp");
    manager->objectCreated(object, false);
    const uint32_t handle = manager->getHandle(object);
    manager->setNode(tree.device.getNode());
    EvaluationStatus status;
    EXPECT_EQ(-1.0, manager->evaluate("1", nullptr, -1.0, status)) << "the prologue needs the table";
    EXPECT_TRUE(status.failed);
    // The native handle map must be cleaned up even though the script table cannot be reached.
    tree.vd->removeChildPO(53);
    EXPECT_EQ(0u, manager->getObjectsMap().count(handle));
}

TEST_F(ScriptHandles, AnUnprotectedScriptErrorEndsTheProcessWithAFailureStatus)
{
    // Raised outside a protected call, the error goes to Lua's panic handler, and Lua aborts the
    // process if that handler returns. A normal exit with code 1 shows that the handler ends the
    // process itself. The statement runs in a child process, and the empty pattern accepts
    // whatever it prints.
    EXPECT_EXIT(
        {
            lua_State* state = manager->getVm().getState();
            lua_pushstring(state, "outside");
            lua_error(state);
        },
        testing::ExitedWithCode(1), "");
}

// The chain a design expression sees: definition, enclosing member, object,
// parent object.
TEST_F(ScriptHandles, DefinitionMemberAndObjectContextsFormOneChain)
{
    // Stands between the definition and the object. It claims Channel alone, so getVariable can
    // return 4 without looking at the name.
    struct GroupMember : StructureMember {
        PyxObject* object = nullptr;
        uint32_t getMemberType() const override { return 1; }
        bool hasVariable(const PyxString& name) override { return name == "Channel"; }
        PyxValue getVariable(const PyxString&) override { return PyxValue(uint32_t{4}); }
        ScriptVariableContext* getParentContext() override { return object; }
    };
    SVClass svs({{3, "Gain", 1.5f}});
    PyxObject* parent = tree.add(tree.vd, 60, "Parent", svs.expansion());
    PyxObject* object = tree.add(parent, 61, "Child");
    auto* group = new GroupMember;
    group->object = object;
    auto* definition = new SVDefinition<float>(9, 0xDFFF, "Level", "", 0, 0x7, -10.0f, 10.0f, 0.0f);
    group->addMember(definition);
    std::unique_ptr<GroupMember> owner(group);

    // The definition gives id 9, the group Channel 4 and the parent object Gain 1.5, past a child
    // without that SV: 900 + 40 + 1.5 = 941.5. The factors keep the three sources apart in one
    // number.
    EXPECT_EQ(9 * 100 + 4 * 10 + 1.5, manager->evaluate("id * 100 + Channel * 10 + Gain", definition, 0.0));
    EXPECT_EQ(-1.0, manager->evaluate("Level", definition, -1.0)) << "an SV definition answers only id";
}

// --- Object table host functions -----------------------------------------------------

class ObjectHostFunctions : public ScriptTest {
protected:
    // The base set-up comes first because it replaces the Lua state; a table made for the object
    // before that would be lost with the old state.
    void SetUp() override
    {
        ScriptTest::SetUp();
        object = tree.add(tree.vd, 40, "Amp", svs.expansion());
        handle = std::to_string(manager->registerObject(object));
    }
    // An expression with SELF standing for the object's table.
    std::string call(const std::string& expression)
    {
        std::string result = expression;
        // Each search can start from the front because the inserted text, such as {id = 7},
        // contains no SELF; otherwise the loop would not end.
        for (size_t at = result.find("SELF"); at != std::string::npos; at = result.find("SELF"))
            result.replace(at, 4, "{id = " + handle + "}");
        return result;
    }
    float gain() { return object->getSvValue<float>(3); }
    bool enabled() { return object->findSV(3, Admin)->isEnabled(); }

    TreeFixture tree;
    SVClass svs{{{3, "Gain", 1.5f}, {4, "Trim", 0.0f}}};
    PyxObject* object = nullptr;
    std::string handle;
};

TEST_F(ObjectHostFunctions, SetAndGetByIdAndByName)
{
    number(call("CsetSv(SELF, 3, -6)"));
    EXPECT_FLOAT_EQ(-6.0f, gain());
    number(call("CsetSv(SELF, 'Gain', '2.5')"));
    EXPECT_FLOAT_EQ(2.5f, gain());
    number(call("CsetSv(SELF, '3', 4)")) /* a numeric string is an id */;
    EXPECT_FLOAT_EQ(4.0f, gain());
    number(call("CsetSv(SELF, 'Gain', {})"));
    number(call("CsetSv(SELF, {}, 9)"));
    EXPECT_FLOAT_EQ(4.0f, gain()) << "other value or SV types change nothing";
    EXPECT_EQ(4.0, number(call("CgetSv(SELF, 'Gain')")));
    EXPECT_EQ(4.0, number(call("CgetSv(SELF, 3)")));
    EXPECT_EQ(0.0, number(call("CgetSv(SELF, {})"))) << "an SV argument of another type gives 0";
}

TEST_F(ObjectHostFunctions, MethodsOfAnObjectTableReachTheObject)
{
    number("(function() local o = Vrenn.AddObject(nil, " + handle + ") o:setSv('Gain', 7) end)()");
    EXPECT_FLOAT_EQ(7.0f, gain());
    EXPECT_EQ(7.0, number("Vrenn.ObjectInstances[" + handle + "]:getSv(3)"));
}

TEST_F(ObjectHostFunctions, EnableFlagRules)
{
    struct Case {
        const char* flag;
        bool enabled;
    };
    // Strings count by exact text: 'enable' enables, 'Enable' and '1' do not. Numbers above zero
    // enable and are not cut to whole numbers first, so 0.5 enables while 0 and -1 disable.
    const Case cases[] = {
        {"'enable'", true}, {"'Enable'", false}, {"1", true},   {"0", false},  {"true", true},
        {"nil", false},     {"'1'", false},      {"0.5", true}, {"-1", false}, {"false", false},
    };
    for (const Case& c : cases) {
        // The SV starts in the opposite state, so a call that leaves the flag alone fails the
        // check whichever result is expected.
        object->findSV(3, Admin)->setEnabled(!c.enabled, Admin);
        number(call(std::string("CenableSv(SELF, 3, ") + c.flag + ")"));
        EXPECT_EQ(c.enabled, enabled()) << c.flag;
    }
}

TEST_F(ObjectHostFunctions, FrameworkErrorsArePrintedAndGiveNoValues)
{
    struct Case {
        const char* expression;
        const char* printed;
    };
    const Case cases[] = {
        {"select('#', CgetSv(SELF, 99))", "Open architecture exception! SV not found. SV id = 99\n"},
        {"select('#', CsetSv(SELF, 'Nope', 1))", "Open architecture exception! "},
        {"select('#', CgetParameter(SELF, 7, 1))", "Open architecture exception! Missing device abstraction. Id = 7\n"},
        {"select('#', CsetParameter(SELF, 7, 1, 2))",
         "Open architecture exception! Missing device abstraction. Id = 7\n"},
        {"select('#', CstartSensorRead(SELF, 7, 1))",
         "Open architecture exception! Missing device abstraction. Id = 7\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(0.0, number(call(c.expression))) << c.expression;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(0u, printed.find(c.printed)) << c.expression << " printed " << printed;
    }
}

TEST_F(ObjectHostFunctions, AnArgumentOneThatIsNoTableIsAScriptError)
{
    // Each function gets the same three arguments, fewer than Cbind needs, and the message must
    // still be about the table, so argument one is checked before the rest.
    for (const char* name :
         {"CsetSv", "CenableSv", "CgetSv", "CsetParameter", "CgetParameter", "CstartSensorRead", "Cbind"}) {
        EvaluationStatus status;
        manager->evaluate(std::string(name) + "(5, 3, 1)", nullptr, 0.0, status);
        EXPECT_TRUE(status.failed) << name;
        EXPECT_NE(std::string::npos, status.message.find("table expected")) << name << ": " << status.message;
    }
}

TEST_F(ObjectHostFunctions, ATableThatNamesNoObjectDoesNothing)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(0.0, number("select('#', CgetSv({id = 999999}, 3))"));
    EXPECT_EQ(0.0, number("select('#', CsetSv({}, 3, 1))"));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_FLOAT_EQ(1.5f, gain());
}

TEST_F(ObjectHostFunctions, AHandleOutlivesNoObject)
{
    // The handle text saved in SetUp is now stale, like the one in a table that a script has kept
    // too long. The lookup must find nothing, without an error.
    tree.vd->removeChildPO(40);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0.0, number("select('#', CgetSv({id = " + handle + "}, 3))"));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

} // namespace
} // namespace OV2::test

namespace OV2::test {
namespace {

// Cbind's argument patterns, read from a stack laid out as the call has it.
TEST(BindArguments, NumbersBindByIdsStringsByNamesOtherPatternsNot)
{
    CLuaVirtualMachine vm;
    ASSERT_TRUE(vm.fInitialiseVM());
    lua_State* state = vm.getState();
    auto read = [&](const std::string& values, ObjectScript::BindArguments& arguments) {
        lua_settop(state, 0);
        // The empty table takes the place of the object at index 1, so the values start at index 2
        // as in a call from a script. The stack is cleared first because leftovers of the former
        // read would shift the indexes.
        const std::string chunk = "return {}, " + values;
        EXPECT_TRUE(
            vm.fRunBuffer(reinterpret_cast<const unsigned char*>(chunk.data()), unsigned(chunk.size()), nullptr));
        return ObjectScript::readBindArguments(state, arguments);
    };

    ObjectScript::BindArguments arguments;
    // Numbers also pass as strings, so three numbers would fit the name pattern too; the id
    // pattern has to win.
    ASSERT_TRUE(read("3, 7, 2", arguments));
    EXPECT_TRUE(arguments.byIds);
    EXPECT_EQ(3, arguments.svId);
    EXPECT_EQ(7u, arguments.daId);
    EXPECT_EQ(2u, arguments.parameterId);
    EXPECT_EQ("", arguments.script);

    ASSERT_TRUE(read("'Gain', 'Eq', 'Level', 'return value * 2'", arguments));
    EXPECT_FALSE(arguments.byIds);
    EXPECT_EQ("Gain", arguments.svName);
    EXPECT_EQ("Eq", arguments.daName);
    EXPECT_EQ("Level", arguments.parameterName);
    EXPECT_EQ("return value * 2", arguments.script);

    // arguments still holds the script of the read before, so the empty script checked below also
    // shows that a read resets it.
    ASSERT_TRUE(read("'Gain', 4, 'Level', {}", arguments)) << "numbers count as strings";
    EXPECT_FALSE(arguments.byIds);
    EXPECT_EQ("4", arguments.daName);
    EXPECT_EQ("", arguments.script) << "a script that is no string is empty";

    EXPECT_FALSE(read("3, 7", arguments));
    EXPECT_FALSE(read("3, {}, 2", arguments));
    EXPECT_FALSE(read("'Gain', true, 'Level'", arguments));
}

} // namespace
} // namespace OV2::test
