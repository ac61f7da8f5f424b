// The console discovery against the model program's UDP console (nodsp, its
// own flash root, free ports and shared-memory prefix): the model is reported
// once while it answers and gone once it has stopped.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/ControllerManager.h"
#include "net/JunctraConsoleDiscovery.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/ModelProgramRig.h"

using namespace Junctra;

namespace {

class DiscoveryEventManager : public ControllerManager {
public:
    DiscoveryEventManager() : ControllerManager(nullptr) {}
    void deviceDiscoved(const NetPath& path, const DiscoveredDeviceInfo& info) override
    {
        {
            std::lock_guard<std::mutex> guard(eventMutex);
            found.push_back(path.getPath(NetPath::NP_CONSOLE, true) + " [" + info.className + "|" +
                            info.instanceName + "|" + info.softwareVersion + "]");
        }
        ControllerManager::deviceDiscoved(path, info);
    }
    void deviceHasGone(const NetPath& path) override
    {
        {
            std::lock_guard<std::mutex> guard(eventMutex);
            gone.push_back(path.getPath(NetPath::NP_CONSOLE, true));
        }
        ControllerManager::deviceHasGone(path);
    }
    std::vector<std::string> foundList()
    {
        std::lock_guard<std::mutex> guard(eventMutex);
        return found;
    }
    std::vector<std::string> goneList()
    {
        std::lock_guard<std::mutex> guard(eventMutex);
        return gone;
    }

private:
    std::mutex eventMutex;
    std::vector<std::string> found;
    std::vector<std::string> gone;
};

class DiscoveryModelEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { model.useInThisProcess(); }

    ControllerTest::ModelProgramRig model{"discovery"};
    DiscoveryEventManager manager;
};

} // namespace

TEST_F(DiscoveryModelEndToEnd, TheModelIsReportedOnceAndGoneAfterItStops)
{
    // The discovery asks on the console port, which the model chooses.
    ASSERT_TRUE(model.start());
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    // The model answers after a random delay below 1 s: a period of 1 s keeps
    // every gap between answers under three periods.
    JunctraConsoleDiscovery::Timings timings;
    timings.firstQuery = std::chrono::milliseconds(10);
    timings.period = std::chrono::milliseconds(1000);
    auto* discovery = new JunctraConsoleDiscovery(manager, timings);
    {
        std::lock_guard<std::recursive_mutex> guard(discovery->getMutex());
        discovery->getEndPoints().push_back(boost::asio::ip::address_v4::loopback());
    }
    manager.addDiscovery(discovery);
    manager.start("");
    ASSERT_TRUE(ControllerTest::eventually([&] { return !manager.foundList().empty(); }, std::chrono::seconds(60)))
        << "no answer from the model's UDP console\n" << model.log();
    // Several more answers come; each only renews the record.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    // Without a login the console answers each get with an error line.
    EXPECT_EQ(std::vector<std::string>{"\\\\127.0.0.1 [||]"}, manager.foundList());
    EXPECT_TRUE(manager.goneList().empty());

    model.stop();
    ASSERT_TRUE(ControllerTest::eventually(
        [&] {
            manager.process();
            return !manager.goneList().empty();
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(std::vector<std::string>{"\\\\127.0.0.1"}, manager.goneList());
    manager.stop();
    EXPECT_EQ(1u, manager.goneList().size()) << "nothing known is left to report gone";
}
