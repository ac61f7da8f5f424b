// The walks over the object tree that start at the node's own virtual device
// ("Node", VD 0), on the product design loaded by the model's start-up: a
// virtual device stands in its own child map, and every walk must meet each
// object once and end. Console lines run as a client sends them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "console/Console.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/ObjectCallback.h"
#include "objects/VD.h"
#include "security/SecurityManager.h"
#include "security/User.h"
#include "statevars/SVBase.h"
#include "statevars/Scene.h"
#include "streams/PyxMemoryStream.h"
#include "tests/program/LoadedModel.h"

namespace {

using OV2::Admin;
using OV2::Console;
using OV2::PyxObject;

// Counts, per SV, the changes a virtual device reports to its observers.
class ChangeCount : public OV2::ObjectCallback {
public:
    void onSvChange(PyxObject& origin, OV2::SVBase& sv, bool, const OV2::GlobalAddress&) override
    {
        ++counts[origin.getName() + "/" + sv.getName()];
    }
    std::map<std::string, int> counts;
};

class NodeWalks : public ::testing::Test, public modeltest::LoadedModel {
protected:
    NodeWalks()
        : LoadedModel([](OV2::SecurityManager& users) {
              users.addUser(OV2::User("reader", "r-pass", OV2::User::UNLIMITED_SESSIONS));
          })
    {
        const uint16_t reader = security.findUser("reader");
        for (PyxObject* object : treeOf(*nodeVD()))
            object->getSecurity().setUserPermissions(reader, OV2::RIGHT_SEE_OBJECT | OV2::RIGHT_READ_SV);
    }

    // The object and every object below it, each once.
    static std::vector<PyxObject*> treeOf(PyxObject& object)
    {
        std::vector<PyxObject*> out{&object};
        for (PyxObject* child : object.getChildObjects()) {
            const std::vector<PyxObject*> below = treeOf(*child);
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }

    Console& reader() { return login("connect reader r-pass"); }
    std::string deviceName()
    {
        return nodeVD()->findSV(3, Admin)->getValueAsPyxValue(Admin, false).get<OV2::PyxString>();
    }
};

TEST_F(NodeWalks, TheTreeBelowTheNodeHoldsEachObjectOnce)
{
    const std::vector<PyxObject*> tree = treeOf(*nodeVD());
    // The node, its wizard and the wizard's two choice stores.
    ASSERT_EQ(4u, tree.size());
    EXPECT_EQ(nodeVD(), tree.front());
    for (PyxObject* object : nodeVD()->getChildObjects())
        EXPECT_NE(nodeVD(), object);
}

TEST_F(NodeWalks, LockOfAllSvsOfTheNodeAnswersAndHolds)
{
    Console& owner = admin();
    Console& other = admin();
    ASSERT_EQ("lock \\\\Node\\SV\\*\n", run(owner, "lock \"\\\\Node\\SV\\*\""));
    EXPECT_EQ("\t\\\\Node\\SV\\*\nendlocks\n", run(owner, "locks"));
    // The lock holds for the node's own SVs and those of the objects below.
    run(other, "set \"\\\\Node\\SV\\DeviceName\" Other");
    EXPECT_EQ("Pelko", deviceName());
    EXPECT_EQ("error lock \\\\Node\\Wizard\\SV\\*\n", run(other, "lock \"\\\\Node\\Wizard\\SV\\*\""));
    // The owner still sets; the model goes on answering.
    run(owner, "set \"\\\\Node\\SV\\DeviceName\" Mine");
    EXPECT_EQ("Mine", deviceName());
    EXPECT_EQ("get \"\\\\Node\\SV\\DeviceName\" \"Mine\"\n", run(other, "get \"\\\\Node\\SV\\DeviceName\""));
    EXPECT_EQ("lock \\\\Preset\\SV\\*\n", run(other, "lock \"\\\\Preset\\SV\\*\""));

    EXPECT_EQ(0u, run(owner, "unlock \"\\\\Node\\SV\\*\"").rfind("unlock", 0));
    run(other, "set \"\\\\Node\\SV\\DeviceName\" Other");
    EXPECT_EQ("Other", deviceName());
    EXPECT_EQ("lock \\\\Node\\Wizard\\SV\\*\n", run(other, "lock \"\\\\Node\\Wizard\\SV\\*\""));
}

TEST_F(NodeWalks, LockOfAllSvsOfTheNodeNeedsTheSetRightBelowIt)
{
    // The reader may set nothing: the walk reaches the node's SVs first.
    EXPECT_EQ("error lock \\\\Node\\SV\\*\n", run(reader(), "lock \"\\\\Node\\SV\\*\""));
    // A user who may set the node's SVs but none below it is refused too:
    // the walk goes on below the node.
    security.addUser(OV2::User("setter", "s-pass", OV2::User::UNLIMITED_SESSIONS));
    const uint16_t setter = security.findUser("setter");
    for (PyxObject* object : treeOf(*nodeVD()))
        object->getSecurity().setUserPermissions(setter, OV2::RIGHT_SEE_OBJECT | OV2::RIGHT_READ_SV);
    nodeVD()->getSecurity().setUserPermissions(setter,
                                               OV2::RIGHT_SEE_OBJECT | OV2::RIGHT_READ_SV | OV2::RIGHT_SET_SV);
    Console& console = login("connect setter s-pass");
    EXPECT_EQ("error lock \\\\Node\\SV\\*\n", run(console, "lock \"\\\\Node\\SV\\*\""));
    for (PyxObject* object : treeOf(*nodeVD()))
        object->getSecurity().setUserPermissions(setter,
                                                 OV2::RIGHT_SEE_OBJECT | OV2::RIGHT_READ_SV | OV2::RIGHT_SET_SV);
    EXPECT_EQ("lock \\\\Node\\SV\\*\n", run(console, "lock \"\\\\Node\\SV\\*\""));
}

TEST_F(NodeWalks, SubscriptionOfAllSvsOfTheNodeReportsEachChangeOnce)
{
    Console& watcher = admin();
    Console& writer = admin();
    ASSERT_EQ(0u, run(watcher, "sub \"\\\\Node\\SV\\*\"").rfind("subr", 0));
    run(writer, "set \"\\\\Node\\SV\\DeviceName\" Other");
    EXPECT_EQ(std::vector<std::string>{"set \"\\\\Node\\SV\\DeviceName\" \"Other\"\n"}, drain(watcher));
    run(watcher, "unsub \"\\\\Node\\SV\\*\"");
    run(writer, "set \"\\\\Node\\SV\\DeviceName\" Again");
    EXPECT_TRUE(drain(watcher).empty());
}

TEST_F(NodeWalks, ListingOfTheNodeLeavesTheNodeOut)
{
    Console& console = admin();
    const std::string listing = run(console, "ls \"\\\\Node\"");
    EXPECT_EQ(0u, listing.rfind("ls \"\\\\Node\"\n", 0)) << listing;
    EXPECT_NE(std::string::npos, listing.find("\tWizard : \n")) << listing;
    EXPECT_EQ(std::string::npos, listing.find("\tNode : \n")) << listing;
    EXPECT_EQ(0u, run(console, "cd \"\\\\Node\\Node\"").rfind("error", 0));
}

TEST_F(NodeWalks, ScenesOfTheNodeTakeAndSetEachSvOnce)
{
    OV2::VD& node = *nodeVD();
    size_t svs = 0;
    for (PyxObject* object : treeOf(node))
        svs += object->getSVs().size();
    OV2::Scene scene("all", 0);
    scene.setSVFilterFlags(0, 0);
    node.addToScene(scene);
    EXPECT_EQ(svs, scene.size());

    ChangeCount changes;
    node.addCallback(&changes);
    node.findSV(3, Admin)->setValueFromString("Other", Admin, true);
    changes.counts.clear();
    device.getNode()->recallScene(scene, Admin);
    node.removeCallback(&changes);
    EXPECT_EQ("Pelko", deviceName());
    EXPECT_EQ(1, changes.counts["Node/DeviceName"]);
    for (const auto& [sv, count] : changes.counts)
        EXPECT_EQ(1, count) << sv;
}

TEST_F(NodeWalks, TheNodesStreamFormReadsBackAsTheSameTree)
{
    OV2::PyxMemoryStream written;
    device.getNode()->serialize(written);

    OV2::Device copy(1, 0x1234, 0x5678, "DEV2");
    copy.setSecurityManager(&security);
    copy.setDeviceAbstractionFactory(&client);
    copy.getNode()->deserialize(written);
    EXPECT_EQ(treeOf(*nodeVD()).size(), treeOf(*copy.getNode()->getNodeManagerVD()).size());

    OV2::PyxMemoryStream again;
    copy.getNode()->serialize(again);
    EXPECT_EQ(std::vector<uint8_t>(written.data(), written.data() + written.getSize()),
              std::vector<uint8_t>(again.data(), again.data() + again.getSize()));
    copy.getNode()->destroy();
}

} // namespace
