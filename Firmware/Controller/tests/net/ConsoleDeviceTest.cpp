// The console device against the fake model console: connecting over the
// channel and over TCP with a login, reconnection after a drop, a refused
// login, a silent console, the model's unsubscription, stop while callbacks
// run, and the capped output queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ConsoleClientRig.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/HeldPort.h"
#include "net/ConsoleLogin.h"
#include "net/ControllerManager.h"
#include "net/GuiSVCallback.h"
#include "net/JunctraConsoleDevice.h"
#include "net/JunctraConsoleGuiSV.h"
#include "settings/HostSettings.h"

using namespace Junctra;
using ControllerTest::eventually;
using ControllerTest::FakeModelConsole;
using ControllerTest::nodePath;
using ControllerTest::pathOf;
using ControllerTest::svOn;

namespace {

// At run time the escaped literal reads \\VD\Obj\SV\Gain. On the wire a subscription appends \* to
// it and a request for the text alone appends \$, which is how the expected lines below are built.
const char* const kGainPath = "\\\\VD\\Obj\\SV\\Gain";



// A manager with short pauses and a trace kept for the test.
class ClientRig {
public:
    // Sets timings and trace before a test asks the manager for its first device, so the first
    // connection attempt already runs with short pauses and is recorded. The defaults suit tests
    // that reconnect; tests about waiting pass a back-off of 60000 ms, which puts a second attempt
    // beyond the end of the test.
    explicit ClientRig(std::chrono::milliseconds backOff = std::chrono::milliseconds(20),
                       std::chrono::milliseconds handshake = std::chrono::milliseconds(2000))
    {
        ConsoleDeviceTimings timings;
        timings.firstBackOff = backOff;
        timings.lastBackOff = backOff * 4;
        timings.handshakeTimeout = handshake;
        manager.setDeviceTimings(timings);
        // The device's input thread traces while the test thread reads the list, so the writer
        // here and the readers below take the same mutex.
        manager.trace = [this](const std::string& text) {
            std::lock_guard<std::mutex> guard(traceMutex);
            traces.push_back(text);
        };
    }
    // Members are destroyed in reverse order, so the list and mutex that the trace writes to go
    // before the manager. The reset comes first, while both still exist, so that what the devices
    // trace while they end has somewhere to go.
    ~ClientRig() { manager.reset(); }

    std::size_t traceCount(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(traceMutex);
        return static_cast<std::size_t>(std::count(traces.begin(), traces.end(), text));
    }
    bool traced(const std::string& part)
    {
        std::lock_guard<std::mutex> guard(traceMutex);
        return std::any_of(traces.begin(), traces.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    std::vector<std::string> traceCopy()
    {
        std::lock_guard<std::mutex> guard(traceMutex);
        return traces;
    }

    ControllerManager manager{nullptr};
    std::mutex traceMutex;
    std::vector<std::string> traces;
};

// Watches aspects 0, 6 and 7 of a GuiSV and keeps what the handler saw.
class Watcher {
public:
    // The handler is installed before the subscription, so the first report cannot slip past it.
    // It may run on the device's input thread, hence the mutex around the texts; the two flags are
    // atomics because tests read them directly.
    Watcher(std::shared_ptr<GuiSV> sv)
    {
        callback.create(std::move(sv), [this](GuiSV& gsv, SV_ASPECT_TYPE aspect) {
            std::lock_guard<std::mutex> guard(mutex);
            if (aspect == SV_ASPECT_TEXT)
                texts.push_back(gsv.getCurrentValue(SV_ASPECT_TEXT).toString());
            if (aspect == SV_ASPECT_ENABLED)
                enabled = gsv.getCurrentValue(SV_ASPECT_ENABLED).get<uint8_t>();
            if (aspect == SV_ASPECT_EXISTS)
                exists = gsv.getCurrentValue(SV_ASPECT_EXISTS).get<uint8_t>();
        });
        // Only the text is subscribed here, yet the tests also wait for enabled and exists: the
        // handler gets those two aspects without a subscription of their own.
        callback.subscribe(SV_ASPECT_TEXT);
    }
    // Searches everything reported so far, so a text that was soon replaced still counts. For the
    // same reason a text seen before a drop says nothing about the connection after it; the tests
    // use the enabled flag or a second subscription line for that.
    bool sawText(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(mutex);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::mutex mutex;
    std::vector<std::string> texts;
    // Starts at -1, which differs from both reported values, so waiting for 0 ends at a real
    // report and not at a handler that has not been called yet.
    std::atomic<int> enabled{-1};
    std::atomic<int> exists{-1};
    // Last, so it goes first: the device's input thread may call the handler
    // until the registration is destroyed, and the handler writes the above.
    GuiSVCallback callback;
};

class ConsoleDevice : public ::testing::Test {
protected:
    // Port, flash root and channel prefix are settings of the whole process and would leak into
    // the next test. The fixture's tear-down runs after the test body's locals are destroyed, so
    // the clients made there have ended before the settings change back.
    void TearDown() override { Platform::resetHostSettings(); }
};

} // namespace

TEST_F(ConsoleDevice, OverTheChannelItSubscribesWithoutLoginAndAgainAfterADrop)
{
    // The fake must stand before the client: it puts the channel under a prefix of its own, and as
    // the earlier local it is also destroyed after the rig, so the client ends while its console
    // still exists.
    FakeModelConsole fake;
    fake.addVariable(kGainPath, {"1.0 dB", 1, 50, "1", {}});
    ClientRig rig;
    const NetPath host = nodePath(JunctraConsoleDevice::IPC_HOST);
    Watcher watcher(rig.manager.getSV(svOn(JunctraConsoleDevice::IPC_HOST, kGainPath), 0, OV2::PyxFloat32));

    const std::string subscription = "sub \"\\\\VD\\Obj\\SV\\Gain\\*\"\n";
    ASSERT_TRUE(fake.waitForLine(subscription));
    ASSERT_TRUE(eventually([&] { return watcher.sawText("1.0 dB") && watcher.enabled == 1; }));
    EXPECT_TRUE(rig.manager.isConnected(host));
    EXPECT_EQ(JunctraConsoleDevice::STATUS_CONNECTED, rig.manager.getDeviceStatus(host));
    EXPECT_EQ(subscription, fake.lines().front()) << "no login line over the channel";

    fake.pushChange(kGainPath, "2.0 dB");
    EXPECT_TRUE(eventually([&] { return watcher.sawText("2.0 dB"); }));

    fake.dropConnections();
    EXPECT_TRUE(eventually([&] { return watcher.exists == 0 && watcher.enabled == 0; }));
    // The fake keeps its lines across the drop, so the first subscription still counts and the one
    // sent after the reconnection is the second.
    ASSERT_TRUE(fake.waitForLine(subscription, 2)) << "subscribed again after the reconnection";
    EXPECT_TRUE(eventually([&] { return watcher.enabled == 1 && rig.manager.isConnected(host); }));
    EXPECT_GE(rig.traceCount("Retrying connection\n"), 1u);
}

// The input thread alone stopped and started again: the connection ends,
// the handles stay in the table, and every live one subscribes once more,
// exactly once.
TEST_F(ConsoleDevice, IoThreadsStoppedAndStartedAgainResubscribeEveryHandleOnce)
{
    FakeModelConsole fake;
    const char* const paths[] = {"\\\\VD\\Obj\\SV\\Gain", "\\\\VD\\Obj\\SV\\Trim", "\\\\VD\\Other\\SV\\Level"};
    for (const char* path : paths)
        fake.addVariable(path, {"1.0 dB", 1, 50, "1", {}});
    ClientRig rig;
    boost::asio::io_context io;
    // Built by hand because the test calls stopIOThreads() and startIOThreads() on the device
    // itself; getSV() also needs the shared pointer that owns it.
    std::shared_ptr<DeviceInfo> self = std::make_shared<JunctraConsoleDevice>(
        &rig.manager, io, nodePath(JunctraConsoleDevice::IPC_HOST), "0", rig.manager.getDeviceTimings());
    auto* device = static_cast<JunctraConsoleDevice*>(self.get());
    // The device is not in the manager's table, so the manager's processing has to be led to it
    // through this callback for its replies to be handled.
    rig.manager.processCallback = [device] { device->process(); };
    device->start();
    std::vector<std::unique_ptr<Watcher>> watchers;
    for (const char* path : paths)
        watchers.push_back(std::make_unique<Watcher>(device->getSV(self, pathOf(path), 0, OV2::PyxFloat32)));
    auto subscription = [](const char* path) { return std::string("sub \"") + path + "\\*\"\n"; };
    for (const char* path : paths)
        ASSERT_TRUE(fake.waitForLine(subscription(path))) << path;
    ASSERT_TRUE(eventually([&] { return device->isConnected(); }));

    // Returns after the input thread has ended: the two checks that follow expect the closed
    // connection and the exit trace at once, without waiting.
    device->stopIOThreads();
    EXPECT_FALSE(device->isConnected());
    EXPECT_EQ(1, rig.traceCount("deviceInputThread() exited.\n"));
    // Cleared between stop and start, when the device has no connection to send on, so the counts
    // below cover the restart alone and an exact 1 means one subscription per handle.
    fake.clearLines();
    device->startIOThreads();
    for (const char* path : paths)
        EXPECT_TRUE(fake.waitForLine(subscription(path))) << path;
    // A last line after them: whatever was to come of the restart has come.
    const std::string last = "get \"\\\\VD\\Obj\\SV\\Gain\\$\"\n";
    // Output is sent in the order it is queued, so a duplicate subscription queued by the restart
    // would reach the fake ahead of this request and be included in the counts taken after it.
    device->getSV(self, pathOf(paths[0]), 0, OV2::PyxFloat32)->requestValue(SV_ASPECT_TEXT);
    ASSERT_TRUE(fake.waitForLine(last));
    for (const char* path : paths)
        EXPECT_EQ(1u, fake.countLines(subscription(path))) << path;
    EXPECT_TRUE(eventually([&] { return device->isConnected(); }));
    EXPECT_EQ(2u, rig.traceCount("deviceInputThread() - Started.\n"));
    EXPECT_EQ(0u, rig.traceCount("Retrying connection\n")) << "a stop is no lost connection";
    // The manager's callback holds a plain pointer to the device, and the device is destroyed
    // before the rig, so it is stopped here while both exist.
    device->stop();
}

TEST_F(ConsoleDevice, OverTheChannelABurstWhileTheStateMutexIsHeldNeitherStallsNorReconnects)
{
    // A reconfiguration subscribes many variables at once while the client's
    // reply processing waits for the state mutex, and the thread holding that
    // mutex looks at the console meanwhile. The client reads nothing until the
    // mutex is free, so the console's answers wait in the one-slot channel;
    // the console must go on taking lines all the same, and nothing may time
    // out and reconnect (which would subscribe everything twice).
    FakeModelConsole fake;
    fake.addVariable(kGainPath, {"0 dB", 0, 0, "0", {}});
    constexpr int kBurstSize = 12;
    std::vector<std::string> burstPaths;
    for (int i = 0; i < kBurstSize; ++i) {
        burstPaths.push_back("\\\\VD\\Burst" + std::to_string(i) + "\\SV\\Gain");
        fake.addVariable(burstPaths.back(), {std::to_string(i) + " dB", double(i), 0, std::to_string(i), {}});
    }
    ClientRig rig;
    const std::string host = JunctraConsoleDevice::IPC_HOST;
    Watcher first(rig.manager.getSV(svOn(host, kGainPath), 0, OV2::PyxFloat32));
    ASSERT_TRUE(eventually([&] { return first.sawText("0 dB"); }));

    const auto subscriptionOf = [](const std::string& path) { return "sub \"" + path + "\\*\"\n"; };
    std::vector<std::unique_ptr<Watcher>> burst;
    {
        // Blocks the reply processing on the input thread while this thread goes on: the mutex is
        // recursive, so getSV() and subscribe() can take it again here. The watchers are kept
        // outside the block and outlast the lock.
        std::lock_guard<std::recursive_mutex> hold(rig.manager.getMutex());
        for (const std::string& path : burstPaths)
            burst.push_back(std::make_unique<Watcher>(rig.manager.getSV(svOn(host, path.c_str()), 0, OV2::PyxFloat32)));
        // Lines arrive in the order queued, so the last path's subscription means the eleven
        // before it were taken as well, with the mutex still held.
        EXPECT_TRUE(fake.waitForLine(subscriptionOf(burstPaths.back())))
            << "the console takes every line while its answers wait";
    }
    for (int i = 0; i < kBurstSize; ++i)
        EXPECT_TRUE(eventually([&] { return burst[i]->sawText(std::to_string(i) + " dB"); })) << burstPaths[i];
    for (const std::string& path : burstPaths)
        EXPECT_EQ(1u, fake.countLines(subscriptionOf(path))) << "subscribed once, on one connection: " << path;
    EXPECT_EQ(1, fake.channelConversations());
}

TEST_F(ConsoleDevice, OverTcpItLogsInWithQuotedValuesAndReconnectsAfterADrop)
{
    FakeModelConsole fake;
    fake.addVariable(kGainPath, {"-6 dB", -6, 10, "-6", {}});
    // The setting must hold the fake's port before the client connects. The fake serves the
    // channel as well; the host in the path is what makes the device use TCP and so log in.
    Platform::setConsolePort(fake.port());
    ClientRig rig;
    const NetPath host = nodePath("127.0.0.1");
    Watcher watcher(rig.manager.getSV(svOn("127.0.0.1", kGainPath), 0, OV2::PyxFloat32));

    const std::string subscription = "sub \"\\\\VD\\Obj\\SV\\Gain\\*\"\n";
    ASSERT_TRUE(fake.waitForLine(subscription));
    EXPECT_EQ("connect \"admin\" \"\"\n", fake.lines().front());
    ASSERT_TRUE(eventually([&] { return watcher.sawText("-6 dB"); }));
    EXPECT_EQ(JunctraConsoleDevice::STATUS_CONNECTED, rig.manager.getDeviceStatus(host));

    fake.dropConnections();
    EXPECT_TRUE(eventually([&] { return watcher.enabled == 0; }));
    ASSERT_TRUE(fake.waitForLine(subscription, 2));
    EXPECT_TRUE(fake.waitForLine("connect \"admin\" \"\"\n", 2));
    EXPECT_TRUE(eventually([&] { return rig.manager.isConnected(host); }));
    // The search is for the start of the login line because the password is empty here, and an
    // empty text would be found in every trace.
    for (const std::string& trace : rig.traceCopy())
        EXPECT_EQ(std::string::npos, trace.find("connect \"")) << "the login line is never traced: " << trace;
}

TEST_F(ConsoleDevice, ARefusedLoginGivesStatusTwoAndWaitsForTheBackOff)
{
    FakeModelConsole::Options options;
    options.channel = false;
    FakeModelConsole fake(options);
    fake.refuseLogins(true);
    Platform::setConsolePort(fake.port());
    ClientRig rig(std::chrono::milliseconds(60000));
    const NetPath host = nodePath("127.0.0.1");
    rig.manager.connectDevice(host);
    ASSERT_TRUE(eventually([&] { return rig.manager.getDeviceStatus(host) == JunctraConsoleDevice::STATUS_LOGIN_REFUSED; }));
    EXPECT_TRUE(eventually([&] { return rig.traced("login refused for user admin"); }));
    // Nothing can be waited for when something must not happen: 300 ms is ample for a retry over
    // loopback if the device ignored its pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(1, fake.loginsAnswered()) << "no second attempt before the back-off ends";
    EXPECT_FALSE(rig.manager.isConnected(host));

    // New credentials clear the refused status at once, though the input thread is still in its
    // pause; the next line reads the status without waiting.
    rig.manager.setUserAndPassword(host, "admin", "secret");
    EXPECT_EQ(JunctraConsoleDevice::STATUS_NOT_CONNECTED, rig.manager.getDeviceStatus(host));
    rig.manager.stop(); // wakes the minute-long pause at once
    EXPECT_EQ(1u, rig.traceCount("deviceInputThread() exited.\n"));
}

TEST_F(ConsoleDevice, ASilentConsoleEndsTheAttemptAfterTheTimeOut)
{
    FakeModelConsole::Options options;
    options.channel = false;
    FakeModelConsole fake(options);
    fake.fallSilent(true);
    Platform::setConsolePort(fake.port());
    // A short handshake limit with a long back-off: the silence ends the attempt after 100 ms, and
    // the following minute keeps the retry trace at exactly 1 while the test looks.
    ClientRig rig(std::chrono::milliseconds(60000), std::chrono::milliseconds(100));
    const NetPath host = nodePath("127.0.0.1");
    rig.manager.connectDevice(host);
    ASSERT_TRUE(eventually([&] { return rig.traced("no greeting from the console in time"); }));
    EXPECT_TRUE(eventually([&] { return rig.traceCount("Retrying connection\n") == 1; }));
    EXPECT_EQ(1, fake.acceptedConnections());
    EXPECT_EQ(JunctraConsoleDevice::STATUS_NOT_CONNECTED, rig.manager.getDeviceStatus(host));
}

TEST_F(ConsoleDevice, AnAbsentModelIsRetriedAfterTheBackOffOnly)
{
    // A prefix under which no model serves the channel.
    Platform::setSharedMemoryPrefix("absent" + std::to_string(::getpid()) + "_");
    ClientRig rig(std::chrono::milliseconds(60000));
    const NetPath host = nodePath(JunctraConsoleDevice::IPC_HOST);
    auto gain = rig.manager.getSV(svOn(JunctraConsoleDevice::IPC_HOST, kGainPath), 0, OV2::PyxFloat32);
    ASSERT_TRUE(eventually([&] { return rig.traced("channel did not open"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(1u, rig.traceCount("Retrying connection\n"));
    EXPECT_FALSE(rig.manager.isConnected(host)) << "connected only with an open channel";
    EXPECT_EQ(JunctraConsoleDevice::STATUS_NOT_CONNECTED, rig.manager.getDeviceStatus(host));
}

TEST_F(ConsoleDevice, TheModelsUnsubscriptionDisablesTheGuiSV)
{
    FakeModelConsole fake;
    fake.addVariable(kGainPath, {"0 dB", 0, 0, "0", {}});
    ClientRig rig;
    Watcher watcher(rig.manager.getSV(svOn(JunctraConsoleDevice::IPC_HOST, kGainPath), 0, OV2::PyxFloat32));
    ASSERT_TRUE(eventually([&] { return watcher.enabled == 1 && watcher.exists == 1; }));
    fake.pushUnsub("\\\\VD\\Obj\\SV\\Gain\\*");
    EXPECT_TRUE(eventually([&] { return watcher.enabled == 0 && watcher.exists == 0; }));
}

TEST_F(ConsoleDevice, StopWaitsForARunningCallbackWithoutDeadlock)
{
    FakeModelConsole fake;
    fake.addVariable(kGainPath, {"0 dB", 0, 0, "0", {}});
    ClientRig rig;
    auto gain = rig.manager.getSV(svOn(JunctraConsoleDevice::IPC_HOST, kGainPath), 0, OV2::PyxFloat32);
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};
    GuiSVCallback slow;
    slow.create(gain, [&](GuiSV& sv, SV_ASPECT_TYPE aspect) {
        // exchange() returns the old value, so the first text report alone goes on; later reports
        // and other aspects return at once and cannot prolong the stop.
        if (aspect != SV_ASPECT_TEXT || entered.exchange(true))
            return;
        // Works with the state mutex held, as a menu would.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sv.requestValue(SV_ASPECT_UNITS);
        left = true;
    });
    slow.subscribe(SV_ASPECT_TEXT);
    ASSERT_TRUE(eventually([&] { return entered.load(); }));
    // A stop that joined the input thread with the state mutex held could deadlock, as that thread
    // needs the mutex for its next reply. The checks below come without a wait: left is set and
    // the exit trace is there when stop() returns.
    rig.manager.stop();
    EXPECT_TRUE(left);
    EXPECT_FALSE(rig.manager.isConnected(nodePath(JunctraConsoleDevice::IPC_HOST)));
    EXPECT_EQ(1u, rig.traceCount("deviceInputThread() exited.\n"));
    // The GuiSV still works under the lock after the stop.
    gain->setValue(SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("1")));
}

TEST_F(ConsoleDevice, AnOverfullOutputQueueDropsItsLinesAndCountsAsALoss)
{
    ControllerManager manager(nullptr);
    std::vector<std::string> traces;
    manager.trace = [&](const std::string& text) { traces.push_back(text); };
    boost::asio::io_context io;
    ConsoleDeviceTimings timings;
    timings.outputQueueCap = 100;
    auto device = std::make_shared<JunctraConsoleDevice>(&manager, io, nodePath("JunctraIPC"), "0", timings);
    std::shared_ptr<DeviceInfo> self = device;
    auto gain = device->getSV(self, svOn("", kGainPath), 0, OV2::PyxFloat32);
    const OV2::PyxString line(45, 'x'); // 2 lines fit in 100 bytes, a third does not
    device->sendMsgToOutputQueue(line);
    device->sendMsgToOutputQueue(line);
    // Taking the lines also gives back their bytes: the next two lines, again 90 of 100 bytes, fit
    // without a trace.
    EXPECT_EQ(2u, device->takeQueuedOutput().size());
    device->sendMsgToOutputQueue(line);
    device->sendMsgToOutputQueue(line);
    EXPECT_TRUE(traces.empty());
    // This third line would make 135 bytes. The overflow discards the two waiting lines along with
    // it, so the queue is empty afterwards.
    device->sendMsgToOutputQueue(line);
    EXPECT_EQ(1, std::count(traces.begin(), traces.end(),
                            "Output queue full: queued lines dropped, connection given up\n"));
    EXPECT_TRUE(device->takeQueuedOutput().empty());
    device->process();
    EXPECT_EQ(std::vector<OV2::PyxString>{"sub \"\\\\VD\\Obj\\SV\\Gain\\*\"\n"}, device->takeQueuedOutput())
        << "the loss sends the subscriptions again";
}

TEST_F(ConsoleDevice, TheLoginComesFromTheControllerSettingAndStaysOutOfTraces)
{
    char folder[] = "/tmp/controller-login-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder));
    const std::string root = folder;
    ASSERT_EQ(0, std::system(("mkdir -p '" + root + "/controller'").c_str()));
    {
        // The inner block closes the file, and so writes it out, before a client can load it. One
        // line ends in CR LF and the other in LF, and the blank inside the password must survive
        // while the line ends are dropped.
        std::ofstream file(root + "/controller/ModelLogin");
        file << "operator\r\nse cret\n";
    }
    Platform::setFlashRoot(root);
    FakeModelConsole::Options options;
    options.channel = false;
    options.user = "operator";
    options.password = "se cret";
    FakeModelConsole fake(options);
    Platform::setConsolePort(fake.port());
    {
        ClientRig rig;
        const NetPath host = nodePath("127.0.0.1");
        rig.manager.connectDevice(host);
        ASSERT_TRUE(eventually([&] { return rig.manager.isConnected(host); }));
        EXPECT_EQ("connect \"operator\" \"se cret\"\n", fake.lines().front());
        rig.manager.reset();
        for (const std::string& trace : rig.traceCopy())
            EXPECT_EQ(std::string::npos, trace.find("se cret")) << trace;
    }
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST_F(ConsoleDevice, ADeviceDroppedWhileRunningStopsItself)
{
    ControllerManager manager(nullptr);
    std::vector<std::string> traces;
    std::mutex traceMutex;
    manager.trace = [&](const std::string& text) {
        std::lock_guard<std::mutex> guard(traceMutex);
        traces.push_back(text);
    };
    Platform::setSharedMemoryPrefix("dropped" + std::to_string(::getpid()) + "_");
    boost::asio::io_context io;
    ConsoleDeviceTimings timings;
    // The channel prefix above has no model behind it, so the first attempt fails and the thread
    // enters this minute-long pause, which the destruction has to cut short.
    timings.firstBackOff = std::chrono::milliseconds(60000);
    auto device = std::make_shared<JunctraConsoleDevice>(&manager, io, nodePath("JunctraIPC"), "0", timings);
    device->start();
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> guard(traceMutex);
        return std::count(traces.begin(), traces.end(), "Retrying connection\n") == 1;
    }));
    // Gives up the test's reference while the input thread pauses. The destructor must wake and
    // join that thread, since the check after it expects the exit trace without waiting.
    device.reset();
    std::lock_guard<std::mutex> guard(traceMutex);
    EXPECT_EQ(1, std::count(traces.begin(), traces.end(), "deviceInputThread() exited.\n"));
}

TEST_F(ConsoleDevice, TheMeterRequestsThatOneReadOfAnswersLeadsToLeaveInOneWrite)
{
    // Polled meters: every answer is followed by the next request. The model
    // answers a tick's readings in one write; the requests they lead to go
    // back in one write too, however long the handlers take.
    FakeModelConsole fake;
    constexpr int kMeters = 6;
    std::vector<std::string> paths;
    for (int i = 0; i < kMeters; ++i) {
        paths.push_back("\\\\VD\\Meter" + std::to_string(i) + "\\SV\\Level");
        fake.addVariable(paths.back(), {"-" + std::to_string(i) + " dB", -double(i), 0, "0", {}});
    }
    const auto request = [](const std::string& path) { return "asyncget \"" + path + "\\$\"\n"; };
    ClientRig rig;
    const std::string host = JunctraConsoleDevice::IPC_HOST;
    std::atomic<int> reports{0};
    std::vector<std::unique_ptr<GuiSVCallback>> meters;
    // Held from the start so that the six first requests stay unanswered until they have been
    // gathered; an early answer would send its next request before the lines are cleared.
    fake.holdAnswers();
    for (const std::string& path : paths) {
        meters.push_back(std::make_unique<GuiSVCallback>());
        // With these flags the subscription sends an asyncget line at once in place of a sub line,
        // and an answer brings the next request.
        meters.back()->create(rig.manager.getSV(svOn(host, path.c_str()), GUISV_POLLED | GUISV_READ_ON_SUBSCRIBE,
                                                OV2::PyxFloat32),
                              [&reports](GuiSV&, SV_ASPECT_TYPE) {
                                  // Time for an output thread woken by the
                                  // first request to send it alone.
                                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                  ++reports;
                              });
        meters.back()->subscribe(SV_ASPECT_TEXT);
    }
    for (const std::string& path : paths)
        ASSERT_TRUE(fake.waitForLine(request(path))) << path;
    // Done after the six requests have arrived and while no answer is out, so what follows in the
    // list is the second round alone.
    fake.clearLines();
    fake.sendHeldAnswers();
    ASSERT_TRUE(eventually([&] { return reports.load() >= kMeters; }));
    for (const std::string& path : paths)
        ASSERT_TRUE(fake.waitForLine(request(path))) << path;
    const std::vector<std::string> lines = fake.lines();
    const std::vector<int> reads = fake.readNumbers();
    // The two lists run in parallel: reads[i] is the number of the read that brought lines[i].
    // With six handlers of 10 ms each, a request sent on its own would show up here under a
    // different number.
    ASSERT_EQ(lines.size(), reads.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(reads.front(), reads[i]) << "in a read of its own: " << lines[i];
    EXPECT_EQ(std::size_t(kMeters), lines.size()) << "the next answers wait: the polling ends there";
    for (auto& meter : meters)
        meter->destroy();
}

// Answering reads on change, the fake answers a polled meter's first request
// at once and every later one with the next change, so that once a reading
// pushed after them has arrived nothing more is on its way.
TEST_F(ConsoleDevice, AFakeAnsweringReadsOnChangeAnswersAPolledMeterOnceForEachReading)
{
    FakeModelConsole fake;
    fake.answerReadsOnChange();
    const std::string meterPath = "\\\\VD\\Meter\\SV\\Level";
    const std::string markerPath = "\\\\VD\\Marker\\SV\\Level";
    fake.addVariable(meterPath, {"-1 dB", -1, 0, "0", {}});
    fake.addVariable(markerPath, {"0", 0, 0, "0", {}});
    ClientRig rig;
    const std::string host = JunctraConsoleDevice::IPC_HOST;
    std::mutex mutex;
    std::vector<std::string> meterTexts;
    std::vector<std::string> markerTexts;
    auto watch = [&](const std::string& path, std::vector<std::string>& texts) {
        auto callback = std::make_unique<GuiSVCallback>();
        // The handler outlives this call of watch(), so it copies a pointer to the list it fills.
        // The lists and the mutex are declared before the two callbacks and are destroyed after
        // them.
        callback->create(rig.manager.getSV(svOn(host, path.c_str()),
                                           GUISV_POLLED | GUISV_READ_ON_SUBSCRIBE | GUISV_REPORT_ALWAYS,
                                           OV2::PyxFloat32),
                         [&mutex, kept = &texts](GuiSV& sv, SV_ASPECT_TYPE aspect) {
                             if (aspect != SV_ASPECT_TEXT)
                                 return;
                             std::lock_guard<std::mutex> guard(mutex);
                             kept->push_back(sv.getCurrentValue(SV_ASPECT_TEXT).toString());
                         });
        callback->subscribe(SV_ASPECT_TEXT);
        return callback;
    };
    auto seen = [&](const std::vector<std::string>& texts) {
        std::lock_guard<std::mutex> guard(mutex);
        return texts;
    };
    auto meter = watch(meterPath, meterTexts);
    auto marker = watch(markerPath, markerTexts);
    ASSERT_TRUE(eventually([&] { return seen(markerTexts).size() >= 1; }));
    // Each request goes out once the answer before it is taken: the meter's
    // second waits at the fake before the change, so that its answer goes
    // ahead of the marker's.
    const std::string request = "asyncget \"" + meterPath + "\\$\"\n";
    ASSERT_TRUE(fake.waitForLine(request, 2)) << "asked again after the first answer";
    // The order of the pushes matters: the marker's change goes second, so once its second text
    // has been seen the meter's answer has been handled and its list can be checked exactly.
    fake.pushChange(meterPath, "-2");
    fake.pushChange(markerPath, "1");
    ASSERT_TRUE(eventually([&] { return seen(markerTexts).size() >= 2; }));
    EXPECT_EQ((std::vector<std::string>{"-1 dB", "-2"}), seen(meterTexts)) << "one answer per reading";
    EXPECT_TRUE(fake.waitForLine(request, 3)) << "asked again after each answer";
    // One request from the subscription and one after each of the two answers make 3; the third
    // stays open because no further change is pushed.
    EXPECT_EQ(3u, fake.countLines(request)) << "asked once for each answer";
    meter->destroy();
    marker->destroy();
}

TEST(ConsoleLogin, TheControllerSettingOrTheDefault)
{
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
        const char* user;
        const char* password;
    };
    // A user without a password line gets an empty password, while an empty user line discards the
    // password under it, too: a newline followed by "secret" gives admin with an empty password.
    const Case cases[] = {
        {"no file", nullptr, "admin", ""},
        {"user and password", "tech\nsecret\n", "tech", "secret"},
        {"carriage returns", "tech\r\nsecret\r\n", "tech", "secret"},
        {"user only", "tech\n", "tech", ""},
        {"empty file", "", "admin", ""},
        {"empty user", "\nsecret\n", "admin", ""},
    };
    for (const Case& c : cases) {
        char folder[] = "/tmp/controller-login-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        const std::string root = folder;
        if (c.content != nullptr) {
            ASSERT_EQ(0, std::system(("mkdir -p '" + root + "/controller'").c_str()));
            std::ofstream(root + "/controller/ModelLogin") << c.content;
        }
        Platform::setFlashRoot(root);
        const ConsoleLogin login = ConsoleLogin::load();
        EXPECT_EQ(c.user, login.user) << c.name;
        EXPECT_EQ(c.password, login.password) << c.name;
        std::system(("rm -rf '" + root + "'").c_str());
    }
    Platform::resetHostSettings();
}

TEST_F(ConsoleDevice, TheBackOffDoublesToItsLimitAndStartsAgainAfterAConnection)
{
    Platform::setSharedMemoryPrefix("later" + std::to_string(::getpid()) + "_");
    ControllerManager manager(nullptr);
    std::atomic<int> retries{0};
    manager.trace = [&](const std::string& text) {
        if (text == "Retrying connection\n")
            ++retries;
    };
    boost::asio::io_context io;
    ConsoleDeviceTimings timings;
    timings.firstBackOff = std::chrono::milliseconds(2);
    timings.lastBackOff = std::chrono::milliseconds(16);
    auto device = std::make_shared<JunctraConsoleDevice>(&manager, io, nodePath("JunctraIPC"), "0", timings);
    manager.processCallback = [&device] { device->process(); }; // the device is not in the manager's table
    device->start();
    // Six retries are past the climb, since the limit is reached at the fourth pause: 2, 4, 8, 16,
    // 16, 16 ms. Counting retries avoids guessing a time.
    ASSERT_TRUE(eventually([&] { return retries >= 6; }));
    EXPECT_EQ(std::chrono::milliseconds(16), device->nextBackOff()) << "2, 4, 8, 16, then 16 again";

    // From here the prefix setting names a live channel, which the device's next attempt finds
    // without being told.
    FakeModelConsole fake; // the channel appears under a prefix of its own
    ASSERT_TRUE(eventually([&] { return device->isConnected(); }));
    EXPECT_EQ(std::chrono::milliseconds(2), device->nextBackOff());
    // Ends the input thread before the locals go: the fake, declared last, is destroyed first, and
    // the manager's callback refers to the device variable.
    device->stop();
}

TEST_F(ConsoleDevice, AReplyLineOverTheLineLimitEndsTheConnectionOnly)
{
    FakeModelConsole fake;
    fake.addVariable(kGainPath, {std::string(70 * 1024, 'x'), 0, 0, "0", {}});
    ClientRig rig;
    auto gain = rig.manager.getSV(svOn(JunctraConsoleDevice::IPC_HOST, kGainPath), 0, OV2::PyxFloat32);
    gain->subscribe(SV_ASPECT_ALL, true);
    const std::string subscription = "sub \"\\\\VD\\Obj\\SV\\Gain\\*\"\n";
    ASSERT_TRUE(fake.waitForLine(subscription, 2)) << "the device reconnected and subscribed again";
    EXPECT_TRUE(rig.traced("EXCEPTION in deviceInputThread() : "));
    EXPECT_FALSE(gain->isCurrentValueValid(SV_ASPECT_TEXT));
    // The handle from before is used on: once the variable's text is short, its reply line fits
    // the limit and the value arrives.
    fake.pushChange(kGainPath, "short");
    EXPECT_TRUE(eventually([&] { return gain->getCurrentValue(SV_ASPECT_TEXT).toString() == "short"; }));
}

TEST_F(ConsoleDevice, AClosedPortEndsTheAttemptWhichIsTracedAndRetried)
{
    // Bound and never listening, for the whole test: every attempt is refused.
    const ControllerTest::HeldPort closed;
    const int port = closed.port();
    Platform::setConsolePort(port);
    ClientRig rig(std::chrono::milliseconds(5));
    const NetPath host = nodePath("127.0.0.1");
    rig.manager.connectDevice(host);
    EXPECT_TRUE(eventually([&] { return rig.traceCount("Retrying connection\n") >= 2; }));
    EXPECT_TRUE(rig.traced("cannot connect to 127.0.0.1:" + std::to_string(port)));
    EXPECT_FALSE(rig.manager.isConnected(host));
}
