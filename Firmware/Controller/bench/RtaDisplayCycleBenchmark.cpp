// Times one display cycle of the main mode's RTA state, as its display
// thread runs it every 50 ms: the redraw (the title, the analyser with all 31
// bands moving, the RTA menu) and the flush to the LCD (the simulated LCD and
// the mirror). The mode runs over the recording fake model console,
// configured for the shipped three-band chain; before each cycle the analyser
// takes a new all-bands text, as the model sends it. Not a test:
// main_mode_rta_benchmark [cycles]. Target: under 5 ms per cycle.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "menus/utility/UtilityParams.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/MainMode.h"
#include "modes/StateMutex.h"
#include "settings/HostSettings.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/PublishedFakes.h"

namespace {

// Levels that move every cycle, with peaks that rise and fall.
std::string AllBandsText(int cycle)
{
    std::string text;
    for (int band = 0; band < 31; ++band) {
        const int level = -60 + (cycle * 7 + band * 13) % 60;
        text += (band == 0 ? "" : " ") + std::to_string(level) + ".5";
    }
    return text;
}

int Run(int cycles)
{
    ControllerTest::LcdSingletonRig::Get();
    publishModelDriver(nullptr);
    ControllerTest::PublishedFakes fakes{ControllerTest::PublishedFakes::Parts{true, true, false, true}};
    MenuTest::ProxyRig rig;
    InitializeUtilityParams();
    InitializeWizardConfigParams();
    FrontPanelLockout.max = 3;
    FrontPanelLockout.value = 0;
    auto mode = std::make_unique<MainMode>();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mode->OnConfigurationChangeStart();
        mode->OnConfigurationChangeDone(true, true, 4, false);
    }
    mode->setCMainState(CMain::Home);
    mode->OnRTAKey(KEY_PRESS, 0);
    mode->OnRTAKey(KEY_RELEASE, 0);
    if (mode->getCMainState() != CMain::RTA) {
        std::fprintf(stderr, "the RTA state did not open\n");
        return 1;
    }
    std::vector<double> spent;
    spent.reserve(static_cast<std::size_t>(cycles));
    const int framesBefore = ControllerTest::LcdSingletonRig::Get().FramesSent();
    for (int cycle = -50; cycle < cycles; ++cycle) { // 50 cycles to warm up
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            mode->OnAllRtaMetersChange(AllBandsText(cycle));
        }
        const auto start = std::chrono::steady_clock::now();
        mode->SetDisplayDirty();
        mode->DisplayCycle();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (cycle >= 0)
            spent.push_back(took.count());
    }
    // Every cycle must have drawn and flushed a frame, or nothing was timed.
    const int frames = ControllerTest::LcdSingletonRig::Get().FramesSent() - framesBefore;
    const bool shown = ControllerTest::LcdTextReader(ControllerTest::LcdSingletonRig::Get().LastFrame())
                           .Find("RTA MENU", Font5x8Font)
                           .has_value();
    mode->CleanUp();
    mode.reset();
    if (frames < cycles + 50 || !shown) {
        std::fprintf(stderr, "%d frames flushed for %d cycles; RTA MENU %s\n", frames, cycles + 50,
                     shown ? "shown" : "not shown");
        return 1;
    }

    std::sort(spent.begin(), spent.end());
    double total = 0;
    for (double s : spent)
        total += s;
    const auto at = [&](double share) { return spent[static_cast<std::size_t>(share * (spent.size() - 1))]; };
    std::printf("RTA state display cycle (redraw and flush), %d cycles:\n", cycles);
    std::printf("  mean %.1f us, median %.1f us, 99th percentile %.1f us, max %.1f us\n", total / spent.size(), at(0.5),
                at(0.99), spent.back());
    std::printf("target: under 5000 us per cycle (display cycle 50000 us)\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int cycles = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (cycles <= 0)
        cycles = 2000;
    // The mode's settings files go to a flash root of the benchmark's own.
    char folder[] = "/tmp/main-mode-rta-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return 1;
    Platform::setFlashRoot(folder);
    const int status = Run(cycles);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
