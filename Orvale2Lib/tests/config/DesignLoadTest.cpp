#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "addresses/LocalSVAddress.h"
#include "addresses/NetObjectAddress.h"
#include "addresses/Session.h"
#include "config/Configuration.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Node.h"
#include "objects/PyxInterface.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectFactory.h"
#include "objects/ScriptedProcessingObjectFactory.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "parsers/DAParser.h"
#include "security/SecurityManager.h"
#include "security/User.h"
#include "statevars/SVBase.h"
#include "statevars/Scene.h"
#include "streams/PyxMemoryStream.h"
#include "tests/objects/ObjectTestSupport.h"
#include "values/DAParameterIndex.h"

using namespace OV2;

namespace {

const std::string kData = std::string(PELKO_TEST_DATA_DIR) + "/design";

// A unit made of the test design: its DA types, class files and design file
// read as the model's start-up reads them, activated into a device with two
// users ("operator" and "guest"). The framework's registries are emptied
// again however a test ends.
class DesignLoad : public testing::Test {
protected:
    DesignLoad() : device(1, 0x1234, 0x5678, "DEV1")
    {
        OV2::startup();
        security.addUser(User("operator", "op", 4));
        security.addUser(User("guest", "gu", 4));
        device.setSecurityManager(&security);
        device.setDeviceAbstractionFactory(&factory);
    }
    ~DesignLoad() override
    {
        device.getNode()->destroy();
        factory.shutdown();
        ScriptedProcessingObjectFactory::getDefaultFactory().shutdown();
        OV2::shutdown();
        PyxObjectFactory::getNameMap().clear();
        VDFactory::getNameMap().clear();
    }

    void readTypesAndClasses()
    {
        factory.addInterface(DAParser().pParseDefinitionFile(kData + "/DA/TestGainDA.xml"));
        CPOClassInfo info;
        for (const char* file : {"/PO/TestGain.xml", "/PO/TestRouter.xml"})
            classes.vParseDefinitionFile(info, kData + file);
    }
    void load(const std::string& design = kData + "/Config/TestDesign.xml")
    {
        readTypesAndClasses();
        std::list<Configuration> configurations;
        CDesignParser(classes).vParseFile(design, configurations);
        ASSERT_FALSE(configurations.empty());
        configurations.front().activate(*device.getNode());
        device.getNode()->initDeviceAbstractions();
        device.getNode()->pushSVs();
        device.getNode()->enableValidation(true);
    }

    Node& node() { return *device.getNode(); }
    PyxObject& object(uint8_t vd, uint32_t id) { return *node().findObject(LocalObjectAddress(vd, id), Admin); }
    NetObjectAddress loggedIn(const char* name, const char* password)
    {
        NetObjectAddress address(9, 9, 9);
        address.setSessionNumber(security.login(name, password).getSessionNumber());
        return address;
    }

    SecurityManager security;
    DeviceAbstractionFactory factory;
    Device device;
    CPOParser classes;
};

// DA parameter ids are the type times 65536 plus the file's id.
constexpr uint32_t kGainParameter = 301 * 65536 + 1;
constexpr uint32_t kMuteParameter = 301 * 65536 + 2;
constexpr uint32_t kTrimParameter = 301 * 65536 + 3;

TEST_F(DesignLoad, DesignBuildsTheTreeWithBindingsGroupsConditionsAndRights)
{
    test::OutputCapture output;
    load();
    EXPECT_EQ("Node", node().findVD(0, Admin)->getName());
    VD& chain = *node().findVD(1, Admin);
    EXPECT_EQ(3101u, chain.getClassId());
    EXPECT_EQ(3u, chain.getWires().size());
    EXPECT_EQ(1u, chain.getInputs().size());

    PyxObject& gain = object(1, 1);
    EXPECT_FLOAT_EQ(-3.0f, gain.getSvValue<float>(1)); // the design's value
    EXPECT_EQ(4, gain.getAttributeValue<int32_t>(10));
    EXPECT_EQ("main", gain.getProperty("Role", PyxValue()).get<PyxString>());
    EXPECT_TRUE(gain.hasSV(10, Admin)); // the channel group: two trims
    EXPECT_TRUE(gain.hasSV(11, Admin));
    EXPECT_FALSE(gain.hasSV(12, Admin));
    EXPECT_TRUE(gain.hasSV(20, Admin)); // only the true condition's SV
    EXPECT_FALSE(gain.hasSV(21, Admin));
    EXPECT_EQ(1u, gain.getWiring().size());
    EXPECT_EQ(4u, gain.getBindings().size()); // Gain, On and the two trims
    DeviceAbstraction* da = gain.findDeviceAbstraction(PyxString("da_Gain"));
    ASSERT_NE(nullptr, da);
    EXPECT_EQ("front", da->getProperty("place", PyxValue()).get<PyxString>());
    EXPECT_DOUBLE_EQ(-3.0, da->getParameterAsDouble(kGainParameter, DAParameterIndex(0, 0)));
    EXPECT_EQ(2, object(1, 2).getSvValue<int32_t>(1));
    EXPECT_EQ(&object(1, 2), object(1, 3).getParentObject());

    // Object rights "Rg" and the SV right "s" on Gain only.
    const NetObjectAddress guest = loggedIn("guest", "gu");
    EXPECT_TRUE(gain.checkSVPermissions(guest, 2, RIGHT_READ_SV));
    EXPECT_FALSE(gain.checkSVPermissions(guest, 2, RIGHT_SET_SV));
    EXPECT_TRUE(gain.checkSVPermissions(guest, 1, RIGHT_SET_SV));
    EXPECT_FALSE(object(1, 2).checkPermissions(guest, RIGHT_SEE_OBJECT));
    EXPECT_EQ(0u, output.count("not applied")); // both users exist
}

TEST_F(DesignLoad, LoggedInUserSetsSVsThroughTheFacadeAndTheDAFollows)
{
    load();
    PyxInterface facade(&device);
    DeviceAbstraction& da = *object(1, 1).findDeviceAbstraction(PyxString("da_Gain"));
    for (uint32_t parameter : {kGainParameter, kMuteParameter, kTrimParameter})
        for (uint32_t column : {0u, 1u})
            da.isDirty(parameter, DAParameterIndex(column, 0), true);

    const NetObjectAddress operatorUser = loggedIn("operator", "op");
    PyxValue gain(-6.0f);
    facade.setSVValueFromPyxValue(LocalSVAddress(1, 1, 1), gain, operatorUser);
    EXPECT_TRUE(da.isDirty(kGainParameter, DAParameterIndex(0, 0), true));
    EXPECT_DOUBLE_EQ(-6.0, da.getParameterAsDouble(kGainParameter, DAParameterIndex(0, 0)));
    EXPECT_FALSE(da.isDirty(kMuteParameter, DAParameterIndex(0, 0), false));

    facade.setSVValueFromString(LocalSVAddress(1, 1, 2), "Off", operatorUser); // through "1 - sv"
    EXPECT_TRUE(da.isDirty(kMuteParameter, DAParameterIndex(0, 0), true));
    EXPECT_DOUBLE_EQ(1.0, da.getParameterAsDouble(kMuteParameter, DAParameterIndex(0, 0)));

    PyxValue trim(2.5f); // the second channel's trim reaches the second column
    facade.setSVValueFromPyxValue(LocalSVAddress(1, 1, 11), trim, operatorUser);
    EXPECT_TRUE(da.isDirty(kTrimParameter, DAParameterIndex(1, 0), true));
    EXPECT_FALSE(da.isDirty(kTrimParameter, DAParameterIndex(0, 0), false));

    // The guest may set Gain only, and sees nothing of the router.
    const NetObjectAddress guest = loggedIn("guest", "gu");
    PyxValue louder(1.0f);
    facade.setSVValueFromPyxValue(LocalSVAddress(1, 1, 1), louder, guest);
    EXPECT_FLOAT_EQ(1.0f, object(1, 1).getSvValue<float>(1));
    EXPECT_THROW(facade.setSVValueFromString(LocalSVAddress(1, 1, 2), "On", guest), OV2Exception);
    EXPECT_EQ(0, object(1, 1).getSvValue<int8_t>(2));
    EXPECT_FALSE(facade.poExists(LocalObjectAddress(1, 2), guest));

    // The router's class script follows its Route, from the design's value on.
    EXPECT_EQ(20, object(1, 2).getSvValue<int32_t>(3));
    PyxValue route(int32_t(3));
    facade.setSVValueFromPyxValue(LocalSVAddress(1, 2, 1), route, operatorUser);
    EXPECT_EQ(30, object(1, 2).getSvValue<int32_t>(3));
}

TEST_F(DesignLoad, ActivatingTheDesignAgainUpdatesWhatExists)
{
    load();
    PyxObject* gain = &object(1, 1);
    DeviceAbstraction* da = gain->findDeviceAbstraction(PyxString("da_Gain"));
    gain->setSvValue<float>(1, -20.0f, Admin);

    std::list<Configuration> again;
    CDesignParser(classes).vParseFile(kData + "/Config/TestDesign.xml", again);
    ConfigObjectInstance& instance = again.front().getVDs().back().getChildren().front();
    instance.getSettings().addDAProperties("da_Gain", {{PyxString("place"), PyxValue(PyxString("rear"))}});
    again.front().activate(node());

    EXPECT_EQ(gain, &object(1, 1)); // the same objects, updated in place
    EXPECT_EQ(da, gain->findDeviceAbstraction(PyxString("da_Gain")));
    EXPECT_FLOAT_EQ(-3.0f, gain->getSvValue<float>(1));
    EXPECT_DOUBLE_EQ(-3.0, da->getParameterAsDouble(kGainParameter, DAParameterIndex(0, 0))); // a full set
    EXPECT_EQ("rear", da->getProperty("place", PyxValue()).get<PyxString>());
    EXPECT_EQ(6u, node().findVD(1, Admin)->getWires().size()); // wires are added again
}

TEST_F(DesignLoad, ScenesStoreAndRecallTheDesignsValues)
{
    load();
    Scene scene("A", 1);
    node().addToScene(scene);
    EXPECT_EQ(1u, scene.count(LocalSVAddress(1, 1, 1)));
    EXPECT_EQ(0u, scene.count(LocalSVAddress(1, 2, 2))); // "Note" is no preset value

    object(1, 1).setSvValue<float>(1, -20.0f, Admin);
    object(1, 2).setSvValue<int32_t>(1, 3, Admin);
    node().recallScene(scene, Admin);
    EXPECT_FLOAT_EQ(-3.0f, object(1, 1).getSvValue<float>(1));
    EXPECT_EQ(2, object(1, 2).getSvValue<int32_t>(1));

    object(1, 1).setSvValue<float>(1, -9.0f, Admin);
    node().storeScene(scene);
    object(1, 1).setSvValue<float>(1, 0.0f, Admin);
    node().recallScene(scene, Admin);
    EXPECT_FLOAT_EQ(-9.0f, object(1, 1).getSvValue<float>(1));
}

TEST_F(DesignLoad, TheTreeWritesToAStreamAndReadsBack)
{
    load();
    object(1, 1).setSvValue<float>(1, -7.5f, Admin);
    PyxMemoryStream written;
    node().serialize(written);

    Device copy(1, 0x1234, 0x5678, "DEV2");
    copy.setSecurityManager(&security);
    copy.setDeviceAbstractionFactory(&factory);
    copy.getNode()->deserialize(written);
    PyxObject& gain = *copy.getNode()->findObject(LocalObjectAddress(1, 1), Admin);
    EXPECT_FLOAT_EQ(-7.5f, gain.getSvValue<float>(1));
    EXPECT_EQ(4, gain.getAttributeValue<int32_t>(10));
    EXPECT_EQ("Router", copy.getNode()->findObject(LocalObjectAddress(1, 2), Admin)->getName());
    EXPECT_EQ(2u, copy.getNode()->findObject(LocalObjectAddress(1, 3), Admin)->getParentObject()->getObjectId());
    // Device abstractions keep their ids, so their addresses stay right.
    EXPECT_EQ(1u, gain.findDeviceAbstraction(PyxString("da_Gain"))->getId());

    PyxMemoryStream again;
    copy.getNode()->serialize(again);
    EXPECT_EQ(std::vector<uint8_t>(written.data(), written.data() + written.getSize()),
              std::vector<uint8_t>(again.data(), again.data() + again.getSize()));
    copy.getNode()->destroy();
}

TEST_F(DesignLoad, MalformedFilesGiveClearErrorsAndLeaveTheFrameworkUsable)
{
    const struct {
        const char* file;
        const char* expected;
    } classFiles[] = {
        {"/Bad/NotXml.xml", "NotXml.xml"},
        {"/Bad/BadAttribute.xml", "\"Max\""},
    };
    CPOClassInfo info;
    for (const auto& c : classFiles) {
        try {
            classes.vParseDefinitionFile(info, kData + c.file);
            ADD_FAILURE() << c.file;
        } catch (const OV2Exception& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.expected)) << e.what();
        }
    }
    EXPECT_EQ(0u, PyxObjectFactory::getStructuresMap().count(3003));
    EXPECT_EQ(0u, PyxObjectFactory::getStructuresMap().count(3004));

    // An unknown class id ends the activation with the instance's place and
    // the file; the objects before it are whole, nothing after it exists.
    readTypesAndClasses();
    std::list<Configuration> configurations;
    CDesignParser(classes).vParseFile(kData + "/Bad/UnknownClass.xml", configurations);
    try {
        configurations.front().activate(node());
        FAIL();
    } catch (const BadProcessingObjectTypeException& e) {
        const std::string text = e.what();
        EXPECT_NE(std::string::npos, text.find("3999")) << text;
        EXPECT_NE(std::string::npos, text.find("\n@ LINE : 8\nIN FILE : " + kData + "/Bad/UnknownClass.xml")) << text;
    }
    EXPECT_TRUE(node().poExists(LocalObjectAddress(1, 1), Admin));
    EXPECT_FALSE(node().poExists(LocalObjectAddress(1, 2), Admin));
    EXPECT_FALSE(node().poExists(LocalObjectAddress(1, 3), Admin));
    node().initDeviceAbstractions();
    node().pushSVs();
    node().enableValidation(true);
    PyxMemoryStream stream;
    node().serialize(stream);

    // The good design still loads into the same framework and device.
    node().destroy();
    std::list<Configuration> good;
    CDesignParser(classes).vParseFile(kData + "/Config/TestDesign.xml", good);
    good.front().activate(node());
    EXPECT_TRUE(node().poExists(LocalObjectAddress(1, 3), Admin));
}

TEST_F(DesignLoad, UnknownSVsFailWithEveryPlaceAndUnknownAttributesAndUsersAreReported)
{
    readTypesAndClasses();
    std::list<Configuration> configurations;
    CDesignParser reader(classes);
    reader.vParseFile(kData + "/Bad/UnknownSV.xml", configurations);
    try {
        configurations.front().activate(node());
        FAIL();
    } catch (const BadSVException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("\n@ LINE : 8\n@ LINE : 7\n@ LINE : 6\nIN FILE : "))
            << e.what();
    }
    EXPECT_TRUE(node().poExists(LocalObjectAddress(1, 1), Admin));
    EXPECT_FALSE(node().poExists(LocalObjectAddress(1, 2), Admin));

    test::OutputCapture output;
    configurations.clear();
    reader.vParseFile(kData + "/Bad/Extras.xml", configurations);
    node().destroy();
    configurations.front().activate(node());
    EXPECT_EQ("kept", object(1, 1).getAttributeValue<PyxString>(10));
    EXPECT_EQ(1u, output.count("unknown attribute \"Lable\" of Router not used @ LINE : 8 IN FILE : " + kData +
                               "/Bad/Extras.xml"));
    EXPECT_EQ(1u, output.count("Permissions of user nobody not applied"));
}

} // namespace
