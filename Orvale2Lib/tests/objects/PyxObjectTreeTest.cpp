/*
 * Checks the object tree below a virtual device: look-ups, attaching, renaming, renumbering,
 * removal, rights, paths, ticks and the validation switch. Two views of the tree must agree: the
 * children each parent knows, and the index by which the virtual device finds every object of its
 * branch. The tests change the tree through one object and then look from both sides, also after a
 * refused change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "addresses/LocalObjectAddress.h"
#include "addresses/NetObjectAddress.h"
#include "objects/PyxObjectFactory.h"

namespace OV2::test {
namespace {

// Records the order in which objects are ticked.
class TickRecorder : public PyxObject {
public:
    // The recorders share one log by reference, so it shows the order across all of them. The
    // vector must be alive whenever a tick runs.
    TickRecorder(uint32_t id, const char* name, std::vector<uint32_t>& log)
        : PyxObject(id, 20, name, TestStructure()), m_log(log)
    {
    }
    void timerTick(uint32_t intervalMs) override
    {
        // Packs id and interval into one number: object 3 with 50 ms gives 3050. This stays
        // unambiguous for intervals below 1000. The entry is made before the base class runs, so
        // it precedes anything that call sets off.
        m_log.push_back(getObjectId() * 1000 + intervalMs);
        PyxObject::timerTick(intervalMs);
    }

private:
    std::vector<uint32_t>& m_log;
};

// Amp (5) and Eq (7) are children of the virtual device, and Gain (6) is a child of Amp, hence a
// grandchild of the device. GoogleTest builds a new fixture for each test, so changes to the tree
// do not carry over.
class TreeTest : public ::testing::Test, public TreeFixture {
protected:
    void SetUp() override
    {
        a = add(vd, 5, "Amp");
        b = add(a, 6, "Gain");
        c = add(vd, 7, "Eq");
    }

    PyxObject* a = nullptr;
    PyxObject* b = nullptr;
    PyxObject* c = nullptr;
};

TEST_F(TreeTest, ChildrenAreFoundByIdAndByName)
{
    EXPECT_EQ(b, a->findChildObject(6, Admin));
    // The last argument asks for an exact match of upper and lower case.
    EXPECT_EQ(b, a->findChildObject(PyxString("Gain"), Admin, true));
    EXPECT_EQ(b, a->findChildObject(PyxString("gAIN"), Admin, false));
    EXPECT_THROW(a->findChildObject(PyxString("gain"), Admin, true), BadObjectException);
    // The virtual device finds every object of its branch by id.
    EXPECT_EQ(b, vd->findChildObject(6, Admin));
    // Id 0 is the virtual device itself, and it is also its own parent. A loop that climbs with
    // getParentObject has to stop there, as it never meets a null pointer.
    EXPECT_EQ(vd, vd->findChildObject(0, Admin));
    EXPECT_EQ(vd, vd->getParentObject());
}

TEST_F(TreeTest, FailedLookUpsNameTheIdOrTheName)
{
    try {
        a->findChildObject(99, Admin);
        // Reached only if nothing was thrown. FAIL returns from the test and throws nothing by
        // default, so the catch below does not take it.
        FAIL();
    } catch (const BadObjectException& e) {
        EXPECT_STREQ("Object not found. Object id = 99", e.what());
    }
    try {
        a->findChildObject(PyxString("Nope"), Admin, false);
        FAIL();
    } catch (const BadObjectException& e) {
        EXPECT_STREQ("Object not found. Object id = Nope", e.what());
    }
}

TEST_F(TreeTest, AddingATakenIdOrNameFails)
{
    auto* sameId = new PyxObject(6, 20, "Other", TestStructure());
    EXPECT_THROW(a->addChildPO(sameId), BadObjectException);
    // A refused object is not attached, so the caller still has to delete it.
    delete sameId;
    // A virtual device refuses any id of its branch, not only of its children.
    auto* idOfGrandchild = new PyxObject(6, 20, "Cousin", TestStructure());
    EXPECT_THROW(vd->addChildPO(idOfGrandchild), BadObjectException);
    delete idOfGrandchild;
    // Id 8 is free, so only the name clashes. The refusal carries the same "not found" text as a
    // failed look-up, with the name in place of the id.
    auto* sameName = new PyxObject(8, 20, "Gain", TestStructure());
    try {
        a->addChildPO(sameName);
        FAIL();
    } catch (const BadObjectException& e) {
        EXPECT_STREQ("Object not found. Object id = Gain", e.what());
    }
    delete sameName;
    // An attached object cannot get a second parent.
    EXPECT_THROW(b->setParentPO(c), ParentPoAlreadySetException);
}

TEST_F(TreeTest, VirtualDeviceListsItselfAndKnowsItsOwnName)
{
    std::vector<uint32_t> ids;
    vd->getObjectIds(ids, Admin);
    // The listing holds the device and its direct children. Gain (6) is missing, although the
    // device finds it by id.
    EXPECT_EQ((std::vector<uint32_t>{0, 5, 7}), ids);
    // The device answers to its own name only in the search that ignores case; an exact search for
    // "V" reports nothing.
    EXPECT_FALSE(vd->hasProcessingObject(PyxString("V"), Admin, true));
    EXPECT_TRUE(vd->hasProcessingObject(PyxString("v"), Admin, false));
    EXPECT_EQ(nullptr, vd->getParentContext()) << "a script look-up must end at the virtual device";
    EXPECT_EQ(a, b->getParentContext());
}

TEST_F(TreeTest, ChildObjectsAreTheObjectsBelowWithoutTheVirtualDeviceItself)
{
    // In contrast to getObjectIds, the device's own entry is left out here.
    EXPECT_EQ((std::vector<PyxObject*>{a, c}), vd->getChildObjects());
    EXPECT_EQ((std::vector<PyxObject*>{b}), a->getChildObjects());
    EXPECT_TRUE(b->getChildObjects().empty());
}

TEST_F(TreeTest, LookUpsObeyTheSeeRight)
{
    // This 5 is a user number, as in setUserPermissions below. In the look-ups 5 is the object id
    // of Amp.
    const NetObjectAddress user = userRequester(5);
    // Nothing is visible to a user without masks.
    EXPECT_FALSE(vd->hasProcessingObject(5, user));
    EXPECT_THROW(vd->findChildObject(5, user), BadObjectException);
    // At the node a hidden device looks like a missing one, just as a hidden object does in its
    // parent.
    EXPECT_THROW(device.getNode()->findVD(1, user), BadVDException);

    vd->getSecurity().setUserPermissions(5, RIGHT_SEE_OBJECT);
    a->getSecurity().setUserPermissions(5, RIGHT_SEE_OBJECT);
    EXPECT_EQ(vd, device.getNode()->findVD(1, user));
    EXPECT_EQ(a, vd->findChildObject(5, user));
    // The child itself must be visible too.
    EXPECT_FALSE(a->hasProcessingObject(6, user));
    EXPECT_THROW(a->findChildObject(PyxString("Gain"), user, true), BadObjectException);
    // The virtual device's own index reaches the grandchild directly: it must
    // check the object it finds, not only its parent and itself.
    EXPECT_THROW(vd->findChildObject(6, user), BadObjectException);
    EXPECT_FALSE(vd->hasProcessingObject(6, user));
    EXPECT_THROW(device.getNode()->findObject(LocalObjectAddress(1, 6), user), BadObjectException);
    b->getSecurity().setUserPermissions(5, RIGHT_SEE_OBJECT);
    EXPECT_EQ(b, vd->findChildObject(6, user));
    EXPECT_EQ(b, device.getNode()->findObject(LocalObjectAddress(1, 6), user));
    b->getSecurity().setUserPermissions(5, 0);
    // The 42 must be replaced. Of the device's entries, Eq (7) is left out because this user has
    // no mask on it.
    std::vector<uint32_t> ids{42};
    vd->getObjectIds(ids, user);
    EXPECT_EQ((std::vector<uint32_t>{0, 5}), ids);
    std::vector<uint8_t> vds;
    device.getNode()->getVDIds(vds, user);
    EXPECT_EQ((std::vector<uint8_t>{1}), vds);
}

TEST_F(TreeTest, RenamingAndRenumbering)
{
    // The parent finds its children by name too, so a rename has to drop the old name and enter
    // the new one.
    b->setObjectName("Level");
    EXPECT_EQ(b, a->findChildObject(PyxString("Level"), Admin, true));
    EXPECT_FALSE(a->hasProcessingObject(PyxString("Gain"), Admin, true));
    EXPECT_EQ("Level", b->getName());

    // Renumbering the grandchild must reach the index of the virtual device, not only the parent.
    b->setObjectId(60);
    EXPECT_EQ(b, vd->findChildObject(60, Admin));
    EXPECT_FALSE(vd->hasProcessingObject(6, Admin));
    // The cached address keeps the old id until it is updated.
    const auto stale = static_cast<const NetObjectAddress&>(b->getMyAddress());
    EXPECT_EQ(6u, stale.getLocalObjectAddress().getObjectNumber());
    // The earlier result is a copy and does not change with this call, so the address has to be
    // read again.
    b->updateMyAddress();
    const auto fresh = static_cast<const NetObjectAddress&>(b->getMyAddress());
    EXPECT_EQ(60u, fresh.getLocalObjectAddress().getObjectNumber());
    EXPECT_EQ(0x1234, fresh.getDevice());
    EXPECT_EQ(1, fresh.getLocalObjectAddress().getVirtualDevice());
}

TEST_F(TreeTest, RenamingToTheCurrentNameOrIdFails)
{
    try {
        // The object's own current name or id counts as taken. A caller that may pass an unchanged
        // value has to compare first.
        b->setObjectName("Gain");
        FAIL();
    } catch (const BadObjectException& e) {
        EXPECT_STREQ("Object not found. Object id = Gain", e.what());
    }
    try {
        b->setObjectId(6);
        FAIL();
    } catch (const BadObjectException& e) {
        EXPECT_STREQ("Object not found. Object id = 6", e.what());
    }
    // Re-numbering onto an id used elsewhere in the virtual device fails too.
    EXPECT_THROW(b->setObjectId(7), BadObjectException);
    EXPECT_EQ(b, vd->findChildObject(6, Admin));
}

TEST_F(TreeTest, RefusedRenumberingChangesNothing)
{
    // Gain's parent alone cannot see that the virtual device already uses
    // these ids (Eq, and the device itself); the refusal must undo the move.
    for (uint32_t takenInBranch : {7u, 0u}) {
        SCOPED_TRACE(takenInBranch);
        EXPECT_THROW(b->setObjectId(takenInBranch), BadObjectException);
        // After the refusal the object's own id, the parent's children and the device's index must
        // all be back at 6.
        EXPECT_EQ(6u, b->getObjectId());
        EXPECT_EQ(b, a->findChildObject(6, Admin));
        EXPECT_FALSE(a->hasProcessingObject(takenInBranch, Admin));
        EXPECT_EQ(b, vd->findChildObject(6, Admin));
    }
    EXPECT_EQ(c, vd->findChildObject(7, Admin));
    // Removing the object afterwards brings out leftovers: an index entry kept by a half-undone
    // move would still be found.
    a->removeChildPO(6);
    EXPECT_FALSE(vd->hasProcessingObject(6, Admin)) << "no index entry outlives the object";
}

TEST_F(TreeTest, VirtualDeviceActsOnDeeperObjectsThroughTheirParent)
{
    // The virtual device finds every object of its branch by id; removing or
    // re-numbering one that is not its own child must go through that
    // object's parent, so no child map keeps a deleted or renamed entry.
    vd->changeObjectId(6, 60);
    EXPECT_EQ(60u, b->getObjectId());
    EXPECT_EQ(b, a->findChildObject(60, Admin));
    EXPECT_EQ(a, b->getParentObject());
    std::vector<uint32_t> ids;
    vd->getObjectIds(ids, Admin);
    EXPECT_EQ((std::vector<uint32_t>{0, 5, 7}), ids) << "the grandchild did not become a child";

    vd->removeChildPO(60);
    EXPECT_FALSE(a->hasProcessingObject(60, Admin));
    EXPECT_FALSE(vd->hasProcessingObject(60, Admin));
    // The vector still holds the three ids from the device's listing, so an empty result also
    // shows that it is cleared first. An ordinary object does not list itself.
    a->getObjectIds(ids, Admin);
    EXPECT_TRUE(ids.empty());
}

TEST_F(TreeTest, VirtualDeviceNeitherRemovesNorRenumbersItself)
{
    try {
        // The device's index contains the device under id 0, so a removal by id has to refuse this
        // entry explicitly.
        vd->removeChildPO(0);
        FAIL();
    } catch (const BadObjectException& e) {
        EXPECT_STREQ("Object not found. Object id = 0", e.what());
    }
    // Id 9 is free, so the refusal comes from the object being the virtual device and not from a
    // clash.
    EXPECT_THROW(vd->setObjectId(9), BadObjectException);
    EXPECT_EQ(0u, vd->getObjectId());
    EXPECT_EQ(vd, device.getNode()->findObject(LocalObjectAddress(1, 0), Admin));
    EXPECT_EQ(a, vd->findChildObject(5, Admin));
}

TEST_F(TreeTest, RemovingARenamedVirtualDeviceForgetsItsName)
{
    Node& node = *device.getNode();
    vd->setObjectName("W");
    // The removal goes by id, while the node also knows its devices by name. It must drop the
    // current name "W", and the rename must have left no "V" behind.
    node.removeVD(1);
    EXPECT_FALSE(node.hasVD(PyxString("V"), Admin, true));
    EXPECT_FALSE(node.hasVD(PyxString("W"), Admin, true));
}

TEST_F(TreeTest, DetachedObjectsHaveNoParent)
{
    PyxObject loose(3, 20, "Loose", TestStructure());
    EXPECT_THROW(loose.getParentObject(), ParentPoNotSetException);
    EXPECT_THROW(loose.setObjectName("X"), ParentPoNotSetException);
    EXPECT_THROW(loose.getDevice(), ParentPoNotSetException);
    EXPECT_THROW(loose.getPath(), ParentPoNotSetException);
    // Initialising needs a parent, which is why TreeFixture::add attaches the object first.
    EXPECT_THROW(loose.init(PyxObjectSettings()), ParentPoNotSetException);
}

TEST_F(TreeTest, PathsRunFromTheVirtualDevice)
{
    EXPECT_EQ("\\\\V\\Amp\\Gain", b->getPath());
    EXPECT_EQ("\\\\V", vd->getPath());
    EXPECT_EQ("\\\\V\\Amp\\Gain\\AT\\Instance_Name", b->getAttributePath(1));
    try {
        b->getAttributePath(77);
        FAIL();
    } catch (const BadAttributeException& e) {
        EXPECT_STREQ("Attribute not found. Attrib id = 77", e.what());
    }
}

TEST_F(TreeTest, TypeNameComesFromTheFactoryRegistry)
{
    EXPECT_EQ("Unknown", a->getTypeName());
    // The registry leads from name to class id, and 20 is the class that add uses by default.
    // "Zeta" goes in first, so the result "Alpha" cannot come from the order of insertion.
    PyxObjectFactory::getNameMap()["Zeta"] = 20;
    PyxObjectFactory::getNameMap()["Alpha"] = 20;
    EXPECT_EQ("Alpha", a->getTypeName()) << "first name in name order";
    // The registry is shared beyond this fixture and has to be emptied, or later tests would no
    // longer see "Unknown". The checks above are EXPECTs, so this line is reached even if they
    // fail.
    PyxObjectFactory::getNameMap().clear();
}

TEST_F(TreeTest, RemovingAChildRemovesItsSubtreeFromTheIndex)
{
    // Only Amp is named, but Gain hangs below it and must leave the index with it.
    vd->removeChildPO(5);
    EXPECT_FALSE(vd->hasProcessingObject(5, Admin));
    EXPECT_FALSE(vd->hasProcessingObject(6, Admin)) << "grandchild left the virtual device's index";
    EXPECT_TRUE(vd->hasProcessingObject(7, Admin));
    EXPECT_THROW(vd->removeChildPO(5), BadObjectException);

    vd->removeChildren();
    EXPECT_FALSE(vd->hasProcessingObject(7, Admin));
    std::vector<uint32_t> ids;
    vd->getObjectIds(ids, Admin);
    EXPECT_TRUE(ids.empty()) << "the own entry goes too";
}

TEST_F(TreeTest, LookUpCacheForgetsRemovedObjects)
{
    // This first look-up matters: it lets a cache take in Eq before the removal.
    EXPECT_TRUE(vd->hasProcessingObject(7, Admin));
    vd->removeChildPO(7);
    EXPECT_FALSE(vd->hasProcessingObject(7, Admin));
}

TEST(TreeTick, TicksChildrenInIdOrderButNeverTheVirtualDeviceItself)
{
    TreeFixture tree;
    std::vector<uint32_t> log;
    // Created and attached with the higher id first, so ascending ticks cannot come from the order
    // of attaching.
    auto* late = new TickRecorder(9, "Late", log);
    auto* early = new TickRecorder(3, "Early", log);
    auto* inner = new TickRecorder(4, "Inner", log);
    tree.vd->addChildPO(late);
    tree.vd->addChildPO(early);
    early->addChildPO(inner);
    // The device lists itself under id 0, so a tick over its entries has to skip that one or it
    // would start itself again without end.
    tree.device.timerTick(50);
    EXPECT_EQ((std::vector<uint32_t>{3050, 4050, 9050}), log);
}

TEST(ValidationSwitch, ReachesEveryDescendant)
{
    TreeFixture tree;
    PyxObject* a = tree.add(tree.vd, 1, "A");
    PyxObject* b = tree.add(a, 2, "B");
    EXPECT_FALSE(b->isValidationEnabled());
    tree.device.getNode()->enableValidation(true);
    EXPECT_TRUE(tree.vd->isValidationEnabled());
    EXPECT_TRUE(b->isValidationEnabled());
    // The switch works downwards only: turning it off at A reaches B but leaves the virtual device
    // on.
    a->enableValidation(false);
    EXPECT_TRUE(tree.vd->isValidationEnabled());
    EXPECT_FALSE(b->isValidationEnabled());
}

} // namespace
} // namespace OV2::test

namespace OV2::test {
namespace {

TEST(NodeVirtualDevices, AddAndRemove)
{
    TreeFixture tree;
    Node& node = *tree.device.getNode();
    // The name differs, so the clash is about id 1 alone.
    auto* twin = new VD(1, 10, "Twin", TestStructure());
    try {
        node.addVD(twin);
        FAIL();
    } catch (const BadVDException& e) {
        EXPECT_STREQ("VD not found. VD id = 1", e.what());
    }
    delete twin;
    tree.add(tree.vd, 3, "A");
    // The device still has a child here, so the removal covers a branch that is not empty.
    // Afterwards both id and name must be unknown, and a second removal fails.
    node.removeVD(1);
    EXPECT_FALSE(node.hasVD(1, Admin));
    EXPECT_FALSE(node.hasVD(PyxString("V"), Admin, true));
    EXPECT_THROW(node.removeVD(1), BadVDException);
}

} // namespace
} // namespace OV2::test
