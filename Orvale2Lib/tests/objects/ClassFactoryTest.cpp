/*
 * Exercises the static registries behind PyxObjectFactory and VDFactory: structures and creators
 * keyed by class id, and names that resolve to ids. These maps are shared by the whole process, so
 * the ClassFactories fixture empties them after its tests. The tests register structures made by
 * classWithSV, or put creators into the map directly, then create objects by id and look at the
 * class id, SVs or exception that results. The exit handler test runs in a child process, since it
 * ends with std::exit and depends on when the registries are first built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "addresses/InternalAddress.h"
#include "exceptions/Exceptions.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "statevars/SVDefinition.h"
#include "structure/PyxObjectStructure.h"
#include "tests/objects/ObjectTestSupport.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// A class with one float SV "Gain" of the given id.
const PyxObjectStructure& classWithSV(uint16_t svId)
{
    // The static vector keeps the structures until program exit, past the end of a test that
    // registers one. Growing it moves the unique_ptrs and not the structures, so references
    // returned earlier stay valid.
    static std::vector<std::unique_ptr<PyxObjectStructure>> made;
    made.push_back(std::make_unique<PyxObjectStructure>());
    made.back()->addMember(new SVDefinition<float>(svId, 0xDFFF, "Gain", "", 0, 7, -1.0f, 1.0f, 0.5f));
    return *made.back();
}

// Leaves the registries empty however a test ends.
class ClassFactories : public testing::Test {
protected:
    ~ClassFactories() override
    {
        PyxObjectFactory::shutdown();
        VDFactory::shutdown();
        // shutdown() keeps the names, so they are cleared separately; otherwise "Eq2" from one
        // test would still resolve in the next.
        PyxObjectFactory::getNameMap().clear();
        VDFactory::getNameMap().clear();
    }
};

} // namespace

TEST_F(ClassFactories, RegisteringReplacesStructureAndName)
{
    PyxObjectFactory::addStructure(50, "Eq", classWithSV(1));
    // Registering id 50 again has to replace its entry, leaving one structure, and also drop the
    // old name, so "Eq" no longer resolves.
    PyxObjectFactory::addStructure(50, "Eq2", classWithSV(2));
    ASSERT_EQ(1u, PyxObjectFactory::getStructuresMap().size());
    EXPECT_EQ(50u, PyxObjectFactory::getClassID("Eq2"));
    EXPECT_THROW(PyxObjectFactory::getClassID("Eq"), BadProcessingObjectTypeException);

    // The same name under a new id answers the new id; the old id keeps its entry.
    PyxObjectFactory::addStructure(51, "Eq2", classWithSV(3));
    EXPECT_EQ(51u, PyxObjectFactory::getClassID("Eq2"));
    PyxObjectFactory::removeStructure(50);
    EXPECT_EQ(1u, PyxObjectFactory::getStructuresMap().count(51));
    EXPECT_EQ(0u, PyxObjectFactory::getStructuresMap().count(50));
    try {
        PyxObjectFactory::getClassID("Nope");
        FAIL();
    } catch (const BadProcessingObjectTypeException& e) {
        EXPECT_STREQ("Unknown processing object type = Nope", e.what());
    }
}

TEST_F(ClassFactories, ObjectsOfRegisteredClassesExpandTheirStructure)
{
    TreeFixture tree;
    PyxObjectFactory::addStructure(60, "Gainer", classWithSV(4));
    PyxObject* made = PyxObjectFactory::createProcessingObject(5, 60, "G", true);
    tree.vd->addChildPO(made);
    // The SV is read after init(); the expected 0.5 is the last argument classWithSV gives its
    // definition.
    made->init(PyxObjectSettings());
    EXPECT_EQ(0.5f, made->getSvValue<float>(4));
    EXPECT_EQ(4u, made->findSV("Gain", Admin, true));

    // Unregistered: an empty structure, or a failure when the class must be known.
    std::unique_ptr<PyxObject> plain(PyxObjectFactory::createProcessingObject(6, 61, "E", false));
    EXPECT_EQ(61u, plain->getClassId());
    EXPECT_THROW(PyxObjectFactory::createProcessingObject(6, 61, "E", true), BadProcessingObjectTypeException);
    std::unique_ptr<PyxObjectStructure> empty(PyxObjectFactory::createStructure(61));
    EXPECT_TRUE(empty->getMembers().empty());
    // A null creator differs from a missing one: id 61 has no entry and yields an empty structure,
    // while id 62 has a null entry and throws.
    PyxObjectFactory::getCreatorsMap()[62] = nullptr;
    EXPECT_THROW(PyxObjectFactory::createStructure(62), BadProcessingObjectTypeException);
}

TEST_F(ClassFactories, ShutdownLeavesCreatorsTheProgramOwns)
{
    // The creator has static storage and sits under two ids, so shutdown() must drop both entries
    // without deleting it.
    static PyxObjectCreator<PyxObject, PyxObjectStructure> programCreator;
    PyxObjectFactory::getCreatorsMap()[70] = &programCreator;
    PyxObjectFactory::getCreatorsMap()[71] = &programCreator;
    PyxObjectFactory::addStructure(70, "Owned", classWithSV(1));
    PyxObjectFactory::shutdown();
    EXPECT_TRUE(PyxObjectFactory::getCreatorsMap().empty());
    EXPECT_TRUE(PyxObjectFactory::getStructuresMap().empty());
    EXPECT_EQ(70u, PyxObjectFactory::getClassID("Owned")) << "names stay";
    // The static creator still works.
    std::unique_ptr<PyxObject> made(programCreator.create(70));
    EXPECT_EQ(70u, made->getClassId());
}

// A program may stop the framework from an exit handler registered after
// start-up (as the fuzz targets do); classes first registered later must not
// leave it registries already destroyed by then.
TEST(FrameworkShutdown, FromAnExitHandlerAfterClassesRegisteredLate)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: no registry made yet
    EXPECT_EXIT(
        {
            OV2::startup();
            std::atexit([] { OV2::shutdown(); });
            VDFactory::addStructure(9001, "LateVD", classWithSV(1));
            PyxObjectFactory::addStructure(9002, "LatePO", classWithSV(2));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ClassFactories, VirtualDevicesFallBackToPlainOnes)
{
    static VDCreator<VD, PyxObjectStructure> programCreator;
    VDFactory::addStructure(80, "Rack", classWithSV(2));
    VDFactory::getCreatorsMap()[81] = &programCreator;
    // Three routes give a VD: id 80 has a structure, 82 has no entry at all, and 81 has a creator.
    // Each result must carry the id that was asked for.
    std::unique_ptr<VD> registered(VDFactory::createVD(3, 80, "R"));
    EXPECT_EQ(80u, registered->getClassId());
    std::unique_ptr<VD> unknown(VDFactory::createVD(4, 82, "U"));
    EXPECT_EQ(82u, unknown->getClassId());
    std::unique_ptr<VD> viaCreator(VDFactory::createVD(5, 81, "C"));
    EXPECT_EQ(81u, viaCreator->getClassId());
    VDFactory::getCreatorsMap()[83] = nullptr;
    EXPECT_THROW(VDFactory::createVD(83), BadProcessingObjectTypeException);
    VDFactory::shutdown();
    EXPECT_TRUE(VDFactory::getStructuresMap().empty());
    EXPECT_EQ(80u, VDFactory::getClassID("Rack"));
}
