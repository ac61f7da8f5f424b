// The RTA menu against the model program (nodsp) over its TCP console, with a
// relay between controller and model that records the lines the controller
// sends: the page as read off the LCD, an offset bump that reaches the model
// once and shows only after the model's report, the local hold, the next
// entry, a held RTA key; and a model that starts 3 s late after the graph
// settings were loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "menus/blocks/RTAEditor.h"
#include "menus/blocks/RTAMenu.h"
#include "menus/blocks/RTAMenuParams.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/ModelProgramRig.h"

using BlockMenuTest::BlockMenuDriver;
using BlockMenuTest::PageRows;
using BlockMenuTest::RecordStoringHandler;
using ControllerTest::eventually;

namespace {

// Runs the block menus' configuration hooks on each configuration done, as
// the main mode does (on the console input thread, state mutex held).
class ConfigurationHooks : public IModelDriver::IListener {
public:
    explicit ConfigurationHooks(BlockMenuDriver<CRTAMenu>& menuDriver) : driver(menuDriver) {}
    virtual ~ConfigurationHooks() = default;
    void onReconfigStart() override {}
    void onReconfigDone(bool, bool, int, bool) override
    {
        driver.ConfigurationDone();
        ++done;
    }
    BlockMenuDriver<CRTAMenu>& driver;
    std::atomic<int> done{0};
};

class RTAMenuEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        _RTAMenu.ClearEditorList();
        RtaGraphType.LoadSetting(std::nullopt);
        RtaGraphHold.LoadSetting(std::nullopt);
        model.useInThisProcess();
    }
    void TearDown() override
    {
        if (mailbox)
            mailbox->removeListener(&hooks);
        publishModelDriver(nullptr);
        mailbox.reset();
        relay.reset();
        model.stop();
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        svRtaRate.registration.destroy();
        svRtaGain.registration.destroy();
        svRtaSignalAmplitude.registration.destroy();
        svRtaSignalGenerator.registration.destroy();
        _RTAMenu.ClearEditorList();
        RtaGraphType.LoadSetting(std::nullopt);
        RtaGraphHold.LoadSetting(std::nullopt);
    }
    // The controller's console client through the relay, as the program
    // starts it: the mailbox published, its listener on, then connected.
    void ConnectController()
    {
        relay = std::make_unique<ControllerTest::ConsoleRelay>(model.consolePort());
        Platform::setConsolePort(relay->port());
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", 0);
        publishModelDriver(mailbox);
        mailbox->addListener(&hooks);
        mailbox->startup();
    }
    // Waits for the first configuration done and the model's four RTA values
    // with their texts.
    bool MenuBound()
    {
        return eventually(
            [&] {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                return hooks.done.load() > 0 && !RtaGain.Display().empty() && !RtaRate.Display().empty() &&
                       RtaRate.Display(static_cast<eRate>(1)) != "EMPTY";
            },
            std::chrono::seconds(60));
    }
    static std::string GainText()
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return RtaGain.Display();
    }

    ControllerTest::ModelProgramRig model{"blockmenus"};
    RecordStoringHandler handler;
    BlockMenuDriver<CRTAMenu> driver{_RTAMenu, handler};
    ConfigurationHooks hooks{driver};
    std::unique_ptr<ControllerTest::ConsoleRelay> relay;
    std::shared_ptr<ModelMailBox> mailbox;
};

} // namespace

TEST_F(RTAMenuEndToEnd, OffsetGoesThroughTheModelAndTheLocalSettingsStayHere)
{
    ASSERT_TRUE(model.start()) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ConnectController();
    ASSERT_TRUE(MenuBound()) << model.log();

    driver.Enter();
    const std::string gain = GainText();
    const ControllerTest::LcdFrame first = driver.Draw();
    EXPECT_EQ((std::vector<std::string>{"[RATE]|" + [] {
                                            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                                            return RtaRate.Display();
                                        }(),
                                        "GRAPH OFFSET|" + gain}),
              PageRows(first));
    EXPECT_FALSE(first.Pixel(8, 8)) << "the bar starts at x 8";
    EXPECT_FALSE(first.Pixel(85, 8)) << "and ends at x 85";
    EXPECT_TRUE(first.Pixel(86, 8));

    // SELECT on "GRAPH OFFSET", then one report of three detents down.
    EXPECT_EQ(1, driver.Encoder(1, 40));
    EXPECT_EQ(0, driver.Select());
    relay->clearLines();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(1, driver.Encoder(-3, 30));
        EXPECT_EQ(gain, RtaGain.Display()) << "nothing changes before the model reports";
    }
    EXPECT_TRUE(eventually([&] { return !relay->linesWith("bump ").empty(); }));
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return RtaGain.value == -1.5f && RtaGain.GetValue() == -1.5f && RtaGain.Display() != gain;
    })) << GainText();
    const std::vector<std::string> bumps = relay->linesWith("bump ");
    ASSERT_EQ(1u, bumps.size()) << "one report, one bump";
    EXPECT_NE(std::string::npos, bumps[0].find("RTA\\SV\\Gain\\f\" \"-1.5\"")) << bumps[0];
    const std::string newGain = GainText();
    EXPECT_EQ((std::vector<std::string>{"RATE|" + [] {
                                            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                                            return RtaRate.Display();
                                        }(),
                                        "GRAPH OFFSET|[" + newGain + "]"}),
              PageRows(driver.Draw()));

    // "GRAPH HOLD" + 1 is the controller's own: shown at once, nothing sent.
    EXPECT_EQ(0, driver.Select());
    driver.Encoder(2, 40);
    EXPECT_EQ(0, driver.Select());
    relay->clearLines();
    driver.Encoder(1, 40);
    const std::vector<std::string> holdRows = PageRows(driver.Draw());
    EXPECT_EQ((std::vector<std::string>{"GRAPH TYPE|OPT1", "GRAPH HOLD|[1.0 sec]"}), holdRows);
    EXPECT_TRUE(relay->linesWith("bump ").empty());
    EXPECT_TRUE(relay->linesWith("set ").empty());

    // Leaving and entering again shows the same row and mode; a held RTA key
    // answers 1 and changes nothing.
    driver.Exit();
    driver.Enter();
    EXPECT_EQ(holdRows, PageRows(driver.Draw()));
    EXPECT_EQ(1, driver.BlockKeyHeld());
    EXPECT_EQ(holdRows, PageRows(driver.Draw()));
    EXPECT_EQ(1u, _RTAMenu.EditorCount());
}

TEST_F(RTAMenuEndToEnd, AModelThreeSecondsLateKeepsTheLoadedGraphSettings)
{
    // The start-up wait gave up and the settings file was read first.
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        RtaGraphType.LoadSetting(3);
        RtaGraphHold.LoadSetting(2.5f);
    }
    std::thread lateStart([this] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        model.start();
    });
    ConnectController();
    lateStart.join();
    ASSERT_TRUE(MenuBound()) << model.log();
    driver.Enter();
    driver.Encoder(3, 40);
    EXPECT_EQ((std::vector<std::string>{"GRAPH TYPE|OPT4", "[GRAPH HOLD]|2.5 sec"}), PageRows(driver.Draw()));
    EXPECT_EQ(1, hooks.done.load()) << "one configuration done, one initialize";
}
