// The shipped configuration string builds a chain that activates in the
// product's "Preset" VD, on the node the product design builds.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include "addresses/InternalAddress.h"
#include "config/Configuration.h"
#include "configstring/VellWizardGuiHelper.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "objects/Device.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Node.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "objects/WireEnd.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "parsers/DAParser.h"
#include "tests/productdata/ProductDataSupport.h"
#include "tunings/tests/configstring/ShippedConfigString.h"

namespace OV2 {
namespace {

// Sets up a device with the product's types, classes and node, then builds the configuration
// string's chain on top and compares the live objects with the description. The constructor starts
// the library and adds the control laws before a test parses anything. activateDesign() must run
// before the chain is activated, since both go onto the same node.
class ProductChain : public ::testing::Test {
protected:
    ProductChain() : device(1, 0x1234, 0x5678, "DEV1")
    {
        OV2::startup();
        addDorrelControlLaws();
        add_vellControlLaws();
    }
    // The node is destroyed by hand because device is a member: its own destructor runs after this
    // body, when shutdown() has already been called.
    ~ProductChain() override
    {
        device.getNode()->destroy();
        OV2::shutdown();
    }

    // Reads the DA types, every class file and the design, and activates the design.
    void activateDesign()
    {
        const DAParser daReader;
        for (const std::string& file : productdata::daReads()) {
            std::unique_ptr<DeviceAbstractionInterface> type(daReader.pParseDefinitionFile(productdata::daPath(file)));
            // A true result means the factory has taken the type over, so the pointer lets go of
            // it; a type that is not accepted is deleted at the end of the pass.
            if (device.getDeviceAbstractionFactory()->addInterface(type.get()))
                type.release();
        }
        CPOClassInfo info;
        for (const productdata::ClassFile& file : productdata::classFiles())
            classes.vParseDefinitionFile(info, productdata::poPath(file.file));
        std::list<Configuration> configurations;
        // The design parser works with the classes read above, so the class files have to come
        // first.
        CDesignParser(classes).vParseFile(productdata::designPath(), configurations);
        // front() on an empty list would be undefined; only the first configuration is activated.
        ASSERT_FALSE(configurations.empty());
        configurations.front().activate(*device.getNode());
    }

    CPOParser classes;
    Device device;
};

TEST_F(ProductChain, ShippedConfigStringActivatesInThePresetVD)
{
    activateDesign();
    VellWizardGuiHelper helper;
    helper.setConfigString(shippedConfigString());
    Configuration chain("chain");
    // The VD is added empty and filled through the returned reference, so the objects and wires
    // land in the instance that chain activates.
    ConfigVDInstance& preset = chain.addVD(ConfigVDInstance(1, 1101, "Preset", PyxObjectSettings()));
    helper.addChildObjectsToVd(preset);
    helper.vDoWiring(preset);
    chain.activate(*device.getNode());

    VD* vd = device.getNode()->findVD(1, Admin);
    ASSERT_NE(vd, nullptr);
    for (const char* name : {"RTA", "StereoMixer", "StereoGEQ", "Crossover", "High Outputs PEQ", "Low Outputs Delay",
                             "OutputGains", "OutputMeters"})
        EXPECT_TRUE(vd->hasProcessingObject(name, Admin, true)) << name;
    // Row 1, slot 8: 100 * 9 + 1 = 901.
    EXPECT_EQ(vd->findChildObject("Crossover", Admin, true)->getObjectId(), 901u);
    // Looks up each described object by name in the live VD; its id must have come through
    // activation unchanged.
    for (const ConfigObjectInstance& instance : preset.getChildren())
        EXPECT_EQ(vd->findChildObject(instance.getName(), Admin, true)->getObjectId(), instance.getObjectId());
    // Every wire names existing objects and ports: the VD's signal flow flattens.
    EXPECT_EQ(vd->getWires().size(), preset.getWires().size());
    WiringMap wiring;
    vd->getInternalWiring(wiring);
    EXPECT_FALSE(wiring.empty());
}

} // namespace
} // namespace OV2
