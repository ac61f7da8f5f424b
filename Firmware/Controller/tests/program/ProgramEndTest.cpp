// The end of the controller program, run in this process beside the model
// program and the simulated panel.
//
// While the sales banner shows: the banner stops with the main mode, and as
// it stops it puts the panel's LEDs back through the main mode's DisplayUI,
// which mirrors them to the view outbox: the outbox has to outlive the
// supervisor and its modes. The loop is ended at a few moments of the show:
// in its first meter sweep and in the scene's wait.
//
// A key in the end's last moments: the supervisor goes before the front-panel
// driver stops, so the driver has to be without a listener by then.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontpanel/FrontPanelIds.h"
#include "frontpanel/FrontPanelMailBox.h"
#include "lcd/LcdDisplay.h"
#include "modes/BannerSwitch.h"
#include "modes/MainMode.h"
#include "modes/StateMutex.h"
#include "process/ProcessObjects.h"
#include "program/ControllerProgram.h"
#include "program/PowerUpCommands.h"
#include "settings/HostSettings.h"
#include "sim/panel/SimulatedPanel.h"
#include "tests/frontpanel/PanelTestSupport.h"
#include "tests/program/FrontPanelSession.h"
#include "tests/support/ModelProgramRig.h"
#include "viewserver/ViewOutbox.h"
#include "widgets/SalesBanner.h"

namespace {

using ProgramTest::Within;

// What reached the view outbox's sink, and whether the supervisor was already
// withdrawn when it came.
struct MirrorRecord {
    std::mutex mutex;
    std::vector<std::string> linesAfterSupervisor;

    void take(const std::string& line)
    {
        if (getSupervisor() != nullptr)
            return;
        std::lock_guard<std::mutex> guard(mutex);
        linesAfterSupervisor.push_back(line);
    }
    bool hasAfterSupervisor(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (const std::string& taken : linesAfterSupervisor)
            if (taken == line)
                return true;
        return false;
    }
};

// A moment of the show at which the main loop ends.
struct Moment {
    const char* name;
    std::chrono::milliseconds intoTheShow;
};
void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }
// The first sweep of the meters takes about 200 ms; the scene then waits.
const Moment kMoments[] = {{"InTheFirstMeterSweep", std::chrono::milliseconds(0)},
                           {"InTheScenesWait", std::chrono::milliseconds(600)}};

// The controller program on its own thread, until the test ends its main
// loop.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.useInThisProcess();
        Platform::setLcdMirrorPort(0);
        LcdDisplay::getInstance().Start();
        Platform::setPanelSerialDevice(panel.devicePath());
        ASSERT_TRUE(model.start()) << model.log();
    }
    void TearDown() override
    {
        running = false;
        if (runner.joinable())
            runner.join();
    }

    void StartProgram()
    {
        ControllerProgram::Timing timing = ControllerProgram::realTiming();
        timing.keepRunning = [this] { return running.load(); };
        program = std::make_unique<ControllerProgram>(commands, std::move(timing), programOutput);
        // The view server on a port of the system's choice, the model on the
        // rig's console port.
        modelPort = std::to_string(model.consolePort());
        arguments = {"Pelko_Controller", "127.0.0.1", "0", "JunctraIPC", modelPort.c_str()};
        runner = std::thread([this] { status = program->Run(static_cast<int>(arguments.size()), arguments.data()); });
    }
    // Ends the main loop and waits for the program's end.
    int EndProgram()
    {
        running = false;
        runner.join();
        return status.load();
    }

    // The start is over: the main mode is up and has drawn.
    bool Started()
    {
        return Within(std::chrono::seconds(120), [] {
            MainMode* mode = getMainMode();
            return mode != nullptr && mode->Initialized() && getViewOutboxObject() != nullptr;
        });
    }

    ControllerTest::ModelProgramRig model{"programend"};
    Platform::SimulatedPanel panel;
    PlatformPowerUpCommands commands;
    std::ostringstream programOutput;
    std::atomic<bool> running{true};
    std::atomic<int> status{-1};
    std::unique_ptr<ControllerProgram> program;
    std::string modelPort;
    std::vector<const char*> arguments;
    std::thread runner;
};

class ProgramEnd : public ProgramRun, public ::testing::WithParamInterface<Moment> {
protected:
    static bool BannerShowing()
    {
        const std::shared_ptr<SalesBanner> banner = MainMode::_banner;
        return banner && banner->Running();
    }
};

TEST_P(ProgramEnd, TheSalesBannerShowingAtTheEndPutsTheLedsBackThroughTheViewOutbox)
{
    StartProgram();
    ASSERT_TRUE(Started()) << programOutput.str();
    // No remote view connects here: the sink stays the test's.
    auto record = std::make_shared<MirrorRecord>();
    getViewOutboxObject()->setViewOutbox([record](std::string line) { record->take(line); });
    {
        // As the utility menu's SALES BANNER does when it is switched on.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        SwitchSalesBanner(true, true);
    }
    ASSERT_TRUE(Within(std::chrono::seconds(30), [] { return BannerShowing(); }));
    std::this_thread::sleep_for(GetParam().intoTheShow);

    EXPECT_EQ(0, EndProgram());
    // The banner's end cleared the LEDs in the mirror while the modes were
    // ending, with the outbox still there.
    EXPECT_TRUE(record->hasAfterSupervisor(*ViewOutbox::buildBlankAllLEDString()));
    EXPECT_EQ(nullptr, getViewOutboxObject());
    EXPECT_EQ(nullptr, MainMode::_banner);
}

INSTANTIATE_TEST_SUITE_P(Moments, ProgramEnd, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& moment) { return std::string(moment.param.name); });

// The supervisor goes a few milliseconds before the front-panel driver
// stops; a key that comes then must reach no listener, as the supervisor
// left as one would be called after it was freed. The test holds the driver
// past the program's end, so that those moments last as long as it needs: a
// press then is taken by the key machine and waits there for a listener.
TEST_F(ProgramRun, AKeyInTheEndsLastMomentsReachesNoListener)
{
    constexpr KEY_ID kKey = KEY_RECALL;
    StartProgram();
    ASSERT_TRUE(Started()) << programOutput.str();
    // Declared before the driver, which may call it up to its end.
    RecordingPanelListener recorder;
    const std::shared_ptr<FrontPanelMailBox> driver =
        std::dynamic_pointer_cast<FrontPanelMailBox>(getFrontPanelDriver());
    ASSERT_NE(nullptr, driver);
    ASSERT_EQ(0, EndProgram()) << programOutput.str();

    panel.press(kKey);
    ASSERT_TRUE(Within(std::chrono::seconds(60), [&] { return driver->getKeyState(kKey) == KEY_PRESS; }))
        << "the press never reached the key machine";
    // The tick that took the press woke the delivery: a listener left set
    // would be called now (the freed supervisor, which AddressSanitizer
    // reports as it happens).
    EXPECT_FALSE(driver->waitForDelivery(std::chrono::seconds(2)))
        << "the press was handed to the listener the program left set";

    // The press waited for a listener: the next one takes it, then the
    // release, and leaves the process-wide key machine with nothing waiting.
    driver->SetFrontPanelMailBoxListener(&recorder);
    ASSERT_TRUE(Within(std::chrono::seconds(60), [&] { return !recorder.keyEvents().empty(); }))
        << "the press did not wait for the next listener";
    panel.release(kKey);
    EXPECT_TRUE(Within(std::chrono::seconds(60), [&] {
        const std::vector<KeyEventRecord> keys = recorder.keyEvents();
        return keys.back().key == kKey && keys.back().state == KEY_RELEASE;
    })) << "the release was not delivered";
    const std::vector<KeyEventRecord> keys = recorder.keyEvents();
    EXPECT_EQ(kKey, keys.front().key);
    EXPECT_EQ(KEY_PRESS, keys.front().state);
    driver->SetFrontPanelMailBoxListener(nullptr);
}

} // namespace
