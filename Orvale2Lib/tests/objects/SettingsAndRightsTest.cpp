/*
 * Checks PyxObjectSettings as a container, then what PyxObject::init makes of it, and finally the
 * services that Device provides to its objects. Settings may name SVs, attributes and users by
 * text; init resolves these against the object and the device's security manager, which therefore
 * must be in place beforehand. The rights that result are queried with different requesters, some
 * of them bound by masks and some not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ObjectTestSupport.h"
#include "addresses/NetObjectAddress.h"
#include "attributes/Attribute.h"
#include "security/SecurityManager.h"

namespace OV2::test {
namespace {

TEST(PyxObjectSettings, IdAndNameKeysNeverMatchEachOther)
{
    PyxObjectSettings settings;
    settings.addSVValue(3, PyxValue(1.0f));
    settings.addSVValue(PyxString("Gain"), PyxValue(2.0f));
    settings.addSVValue(3, PyxValue(4.0f));
    // out is carried from one look-up to the next: it becomes 4.0 through id 3, then 2.0 through
    // "Gain", and must still be 2.0 after the two misses.
    PyxValue out(9.0f);
    EXPECT_TRUE(settings.findSVValue(3, out));
    EXPECT_EQ(PyxValue(4.0f), out) << "a later value replaces";
    EXPECT_TRUE(settings.findSVValue(PyxString("Gain"), out));
    EXPECT_FALSE(settings.findSVValue(PyxString("gain"), out));
    EXPECT_FALSE(settings.findAttributeValue(3, out)) << "SV values are not attribute values";
    EXPECT_EQ(PyxValue(2.0f), out) << "a miss leaves the output alone";
}

TEST(PyxObjectSettings, PropertiesAndPermissions)
{
    PyxObjectSettings settings;
    settings.addProperty("A", PyxValue(int32_t{1}));
    // The bulk call adds missing keys and skips present ones, so A stays 1 while B is added. The
    // single addProperty below does overwrite, taking A to 5.
    settings.addProperties({{"A", PyxValue(int32_t{2})}, {"B", PyxValue(int32_t{3})}});
    EXPECT_EQ(PyxValue(int32_t{1}), settings.getProperties().at("A")) << "addProperties does not replace";
    settings.addProperty("A", PyxValue(int32_t{5}));
    EXPECT_EQ(PyxValue(int32_t{5}), settings.getProperties().at("A"));

    EXPECT_TRUE(settings.getDAProperties("None").empty());
    settings.addDAProperties("Eq", {{"Bands", PyxValue(int32_t{4})}});
    settings.addDAProperties("Eq", {{"Width", PyxValue(int32_t{2})}});
    // Only Width is left; merging the two maps would have given two entries.
    EXPECT_EQ(1u, settings.getDAProperties("Eq").size()) << "a second map replaces the first";

    // Granting an SV mask first creates the entry for bob with an object mask of 0, so the order
    // of the two kinds of grant does not matter.
    settings.addSVUserPermissions("bob", 4, 0x10000);
    EXPECT_EQ(0u, settings.getUserPermissions().at("bob").objectMask);
    settings.addUserPermissions("bob", 0x1);
    settings.addSVUserPermissions("bob", PyxString("Gain"), 0x20000);
    const ObjectSecurityUserInstance& bob = settings.getUserPermissions().at("bob");
    EXPECT_EQ(0x1u, bob.objectMask);
    EXPECT_EQ(2u, bob.svMasks.size()) << "the object mask leaves the SV masks alone";
}

class InitTest : public ::testing::Test {
protected:
    InitTest()
    {
        manager.addUser(User("bob", "pw", User::UNLIMITED_SESSIONS));
        tree.device.setSecurityManager(&manager);
    }

    PyxObject* make(const PyxObjectSettings& settings)
    {
        // The constructor is given no device, so the object must be in the tree before init, which
        // needs the device's security manager to turn user names into ids.
        auto* object = new PyxObject(5, 20, "Amp", TestStructure(svClass.expansion()));
        tree.vd->addChildPO(object);
        object->init(settings);
        return object;
    }

    SVClass svClass{{{1, "Gain"}, {2, "Mute"}}};
    // Declared before tree, and so destroyed after it: the device inside tree keeps a pointer to
    // this manager.
    SecurityManager manager;
    TreeFixture tree;
};

TEST_F(InitTest, DefaultAttributesAndInitialValues)
{
    PyxObjectSettings settings;
    // SV 1 is given 5.0 by id and 6.0 by its name "Gain", and the id wins. "mute" does not match
    // "Mute", so that value is dropped without an error and SV 2 keeps 0.0.
    settings.addSVValue(1, PyxValue(5.0f));
    settings.addSVValue(PyxString("Gain"), PyxValue(6.0f));
    settings.addSVValue(PyxString("mute"), PyxValue(1.0f));
    settings.addAttributeValue(PyxString("Flags"), PyxValue(uint16_t{3}));
    settings.addProperty("Colour", PyxValue(PyxString("red")));
    PyxObject* object = make(settings);

    EXPECT_EQ(5.0f, object->getSvValue<float>(1)) << "the id value wins over the name value";
    EXPECT_EQ(0.0f, object->getSvValue<float>(2)) << "names are exact";
    // Ids 0 to 2 are default attributes that the object has without its class adding them; 1 holds
    // the instance name and 2 is "Flags".
    EXPECT_EQ(PyxString("Unknown"), object->getAttributeValue<PyxString>(0));
    EXPECT_EQ(PyxString("Amp"), object->getAttributeValue<PyxString>(1));
    EXPECT_EQ(uint16_t{3}, object->getAttributeValue<uint16_t>(2));
    EXPECT_EQ(2, object->findAttribute(PyxString("Flags")));
    EXPECT_EQ(PyxValue(PyxString("red")), object->getProperty("Colour", PyxValue(int32_t{0})));
    EXPECT_EQ(PyxValue(int32_t{7}), object->getProperty("Size", PyxValue(int32_t{7})));

    PyxObjectSettings back;
    // Placed here beforehand to show that getObjectSettings adds to the settings it is given and
    // files its own values under ids, not names.
    back.addSVValue(PyxString("Gain"), PyxValue(1.0f));
    object->getObjectSettings(back);
    PyxValue value;
    EXPECT_TRUE(back.findSVValue(PyxString("Gain"), value)) << "name entries stay beside the id entries";
    EXPECT_TRUE(back.findSVValue(1, value));
    EXPECT_EQ(PyxValue(5.0f), value);
    EXPECT_TRUE(back.findAttributeValue(1, value));
    EXPECT_EQ(PyxValue(PyxString("Amp")), value);
}

TEST_F(InitTest, AClassAttributeMayNotTakeADefaultAttributeIdOrName)
{
    auto* object = new PyxObject(5, 20, "Amp",
                                 TestStructure([](PyxObject& o, DeviceAbstractionFactory*, const PyxObjectSettings& s,
                                                  const TestStructure::DeviceAbstractionMap&) {
                                     // A refused attribute stays with the caller.
                                     auto clash = std::make_unique<Attribute<int32_t>>(9, "Flags", 0, 1, 0);
                                     o.addAttribute(clash.get(), s);
                                     // Reached only if addAttribute did not throw. On a throw the
                                     // unique_ptr still owns the attribute and deletes it; after
                                     // success it has to let go, or the attribute would be deleted
                                     // twice.
                                     clash.release();
                                 }));
    tree.vd->addChildPO(object);
    try {
        object->init(PyxObjectSettings());
        FAIL();
    } catch (const DuplicateAttributeException& e) {
        EXPECT_STREQ("Duplicate attribute found. Attrib id = 9", e.what());
    }
}

TEST_F(InitTest, PermissionsApplyPerUserAndSV)
{
    PyxObjectSettings settings;
    settings.addUserPermissions("bob", RIGHT_SEE_OBJECT);
    settings.addSVUserPermissions("bob", PyxString("Mute"), RIGHT_READ_SV);
    settings.addSVUserPermissions("bob", 1, RIGHT_READ_SV | RIGHT_SET_SV);
    PyxObject* object = make(settings);
    const NetObjectAddress bob = userRequester(manager.findUser(PyxString("bob")));

    EXPECT_TRUE(object->checkPermissions(bob, RIGHT_SEE_OBJECT));
    // All requested rights must be present; holding one of the two is not enough.
    EXPECT_FALSE(object->checkPermissions(bob, RIGHT_SEE_OBJECT | RIGHT_CHANGE_ATTRIBUTE));
    // The object right to see is absent from this answer, since getSVPermissions reports SV rights
    // alone.
    EXPECT_EQ(RIGHT_READ_SV, object->getSVPermissions(bob, 2));
    EXPECT_EQ(RIGHT_READ_SV | RIGHT_SET_SV, object->getSVPermissions(bob, 1));
    // The SV is fetched as Admin but set as bob, so it is bob's right to set that is tested, at
    // the moment of setting.
    object->findSV(1, Admin)->setValueFromPyxValue(PyxValue(3.0f), bob, true);
    EXPECT_EQ(3.0f, object->getSvValue<float>(1));
    try {
        // Bob's read right on SV 2 lets him find it; the exception must come from the set.
        object->findSV(2, bob)->setValueFromPyxValue(PyxValue(1.0f), bob, true);
        FAIL();
    } catch (const SecurityException& e) {
        EXPECT_STREQ(SecurityException("user cannot set sv").what(), e.what());
    }
}

TEST_F(InitTest, UnresolvedPermissionsAreReportedAndGrantNothing)
{
    // Has to exist before make, because init reports unresolved names as output and carries on
    // instead of throwing.
    OutputCapture output;
    PyxObjectSettings settings;
    settings.addUserPermissions("ghost", 0xFFFFFFFF);
    settings.addUserPermissions("bob", RIGHT_SEE_OBJECT);
    settings.addSVUserPermissions("bob", PyxString("Nope"), RIGHT_READ_SV);
    settings.addSVUserPermissions("bob", PyxString("Gain"), RIGHT_READ_SV);
    PyxObject* object = make(settings);
    EXPECT_EQ(1u, output.count("User not found : ghost"));
    EXPECT_EQ(1u, output.count("SV not found. SV name = Nope"));
    EXPECT_EQ(RIGHT_READ_SV, object->getSVPermissions(userRequester(2), 1)) << "the next mask still applies";
    // "ghost" was to get all bits. A failed name look-up must not let them fall to user 0.
    EXPECT_EQ(0u, object->getPermissions(userRequester(0)));
}

TEST_F(InitTest, WhoIsPrivileged)
{
    PyxObject* object = make(PyxObjectSettings());
    object->getSecurity().setUserPermissions(5, 0x30003);
    // Equal in value to the object's own address but a different object, which is not enough to be
    // privileged.
    NetObjectAddress copyOfOwn(static_cast<const NetObjectAddress&>(object->getMyAddress()));
    NetObjectAddress builtInUser = userRequester(ADMIN_USER);
    struct Case {
        const char* name;
        // Held by reference so that the object's own address reaches getPermissions as that very
        // object and not as a copy.
        const GlobalAddress& requester;
        uint32_t permissions;
        bool setsSVs;
    };
    const Case cases[] = {
        {"Admin", Admin, 0xFFFFFFFF, true},
        {"NoUser", NoUser, 0, false},
        {"the object's own address", object->getMyAddress(), 0xFFFFFFFF, true},
        {"an equal copy of the own address (session 0, no user)", copyOfOwn, 0, false},
        {"a remote requester of the built-in user, through its masks", builtInUser, 0xFFFFFFFF, true},
        {"user 5", userRequester(5), 0x30003, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.permissions, object->getPermissions(c.requester)) << c.name;
        EXPECT_EQ(c.setsSVs, object->checkSVPermissions(c.requester, 1, RIGHT_SET_SV)) << c.name;
    }
    // Of the object mask 0x30003, the low bits 0x3 are not SV rights and are cut off.
    EXPECT_EQ(0x30000u, object->getSVPermissions(userRequester(5), 1));
    // Admin as a requester bypasses the masks, while a remote requester of the built-in user
    // depends on them and loses its rights once they are narrowed.
    object->getSecurity().setUserPermissions(ADMIN_USER, RIGHT_SEE_OBJECT);
    EXPECT_FALSE(object->checkSVPermissions(builtInUser, 1, RIGHT_READ_SV)) << "masks bind the built-in user";
    EXPECT_TRUE(object->checkSVPermissions(Admin, 1, RIGHT_READ_SV));
}

TEST(DeviceRoot, FactoryAndSecurityManager)
{
    Device device(1, 0x1234, 0x5678, "DEV1");
    EXPECT_NE(nullptr, device.getDeviceAbstractionFactory());
    SecurityManager* defaultManager = device.getSecurityManager();
    EXPECT_EQ(defaultManager, device.getSecurityManager());
    EXPECT_EQ(defaultManager, Device(2, 1, 1, "OTHER").getSecurityManager()) << "one process-wide default";
    SecurityManager own;
    device.setSecurityManager(&own);
    EXPECT_EQ(&own, device.getSecurityManager());

    DeviceAbstractionFactory factory;
    // The device's own abstractions are passed back in, so the factory is what changes.
    device.setDeviceAbstractions(device.getDeviceAbstractions(), &factory);
    EXPECT_EQ(&factory, device.getDeviceAbstractionFactory());
    // The setter accepts null; the getter then throws, so its callers never receive a null
    // factory.
    device.setDeviceAbstractionFactory(nullptr);
    try {
        device.getDeviceAbstractionFactory();
        FAIL();
    } catch (const NoDAFactoryException& e) {
        EXPECT_STREQ("Device has no device abstraction factory", e.what());
    }
}

TEST(DeviceRoot, DumbObjectsIgnoreTheClassId)
{
    Device device(1, 0x1234, 0x5678, "DEV1");
    std::unique_ptr<PyxObject> plain(device.createProcessingObject(1234));
    EXPECT_EQ(1234, plain->getClassId());
    device.setUseDumbPOs(true);
    // With the flag set, a request for class 1234 still yields an object, but with class id 0;
    // createVD behaves the same way.
    std::unique_ptr<PyxObject> dumb(device.createProcessingObject(1234));
    EXPECT_EQ(0, dumb->getClassId());
    std::unique_ptr<VD> dumbVD(device.createVD(1234));
    EXPECT_EQ(0, dumbVD->getClassId());
}

TEST(DeviceRoot, NodeAddressReachesEveryObject)
{
    TreeFixture tree;
    PyxObject* object = tree.add(tree.vd, 17, "A");
    const auto& address = static_cast<const NetObjectAddress&>(object->getMyAddress());
    EXPECT_EQ(0x1234, address.getDevice());
    EXPECT_EQ(LocalObjectAddress(1, 17), object->getLocalAddress());
    EXPECT_EQ(&tree.device, object->getDevice());
    EXPECT_EQ(object, tree.device.getNode()->findObject(LocalObjectAddress(1, 17), Admin));
    EXPECT_TRUE(tree.device.getNode()->poExists(LocalObjectAddress(1, 17), Admin));
    // The object number 17 is right but the first part of the address is not, so both parts must
    // match.
    EXPECT_FALSE(tree.device.getNode()->poExists(LocalObjectAddress(2, 17), Admin));
    // The exact search for "v" fails where the case-insensitive one succeeds, so the stored name
    // differs from it in case alone.
    EXPECT_THROW(tree.device.getNode()->findVD(PyxString("v"), Admin, true), BadVDException);
    EXPECT_EQ(tree.vd, tree.device.getNode()->findVD(PyxString("v"), Admin, false));
}

} // namespace
} // namespace OV2::test
