/*
 * Checks how CDesignParser reads designs into a list of Configuration objects, with virtual
 * devices, nested objects, settings, wires and user rights. The fixture registers a few classes,
 * since instances name their class by ID or name and the names are looked up in the factories.
 * Each Device element read appends one configuration to the shared list, and an error inside a
 * device leaves that configuration there. The tests therefore either look at the last entry or
 * clear the list between cases. Expected places are line numbers within the wrapped text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>

#include "config/Configuration.h"
#include "exceptions/Exceptions.h"
#include "exceptions/OV2Exception.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VDFactory.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOParser.h"
#include "structure/PyxObjectStructure.h"
#include "tests/parsers/XmlTestSupport.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace {

using testing::messageOf;

// Designs name classes registered with the process-wide factories: VD class
// 7 "Box" and object classes 8 "Gain" and 9 "Meter".
class DesignTest : public testing::ClassRegistryTest {
protected:
    // The base class sets up first, then the three classes are added. Their structures are empty
    // because these tests only need the IDs and names to resolve.
    void SetUp() override
    {
        ClassRegistryTest::SetUp();
        VDFactory::addStructure(7, "Box", PyxObjectStructure());
        PyxObjectFactory::addStructure(8, "Gain", PyxObjectStructure());
        PyxObjectFactory::addStructure(9, "Meter", PyxObjectStructure());
    }

    // Reads a design whose Device element holds this content.
    void read(const std::string& device)
    {
        reader.vParseString("<Design Version=\"1\">\n<Device Name=\"D\" ClassID=\"7\">\n" + device +
                                "</Device></Design>",
                            configurations);
    }
    // The list still grows when this fails, so a test that counts configurations must include
    // failed reads.
    std::string failure(const std::string& device)
    {
        return messageOf([&] { read(device); });
    }
    // Gives a virtual device of the configuration read last. There must have been a read, and the
    // index must be below the number of devices, as stepping the iterator checks neither.
    ConfigVDInstance& vd(size_t index)
    {
        auto it = configurations.back().getVDs().begin();
        std::advance(it, index);
        return *it;
    }

    // Must stay declared before reader, which is built from it: members are initialised in the
    // order of their declaration.
    CPOParser classes;
    CDesignParser reader{classes};
    std::list<Configuration> configurations;
};

TEST_F(DesignTest, DeviceGivesVDsObjectsSettingsAndDebugPlaces)
{
    read("<VirtualDeviceInstance ID=\"0\" ClassName=\"Box\" Name=\"Main\">\n"
         "<Property Name=\"Path\">OA</Property><Property Name=\"Later\" Script=\"1\"/>\n"
         "<ProcessingObjectInstance ClassName=\"Gain\" ID=\"5\" Name=\"G\">\n"
         "<Float32StateVariableValue ID=\"1\">-3</Float32StateVariableValue>\n"
         "<LongAttributeValue Name=\"Colour\">4</LongAttributeValue>\n"
         "<ProcessingObjectInstance ClassID=\"9\" ID=\"6\" Name=\"M\"/>\n"
         "</ProcessingObjectInstance></VirtualDeviceInstance>\n");
    ASSERT_EQ(1u, configurations.size());
    EXPECT_EQ("", configurations.back().getFileName()); // parsed text has no name
    EXPECT_TRUE(configurations.back().isCreationAllowed());
    ConfigVDInstance& main = vd(0);
    EXPECT_EQ(0u, main.getVDId());
    EXPECT_EQ(7u, main.getClassId());
    // Object ID 0 stands for the virtual device itself, which is why a child object may not use
    // it.
    EXPECT_EQ(0u, main.getObjectId());
    // A virtual device records no place, unlike the objects below it.
    EXPECT_EQ("", main.getDebugInfo());
    EXPECT_EQ("OA", main.getSettings().getProperties().at("Path").get<PyxString>());
    EXPECT_EQ(0u, main.getSettings().getProperties().count("Later")); // scripted: no effect

    ConfigObjectInstance& gain = main.getChildren().front();
    EXPECT_EQ(5u, gain.getObjectId());
    EXPECT_EQ(8u, gain.getClassId());
    EXPECT_EQ("@ LINE : 5", gain.getDebugInfo());
    PyxValue value;
    ASSERT_TRUE(gain.getSettings().findSVValue(1, value));
    EXPECT_FLOAT_EQ(-3.0f, value.get<float>());
    // A value carries the line of its own element, not that of the object holding it.
    EXPECT_EQ("@ LINE : 6", value.getDebugInfo());
    ASSERT_TRUE(gain.getSettings().findAttributeValue(PyxString("Colour"), value));
    EXPECT_EQ(4, value.get<int32_t>());
    // Nesting in the XML is kept: Meter is a child of Gain, not of the virtual device.
    ConfigObjectInstance& meter = gain.getChildren().front();
    EXPECT_EQ(9u, meter.getClassId());
    EXPECT_EQ("@ LINE : 8", meter.getDebugInfo());
}

TEST_F(DesignTest, IdsAreUniquePerDevice)
{
    const struct {
        const char* name;
        const char* device;
        const char* message;
    } cases[] = {
        {"VD twice",
         "<VirtualDeviceInstance ID=\"2\" ClassID=\"7\" Name=\"a\"/>"
         "<VirtualDeviceInstance ID=\"2\" ClassID=\"7\" Name=\"b\"/>",
         "VD: 2 already in use\n"},
        {"object nested in one with its id",
         "<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\">"
         "<ProcessingObjectInstance ClassID=\"8\" ID=\"5\" Name=\"x\">\n"
         "<ProcessingObjectInstance ClassID=\"8\" ID=\"5\" Name=\"y\"/></ProcessingObjectInstance>"
         "</VirtualDeviceInstance>",
         "PO VD: 1 ID: 5 already in use\n\n@ LINE : 4\n@ LINE : 3"},
        {"object id 0",
         "<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\">"
         "<ProcessingObjectInstance ClassID=\"8\" ID=\"0\" Name=\"x\"/></VirtualDeviceInstance>",
         "PO VD: 1 ID: 0 is reserved for the virtual device\n\n@ LINE : 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message, failure(c.device)) << c.name;
        // Each failed read has left a configuration behind. Without this the count at the end of
        // the test would be 5 instead of 2.
        configurations.clear();
    }

    // The same object id in two VDs, and the same VD id in two devices.
    const std::string twoVDs = "<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\">"
                               "<ProcessingObjectInstance ClassID=\"8\" ID=\"5\" Name=\"x\"/></VirtualDeviceInstance>"
                               "<VirtualDeviceInstance ID=\"2\" ClassID=\"7\" Name=\"b\">"
                               "<ProcessingObjectInstance ClassID=\"8\" ID=\"5\" Name=\"x\"/></VirtualDeviceInstance>";
    // Reading the same text twice must work, since used IDs are remembered for one device only.
    // Within the text, object 5 appears under both devices 1 and 2.
    read(twoVDs);
    read(twoVDs);
    EXPECT_EQ(2u, configurations.size());
}

TEST_F(DesignTest, UnknownClassNamesFailWithTheFactoryError)
{
    EXPECT_THROW(read("<VirtualDeviceInstance ID=\"1\" ClassName=\"Nope\" Name=\"a\"/>"),
                 BadProcessingObjectTypeException);
    const std::string message = failure("<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\">\n"
                                        "<ProcessingObjectInstance ClassName=\"Nope\" ID=\"5\" Name=\"x\"/>"
                                        "</VirtualDeviceInstance>");
    EXPECT_TRUE(testing::endsWith(message, "\n@ LINE : 4")) << message;
    EXPECT_EQ(2u, configurations.size()); // the configurations appended before stay
}

TEST_F(DesignTest, WiresRunBetweenChildrenAndTheVDsOwnPortsAndAreReadAfterTheObjects)
{
    // Both wires stand before the object x that they name, and a third one sits inside x. A wire
    // end without Src or Dest means the virtual device's own port.
    read("<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\">"
         "<Wire Src=\"x\" SrcPort=\"Out\" DestPort=\"Out1\"/>"
         "<Wire SrcPort=\"In1\" Dest=\"x\" DestPort=\"In\"/>"
         "<ProcessingObjectInstance ClassID=\"8\" ID=\"5\" Name=\"x\"><Wire SrcPort=\"a\" DestPort=\"b\"/>"
         "</ProcessingObjectInstance></VirtualDeviceInstance>");
    const auto& wires = vd(0).getWires();
    ASSERT_EQ(2u, wires.size());
    EXPECT_EQ("x", wires[0].getStartObject());
    // Seen from inside the device, a wire starts at a child's output or at the device's own input,
    // and ends at a child's input or the device's own output. The flags therefore depend on
    // whether the end names a child.
    EXPECT_TRUE(wires[0].isStartOutput());
    EXPECT_EQ("", wires[0].getEndObject());
    EXPECT_TRUE(wires[0].isEndOutput()); // to an output of the VD itself
    EXPECT_EQ("", wires[1].getStartObject());
    EXPECT_FALSE(wires[1].isStartOutput()); // from an input of the VD itself
    EXPECT_EQ("x", wires[1].getEndObject());
    EXPECT_FALSE(wires[1].isEndOutput());
    // The wire written inside the processing object is not kept.
    EXPECT_TRUE(vd(0).getChildren().front().getWires().empty());
    // Naming the object in Src is not enough: the port must be given as well.
    EXPECT_NE(std::string::npos,
              failure("<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\"><Wire Src=\"x\" DestPort=\"o\"/>"
                      "</VirtualDeviceInstance>")
                  .find("SrcPort"));
}

TEST_F(DesignTest, RightsLettersAndSVRights)
{
    const struct {
        const char* text;
        uint32_t rights;
    } letters[] = {{"RWgs", 0x30003}, {"gR", 0x10001}, {"rw", 0}, {"", 0}, {"R-x-s", 0x20001}};
    for (const auto& c : letters)
        EXPECT_EQ(c.rights, CPOParser::parseRights(c.text)) << c.text;

    // User w has text of its own and SV children with theirs. The letters must not mix: W goes to
    // the object mask, and s and g go to the masks of single state variables.
    read("<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\"><User Name=\"u\">Rg</User>"
         "<ProcessingObjectInstance ClassID=\"8\" ID=\"5\" Name=\"x\"><User Name=\"v\"/>"
         "<User Name=\"w\">W<SV Name=\"Gain\" ID=\"3\">s</SV><SV ID=\"4\">g</SV></User>"
         "</ProcessingObjectInstance></VirtualDeviceInstance>");
    EXPECT_EQ(0x10001u, vd(0).getSettings().getUserPermissions().at("u").objectMask);
    const auto& users = vd(0).getChildren().front().getSettings().getUserPermissions();
    EXPECT_EQ(0u, users.at("v").objectMask); // stored even without rights
    const auto& w = users.at("w");
    EXPECT_EQ(0x2u, w.objectMask);
    EXPECT_EQ(0x20000u, w.svMasks.at(PyxValueKey(PyxString("Gain")))); // by name when it has one
    EXPECT_EQ(0x10000u, w.svMasks.at(PyxValueKey(uint16_t(4))));
    // The entry named Gain also has ID 3, but it is stored once, under the name, so a lookup by
    // that ID finds nothing.
    EXPECT_EQ(0u, w.svMasks.count(PyxValueKey(uint16_t(3))));

    // An SV needs a name or an ID, and with neither the error is about the ID.
    EXPECT_NE(std::string::npos,
              failure("<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\"><User Name=\"u\"><SV>s</SV></User>"
                      "</VirtualDeviceInstance>")
                  .find("\"ID\""));
}

TEST_F(DesignTest, DeviceAbstractionPropertiesOfInstances)
{
    // The Param for "d" is written before the DeviceAbstraction of the same name, which makes the
    // order of reading visible. "e" has an ID too but is found by its name, and its scripted
    // property must leave no entry.
    read("<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\">"
         "<ProcessingObjectInstance ClassID=\"8\" ID=\"5\" Name=\"x\">"
         "<Param Name=\"d\">/a b</Param>"
         "<DeviceAbstraction Name=\"d\"><Property Name=\"p\">1</Property></DeviceAbstraction>"
         "<DeviceAbstraction Name=\"e\" ID=\"3\"><LongProperty Name=\"n\">2</LongProperty>"
         "<Property Name=\"s\" Script=\"1\"/></DeviceAbstraction>"
         "</ProcessingObjectInstance></VirtualDeviceInstance>");
    const PyxObjectSettings& settings = vd(0).getChildren().front().getSettings();
    // Param text becomes the single property "path". It replaces the whole set for "d", so "p" is
    // gone and the size is 1, not 2.
    const auto& d = settings.getDAProperties("d");
    ASSERT_EQ(1u, d.size()); // Param children come last and replace
    EXPECT_EQ("/a b", d.at("path").get<PyxString>());
    const auto& e = settings.getDAProperties("e");
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(2, e.at("n").get<int32_t>());

    // A Param without text is an error, not an empty path.
    EXPECT_THROW(read("<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\"><Param Name=\"d\"/>"
                      "</VirtualDeviceInstance>"),
                 ticpp::Exception);
}

TEST_F(DesignTest, DesignElementRulesAndInlineClasses)
{
    // Neither a wrong root nor a wrong version appends a configuration, so the list is still empty
    // when the good design below is read.
    EXPECT_THROW(reader.vParseString("<Designs Version=\"1\"/>", configurations), ticpp::Exception);
    // One version below and one above the accepted 1: the match must be exact.
    for (const std::string version : {"0", "2"}) {
        EXPECT_EQ("XML parser error in : Design xml version mismatch, provided: " + version + " expected: 1\n",
                  messageOf([&] { reader.vParseString("<Design Version=\"" + version + "\"/>", configurations); }));
    }

    // Inline classes are registered before the devices after them are read;
    // ClassID wins over ClassName; comments and other elements are skipped.
    reader.vParseString("<Design Version=\"1\"><!-- c --><Other/>"
                        "<ProcessingObject Version=\"1\" ClassID=\"20\" ClassName=\"Inline\"/>"
                        "<Device Name=\"One\" ClassID=\"7\" ClassName=\"Unknown\">"
                        "<VirtualDeviceInstance ID=\"1\" ClassID=\"7\" Name=\"a\">"
                        "<ProcessingObjectInstance ClassName=\"Inline\" ID=\"1\" Name=\"i\"/>"
                        "</VirtualDeviceInstance></Device>"
                        "<Device Name=\"Two\" ClassName=\"Box\"/></Design>",
                        configurations);
    ASSERT_EQ(2u, configurations.size());
    // The instance names its class as "Inline" and gets ID 20, which works only if the inline
    // class was registered by then.
    EXPECT_EQ(20u, configurations.front().getVDs().front().getChildren().front().getClassId());
    // A device without virtual devices still gives a configuration.
    EXPECT_TRUE(configurations.back().getVDs().empty());
    EXPECT_THROW(
        reader.vParseString("<Design Version=\"1\"><Device Name=\"D\" ClassName=\"Nope\"/></Design>", configurations),
        BadProcessingObjectTypeException);

    // A single instance can be read without a Design or Device around it. It becomes a child of
    // the object passed in, and the root must be a ProcessingObjectInstance.
    ConfigObjectInstance holder;
    reader.vParseObjectString("<ProcessingObjectInstance ClassID=\"8\" ID=\"3\" Name=\"m\"/>", holder);
    EXPECT_EQ(3u, holder.getChildren().front().getObjectId());
    EXPECT_THROW(reader.vParseObjectString("<Instance ClassID=\"8\" ID=\"4\" Name=\"m\"/>", holder), ticpp::Exception);
}

TEST_F(DesignTest, FilesAppendToTheSameList)
{
    // The same file is read twice: the second read adds its own configuration and does not replace
    // the first or clash with its IDs.
    const std::string path = std::string(PELKO_TEST_DATA_DIR) + "/design/Config/Minimal.xml";
    reader.vParseFile(path, configurations);
    reader.vParseFile(path, configurations);
    ASSERT_EQ(2u, configurations.size());
    EXPECT_EQ(path, configurations.front().getFileName());
    // A file that cannot be loaded surfaces as the XML library's own exception type.
    EXPECT_THROW(reader.vParseFile(path + ".missing", configurations), ticpp::Exception);
}

} // namespace
} // namespace OV2
