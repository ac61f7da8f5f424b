#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ObjectTestSupport.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "attributes/Attribute.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionInterface.h"

namespace OV2::test {
namespace {

// A device abstraction that counts its initialisations and its deletion.
class CountedDA : public DeviceAbstraction {
public:
    CountedDA(uint32_t id, const char* name, int& deletions)
        : DeviceAbstraction(id, name, DeviceAbstractionInterface(7, "T"), nullptr), m_deletions(deletions)
    {
    }
    ~CountedDA() override { ++m_deletions; }
    void init() override { ++inits; }

    int inits = 0;

private:
    int& m_deletions;
};

// An observer whose owner disposes of it.
class CallbackOwner : public ObjectCallbackOwner {
public:
    void destroyCallback(ObjectCallback* callback) override
    {
        ++destroyed;
        delete callback;
    }
    int destroyed = 0;
};

class OwnedCallback : public ObjectCallback {
public:
    explicit OwnedCallback(CallbackOwner& owner) : m_owner(owner) {}
    ObjectCallbackOwner* getOwner() override { return &m_owner; }

private:
    CallbackOwner& m_owner;
};

TEST(Lifecycle, DestroyingAnObjectDisposesOfOrDetachesEveryObserver)
{
    CallbackOwner owner;
    ObjectCallback ownerless;
    {
        TreeFixture tree;
        PyxObject* object = tree.add(tree.vd, 3, "A");
        PyxObject* inner = tree.add(object, 4, "B");
        object->addCallback(new OwnedCallback(owner));
        inner->addCallback(new OwnedCallback(owner));
        inner->addCallback(&ownerless);
        tree.vd->removeChildPO(3);
        EXPECT_EQ(2, owner.destroyed);
        EXPECT_EQ(nullptr, ownerless.getObject());
    }
    // The ownerless observer outlives its object and is destroyed safely.
    EXPECT_EQ(2, owner.destroyed);
}

TEST(Lifecycle, ReinitKeepsValuesOfTheMembersTheClassCreatesAgain)
{
    OutputCapture output;
    bool withTrim = true;
    auto trimOnlyOnce = [&withTrim](PyxObject& object, DeviceAbstractionFactory*, const PyxObjectSettings& settings,
                                    const TestStructure::DeviceAbstractionMap&) {
        if (!withTrim)
            return;
        object.addAttribute(new Attribute<int32_t>(5, "Trim", -10, 10, 0), settings);
    };
    SVClass svClass{{{1, "Gain"}}};
    TreeFixture tree;
    auto expansion = svClass.expansion();
    PyxObject* object = tree.add(tree.vd, 3, "A",
                                 [&](PyxObject& o, DeviceAbstractionFactory* f, const PyxObjectSettings& s,
                                     const TestStructure::DeviceAbstractionMap& m) {
                                     expansion(o, f, s, m);
                                     trimOnlyOnce(o, f, s, m);
                                 });
    object->setSvValue<float>(1, 42.0f, Admin);
    object->setAttributeValueFromDouble(5, 7.0, Admin);
    object->setAttributeValueFromDouble(2, 9.0, Admin);
    SVBase* before = object->findSV(1, Admin);
    EXPECT_EQ(before, object->findSV(1, Admin)) << "fills the one-entry look-up cache";

    withTrim = false;
    output.clear();
    object->reinit();
    EXPECT_EQ(42.0f, object->getSvValue<float>(1));
    EXPECT_EQ(uint16_t{9}, object->getAttributeValue<uint16_t>(2));
    EXPECT_FALSE(object->hasAttribute(5)) << "no longer created";
    EXPECT_EQ(4u, output.count("Deleting attribute")) << "three default attributes and Trim";
    EXPECT_TRUE(object->hasSV(1, Admin)) << "the look-up cache was reset with the table";
}

// A reinit after which the class no longer creates an SV leaves no stale
// entry in the one-entry look-up cache (the sanitised build sees one read).
TEST(Lifecycle, ReinitForgetsAnSVTheClassNoLongerCreates)
{
    OutputCapture output;
    bool withGain = true;
    SVClass gainOnly{{{1, "Gain"}}};
    auto gain = gainOnly.expansion();
    TreeFixture tree;
    PyxObject* object = tree.add(tree.vd, 3, "A",
                                 [&](PyxObject& o, DeviceAbstractionFactory* f, const PyxObjectSettings& s,
                                     const TestStructure::DeviceAbstractionMap& m) {
                                     if (withGain)
                                         gain(o, f, s, m);
                                 });
    ASSERT_TRUE(object->hasSV(1, Admin)) << "fills the one-entry look-up cache";

    withGain = false;
    object->reinit();
    EXPECT_FALSE(object->hasSV(1, Admin));
    EXPECT_THROW(object->findSV(1, Admin), BadSVException);
}

TEST(Lifecycle, ASecondInitIsRefusedAndLeaksNothing)
{
    // The default attributes exist already: the new ones are refused and must
    // not be lost on the way (the leak checker of the sanitised build sees it).
    TreeFixture tree;
    PyxObject* object = tree.add(tree.vd, 3, "A");
    try {
        object->init(PyxObjectSettings());
        FAIL();
    } catch (const DuplicateAttributeException& e) {
        EXPECT_STREQ("Duplicate attribute found. Attrib id = 0", e.what());
    }
    EXPECT_EQ(PyxValue(PyxString("A")), object->findAttribute(1)->getValueAsPyxValue());
}

TEST(Lifecycle, EachDeviceAbstractionHasOneOwner)
{
    OutputCapture output;
    int deletions = 0;
    TreeFixture tree;
    auto* shared = new CountedDA(2, "Shared", deletions);
    auto* owned = new CountedDA(1, "Own", deletions);
    // The device holds a DA that no object owns; an object borrows it.
    tree.device.getDeviceAbstractions()[LocalDeviceAbstractionAddress(1, 3, 2)] = shared;
    CountedDA* created = nullptr;
    PyxObject* object = tree.add(tree.vd, 3, "A",
                                 [&](PyxObject& o, DeviceAbstractionFactory*, const PyxObjectSettings&,
                                     const TestStructure::DeviceAbstractionMap& map) {
                                     created = new CountedDA(1, "Own", deletions);
                                     created->setParentPO(&o);
                                     o.addDeviceAbstractionReference(1, created, true);
                                     const auto found = map.find(LocalDeviceAbstractionAddress(o.getLocalAddress(), 2));
                                     if (found != map.end()) {
                                         found->second->setParentPO(&o);
                                         o.addDeviceAbstractionReference(2, found->second, false);
                                     }
                                 });
    delete owned;
    EXPECT_EQ(1, deletions);
    object->initDeviceAbstractions(false);
    EXPECT_EQ(1, created->inits);
    EXPECT_EQ(1, shared->inits);

    // An object that takes a DA takes it out of the device's map.
    tree.device.getDeviceAbstractions()[LocalDeviceAbstractionAddress(1, 3, 9)] = created;
    auto* taken = new CountedDA(9, "Taken", deletions);
    tree.device.getDeviceAbstractions()[LocalDeviceAbstractionAddress(1, 3, 8)] = taken;
    object->addDeviceAbstractionReference(9, taken, true);
    EXPECT_EQ(0u, tree.device.getDeviceAbstractions().count(LocalDeviceAbstractionAddress(1, 3, 8)));

    output.clear();
    object->reinit();
    EXPECT_EQ(2u, output.count("Deleting da"));
    EXPECT_EQ(3, deletions) << "the two owned DAs were deleted once";
    EXPECT_EQ(0u, tree.device.getDeviceAbstractions().count(LocalDeviceAbstractionAddress(1, 3, 9)))
        << "a deleted DA leaves the device's map";
    EXPECT_EQ(shared, object->findDeviceAbstraction(2)) << "the borrowed DA is found again";
    EXPECT_EQ(PyxString("Own"), object->findDeviceAbstraction(PyxString("Own"))->getName());
    EXPECT_THROW(object->findDeviceAbstraction(9), BadDeviceAbstractionException);

    tree.vd->removeChildPO(3);
    EXPECT_EQ(4, deletions) << "the object deletes what it owns, not what it borrows";
}

TEST(Lifecycle, DeviceDeletesTheDeviceAbstractionsOfItsMapOnce)
{
    int deletions = 0;
    {
        Device device(1, 0x1234, 0x5678, "DEV1");
        device.getDeviceAbstractions()[LocalDeviceAbstractionAddress(1, 2, 3)] = new CountedDA(3, "X", deletions);
        device.getDeviceAbstractions()[LocalDeviceAbstractionAddress(1, 2, 4)] = new CountedDA(4, "Y", deletions);
    }
    EXPECT_EQ(2, deletions);
}

TEST(Lifecycle, DeviceAbstractionReferences)
{
    int deletions = 0;
    // The device abstractions outlive the tree that refers to them.
    CountedDA first(1, "Same", deletions);
    CountedDA second(2, "Same", deletions);
    TreeFixture tree;
    PyxObject* object = tree.add(tree.vd, 3, "A");
    object->addDeviceAbstractionReference(1, &first, false);
    object->addDeviceAbstractionReference(2, &second, false);
    EXPECT_EQ(2u, object->findDeviceAbstractionId(PyxString("Same"))) << "the name finds the later one";
    try {
        object->addDeviceAbstractionReference(1, &second, false);
        FAIL();
    } catch (const DuplicateDeviceAbstractionException& e) {
        EXPECT_STREQ("Duplicate device abstraction. Id = 1", e.what());
    }
    try {
        object->findDeviceAbstractionId(PyxString("Other"));
        FAIL();
    } catch (const BadDeviceAbstractionException& e) {
        EXPECT_STREQ("Missing device abstraction. Id = 0", e.what());
    }
    try {
        object->findDeviceAbstraction(1, 9);
        FAIL();
    } catch (const BadDeviceAbstractionException& e) {
        EXPECT_STREQ("Incorrect device abstraction. Id = 1. Required 9. Actual 7.", e.what());
    }
    std::vector<uint32_t> ids;
    object->getDeviceAbstractionIds(ids);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), ids);
    // Borrowed DAs are initialised by their own parent only.
    object->initDeviceAbstractions(false);
    EXPECT_EQ(0, first.inits);
}

} // namespace
} // namespace OV2::test
