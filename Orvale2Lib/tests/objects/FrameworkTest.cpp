/*
 * Tests the framework's start and stop, the creator map of PyxObjectFactory, device abstraction
 * types and the text output path. Laws and creators live in static maps, so the tests that fill
 * them call shutdown() before they end and check that the maps are empty. DeviceAbstractionFactory
 * is a local object here, so its types end with the test. The output tests cover both a captured
 * handler and the default printing to stdout.
 */
#include <gtest/gtest.h>

#include "structure/PyxObjectStructure.h"

#include <memory>

#include "ObjectTestSupport.h"
#include "laws/ControlLawFactory.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Startup.h"

namespace OV2::test {
namespace {

TEST(Framework, StartupRegistersTheLawsAndShutdownForgetsThem)
{
    startup();
    EXPECT_FALSE(ControlLawFactory::getIDMap().empty());
    shutdown();
    EXPECT_TRUE(ControlLawFactory::getIDMap().empty());
}

// Adds 1 to the class id it is given, so an object's id tells whether this creator made it. The
// counter is a reference and must outlive the creator, whose destructor writes to it.
class CountingCreator : public PyxObjectFactory {
public:
    CountingCreator(int& deletions) : PyxObjectFactory(true), m_deletions(deletions) {}
    ~CountingCreator() override { ++m_deletions; }
    PyxObject* create(uint16_t classId) override { return new PyxObject(uint16_t(classId + 1)); }
    PyxObject* create(uint32_t objectId, uint16_t classId, const PyxString& name,
                      const PyxObjectStructure& structure) override
    {
        return new PyxObject(objectId, uint16_t(classId + 1), name, structure);
    }
    PyxObjectStructure* createStructure() override { return new PyxObjectStructure(); }

private:
    int& m_deletions;
};

TEST(Framework, ObjectFactoryCreatesByClassIdAndDeletesSharedCreatorsOnce)
{
    int deletions = 0;
    auto* creator = new CountingCreator(deletions);
    PyxObjectFactory::getCreatorsMap()[40] = creator;
    // The same pointer under two ids: shutdown() has to delete it once, as deleting per entry
    // would destroy it twice.
    PyxObjectFactory::getCreatorsMap()[41] = creator;
    PyxObjectFactory::getCreatorsMap()[42] = nullptr;
    std::unique_ptr<PyxObject> made(PyxObjectFactory::createProcessingObject(40));
    // 40 became 41, so the creator was used. Id 43 below has no entry and keeps its number, which
    // marks a plain object.
    EXPECT_EQ(41, made->getClassId());
    std::unique_ptr<PyxObject> plain(PyxObjectFactory::createProcessingObject(43));
    EXPECT_EQ(43, plain->getClassId());
    try {
        PyxObjectFactory::createProcessingObject(42);
        FAIL();
    } catch (const BadProcessingObjectTypeException& e) {
        EXPECT_STREQ("Unknown processing object type = 42", e.what());
    }
    PyxObjectFactory::shutdown();
    EXPECT_EQ(1, deletions);
    EXPECT_TRUE(PyxObjectFactory::getCreatorsMap().empty());
}

TEST(Framework, DeviceAbstractionTypes)
{
    DeviceAbstractionFactory factory;
    // An unregistered type id yields a placeholder named "unknown", and asking again returns the
    // same one. It cannot be found by that name, so the lookup by name throws.
    DeviceAbstractionInterface* unknown = factory.getInterface(0x67);
    EXPECT_EQ("unknown", unknown->getName());
    EXPECT_EQ(unknown, factory.getInterface(0x67));
    EXPECT_THROW(factory.getInterface(PyxString("unknown")), BadDeviceAbstractionTypeException);

    auto* eq = new DeviceAbstractionInterface(0x10, "Eq");
    eq->getTypeProperties()["Bands"] = PyxValue(int32_t{4});
    factory.addInterface(eq);
    std::unique_ptr<DeviceAbstraction> da(factory.CreateDeviceAbstraction(PyxString("Eq"), 3, "Band", nullptr));
    EXPECT_EQ(0x10u, da->getType());
    EXPECT_EQ(3u, da->getId());
    // The type's value 4 wins over the fallback 0 passed in, so a DA answers with its type's
    // property.
    EXPECT_EQ(PyxValue(int32_t{4}), da->getProperty("Bands", PyxValue(int32_t{0})));
    // This DA was given no parent object; the getter throws and does not return null.
    EXPECT_THROW(da->getParentObject(), ParentPoNotSetException);
    try {
        factory.getInterface(PyxString("Gate"));
        FAIL();
    } catch (const BadDeviceAbstractionTypeException& e) {
        EXPECT_STREQ("Unknown device abstraction type = Gate", e.what());
    }
}

TEST(Framework, ObjectOutputHandsEachFlushToTheHandler)
{
    OutputCapture capture;
    ObjectOutput out(ObjectOutputType::Object, 17);
    // std::endl flushes, which delivers the first text. The explicit flush that follows finds an
    // empty buffer and still delivers one with just the object number.
    out << "abc" << std::endl;
    out.flush();
    ASSERT_EQ(2u, capture.texts().size());
    EXPECT_EQ("17:abc\n", capture.texts()[0]);
    EXPECT_EQ("17:", capture.texts()[1]) << "an empty flush is passed on too";
}

} // namespace
} // namespace OV2::test

namespace OV2::test {
namespace {

TEST(Framework, DefaultOutputPrefixesEachCategory)
{
    struct Case {
        uint32_t type;
        uint32_t number;
        const char* text;
        const char* printed;
    };
    // The handler adds the line end itself and prints a prefix even for empty text. XML and App
    // leave the number out, and type 7 prints nothing.
    const Case cases[] = {
        {0, 17, "abc", "Object17 : abc\n"}, {3, 3, "", "DSP   3 : \n"}, {1, 2, "x", "SV    2 : x\n"},
        {4, 0, "x", "XML : x\n"},           {6, 9, "y", "App : y\n"},   {7, 1, "z", ""},
    };
    for (const Case& c : cases) {
        // Each capture has to be closed by GetCapturedStdout() before the next begins, so both
        // calls stay inside the loop.
        testing::internal::CaptureStdout();
        ObjectOutput::handleText(static_cast<ObjectOutputType>(c.type), c.number, c.text);
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout()) << c.type;
    }
}

} // namespace
} // namespace OV2::test
