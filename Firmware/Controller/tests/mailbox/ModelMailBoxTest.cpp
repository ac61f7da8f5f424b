// The model mailbox against the recording fake model console over the
// shared-memory channel: the two configuration reports reach every listener
// entry, a loaded string the parser rejects is dropped for that report alone,
// and handles are asked for with the model host and the right flags.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exceptions/OV2Exception.h"
#include "mailbox/ModelMailBox.h"
#include "net/JunctraConsoleDevice.h"
#include "settings/HostSettings.h"
#include "tests/mailbox/MailboxListeners.h"
#include "tests/support/FakeModelConsole.h"

using ControllerTest::eventually;
using ControllerTest::FakeModelConsole;
using ControllerTest::RecordingModelListener;

namespace {

using MailboxCalls = std::vector<std::string>;

const char* const kFakeConfigPath = "\\\\Node\\Wizard\\SV\\ConfigString";
const char* const kFakeLoadedPath = "\\\\Node\\Wizard\\SV\\LoadedConfigString";
// Reported to listeners as "done 1 1 4 1": stereo mixer, stereo GEQ, and type 4 for three bands.
const char* const kFakeThreeWayChain =
    "PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,StereoMixer,NumInputs,2,NumOutputs,2,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,"
    "CLASS,TarvoxCrossover,Crossover,MonoSub,0,NumBands,3,NumSlots,2";
// Reported as "done 0 1 2 1": the mixer is not the stereo one, and two bands without a MonoSub
// property give type 2. NumSlots is left out too, so the printed lines show the fallbacks.
const char* const kFakeTwoWayChain =
    "PRESET,User,AUDIOPATH,CLASS,TarvoxMixer,MonoMixer,NumInputs,1,NumOutputs,1,CLASS,TarvoxGEQ,StereoGEQ,NumChans,2,"
    "CLASS,TarvoxCrossover,Crossover,NumBands,2";

// Stands in the controller manager's discovery list to count how often the client is started. The
// count lives in the test, so it can be read without keeping a pointer to this object; the
// referenced int has to outlive it.
class CountingDiscovery : public Junctra::ControllerManagerDiscovery {
public:
    explicit CountingDiscovery(int& startsSeen) : starts(startsSeen) {}
    void start(const OV2::PyxString& localAddress) override
    {
        EXPECT_EQ(localAddress, "127.0.0.1");
        ++starts;
    }
    void stop() override {}
    void process() override {}
    int& starts;
};

// Keeps the traces of a mailbox's controller manager. The mailboxes are locals of the tests and so
// are destroyed before the mutex and the list that their trace callback uses.
class ModelMailBoxOnFakeConsole : public ::testing::Test {
protected:
    void TearDown() override { Platform::resetHostSettings(); }

    // Counts traces that begin with the given text, as rfind with start 0 matches only at the
    // beginning. An empty text matches every trace and so gives their total.
    std::size_t traceCount(const std::string& start)
    {
        std::lock_guard<std::mutex> guard(traceMutex);
        std::size_t count = 0;
        for (const std::string& trace : traces)
            count += trace.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }
    // Call it before the first addListener, which starts the client, or the earliest traces are
    // lost. The callback captures the fixture and takes the same lock as traceCount, so a trace
    // can arrive while a test is counting.
    void recordTraces(ModelMailBox& mailbox)
    {
        mailbox.getControllerManager().trace = [this](const std::string& text) {
            std::lock_guard<std::mutex> guard(traceMutex);
            traces.push_back(text);
        };
    }

    std::mutex traceMutex;
    MailboxCalls traces;
};

TEST_F(ModelMailBoxOnFakeConsole, ReportsReachEveryListenerEntryAndARejectedStringIsDroppedAlone)
{
    FakeModelConsole fake;
    // Both variables have a value before the mailbox connects, so the first start and the first
    // done come without a pushed change.
    fake.addVariable(kFakeConfigPath, {kFakeThreeWayChain, 0, 0, kFakeThreeWayChain, {}});
    fake.addVariable(kFakeLoadedPath, {kFakeThreeWayChain, 0, 0, kFakeThreeWayChain, {}});
    ModelMailBox mailbox(Junctra::JunctraConsoleDevice::IPC_HOST, 19272);
    recordTraces(mailbox);
    RecordingModelListener twice;
    RecordingModelListener once;
    // Each addListener makes its own entry: the listener added twice hears every report twice, the
    // other one once.
    mailbox.addListener(&twice);
    mailbox.addListener(&once);
    mailbox.addListener(&twice);

    ::testing::internal::CaptureStdout();
    mailbox.startup();
    ASSERT_TRUE(eventually([&] { return twice.log.count("done 1 1 4 1") == 2; }));
    EXPECT_EQ(twice.log.all(), (MailboxCalls{"start", "start", "done 1 1 4 1", "done 1 1 4 1"}));
    EXPECT_EQ(once.log.all(), (MailboxCalls{"start", "done 1 1 4 1"}));

    // The same configuration string again is another start.
    fake.pushChange(kFakeConfigPath, kFakeThreeWayChain);
    ASSERT_TRUE(eventually([&] { return once.log.count("start") == 2; }));

    // A loaded string the parser rejects: reported, no done, the connection stays.
    fake.pushChange(kFakeLoadedPath, "PRESET,User,AUDIOPATH,CLASS,TarvoxCrossover,Crossover,NumBands,300");
    // Waiting for the trace shows that the bad string has been handled before the next one is
    // pushed. The valid string after it must still produce a done, over the same connection.
    ASSERT_TRUE(eventually([&] { return traceCount("EXCEPTION in deviceInputThread() : Error parsing config : ") == 1; }));
    fake.pushChange(kFakeLoadedPath, kFakeTwoWayChain);
    ASSERT_TRUE(eventually([&] { return once.log.count("done 0 1 2 1") == 1; }));
    EXPECT_EQ(once.log.all(), (MailboxCalls{"start", "done 1 1 4 1", "start", "done 0 1 2 1"}));

    // One removal takes every entry of the listener.
    mailbox.removeListener(&twice);
    fake.pushChange(kFakeConfigPath, kFakeTwoWayChain);
    ASSERT_TRUE(eventually([&] { return once.log.count("start") == 3; }));
    // Two entries heard two start reports, which makes 4. The third start reached only the other
    // listener.
    EXPECT_EQ(twice.log.count("start"), 4u);
    EXPECT_EQ(fake.channelConversations(), 1) << "one connection throughout";

    const std::string output = ::testing::internal::GetCapturedStdout();
    // The loaded report prints its chain and then the crossover lines, so the two parts have to
    // follow each other directly in the output.
    EXPECT_NE(output.find(std::string("Config changed : ") + kFakeThreeWayChain +
                          "\nCrossover : slots    : 2\nCrossover : bands    : 3\nCrossover : mono sub : 0\n"),
              std::string::npos)
        << output;
    // This chain gives neither NumSlots nor MonoSub, so 2 and 0 are printed as fallbacks.
    EXPECT_NE(output.find(std::string("Config changed : ") + kFakeTwoWayChain +
                          "\nCrossover : slots    : 2\nCrossover : bands    : 2\nCrossover : mono sub : 0\n"),
              std::string::npos)
        << output;
}

TEST_F(ModelMailBoxOnFakeConsole, HandlesAreAskedForOnTheModelHostWithTheirFlags)
{
    FakeModelConsole fake;
    ModelMailBox mailbox(Junctra::JunctraConsoleDevice::IPC_HOST, static_cast<uint32_t>(Platform::consolePort()));
    struct Case {
        const char* sv;
        bool polled;
        unsigned flags;
    };
    // The polled argument decides the flags of the handle: 7 when polled, 0 when not.
    const Case cases[] = {{"Band_1_Gain", true, 7}, {"Band_2_Gain", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sv);
        Junctra::NetPath path;
        // The node named here is deliberately not the model's. The mailbox has to send the request
        // to the model host anyway, which the checks after the loop confirm.
        path.setNode("ElsewhereHost").setVD("Preset").addObject("High Outputs PEQ").setSV(c.sv);
        const auto sv = mailbox.getSV(path, c.polled, OV2::PyxFloat32);
        ASSERT_NE(sv, nullptr);
        EXPECT_EQ(sv->getFlags(), c.flags);
        sv->requestValue(Junctra::SV_ASPECT_TEXT);
    }
    // Both went to the model host's device, over the fake's channel.
    Junctra::NetPath modelHost;
    modelHost.setNode(Junctra::JunctraConsoleDevice::IPC_HOST);
    EXPECT_TRUE(eventually([&] { return mailbox.getControllerManager().isConnected(modelHost); }));
    // Asking is asynchronous, so the fake's lines are searched until the request turns up. In the
    // searched text Preset follows the two leading backslashes directly, with no node name
    // between.
    EXPECT_TRUE(eventually([&] {
        for (const std::string& line : fake.lines())
            if (line.find("\\\\Preset\\High Outputs PEQ\\SV\\Band_2_Gain") != std::string::npos)
                return true;
        return false;
    })) << "the handle's request reached the fake";
    // A path made with this protocol value is refused with an exception instead of being
    // redirected to the model host.
    Junctra::NetPath other(static_cast<Junctra::NetPath::NP_PROTOCOL>(1));
    other.setVD("Preset");
    EXPECT_THROW(mailbox.getSV(other, false, OV2::PyxFloat32), OV2::OV2Exception);
}

TEST_F(ModelMailBoxOnFakeConsole, AReportWithoutAValidValueReachesNoListener)
{
    FakeModelConsole fake; // knows no configuration: the handle never gets a value
    ModelMailBox mailbox(Junctra::JunctraConsoleDevice::IPC_HOST, static_cast<uint32_t>(Platform::consolePort()));
    RecordingModelListener listener;
    // The first listener starts the client, which is why the connection can be waited for below
    // without a call to startup.
    mailbox.addListener(&listener);
    Junctra::NetPath path;
    path.setVD("Node").addObject("Wizard").setSV("LoadedConfigString");
    const auto sv = mailbox.getSV(path, false, OV2::PyxStringType);
    ASSERT_FALSE(sv->isCurrentValueValid(Junctra::SV_ASPECT_TEXT));
    // The channel's own lines are printed while it connects: let that end first,
    // so the capture holds only what the report itself prints.
    Junctra::NetPath modelHost;
    modelHost.setNode(Junctra::JunctraConsoleDevice::IPC_HOST);
    ASSERT_TRUE(eventually([&] { return mailbox.getControllerManager().isConnected(modelHost); }));
    ::testing::internal::CaptureStdout();
    // Both handlers are called directly with a handle that has no valid value. They must return
    // without printing or telling the listener, rather than pass on an empty configuration.
    mailbox.configSVChange(*sv, Junctra::SV_ASPECT_TEXT);
    mailbox.loadedConfigSVChange(*sv, Junctra::SV_ASPECT_TEXT);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(listener.log.all().empty());
}

// The link is up while the console device is connected: not before the
// first listener starts the client, not once the model is gone, and never
// without a model.
TEST_F(ModelMailBoxOnFakeConsole, TheLinkIsUpWhileTheConsoleIsConnected)
{
    FakeModelConsole::Options options;
    // Without the shared-memory channel the mailbox has to reach the fake through its port on
    // 127.0.0.1.
    options.channel = false;
    FakeModelConsole fake(options);
    Platform::setConsolePort(fake.port());
    EXPECT_FALSE(ModelMailBox("127.0.0.1", 0).LinkUp());
    ModelMailBox mailbox("127.0.0.1", static_cast<uint32_t>(fake.port()));
    EXPECT_FALSE(mailbox.LinkUp());
    RecordingModelListener listener;
    mailbox.addListener(&listener);
    mailbox.startup();
    // Checked without polling: the link is expected to be up by the time startup returns.
    EXPECT_TRUE(mailbox.LinkUp());
    // Logins are refused before the connections are dropped. In the other order the client could
    // log in again at once, and the link might not be seen down.
    fake.refuseLogins(true);
    fake.dropConnections();
    EXPECT_TRUE(eventually([&] { return !mailbox.LinkUp(); }));
    mailbox.removeListener(&listener);
}

TEST_F(ModelMailBoxOnFakeConsole, TheFirstListenerStartsTheClientOnce)
{
    int starts = 0;
    ModelMailBox mailbox(Junctra::JunctraConsoleDevice::IPC_HOST, static_cast<uint32_t>(Platform::consolePort()));
    // Added before the first listener, since a discovery that joins later would miss the start
    // being counted.
    mailbox.getControllerManager().addDiscovery(new CountingDiscovery(starts));
    RecordingModelListener first;
    RecordingModelListener second;
    mailbox.addListener(&first);
    EXPECT_EQ(starts, 1);
    mailbox.addListener(&second);
    // One listener is still registered here, so adding the first one again is not a first listener
    // and starts nothing.
    mailbox.removeListener(&first);
    mailbox.addListener(&first);
    EXPECT_EQ(starts, 1);
    // A direct call starts the client again: the once-only rule belongs to addListener, not to
    // this method.
    mailbox.initSubscriptions();
    EXPECT_EQ(starts, 2);
}

} // namespace

namespace {

// Model port 0: the controller runs without the model. Whatever the menus
// ask for, no console device is made and the fake model hears nothing; the
// handles stay without a value.
TEST_F(ModelMailBoxOnFakeConsole, ModelPortZeroMakesNoDeviceAndSendsNothing)
{
    FakeModelConsole fake;
    ModelMailBox mailbox(Junctra::JunctraConsoleDevice::IPC_HOST, 0);
    recordTraces(mailbox); // a console device traces its start
    RecordingModelListener listener;
    mailbox.addListener(&listener);
    mailbox.startup(); // returns at once
    Junctra::NetPath path;
    path.setVD("Preset").addObject("Presets").setSV("Name_1");
    // Registered and removed by its address, so this object has to stay alive until removeCallback
    // has run.
    Junctra::GuiSVHandler handler = [](Junctra::GuiSV&, Junctra::SV_ASPECT_TYPE) {};
    struct Case {
        bool polled;
        OV2::PyxDataType type;
        unsigned flags;
    };
    // A handle without a model still carries the flags and data type it was asked for; only its
    // value is missing.
    const Case cases[] = {{false, OV2::PyxStringType, 0}, {true, OV2::PyxFloat32, 7}};
    for (const Case& c : cases) {
        const auto sv = mailbox.getSV(path, c.polled, c.type);
        ASSERT_NE(sv, nullptr);
        EXPECT_EQ(sv->getFlags(), c.flags);
        EXPECT_EQ(sv->getRawDataType(), c.type);
        sv->addCallback(&handler, Junctra::SV_ASPECT_TEXT);
        sv->requestValue(Junctra::SV_ASPECT_TEXT);
        // Setting and bumping are accepted without an error but leave no trace: the units read 0.0
        // afterwards, not 1.0 or 2.0.
        sv->setValue(Junctra::SV_ASPECT_UNITS, OV2::PyxValue(1.0));
        sv->bumpValue(Junctra::SV_ASPECT_UNITS, OV2::PyxValue(1.0));
        EXPECT_FALSE(sv->isCurrentValueValid(Junctra::SV_ASPECT_TEXT));
        EXPECT_EQ(sv->getCurrentValue(Junctra::SV_ASPECT_TEXT).toString(), "");
        EXPECT_EQ(sv->getCurrentValue(Junctra::SV_ASPECT_UNITS).get<double>(), 0.0);
        // One past the last aspect, so it is no valid aspect, yet reading it must give the empty
        // text and not fail.
        const auto unknownAspect = static_cast<Junctra::SV_ASPECT_TYPE>(Junctra::SV_ASPECT_COUNT);
        EXPECT_EQ(sv->getCurrentValue(unknownAspect).toString(), "") << "an unknown aspect reads as the text";
        sv->removeCallback(&handler, Junctra::SV_ASPECT_TEXT);
    }
    // Nothing reaches the model, not even a connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The empty prefix counts all traces, so a single one of any kind fails the test.
    EXPECT_EQ(0u, traceCount("")) << "no console device";
    EXPECT_EQ(fake.channelConversations(), 0);
    EXPECT_TRUE(fake.lines().empty());
    EXPECT_TRUE(listener.log.all().empty());
}

} // namespace
