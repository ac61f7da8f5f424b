// The real unit's files read and activated as the model's start-up does,
// with plain objects standing in for the classes the program registers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "streams/PyxMemoryStream.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/productdata/ProductDataSupport.h"

namespace OV2 {
namespace productdata {
namespace {

TEST(ProductLoad, EveryFileReadsAndTheDesignActivates)
{
    test::OutputCapture diagnostics;
    ProductModel model(usrFolder());
    Node& node = model.node();

    EXPECT_EQ("Node", node.findVD(0, Admin)->getName());
    EXPECT_EQ("Preset", node.findVD(1, Admin)->getName());
    EXPECT_EQ("Presets", node.findObject(LocalObjectAddress(2, 1), Admin)->getName());
    EXPECT_EQ(1732u, node.findObject(LocalObjectAddress(0, 1), Admin)->getClassId());
    // The preset store's own DA type is read with the others: its bypass
    // parameter (type 1000, id 103) exists for the store's DA 0.
    const DeviceAbstractionInterface* store = model.factory().getInterface(1000);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(1u, store->getParameterDefinitions().count(0x03E80067u));

    // One object of every class, as the wizard builds the chain in VD 1.
    Configuration chain;
    ConfigVDInstance& preset = chain.addVD(ConfigVDInstance(1, 1101, "Preset", PyxObjectSettings()));
    uint32_t objectId = 100;
    for (const ClassFile& file : classFiles())
        preset.createChild(objectId++, static_cast<uint16_t>(file.classId), file.className, PyxObjectSettings());
    chain.activate(node);
    node.initDeviceAbstractions();
    node.pushSVs();

    EXPECT_TRUE(diagnostics.texts().empty()) << diagnostics.texts().front();

    PyxMemoryStream stream;
    node.serialize(stream);
    EXPECT_GT(stream.getSize(), 0u);
}

} // namespace
} // namespace productdata
} // namespace OV2
