// Set round trips per second of one GuiSV against the fake model console of
// the test rigs, over the shared-memory channel and over TCP: each set waits
// for its answer to come back through the GuiSV's callback before the next.
// Not a test. controller_console_bench [round trips per transport]

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/FakeModelConsole.h"
#include "net/ControllerManager.h"
#include "net/GuiSVCallback.h"
#include "net/JunctraConsoleDevice.h"
#include "settings/HostSettings.h"

using namespace Junctra;

namespace {

const char* const kGainPath = "\\\\VD\\Obj\\SV\\Gain";

double roundTrips(ControllerManager& manager, const std::string& host, int count)
{
    NetPath path;
    path.parse(kGainPath, NetPath::NP_CONSOLE, false);
    path.setNode(host);
    auto gain = manager.getSV(path, 0, OV2::PyxFloat32);
    std::mutex mutex;
    std::condition_variable answered;
    std::string last;
    GuiSVCallback callback;
    callback.create(gain, [&](GuiSV& sv, SV_ASPECT_TYPE) {
        std::lock_guard<std::mutex> guard(mutex);
        last = sv.getCurrentValue(SV_ASPECT_TEXT).toString();
        answered.notify_all();
    });
    callback.subscribe(SV_ASPECT_TEXT);
    NetPath node;
    node.setNode(host);
    while (!manager.isConnected(node))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= count; ++i) {
        const std::string value = std::to_string(i);
        gain->setValue(SV_ASPECT_TEXT, OV2::PyxValue(OV2::PyxString(value)));
        std::unique_lock<std::mutex> lock(mutex);
        if (!answered.wait_for(lock, std::chrono::seconds(10), [&] { return last == value; })) {
            std::fprintf(stderr, "no answer for set %d over %s\n", i, host.c_str());
            std::exit(1);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    callback.destroy();
    return count / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    ControllerTest::FakeModelConsole fake;
    fake.addVariable(kGainPath, {"0", 0, 0, "0", {}});
    Platform::setConsolePort(fake.port());
    ControllerManager manager(nullptr);
    const double channel = roundTrips(manager, JunctraConsoleDevice::IPC_HOST, count);
    const double tcp = roundTrips(manager, "127.0.0.1", count);
    std::printf("set round trips per second over the channel: %.0f\n", channel);
    std::printf("set round trips per second over TCP: %.0f\n", tcp);
    manager.reset();
    return 0;
}
