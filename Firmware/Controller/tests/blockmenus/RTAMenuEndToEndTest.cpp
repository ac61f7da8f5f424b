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
#include "tests/support/ChainConfigStrings.h"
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
    void onReconfigDone(bool, bool stereoGeq, int crossoverType, bool) override
    {
        driver.ConfigurationDone();
        lastLayout = (stereoGeq ? 10 : 0) + crossoverType;
        ++done;
    }
    BlockMenuDriver<CRTAMenu>& driver;
    std::atomic<int> done{0};
    // 10 for a stereo GEQ plus the crossover layout, of the last one done.
    std::atomic<int> lastLayout{-1};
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
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(Platform::consolePort()));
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
    // Loads the chain of the layout into the model, as the setup wizard's
    // apply does, and waits for its configuration done.
    bool SwitchChain(bool stereoGeq, int crossoverType)
    {
        Junctra::NetPath path(Junctra::NetPath::NP_CONSOLE);
        path.setVD("Node").addObject("Wizard").setSV("ConfigString");
        std::shared_ptr<Junctra::GuiSV> config = mailbox->getSV(path, false, OV2::PyxStringType);
        const int before = hooks.done.load();
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            config->setValue(Junctra::SV_ASPECT_TEXT,
                             OV2::PyxValue(OV2::PyxString(ControllerTest::chainConfigString(stereoGeq, crossoverType))));
        }
        const int wanted = (stereoGeq ? 10 : 0) + crossoverType;
        return eventually([&] { return hooks.done.load() > before && hooks.lastLayout.load() == wanted; },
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
    // The controller connects first: to ports the rig holds for the model.
    model.reservePorts();
    std::thread lateStart([this] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        model.start();
        model.waitUntilReady();
    });
    ConnectController();
    lateStart.join();
    ASSERT_TRUE(MenuBound()) << model.log();
    driver.Enter();
    driver.Encoder(3, 40);
    EXPECT_EQ((std::vector<std::string>{"GRAPH TYPE|OPT4", "[GRAPH HOLD]|2.5 sec"}), PageRows(driver.Draw()));
    EXPECT_EQ(1, hooks.done.load()) << "one configuration done, one initialize";
}

// The shipped chain has a stereo GEQ: binding the left GEQ's state variable
// (as the GEQ menu binds every side in every layout) neither throws nor
// keeps the console client asking again, and the bindings after it work.
TEST_F(RTAMenuEndToEnd, ABindingTheChainLacksReadsZeroAndStopsNothing)
{
    ASSERT_TRUE(model.start()) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ConnectController();
    ASSERT_TRUE(MenuBound()) << model.log();

    CSVParam<float> missing;
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_NO_THROW(missing.create("Preset", "LeftGEQ", "GraphicEQ", false, [](float) { return true; },
                                       Junctra::SV_ASPECT_UNITS));
        // Then the RTA's own bindings again, after it.
        _RTAMenu.reconfig(&handler);
    }
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return RtaGain.Display() == "0.0dB" && RtaRate.Display(static_cast<eRate>(1)) != "EMPTY";
    })) << GainText();
    const std::size_t asked = relay->linesWith("LeftGEQ").size();
    EXPECT_GE(asked, 1u);
    // Another round trip through the model: the missing path is not asked
    // again meanwhile.
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        RtaGain.SetValue(2.0f, SV_ASPECT_OWN);
    }
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return RtaGain.GetValue() == 2.0f;
    }));
    EXPECT_EQ(asked, relay->linesWith("LeftGEQ").size()) << relay->linesWith("LeftGEQ").back();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        EXPECT_EQ(0.0f, missing.GetValue(false));
    }

    // A dual-mono chain has the left GEQ: the next binding finds it.
    ASSERT_TRUE(SwitchChain(false, 2)) << model.log();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        missing.create("Preset", "LeftGEQ", "GraphicEQ", false, [](float) { return true; }, Junctra::SV_ASPECT_UNITS);
    }
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return missing.GetValue(false) == 1.0f;
    }));
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    missing.registration.destroy();
}

// The layouts the block menus' tests switch between, each reported back
// as the configuration done of its GEQ and crossover layout; the RTA menu
// stays bound through every switch.
TEST_F(RTAMenuEndToEnd, TheChainSwitchesThroughEachLayout)
{
    ASSERT_TRUE(model.start()) << model.log();
    ASSERT_TRUE(model.waitUntilReady()) << model.log();
    ConnectController();
    ASSERT_TRUE(MenuBound()) << model.log();
    const std::pair<bool, int> layouts[] = {{false, 0}, {true, 1}, {false, 3}, {true, 2}, {false, 4}, {true, 4}};
    for (auto const& [stereoGeq, crossover] : layouts) {
        SCOPED_TRACE(std::to_string(stereoGeq) + "/" + std::to_string(crossover));
        ASSERT_TRUE(SwitchChain(stereoGeq, crossover)) << model.log();
    }
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        RtaGain.SetValue(-6.0f, SV_ASPECT_OWN);
    }
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return RtaGain.value == -6.0f;
    })) << "the RTA's bindings follow the new chain";
    EXPECT_EQ(1u, _RTAMenu.EditorCount());
}
