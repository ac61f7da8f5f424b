// The crossover and delay menus against the model program (nodsp) through
// the recording console relay, with the XOver and Delay states' hooks
// played by the test driver and a configuration-done listener that maps
// the chain's layout as the mode does: the two-way layout's band list over
// the high page's preview, the low page editing band 2 in the model, the
// model's "LR 48" on the graph, holding XOVER, a layout switch closing the
// open page; the one-way layout's lone high page and its delay menu with
// the input page on "Back Line Delay", and a second console's output delay
// moving its speaker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "menus/blocks/CrossoverEditor.h"
#include "menus/blocks/DelayEditor.h"
#include "menus/wizard/WizardConfigParams.h"
#include "settings/HostSettings.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/support/ChainConfigStrings.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/ModelProgramRig.h"
#include "tests/xoverdelaymenu/XoverDelayRig.h"

using ControllerTest::eventually;
using XoverDelayTest::StateGuard;
using XoverDelayTest::XoverPath;

namespace {

// The main mode on each configuration done (console input thread, state
// mutex held): the first one initializes the menus; then the menus'
// configurations follow the chain's crossover layout and each menu is
// configured, the delay menu after the crossover menu.
class XoverConfigurationHooks : public IModelDriver::IListener {
public:
    explicit XoverConfigurationHooks(IModeEventHandler& modeHandler) : handler(modeHandler) {}
    virtual ~XoverConfigurationHooks() = default;
    void onReconfigStart() override {}
    void onReconfigDone(bool, bool, int crossoverType, bool) override
    {
        StateGuard guard(getStateMutex());
        if (!initialized) {
            _CrossoverMenu.initialize(&handler);
            _DelayMenu.initialize(&handler);
            initialized = true;
        }
        // The mode's record of the layout, then the menus' mappings of it.
        CrossoverConfig.value = static_cast<unsigned int>(crossoverType);
        CrossoverMenu::MapCrossoverConfig();
        DelayMenu::MapCrossoverConfig();
        _CrossoverMenu.reconfig(&handler);
        _DelayMenu.reconfig(&handler);
        lastLayout = crossoverType;
        ++done;
    }
    IModeEventHandler& handler;
    bool initialized = false;
    std::atomic<int> done{0};
    std::atomic<int> lastLayout{-1};
};

class XoverDelayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        XoverDelayTest::UnbindXoverDelayMenus();
        model.useInThisProcess();
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        relay = std::make_unique<ControllerTest::ConsoleRelay>(model.consolePort());
        Platform::setConsolePort(relay->port());
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(Platform::consolePort()));
        publishModelDriver(mailbox);
        mailbox->addListener(&hooks);
        mailbox->startup();
        second = std::make_unique<GeqMenuTest::GeqRawConsole>(model.consolePort());
        ASSERT_TRUE(second->LoggedIn());
        ASSERT_TRUE(eventually([&] { return hooks.done.load() > 0; }, std::chrono::seconds(60))) << model.log();
    }
    void TearDown() override
    {
        second.reset();
        if (mailbox)
            mailbox->removeListener(&hooks);
        publishModelDriver(nullptr);
        mailbox.reset();
        relay.reset();
        model.stop();
        XoverDelayTest::UnbindXoverDelayMenus();
    }
    // Loads the chain of the layout into the model, waits for its
    // configuration done and for the bands it brings to be bound.
    bool SwitchChain(int crossoverType)
    {
        const int before = hooks.done.load();
        const std::string answer = second->Ask("set \"\\\\Node\\Wizard\\SV\\ConfigString\" \"" +
                                               ControllerTest::chainConfigString(true, crossoverType) + "\"");
        return !answer.empty() &&
               eventually([&] { return hooks.done.load() > before && hooks.lastLayout.load() == crossoverType; },
                          std::chrono::seconds(60)) &&
               eventually(
                   [] {
                       StateGuard guard(getStateMutex());
                       return !Band1HighPassType.Display().empty() && !Band1Polarity.Display().empty() &&
                              !DelayEnableHigh.Display().empty() && !DelayLengthPre.Display().empty();
                   },
                   std::chrono::seconds(30));
    }
    std::string ModelValue(std::string const& object, std::string const& sv)
    {
        return GeqMenuTest::GeqRawConsole::ValueOf(second->Ask("get \"" + XoverPath(object, sv) + "\""));
    }
    static CrossoverEditor* XoverPage() { return dynamic_cast<CrossoverEditor*>(_CrossoverMenu.TopEditor()); }
    static DelayEditor* DelayPage() { return dynamic_cast<DelayEditor*>(_DelayMenu.TopEditor()); }
    template <class F> static auto Locked(F&& f)
    {
        StateGuard guard(getStateMutex());
        return f();
    }

    ControllerTest::ModelProgramRig model{"xoverdelaymenu"};
    XoverDelayTest::XoverDelayStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CCrossoverMenu> xover{_CrossoverMenu, handler};
    BlockMenuTest::BlockMenuDriver<CDelayMenu> delay{_DelayMenu, handler};
    XoverConfigurationHooks hooks{handler};
    std::unique_ptr<ControllerTest::ConsoleRelay> relay;
    std::shared_ptr<ModelMailBox> mailbox;
    std::unique_ptr<GeqMenuTest::GeqRawConsole> second;
};

TEST_F(XoverDelayEndToEnd, TheTwoWayLayoutEditsBandTwoAsTheLowBand)
{
    ASSERT_TRUE(SwitchChain(2)) << model.log();
    xover.Enter();
    {
        const ControllerTest::LcdTextReader reader(xover.Draw());
        EXPECT_TRUE(reader.Find("HIGH BAND MENU", Font3x5Font).has_value());
        EXPECT_TRUE(reader.Find("LOW BAND MENU", Font3x5Font).has_value());
        EXPECT_FALSE(reader.Find("MID BAND MENU", Font3x5Font).has_value());
        // Around the list, the high page's preview: its title and tab.
        EXPECT_EQ("CROSSOVER MENU", reader.ReadAt(0, 0, Font5x8Font).text);
        const std::optional<ControllerTest::LcdTextReader::Run> tab = reader.Find("HIGH", Font3x5Font);
        ASSERT_TRUE(tab.has_value());
        EXPECT_EQ(126, tab->right);
    }
    EXPECT_EQ(1u, _CrossoverMenu.EditorCount());

    // SELECT on LOW opens its page.
    xover.Encoder(1, 40);
    EXPECT_EQ(0, xover.Select());
    ASSERT_NE(nullptr, XoverPage());
    EXPECT_EQ("LOW", Locked([] { return XoverPage()->TabTitle(); }));
    {
        const ControllerTest::LcdTextReader reader(xover.Draw());
        EXPECT_EQ("CROSSOVER MENU", reader.ReadAt(0, 0, Font5x8Font).text);
        EXPECT_TRUE(reader.Find("LOW", Font3x5Font).has_value());
    }

    // "LR 48", the model's last filter type, reaches the graph as code 12.
    const std::string typePath = XoverPath("Crossover", "Band_2_HPType");
    second->Ask("set \"" + typePath + "\" \"LR 48\"");
    ASSERT_TRUE(eventually([&] { return handler.CountOf("Band_2_HPType 11") >= 1; }))
        << ModelValue("Crossover", "Band_2_HPType");
    xover.Draw();
    EXPECT_EQ(12, Locked([] { return static_cast<int>(XoverPage()->Graph().GetBands()[1].highCutoffSlopeType); }));
    EXPECT_EQ(12, Locked([] { return static_cast<int>(XoverPage()->Graph().GetBands()[2].highCutoffSlopeType); }))
        << "the low band of this layout is band 2 in graph band 2 too";
    EXPECT_EQ(2, Locked([] { return XoverPage()->Graph().GetSelectedBand(); }));

    // "HP TYPE", three detents down: band 2's type three lower in the model.
    xover.Encoder(1, 40);
    EXPECT_EQ((std::vector<std::string>{"HP FREQUENCY|" + Locked([] { return Band2HighPassFreq.Display(); }),
                                        "[HP TYPE]|LR 48", "GAIN|" + Locked([] { return Band2Gain.Display(); })}),
              XoverDelayTest::XoverPageRows(xover.Draw(), 90));
    EXPECT_EQ(0, xover.Select());
    relay->clearLines();
    xover.Encoder(-3, 90);
    ASSERT_TRUE(eventually([&] { return handler.CountOf("Band_2_HPType 8") >= 1; }));
    EXPECT_EQ("LR 12", ModelValue("Crossover", "Band_2_HPType"));
    EXPECT_EQ(std::vector<std::string>{"bump \"" + typePath + "\\f\" \"-3\"\n"}, relay->linesWith("bump "));
    EXPECT_EQ("HP TYPE|[LR 12]", XoverDelayTest::XoverPageRows(xover.Draw(), 90)[1]);

    // Holding XOVER closes the low page and opens the next band: the high one.
    EXPECT_EQ(0, xover.BlockKeyHeld());
    ASSERT_NE(nullptr, XoverPage());
    EXPECT_EQ("HIGH", Locked([] { return XoverPage()->TabTitle(); }));
    EXPECT_EQ(2u, _CrossoverMenu.EditorCount());

    // A switch to the three-way layout closes the page; the next entry
    // shows the new list.
    ASSERT_TRUE(SwitchChain(4)) << model.log();
    EXPECT_EQ(1u, _CrossoverMenu.EditorCount());
    EXPECT_EQ(nullptr, XoverPage());
    xover.Exit();
    xover.Enter();
    {
        const ControllerTest::LcdTextReader reader(xover.Draw());
        EXPECT_TRUE(reader.Find("HIGH BAND MENU", Font3x5Font).has_value());
        EXPECT_TRUE(reader.Find("MID BAND MENU", Font3x5Font).has_value());
        EXPECT_TRUE(reader.Find("LOW BAND MENU", Font3x5Font).has_value());
    }
}

TEST_F(XoverDelayEndToEnd, TheOneWayLayoutHasTheHighPageAloneAndTwoDelays)
{
    ASSERT_TRUE(SwitchChain(0)) << model.log();
    xover.Enter();
    ASSERT_NE(nullptr, XoverPage());
    EXPECT_EQ("HIGH", Locked([] { return XoverPage()->TabTitle(); }));
    EXPECT_EQ(1, xover.Back());
    EXPECT_EQ(1u, _CrossoverMenu.EditorCount());

    delay.Enter();
    {
        const ControllerTest::LcdTextReader reader(delay.Draw());
        EXPECT_TRUE(reader.Find("INPUT DELAY MENU", Font3x5Font).has_value());
        EXPECT_TRUE(reader.Find("HIGH OUTPUT DELAY MENU", Font3x5Font).has_value());
        EXPECT_FALSE(reader.Find("LOW OUTPUT DELAY MENU", Font3x5Font).has_value());
        EXPECT_FALSE(reader.Find("MID OUTPUT DELAY MENU", Font3x5Font).has_value());
    }
    EXPECT_EQ(0, delay.Select());
    ASSERT_NE(nullptr, DelayPage());
    EXPECT_EQ("INPUT", Locked([] { return DelayPage()->TabTitle(); }));
    const std::string on = Locked([] { return DelayEnablePre.Display(); });
    const std::string length = Locked([] { return DelayLengthPre.Display(); });
    // The model's own texts of "Back Line Delay".
    EXPECT_EQ(CSVParam<int>::Uppercase(ModelValue("Back Line Delay", "Delay")), on);
    EXPECT_EQ(ModelValue("Back Line Delay", "Amount"), length);
    EXPECT_EQ((std::vector<std::string>{"[DELAY]|" + on, "LENGTH|" + length, "|"}),
              XoverDelayTest::XoverPageRows(delay.Draw(), 41));
    // Its length row edits the input delay.
    delay.Encoder(1, 40);
    EXPECT_EQ(0, delay.Select());
    relay->clearLines();
    delay.Encoder(2, 90);
    ASSERT_TRUE(eventually([&] { return !relay->linesWith("bump ").empty(); }));
    EXPECT_EQ(std::vector<std::string>{"bump \"" + XoverPath("Back Line Delay", "Amount") + "\\step\" \"2\"\n"},
              relay->linesWith("bump "));
    EXPECT_EQ(0, DelayPage()->Graph().GetSelectedBand());

    // A second console's high output delay moves its speaker, in percent of
    // the delay's range as the model gives it.
    EXPECT_EQ(0, delay.Back()); // editing ends
    EXPECT_EQ(0, delay.Back()); // the page closes
    EXPECT_EQ(1u, _DelayMenu.EditorCount());
    delay.Encoder(1, 40);
    EXPECT_EQ(0, delay.Select());
    ASSERT_NE(nullptr, DelayPage());
    EXPECT_EQ("HIGH", Locked([] { return DelayPage()->TabTitle(); }));
    const std::string amount = XoverPath("High Outputs Delay", "Amount");
    second->Ask("set \"" + amount + "\" \"0\"");
    ASSERT_TRUE(eventually([&] { return handler.CountOf("High length 0") >= 1; }));
    second->Ask("set \"" + amount + "\" \"5\"");
    const double percent =
        std::atof(GeqMenuTest::GeqRawConsole::ValueOf(second->Ask("get \"" + amount + "\\%\"")).c_str());
    EXPECT_GT(percent, 0.0);
    EXPECT_TRUE(eventually([&] {
        delay.Draw();
        return Locked([] { return DelayPage()->Graph().GetDelay(DelayGraph::BAND_HIGH); }) ==
               static_cast<float>(percent);
    })) << percent;
}

} // namespace
