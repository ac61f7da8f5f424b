// The console client against the real model program (nodsp) on its own
// flash root, free ports and shared-memory prefix: the wizard's loaded
// configuration string, a numeric SV set from the controller, the same over
// TCP with the default login, and the model ended and restarted.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleClientRig.h"
#include "tests/support/FakeModelConsole.h"
#include "tests/support/ModelProgramRig.h"
#include "net/ControllerManager.h"
#include "net/GuiSVCallback.h"
#include "net/JunctraConsoleDevice.h"

using namespace Junctra;
using ControllerTest::eventually;
using ControllerTest::nodePath;
using ControllerTest::svOn;

namespace {

double processCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}



// Keeps the values a handler saw for each aspect.
class Seen {
public:
    explicit Seen(std::shared_ptr<GuiSV> sv, std::vector<SV_ASPECT_TYPE> aspects)
    {
        callback.create(std::move(sv), [this](GuiSV& gsv, SV_ASPECT_TYPE aspect) {
            std::lock_guard<std::mutex> guard(mutex);
            values.push_back(std::to_string(aspect) + "=" + gsv.getCurrentValue(aspect).toString());
            if (aspect == SV_ASPECT_ENABLED)
                enabled = gsv.getCurrentValue(aspect).get<uint8_t>();
            if (aspect == SV_ASPECT_EXISTS)
                exists = gsv.getCurrentValue(aspect).get<uint8_t>();
        });
        for (SV_ASPECT_TYPE aspect : aspects)
            callback.subscribe(aspect);
    }
    bool saw(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(mutex);
        return std::find(values.begin(), values.end(), entry) != values.end();
    }
    std::string first(SV_ASPECT_TYPE aspect)
    {
        std::lock_guard<std::mutex> guard(mutex);
        const std::string prefix = std::to_string(aspect) + "=";
        for (const std::string& value : values)
            if (value.rfind(prefix, 0) == 0)
                return value.substr(prefix.size());
        return {};
    }

    std::mutex mutex;
    std::vector<std::string> values;
    std::atomic<int> enabled{-1};
    std::atomic<int> exists{-1};
    // Last, so it goes first: the handler writes the above until then.
    GuiSVCallback callback;
};

class ModelConsoleEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.useInThisProcess(); // no controller login file there: the default login
        manager.trace = [this](const std::string& text) {
            std::lock_guard<std::mutex> guard(traceMutex);
            traces.push_back(text);
        };
    }
    void TearDown() override { manager.reset(); }

    void startModel()
    {
        ASSERT_TRUE(model.start());
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
    }
    std::size_t traceCount(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(traceMutex);
        return static_cast<std::size_t>(std::count(traces.begin(), traces.end(), text));
    }

    // Checks the configuration string and a set that comes back, on one host.
    void checkHost(const std::string& host)
    {
        auto config = manager.getSV(svOn(host, "\\\\Node\\Wizard\\SV\\LoadedConfigString"), GUISV_REPORT_ALWAYS,
                                    OV2::PyxStringType);
        Seen configSeen(config, {SV_ASPECT_TEXT});
        ASSERT_TRUE(eventually([&] { return !configSeen.first(SV_ASPECT_TEXT).empty(); }, std::chrono::seconds(60)))
            << "no configuration string from the model";
        EXPECT_EQ(0u, configSeen.first(SV_ASPECT_TEXT).rfind("PRESET,", 0)) << configSeen.first(SV_ASPECT_TEXT);
        EXPECT_TRUE(manager.isConnected(nodePath(host)));

        auto gain = manager.getSV(svOn(host, "\\\\Preset\\High Outputs PEQ\\SV\\Band_2_Gain"), 0, OV2::PyxFloat32);
        Seen gainSeen(gain, {SV_ASPECT_TEXT, SV_ASPECT_UNITS});
        ASSERT_TRUE(eventually([&] { return gainSeen.saw("0=0.0dB"); }));
        gain->setValue(SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("-4.5")));
        EXPECT_TRUE(eventually([&] { return gainSeen.saw("0=-4.5dB"); })) << "the set comes back through the callbacks";
        EXPECT_TRUE(eventually([&] { return gain->getCurrentValue(SV_ASPECT_UNITS).toDouble() == -4.5; }));
    }

    ControllerTest::ModelProgramRig model{"model"};
    ControllerManager manager{nullptr};
    std::mutex traceMutex;
    std::vector<std::string> traces;
};

} // namespace

TEST_F(ModelConsoleEndToEnd, OverTheChannel)
{
    startModel();
    checkHost(JunctraConsoleDevice::IPC_HOST);
}

TEST_F(ModelConsoleEndToEnd, OverTcpWithTheDefaultLogin)
{
    startModel();
    checkHost("127.0.0.1");
}

TEST_F(ModelConsoleEndToEnd, TheModelEndsAndReturnsAndTheSubscriptionsWithIt)
{
    startModel();
    const std::string host = JunctraConsoleDevice::IPC_HOST;
    auto name = manager.getSV(svOn(host, "\\\\Node\\SV\\DeviceName"), 0, OV2::PyxStringType);
    Seen seen(name, {SV_ASPECT_TEXT});
    ASSERT_TRUE(eventually([&] { return seen.enabled == 1 && seen.exists == 1; }, std::chrono::seconds(60)));
    const std::size_t retriesBefore = traceCount("Retrying connection\n");

    auto shutdown = manager.getSV(svOn(host, "\\\\Node\\SV\\Shutdown"), 0, NO_PYX_DATA_TYPE);
    shutdown->setValue(SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString("Yes")));
    const auto ended = model.waitForEnd();
    ASSERT_TRUE(ended.has_value()) << model.log();
    EXPECT_TRUE(WIFEXITED(*ended)) << *ended;
    EXPECT_TRUE(eventually([&] { return seen.enabled == 0 && seen.exists == 0; }));
    EXPECT_FALSE(manager.isConnected(nodePath(host)));

    // While the model is away the device retries after its pauses only.
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double cpu = processCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const std::size_t attempts = traceCount("Retrying connection\n") - retriesBefore;
    RecordProperty("attempts_while_absent", static_cast<int>(attempts));
    RecordProperty("cpu_permille_while_absent", static_cast<int>(1000 * cpu / wall));
    EXPECT_LE(attempts, 8u) << "a handful of attempts in 3 s";
    EXPECT_GE(attempts, 2u);
    // A retry loop that spins takes a whole core; the bound is loose so a
    // loaded machine (and the sanitizers' own threads) cannot reach it. The
    // idle figure itself is a benchmark's to give.
    EXPECT_LT(cpu / wall, 0.2) << "cpu " << cpu << " s in " << wall << " s";

    startModel();
    EXPECT_TRUE(eventually([&] { return seen.enabled == 1 && seen.exists == 1; }, std::chrono::seconds(60)))
        << "subscribed again after the model returned";
    EXPECT_TRUE(manager.isConnected(nodePath(host)));
}
