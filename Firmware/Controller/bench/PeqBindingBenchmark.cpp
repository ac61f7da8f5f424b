// Time from the model's configuration-done report to the last of the PEQ
// menu's bindings answered (each proxy's value reported to the mode), with
// the model program (nodsp) over the shared-memory channel. Each round
// loads the chain of the next crossover layout; every layout binds all 168,
// of which the blocks its chain has answer (84 in layout 0, 126 in 1 and 2,
// all 168 in 3 and 4). Not a test.
// peq_binding_bench [rounds]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "menus/blocks/PEQMenu.h"
#include "menus/blocks/PEQMenuParams.h"
#include "modes/CModeEventHandler.h"
#include "modes/StateMutex.h"
#include "net/JunctraConsoleDevice.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/support/ChainConfigStrings.h"
#include "tests/support/ModelProgramRig.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the distinct parameters that have reported since the last reset.
class AnsweredCounter : public CModeEventHandler {
public:
    bool OnPeqEnableChange(unsigned int block, bool) override { return Count(0, block, 0); }
    bool OnPeqFlattenChange(unsigned int block, unsigned int) override { return Count(1, block, 0); }
    bool OnPeqTypeChange(unsigned int block, unsigned int band, unsigned int) override { return Count(2, block, band); }
    bool OnPeqFrequencyChange(unsigned int block, unsigned int band, float) override { return Count(3, block, band); }
    bool OnPeqGainChange(unsigned int block, unsigned int band, float) override { return Count(4, block, band); }
    bool OnPeqQChange(unsigned int block, unsigned int band, float) override { return Count(5, block, band); }
    bool OnPeqSlopeChange(unsigned int block, unsigned int band, unsigned int) override
    {
        return Count(6, block, band);
    }

    void Reset()
    {
        std::lock_guard<std::mutex> guard(lock);
        seen.clear();
        lastAt = Clock::time_point();
    }
    std::size_t Seen()
    {
        std::lock_guard<std::mutex> guard(lock);
        return seen.size();
    }
    Clock::time_point LastAt()
    {
        std::lock_guard<std::mutex> guard(lock);
        return lastAt;
    }

private:
    bool Count(unsigned int kind, unsigned int block, unsigned int band)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (seen.insert({kind, block, band}).second)
            lastAt = Clock::now();
        return true;
    }
    std::mutex lock;
    std::set<std::tuple<unsigned int, unsigned int, unsigned int>> seen;
    Clock::time_point lastAt;
};

// The configuration step of the main mode: initialize once, then reconfig.
class Hooks : public IModelDriver::IListener {
public:
    explicit Hooks(AnsweredCounter& counter) : handler(counter) {}
    virtual ~Hooks() = default;
    void onReconfigStart() override {}
    void onReconfigDone(bool, bool, int, bool) override
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        handler.Reset();
        doneAt = Clock::now();
        if (!initialized) {
            _PEQMenu.initialize(&handler);
            initialized = true;
        }
        _PEQMenu.reconfig(&handler);
        ++done;
    }
    AnsweredCounter& handler;
    bool initialized = false;
    Clock::time_point doneAt;
    std::atomic<int> done{0};
};

bool WaitFor(std::function<bool()> const& condition, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    ControllerTest::ModelProgramRig model("peqbench");
    model.useInThisProcess();
    if (!model.start() || !model.waitUntilReady()) {
        std::fprintf(stderr, "the model did not start:\n%s\n", model.log().c_str());
        return 1;
    }
    AnsweredCounter counter;
    Hooks hooks(counter);
    auto mailbox = std::make_shared<ModelMailBox>(Junctra::JunctraConsoleDevice::IPC_HOST,
                                                  static_cast<uint32_t>(Platform::consolePort()));
    publishModelDriver(mailbox);
    mailbox->addListener(&hooks);
    mailbox->startup();

    // Round 0 is the start-up's own configuration: not timed.
    if (!WaitFor([&] { return hooks.done.load() > 0; }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "no configuration done\n");
        return 1;
    }
    std::vector<double> millis;
    std::vector<double> fullMillis;
    for (int round = 1; round <= rounds; ++round) {
        const int layout = round % 5;
        const std::size_t answering = 42u * (layout == 0 ? 2u : layout <= 2 ? 3u : 4u);
        const int before = hooks.done.load();
        {
            Junctra::NetPath path(Junctra::NetPath::NP_CONSOLE);
            path.setVD("Node").addObject("Wizard").setSV("ConfigString");
            auto config = mailbox->getSV(path, false, OV2::PyxStringType);
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            config->setValue(Junctra::SV_ASPECT_TEXT,
                             OV2::PyxValue(OV2::PyxString(ControllerTest::chainConfigString(false, layout))));
        }
        if (!WaitFor([&] { return hooks.done.load() > before && counter.Seen() == answering; },
                     std::chrono::seconds(60))) {
            std::fprintf(stderr, "round %d: %zu of %zu bindings answered\n", round, counter.Seen(), answering);
            return 1;
        }
        const double ms = std::chrono::duration<double, std::milli>(counter.LastAt() - hooks.doneAt).count();
        millis.push_back(ms);
        if (answering == 168)
            fullMillis.push_back(ms);
    }
    mailbox->removeListener(&hooks);
    publishModelDriver(nullptr);
    std::sort(millis.begin(), millis.end());
    std::printf("PEQ bindings answered after configuration done (%d rounds, shared-memory channel): "
                "median %.1f ms, min %.1f ms, max %.1f ms\n",
                rounds, millis[millis.size() / 2], millis.front(), millis.back());
    if (!fullMillis.empty()) {
        std::sort(fullMillis.begin(), fullMillis.end());
        std::printf("  layouts with all four blocks (168 answered, %zu rounds): median %.1f ms, max %.1f ms\n",
                    fullMillis.size(), fullMillis[fullMillis.size() / 2], fullMillis.back());
    }
    return 0;
}
