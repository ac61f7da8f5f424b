/*
 * Follows a class script from its Lua text to the objects that run it. Giving the scripted factory
 * a text for a class id makes it the creator of that class, so the general object factory then
 * builds scripted objects, whose init and SV changes call the class's Lua functions with the
 * object's own table. The structure and the script must therefore be in place before an object is
 * made. Results are read back from the SVs or from fields the scripts leave in the table. The
 * factories are shared between tests, so each test cleans up its classes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "../objects/ObjectTestSupport.h"
#include "ScriptTestSupport.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "objects/PyxObjectFactory.h"
#include "objects/ScriptedProcessingObject.h"
#include "objects/ScriptedProcessingObjectFactory.h"
#include "scripting/ObjectScript.h"
#include "statevars/SVDefinition.h"
#include "structure/PyxObjectDefinition.h"
#include "structure/PyxObjectStructure.h"

namespace OV2::test {
namespace {

// The script texts below spell this id out as 1700, so the two have to change together.
constexpr uint16_t kClass = 1700;
constexpr uint16_t kHolderClass = 1701;

// A change script that sets the other of SVs 1 and 2 to the value plus one.
const char* const kPingPong = "function(self, sv, value) self:setSv(3 - sv, value + 1) end";

// Objects of class 1700 (float SVs 1 "A", 2 "B", 3 "C", -100 .. 100) under
// the virtual device; the class's script is set by each test.
class ScriptedClasses : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        PyxObjectStructure structure;
        for (const auto& [id, name] : {std::pair<uint16_t, const char*>{1, "A"}, {2, "B"}, {3, "C"}})
            structure.addMember(new SVDefinition<float>(id, 0xDFFF, name, "", 0, 0x7, -100.0f, 100.0f, 0.0f));
        PyxObjectFactory::addStructure(kClass, "Scripted", structure);
    }
    // Runs while the tree still holds its objects, which is possible because an object keeps its
    // script after the class has lost it. The creator entry is erased as well, since a test that
    // stops early may leave a pointer to its own local creator there.
    void TearDown() override
    {
        factory.removeScript(kClass);
        factory.removeScript(kHolderClass);
        PyxObjectFactory::removeStructure(kClass);
        PyxObjectFactory::removeStructure(kHolderClass);
        PyxObjectFactory::getCreatorsMap().erase(kClass);
    }

    // Builds the object through the general factory, so the registered creator decides its type.
    // It joins the tree before init, so an init script already runs on an object that has its
    // parent.
    PyxObject* make(uint32_t id)
    {
        PyxObject* object = PyxObjectFactory::createProcessingObject(id, kClass, "S" + std::to_string(id), true);
        tree.vd->addChildPO(object);
        object->init(PyxObjectSettings());
        return object;
    }
    void set(PyxObject* object, uint16_t svId, double value)
    {
        object->findSV(svId, Admin)->setValueFromUnits(value, Admin, true);
    }
    double get(PyxObject* object, uint16_t svId) { return object->findSV(svId, Admin)->getValueAsUnits(Admin, false); }
    // A field of the object's script table.
    double field(PyxObject* object, const std::string& name, double defaultValue = -999.0)
    {
        // The script table is indexed by the manager's handle, not by the object id passed to
        // make.
        return number("Vrenn.ObjectInstances[" + std::to_string(manager->getHandle(object)) + "]." + name,
                      defaultValue);
    }

    ScriptedProcessingObjectFactory& factory = ScriptedProcessingObjectFactory::getDefaultFactory();
    TreeFixture tree;
};

} // namespace

TEST(ScriptedClassText, TheClassLineThenTheAssignmentsWithoutSeparator)
{
    EXPECT_EQ("Vrenn.AddObjectClass(1700)\r\nVrenn.ObjectClasses[1700].onSvChange = f",
              ScriptedProcessingObjectFactory::classScriptText(1700, "", "f"));
    // The init text has to bring its own separator. With "g" in place of "g;" the text would read
    // init = gVrenn.ObjectClasses[7], where g and Vrenn have merged into one name.
    EXPECT_EQ("Vrenn.AddObjectClass(7)\r\nVrenn.ObjectClasses[7].init = g;Vrenn.ObjectClasses[7].onSvChange = f",
              ScriptedProcessingObjectFactory::classScriptText(7, "g;", "f"));
    EXPECT_EQ("Vrenn.AddObjectClass(65535)\r\nVrenn.ObjectClasses[65535].init = g",
              ScriptedProcessingObjectFactory::classScriptText(65535, "g", ""));
}

TEST_F(ScriptedClasses, AScriptMakesTheFactoryTheClassesCreatorInPlaceOfAnyOther)
{
    EXPECT_TRUE(factory.addObjectScripts(kClass, "", ""));
    EXPECT_EQ(nullptr, factory.findScript(kClass)) << "two empty texts do nothing";
    EXPECT_EQ(0u, PyxObjectFactory::getCreatorsMap().count(kClass));

    PyxObjectCreator<PyxObject, PyxObjectStructure> native;
    // A native creator is entered first, so the check on the object's type shows that adding a
    // script replaces an existing entry.
    PyxObjectFactory::getCreatorsMap()[kClass] = &native;
    ASSERT_TRUE(factory.addObjectScripts(kClass, "", kPingPong));
    PyxObject* object = make(5);
    EXPECT_NE(nullptr, dynamic_cast<ScriptedProcessingObject*>(object));
    const ObjectScript* script = factory.findScript(kClass);
    ASSERT_NE(nullptr, script);
    EXPECT_FALSE(script->hasInit());
    EXPECT_TRUE(script->hasOnSvChange());
    EXPECT_FALSE(script->hasValidateSvChange());
    EXPECT_EQ("table", text("type(Vrenn.ObjectInstances[" + std::to_string(manager->getHandle(object)) + "])"));

    // This object never joins the tree, so the test owns it and must delete it.
    std::unique_ptr<PyxObject> empty(PyxObjectFactory::createProcessingObject(kClass));
    EXPECT_NE(nullptr, dynamic_cast<ScriptedProcessingObject*>(empty.get()));
    EXPECT_THROW(factory.create(9, 4242, "X", PyxObjectStructure()), BadProcessingObjectTypeException);
    EXPECT_THROW(factory.create(4242), BadProcessingObjectTypeException);
}

TEST_F(ScriptedClasses, InitAndChangeFunctionsRunWithTheObjectTable)
{
    // The init text ends in a newline because the change assignment is joined straight onto it;
    // without one, end and Vrenn would run together and the text would not compile.
    ASSERT_TRUE(factory.addObjectScripts(kClass,
                                         "function(self) self.inits = (self.inits or 0) + 1 "
                                         "self:setSv(3, 7) end\n",
                                         "function(self, sv, value) self.last = sv * 1000 + value "
                                         "self.calls = (self.calls or 0) + 1 end"));
    PyxObject* object = make(5);
    EXPECT_EQ(1.0, field(object, "inits"));
    EXPECT_EQ(7.0, get(object, 3)) << "init reached the object";
    // setSv(3, 7) inside init already triggers the change script, which stores 3 * 1000 + 7 =
    // 3007.
    EXPECT_EQ(3007.0, field(object, "last")) << "the change the init made ran the change script";

    set(object, 2, -6.0);
    EXPECT_EQ(1994.0, field(object, "last")); // SV 2, value -6
    // The count is saved rather than assumed, because the change made by init has been counted
    // too.
    const double calls = field(object, "calls");
    set(object, 2, -6.0);
    EXPECT_EQ(calls, field(object, "calls")) << "a notification without change runs no script";

    object->reinit();
    EXPECT_EQ(2.0, field(object, "inits")) << "reinit runs init again";
}

TEST_F(ScriptedClasses, AClassWithoutInitRunsNoScriptOnInit)
{
    // addScript takes the complete Lua text, whereas addObjectScripts puts the class line in front
    // of its function texts. This text has the class line alone, so the class exists without
    // functions.
    ASSERT_TRUE(factory.addScript(kClass, "Vrenn.AddObjectClass(1700)"));
    EXPECT_FALSE(factory.findScript(kClass)->hasInit());
    PyxObject* object = make(5);
    set(object, 1, 3.0);
    EXPECT_EQ(3.0, get(object, 1));
    EXPECT_EQ(0, dynamic_cast<ScriptedProcessingObject&>(*object).getSvChangeDepth());
}

TEST_F(ScriptedClasses, RecursionStopsAtFiveLevelsAndTheCountEndsWhereItStarted)
{
    ASSERT_TRUE(factory.addObjectScripts(kClass, "", kPingPong));
    PyxObject* object = make(5);
    auto& scripted = dynamic_cast<ScriptedProcessingObject&>(*object);
    // From 1 the scripts set B = 2, A = 3, B = 4, A = 5 and B = 6; the change to 6 would need a
    // sixth level and prints the message instead. The second round from 10 ends at A = 14 and B =
    // 15, which shows that the depth was counted down again.
    for (const double start : {1.0, 10.0}) {
        testing::internal::CaptureStdout();
        set(object, 1, start);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ("Open architecture exception! Recursion detected in onSVChange\n", printed) << start;
        // Five scripts ran: A = start, B = start + 1, ..., the fifth set B.
        EXPECT_EQ(start + 4, get(object, 1)) << start;
        EXPECT_EQ(start + 5, get(object, 2)) << start;
        EXPECT_EQ(0, scripted.getSvChangeDepth()) << start;
    }
}

TEST_F(ScriptedClasses, AFailingChangeScriptIsReportedAndLeavesTheCountAlone)
{
    // The script fails on each change. Two different values are set below so that both count as
    // changes and give two reports.
    ASSERT_TRUE(factory.addObjectScripts(kClass, "", "function(self, sv, value) error('broken') end"));
    PyxObject* object = make(5);
    OutputCapture output;
    set(object, 1, 2.0);
    set(object, 1, 3.0);
    EXPECT_EQ(3.0, get(object, 1));
    EXPECT_EQ(0, dynamic_cast<ScriptedProcessingObject&>(*object).getSvChangeDepth());
    EXPECT_EQ(2u, output.count("Script of object class 1700 onSvChange failed:"));
    EXPECT_EQ(2u, output.count("broken"));
}

TEST_F(ScriptedClasses, ACompileErrorKeepsTheFunctionsTheClassHad)
{
    {
        OutputCapture output;
        // The second end is one too many, so the text does not compile. The class still gets a
        // script entry, only without functions, and the factory still becomes its creator.
        EXPECT_FALSE(factory.addObjectScripts(kClass, "", "function(self) end end"));
        EXPECT_EQ(1u, output.count("Script of object class 1700 did not compile:"));
    }
    const ObjectScript* script = factory.findScript(kClass);
    ASSERT_NE(nullptr, script);
    EXPECT_FALSE(script->hasOnSvChange());
    PyxObject* object = make(5);
    EXPECT_NE(nullptr, dynamic_cast<ScriptedProcessingObject*>(object)) << "objects are still built";

    ASSERT_TRUE(factory.addObjectScripts(kClass, "", kPingPong));
    EXPECT_TRUE(factory.findScript(kClass)->hasOnSvChange());
    PyxObject* later = make(6);
    OutputCapture output;
    // The expression breaks off after the plus sign, so compiling fails before the assignment to
    // nil can run. The old function stays, and starting from 50 it takes B to 50 + 5 = 55.
    EXPECT_FALSE(factory.addScript(kClass, "Vrenn.ObjectClasses[1700].onSvChange = nil +"));
    EXPECT_EQ(script, factory.findScript(kClass)) << "one script per class, recompiled";
    EXPECT_TRUE(script->hasOnSvChange());
    testing::internal::CaptureStdout();
    set(later, 1, 50.0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(55.0, get(later, 2)) << "the old change function still runs";
}

TEST_F(ScriptedClasses, ValidationWritesTheScriptsValueBack)
{
    ASSERT_TRUE(factory.addScript(kClass, "Vrenn.AddObjectClass(1700)\n"
                                          "Vrenn.ObjectClasses[1700].validateSvChange = "
                                          "function(self, sv, value) if value > 10 then return 10 end "
                                          "if value < -10 then error('too low') end return value end"));
    PyxObject* object = make(5);
    ObjectScript& script = const_cast<ObjectScript&>(*factory.findScript(kClass));
    EXPECT_TRUE(script.hasValidateSvChange());
    SVBase* sv = object->findSV(1, Admin);
    set(object, 1, 40.0);
    // Validation is called directly, and the SV still holds 40 at this point. The script returns
    // 10, which differs and is written back, so the result is true. The second call gets 10 for 10
    // and returns false.
    EXPECT_TRUE(script.runValidateSvChange(object, 1, sv));
    EXPECT_EQ(10.0, get(object, 1));
    EXPECT_FALSE(script.runValidateSvChange(object, 1, sv)) << "an unchanged value";
    set(object, 1, -40.0);
    OutputCapture output;
    EXPECT_FALSE(script.runValidateSvChange(object, 1, sv));
    EXPECT_EQ(-40.0, get(object, 1)) << "a failed call writes nothing back";
}

TEST_F(ScriptedClasses, TheClassFileEntryChecksTheClassIdAndIgnoresAnEmptyText)
{
    // 65536 is one above the 16-bit range, and its low 16 bits are 0, hence the look at entry 0
    // below.
    EXPECT_THROW(ScriptedProcessingObjectFactory::addClassScript(65536, kPingPong), BadProcessingObjectTypeException);
    EXPECT_EQ(0u, PyxObjectFactory::getCreatorsMap().count(0)) << "a wide id is not cut to 16 bits";
    EXPECT_TRUE(ScriptedProcessingObjectFactory::addClassScript(kClass, ""));
    EXPECT_EQ(nullptr, factory.findScript(kClass));
    EXPECT_TRUE(ScriptedProcessingObjectFactory::addClassScript(kClass, kPingPong));
    EXPECT_EQ(&factory, PyxObjectFactory::getCreatorsMap().at(kClass));
}

TEST_F(ScriptedClasses, AChildDefinitionOfAScriptedClassMakesAScriptedChild)
{
    ASSERT_TRUE(ScriptedProcessingObjectFactory::addClassScript(kClass, kPingPong));
    PyxObjectStructure holder;
    holder.addMember(new PyxObjectDefinition(kClass, "Inner"));
    PyxObjectFactory::addStructure(kHolderClass, "Holder", holder);
    PyxObject* parent = PyxObjectFactory::createProcessingObject(20, kHolderClass, "Holder", true);
    tree.vd->addChildPO(parent);
    parent->init(PyxObjectSettings());
    // The holder has id 20 and its inner object is found under 21. Setting B to -50 gives A = -49,
    // B = -48, A = -47, B = -46 and A = -45, where the recursion limit stops it.
    PyxObject* inner = parent->findChildObject(21, Admin);
    ASSERT_NE(nullptr, dynamic_cast<ScriptedProcessingObject*>(inner));
    testing::internal::CaptureStdout();
    set(inner, 2, -50.0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(-45.0, get(inner, 1));
    EXPECT_EQ(-46.0, get(inner, 2));
}

TEST_F(ScriptedClasses, ObjectsKeepTheirScriptWhenTheClassLosesIt)
{
    ASSERT_TRUE(factory.addObjectScripts(kClass, "", kPingPong));
    PyxObject* object = make(5);
    factory.removeScript(kClass);
    EXPECT_EQ(0u, PyxObjectFactory::getCreatorsMap().count(kClass));
    EXPECT_EQ(nullptr, factory.findScript(kClass));
    testing::internal::CaptureStdout();
    set(object, 1, 1.0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(6.0, get(object, 2)) << "the object's script still runs";
    // A new object of the class can still be made from the structure, but as a plain one, since
    // the creator entry has gone with the script.
    std::unique_ptr<PyxObject> plain(PyxObjectFactory::createProcessingObject(9, kClass, "Plain", true));
    EXPECT_EQ(nullptr, dynamic_cast<ScriptedProcessingObject*>(plain.get()));
}

TEST_F(ScriptedClasses, AFileGivesItsTextUpToTheFirstZeroByte)
{
    const std::string path = testing::TempDir() + "scripted_class.lua";
    {
        std::ofstream file(path, std::ios::binary);
        // The zero byte is added as a string of length one, because a zero inside a literal would
        // end the text there. The words after it are no valid Lua, so compiling succeeds only if
        // reading stops at the zero. The inner block closes the file before it is read.
        const std::string text = std::string("Vrenn.AddObjectClass(1700)\nVrenn.ObjectClasses[1700].onSvChange = ") +
                                 kPingPong + std::string(1, '\0') + "this is no Lua";
        file << text;
    }
    factory.addFile(kClass, path.c_str());
    // The file is deleted before the first ASSERT, so a failing check does not leave it behind.
    std::remove(path.c_str());
    ASSERT_NE(nullptr, factory.findScript(kClass));
    EXPECT_TRUE(factory.findScript(kClass)->hasOnSvChange());

    testing::internal::CaptureStdout();
    // A file that cannot be opened is reported on standard output and leaves the class without a
    // script; no exception reaches the caller.
    factory.addFile(kHolderClass, "/nonexistent/class.lua");
    EXPECT_EQ("Unable to open file /nonexistent/class.lua\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, factory.findScript(kHolderClass));
}

} // namespace OV2::test
