// The controller manager: one device per host, created and started on first
// use, the protocol check, the answers for unknown hosts, reset, and the
// discovery hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ConsoleClientRig.h"
#include "exceptions/OV2Exception.h"
#include "net/ControllerManager.h"
#include "net/JunctraConsoleDevice.h"
#include "settings/HostSettings.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxMemoryStream.h"

using namespace Junctra;

using ControllerTest::nodePath;

namespace {


NetPath objectSV(const std::string& host, const char* name)
{
    NetPath path = nodePath(host);
    path.setVD("VD").addObject("Obj").setSV(name);
    return path;
}

// Devices here never reach a model: the prefix names no channel and the
// pauses are long, so each device makes one attempt.
class ControllerManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::setSharedMemoryPrefix("nomodel" + std::to_string(::getpid()) + "_");
        ConsoleDeviceTimings timings;
        timings.firstBackOff = std::chrono::milliseconds(60000);
        timings.lastBackOff = timings.firstBackOff;
        manager.setDeviceTimings(timings);
        manager.trace = [this](const std::string& text) {
            std::lock_guard<std::mutex> guard(traceMutex);
            traces.push_back(text);
        };
    }
    void TearDown() override
    {
        manager.reset();
        Platform::resetHostSettings();
    }
    std::size_t started()
    {
        std::lock_guard<std::mutex> guard(traceMutex);
        return static_cast<std::size_t>(std::count(traces.begin(), traces.end(), "deviceInputThread() - Started.\n"));
    }
    std::size_t startedEventually(std::size_t wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (started() < wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A little longer, so that a device started twice would show.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return started();
    }

    ControllerManager manager{nullptr};
    std::mutex traceMutex;
    std::vector<std::string> traces;
};

class CountingDiscovery : public ControllerManagerDiscovery {
public:
    explicit CountingDiscovery(std::vector<std::string>& log) : events(log) {}
    ~CountingDiscovery() override { events.push_back("deleted"); }
    void start(const OV2::PyxString& address) override { events.push_back("start " + address); }
    void stop() override { events.push_back("stop"); }
    void process() override { events.push_back("process"); }
    std::vector<std::string>& events;
};

} // namespace

TEST_F(ControllerManagerTest, AnotherProtocolIsRefusedWithoutADevice)
{
    NetPath other(static_cast<NetPath::NP_PROTOCOL>(1));
    other.setNode(JunctraConsoleDevice::IPC_HOST);
    other.setVD("VD").setSV("Gain");
    try {
        manager.getSV(other, 0, OV2::PyxFloat32);
        FAIL() << "no error";
    } catch (const OV2::OV2Exception& error) {
        EXPECT_STREQ("Unknown protocol", error.what());
    }
    manager.connectDevice(other);
    EXPECT_EQ(0u, startedEventually(0));
}

TEST_F(ControllerManagerTest, OneDevicePerHostCreatedAndStartedOnFirstUse)
{
    const NetPath host = nodePath(JunctraConsoleDevice::IPC_HOST);
    EXPECT_FALSE(manager.isConnected(host));
    EXPECT_EQ(JunctraConsoleDevice::STATUS_NOT_CONNECTED, manager.getDeviceStatus(host));
    manager.resubscribeAll(host);                   // nothing to do: no device
    manager.setUserAndPassword(host, "u", "p");     // likewise
    EXPECT_EQ(0u, startedEventually(0));

    manager.connectDevice(host);
    manager.connectDevice(host);
    auto a = manager.getSV(objectSV(JunctraConsoleDevice::IPC_HOST, "A"), 0, OV2::PyxFloat32);
    auto b = manager.getSV(objectSV(JunctraConsoleDevice::IPC_HOST, "B"), 0, OV2::PyxFloat32);
    EXPECT_EQ(1u, startedEventually(1));
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a.get(), manager.getSV(objectSV(JunctraConsoleDevice::IPC_HOST, "A"), 0, NO_PYX_DATA_TYPE).get());

    manager.getSV(objectSV("127.0.0.1", "A"), 0, OV2::PyxFloat32);
    EXPECT_EQ(2u, startedEventually(2)) << "another host, another device";

    manager.reset();
    manager.getSV(objectSV(JunctraConsoleDevice::IPC_HOST, "A"), 0, OV2::PyxFloat32);
    EXPECT_EQ(3u, startedEventually(3)) << "reset empties the table";
}

TEST_F(ControllerManagerTest, TheFirstDiscoveryReportWinsUntilTheDeviceHasGone)
{
    DiscoveredDeviceInfo first;
    first.instanceName = "first";
    DiscoveredDeviceInfo second;
    second.instanceName = "second";
    const NetPath unit = nodePath("10.0.0.5");
    manager.deviceDiscoved(unit, first);
    manager.deviceDiscoved(unit, second);
    std::map<NetPath, DiscoveredDeviceInfo> found;
    manager.getDiscoveredDevices(found);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("first", found.begin()->second.instanceName);
    manager.deviceHasGone(unit);
    manager.deviceDiscoved(unit, second);
    manager.getDiscoveredDevices(found);
    EXPECT_EQ("second", found.begin()->second.instanceName);
}

TEST_F(ControllerManagerTest, DiscoveriesAreOwnedOnceAndCalledInOrder)
{
    std::vector<std::string> log;
    auto* discovery = new CountingDiscovery(log);
    manager.addDiscovery(discovery);
    manager.addDiscovery(discovery);
    manager.start("127.0.0.1");
    manager.process();
    manager.stop();
    EXPECT_EQ((std::vector<std::string>{"start 127.0.0.1", "process", "stop"}), log)
        << "registered once, not deleted by the second add";
    manager.removeDiscovery(discovery);
    EXPECT_EQ("deleted", log.back());
    manager.process();
    EXPECT_EQ("deleted", log.back());
}

TEST(ControllerMapReader, ReadsTextPairsAndACountOfZeroEmptiesTheMap)
{
    OV2::PyxMemoryStream stream;
    stream.writePyxULong(2);
    for (const char* text : {"b", "2", "a", "1"})
        stream.writePyxString(OV2::PyxString(text));
    stream.writePyxULong(0);
    std::map<OV2::PyxString, OV2::PyxString> map{{"old", "x"}};
    OV2::deserializeMap(stream, map);
    EXPECT_EQ((std::map<OV2::PyxString, OV2::PyxString>{{"a", "1"}, {"b", "2"}}), map);
    OV2::deserializeMap(stream, map);
    EXPECT_TRUE(map.empty());
}
