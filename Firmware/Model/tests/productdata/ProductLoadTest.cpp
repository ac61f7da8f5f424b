// The real unit's files read and activated as the model's start-up does,
// with plain objects standing in for the classes the program registers.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include "addresses/InternalAddress.h"
#include "addresses/LocalObjectAddress.h"
#include "config/Configuration.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "objects/Device.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Node.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "parsers/DAParser.h"
#include "security/SecurityManager.h"
#include "streams/PyxMemoryStream.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/productdata/ProductDataSupport.h"

namespace OV2 {
namespace productdata {
namespace {

class ProductLoad : public ::testing::Test {
protected:
    ProductLoad() : device(1, 0x1234, 0x5678, "DEV1")
    {
        OV2::startup();
        addDorrelControlLaws();
        add_vellControlLaws();
        device.setSecurityManager(&security);
        device.setDeviceAbstractionFactory(&factory);
    }
    ~ProductLoad() override
    {
        device.getNode()->destroy();
        factory.shutdown();
        OV2::shutdown();
        PyxObjectFactory::getNameMap().clear();
        VDFactory::getNameMap().clear();
    }

    SecurityManager security;
    DeviceAbstractionFactory factory;
    Device device;
};

TEST_F(ProductLoad, EveryFileReadsAndTheDesignActivates)
{
    test::OutputCapture diagnostics;
    for (const std::string& file : daReads()) {
        std::unique_ptr<DeviceAbstractionInterface> type(DAParser().pParseDefinitionFile(daPath(file)));
        if (factory.addInterface(type.get()))
            type.release();
    }
    CPOParser classes;
    CPOClassInfo info;
    for (const ClassFile& file : classFiles()) {
        classes.vParseDefinitionFile(info, poPath(file.file));
        EXPECT_EQ(file.classId, info.classId) << file.file;
    }
    std::list<Configuration> configurations;
    CDesignParser(classes).vParseFile(designPath(), configurations);
    ASSERT_EQ(1u, configurations.size());

    Node& node = *device.getNode();
    configurations.front().activate(node);
    node.initDeviceAbstractions();
    node.pushSVs();
    node.enableValidation(true);

    EXPECT_EQ("Node", node.findVD(0, Admin)->getName());
    EXPECT_EQ("Preset", node.findVD(1, Admin)->getName());
    EXPECT_EQ("Presets", node.findObject(LocalObjectAddress(2, 1), Admin)->getName());
    EXPECT_EQ(1732u, node.findObject(LocalObjectAddress(0, 1), Admin)->getClassId());

    // One object of every class, as the wizard builds the chain in VD 1.
    Configuration chain;
    ConfigVDInstance& preset = chain.addVD(ConfigVDInstance(1, 1101, "Preset", PyxObjectSettings()));
    uint32_t objectId = 100;
    for (const ClassFile& file : classFiles())
        preset.createChild(objectId++, static_cast<uint16_t>(file.classId), file.className, PyxObjectSettings());
    chain.activate(node);
    node.initDeviceAbstractions();
    node.pushSVs();

    EXPECT_TRUE(diagnostics.pieces.empty()) << diagnostics.pieces.front();

    PyxMemoryStream stream;
    node.serialize(stream);
    EXPECT_GT(stream.getSize(), 0u);
}

} // namespace
} // namespace productdata
} // namespace OV2
