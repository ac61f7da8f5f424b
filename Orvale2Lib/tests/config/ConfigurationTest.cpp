#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "config/Configuration.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "statevars/SVBase.h"
#include "statevars/SVDefinition.h"
#include "structure/PyxObjectStructure.h"
#include "tests/objects/ObjectTestSupport.h"

using namespace OV2;
using namespace OV2::test;

namespace {

constexpr uint16_t kVDClass = 900;
constexpr uint16_t kGainClass = 901;
constexpr uint16_t kOtherClass = 902;

PyxValue valueAt(float value, const char* place)
{
    PyxValue result(value);
    result.setDebugInfo(place);
    return result;
}

// Registers the test classes and a device whose node is empty; leaves the
// registries empty however a test ends.
class Activation : public testing::Test {
protected:
    Activation() : device(1, 0x1234, 0x5678, "DEV1")
    {
        // A class with one float SV "Gain" (id 1).
        PyxObjectStructure gain;
        gain.addMember(new SVDefinition<float>(1, 0xDFFF, "Gain", "", 0, 7, -10.0f, 10.0f, 0.0f));
        PyxObjectFactory::addStructure(kGainClass, "GainClass", gain);
        PyxObjectFactory::addStructure(kOtherClass, "OtherClass", PyxObjectStructure());
        VDFactory::addStructure(kVDClass, "VDClass", PyxObjectStructure());
    }
    ~Activation() override
    {
        device.getNode()->destroy();
        PyxObjectFactory::shutdown();
        VDFactory::shutdown();
        PyxObjectFactory::getNameMap().clear();
        VDFactory::getNameMap().clear();
    }

    Node& node() { return *device.getNode(); }
    VD* vd(uint8_t id) { return node().findVD(id, Admin); }
    float gainOf(PyxObject& object) { return object.getSvValue<float>(1); }

    // A configuration of VD 0 and VD 3 ("Main" and "Amps"), with object 5
    // (class Gain) holding object 6 (class Gain) in VD 3.
    Configuration design()
    {
        Configuration configuration("design.xml");
        configuration.addVD(ConfigVDInstance(0, kVDClass, "Main", PyxObjectSettings()));
        ConfigVDInstance& amps = configuration.addVD(ConfigVDInstance(3, kVDClass, "Amps", PyxObjectSettings()));
        PyxObjectSettings settings;
        settings.addSVValue(1, valueAt(2.0f, "@ LINE : 20"));
        ConfigObjectInstance& outer = amps.createChild(5, kGainClass, "Outer", settings);
        outer.setDebugInfo("@ LINE : 19");
        outer.createChild(6, kGainClass, "Inner", PyxObjectSettings()).setDebugInfo("@ LINE : 21");
        amps.addWire(Wire("", "In", false, "Outer", "In", false));
        return configuration;
    }

    Device device;
};

} // namespace

TEST(ConfigurationModel, CreateChildKeepsEarlierReferencesAndStartsEmpty)
{
    ConfigObjectInstance parent(1, 2, "P", PyxObjectSettings());
    ConfigObjectInstance& first = parent.createChild(10, 20, "A", PyxObjectSettings());
    for (unsigned id = 11; id < 40; ++id)
        parent.createChild(id, 20, "B", PyxObjectSettings());
    ConfigObjectInstance& last = parent.createChild(99, 21, "Z", PyxObjectSettings());

    EXPECT_EQ(&parent.getChildren().front(), &first);
    EXPECT_EQ(&parent.getChildren().back(), &last);
    EXPECT_EQ(10u, first.getObjectId());
    EXPECT_EQ(99u, last.getObjectId());
    EXPECT_EQ(21u, last.getClassId());
    EXPECT_TRUE(last.getChildren().empty());
    EXPECT_TRUE(last.getWires().empty());
    EXPECT_TRUE(last.getDebugInfo().empty());
}

TEST(ConfigurationModel, CopiesAreIndependentTrees)
{
    Configuration original("a.xml");
    ConfigVDInstance& vdInstance = original.addVD(ConfigVDInstance(2, 7, "V", PyxObjectSettings()));
    ConfigObjectInstance& child = vdInstance.createChild(1, 8, "C", PyxObjectSettings());
    child.createChild(2, 8, "G", PyxObjectSettings());

    Configuration copy = original;
    ConfigObjectInstance& copiedChild = copy.getVDs().front().getChildren().front();
    copiedChild.createChild(3, 8, "New", PyxObjectSettings());
    copiedChild.addWire(Wire("G", "Out", true, "", "Out", true));

    EXPECT_EQ(1u, child.getChildren().size());
    EXPECT_TRUE(child.getWires().empty());
    EXPECT_EQ(2u, copiedChild.getChildren().size());
    EXPECT_NE(&child.getChildren().front(), &copiedChild.getChildren().front());
    EXPECT_EQ(0u, copy.getVDs().front().getObjectId());
    EXPECT_EQ(2u, copy.getVDs().front().getVDId());
    EXPECT_EQ("a.xml", copy.getFileName());
    EXPECT_TRUE(copy.isCreationAllowed());
}

TEST_F(Activation, BuildsVDsObjectsValuesAndWiresInDesignOrder)
{
    design().activate(node());

    EXPECT_EQ("Node", vd(0)->getName()); // the manager VD's name is fixed
    EXPECT_EQ("Amps", vd(3)->getName());
    EXPECT_TRUE(vd(0)->hasAttribute(PyxString("Serial_Number"))); // node attributes on VD 0
    PyxObject* outer = vd(3)->findChildObject(5, Admin);
    PyxObject* inner = vd(3)->findChildObject(6, Admin);
    EXPECT_EQ(outer, inner->getParentObject());
    EXPECT_FLOAT_EQ(2.0f, gainOf(*outer));
    ASSERT_EQ(1u, vd(3)->getWires().size());
    EXPECT_EQ("Outer", vd(3)->getWires()[0].getEndObject());
}

TEST_F(Activation, ActivatingAgainUpdatesValuesAndReplacesOnlyObjectsOfAnotherClass)
{
    design().activate(node());
    PyxObject* outer = vd(3)->findChildObject(5, Admin);
    outer->setSvValue<float>(1, 7.0f, Admin);

    Configuration second = design();
    second.getVDs().back().getChildren().front().getChildren().front() =
        ConfigObjectInstance(6, kOtherClass, "Inner", PyxObjectSettings());
    second.activate(node());

    EXPECT_EQ(outer, vd(3)->findChildObject(5, Admin)); // same class: kept and updated
    EXPECT_FLOAT_EQ(2.0f, gainOf(*outer));
    PyxObject* replaced = vd(3)->findChildObject(6, Admin);
    EXPECT_EQ(kOtherClass, replaced->getClassId());
    EXPECT_EQ(outer, replaced->getParentObject());
    EXPECT_EQ(2u, vd(3)->getWires().size()); // wires are added again
}

TEST_F(Activation, WithoutCreationNothingMissingIsBuilt)
{
    Configuration configuration = design();
    try {
        configuration.merge(node());
        FAIL();
    } catch (const OV2Exception& e) {
        EXPECT_EQ("Cannot create vd in config\nIN FILE : design.xml", std::string(e.what()));
    }
    EXPECT_FALSE(node().hasVD(0, Admin));
    EXPECT_TRUE(configuration.isCreationAllowed()); // restored after the failure

    design().activate(node());
    Configuration other = design();
    other.getVDs().back().getChildren().front().getChildren().front() =
        ConfigObjectInstance(6, kOtherClass, "Inner", PyxObjectSettings());
    EXPECT_THROW(other.merge(node()), OV2Exception);
    EXPECT_EQ(kGainClass, vd(3)->findChildObject(6, Admin)->getClassId()); // not replaced
}

TEST_F(Activation, FailingValueCarriesEveryPlaceAndLeavesOnlyWholeObjects)
{
    Configuration configuration = design();
    PyxObjectSettings bad;
    bad.addSVValue(77, valueAt(1.0f, "@ LINE : 22"));
    ConfigObjectInstance& inner = configuration.getVDs().back().getChildren().front().getChildren().front();
    inner = ConfigObjectInstance(6, kGainClass, "Inner", bad);
    inner.setDebugInfo("@ LINE : 21");
    try {
        configuration.activate(node());
        FAIL();
    } catch (const BadSVException& e) {
        const std::string text = e.what();
        EXPECT_NE(std::string::npos, text.find("\n@ LINE : 22\n@ LINE : 21\n@ LINE : 19\nIN FILE : design.xml"))
            << text;
    }
    // The outer object was complete and stays; the inner one is taken out
    // again, and the tree can be used as a whole.
    EXPECT_TRUE(vd(3)->hasProcessingObject(5, Admin));
    EXPECT_FALSE(vd(3)->hasProcessingObject(6, Admin));
    node().initDeviceAbstractions();
    node().pushSVs();
    node().enableValidation(true);
}

TEST_F(Activation, UnknownClassFailsAndBuildsNothingForIt)
{
    Configuration configuration = design();
    configuration.getVDs().back().createChild(9, 4321, "Nobody", PyxObjectSettings());
    EXPECT_THROW(configuration.activate(node()), BadProcessingObjectTypeException);
    EXPECT_FALSE(vd(3)->hasProcessingObject(9, Admin));
    EXPECT_TRUE(vd(3)->hasProcessingObject(6, Admin));
}

TEST_F(Activation, AnObjectItsParentRefusesIsDestroyed)
{
    Configuration configuration = design();
    configuration.getVDs().back().createChild(9, kOtherClass, "Outer", PyxObjectSettings()); // a taken name
    EXPECT_THROW(configuration.activate(node()), BadObjectException);
    EXPECT_FALSE(vd(3)->hasProcessingObject(9, Admin));
    EXPECT_EQ(kGainClass, vd(3)->findChildObject(PyxString("Outer"), Admin, true)->getClassId());
}

TEST_F(Activation, ObjectIdsAreCheckedBeforeAnythingIsBuilt)
{
    struct Case {
        const char* name;
        uint32_t firstId;
        uint32_t nestedId;
        const char* message;
    };
    const Case cases[] = {
        {"id 0", 0, 6, "object ID 0"},
        {"nested id of an ancestor", 5, 5, "object ID 5 already in use"},
        {"id of an object of the VD's second instance", 5, 7, "object ID 7 already in use"},
    };
    for (const Case& c : cases) {
        Configuration configuration("in-memory");
        ConfigVDInstance& amps = configuration.addVD(ConfigVDInstance(3, kVDClass, "Amps", PyxObjectSettings()));
        amps.createChild(c.firstId, kGainClass, "Outer", PyxObjectSettings())
            .createChild(c.nestedId, kOtherClass, "Inner", PyxObjectSettings());
        // A second instance of the same VD, whose object has id 7.
        configuration.addVD(ConfigVDInstance(3, kVDClass, "Amps", PyxObjectSettings()))
            .createChild(7, kOtherClass, "Third", PyxObjectSettings());
        try {
            configuration.activate(node());
            ADD_FAILURE() << c.name;
        } catch (const OV2Exception& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.message)) << c.name << ": " << e.what();
        }
        EXPECT_FALSE(node().hasVD(3, Admin)) << c.name;
    }
}

TEST_F(Activation, AnObjectNeverReplacesOneOfItsOwnAncestors)
{
    // Object 6 exists as a top-level object holding 5; a second configuration
    // updates 5 in place (same class) and asks for a child 6 of another
    // class under it, which would delete 5's own parent.
    Configuration first("one.xml");
    ConfigVDInstance& amps = first.addVD(ConfigVDInstance(3, kVDClass, "Amps", PyxObjectSettings()));
    amps.createChild(6, kGainClass, "Top", PyxObjectSettings()).createChild(5, kGainClass, "Mid", PyxObjectSettings());
    first.activate(node());

    Configuration second("two.xml");
    ConfigVDInstance& again = second.addVD(ConfigVDInstance(3, kVDClass, "Amps", PyxObjectSettings()));
    again.createChild(5, kGainClass, "Mid", PyxObjectSettings())
        .createChild(6, kOtherClass, "Top", PyxObjectSettings());
    try {
        second.activate(node());
        FAIL();
    } catch (const OV2Exception& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("already used by Top")) << e.what();
    }
    PyxObject* top = vd(3)->findChildObject(6, Admin);
    EXPECT_EQ(kGainClass, top->getClassId());
    EXPECT_EQ(top, vd(3)->findChildObject(5, Admin)->getParentObject());
}

TEST_F(Activation, ValuesForUnknownAttributesAreReportedWithTheirPlace)
{
    OutputCapture output;
    Configuration configuration = design();
    PyxObjectSettings settings;
    PyxValue value(PyxString("x"));
    value.setDebugInfo("@ LINE : 30");
    settings.addAttributeValue("Colour", value);
    settings.addAttributeValue("Instance_Name", PyxValue(PyxString("Renamed")));
    configuration.getVDs().back().createChild(9, kOtherClass, "Plain", settings);
    configuration.activate(node());

    EXPECT_EQ(1u, output.count("unknown attribute \"Colour\" of Plain not used @ LINE : 30 IN FILE : design.xml"));
    EXPECT_EQ(0u, output.count("Instance_Name"));
    EXPECT_EQ("Renamed", vd(3)->findChildObject(9, Admin)->getAttributeValue<PyxString>(1));
}
