// The GEQ menu against the model program (nodsp) through the recording
// console relay, with the block's state hooks played by the test driver:
// the stereo page as read off the LCD, a band bumped slowly and fast as a
// second console's bumps would, a second console's set shown without a
// key, and a switch to dual mono while the page is open (the list root,
// the left page editing "LeftGEQ", the held GEQ key, BACK twice). Also the
// sides the chain lacks, read as 0 and asked for once, reached after each
// switch that brings them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mailbox/ModelMailBox.h"
#include "menus/blocks/GEQEditor.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/geqmenu/GEQMenuTestRig.h"
#include "tests/geqmenu/GeqRawConsole.h"
#include "tests/support/ChainConfigStrings.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/ModelProgramRig.h"

using ControllerTest::eventually;
using GeqMenuTest::GeqPath;
using GeqMenuTest::StateGuard;

namespace {

// The main mode on each configuration done (console input thread, state
// mutex held): the first one initializes every menu, then the mode's
// records are set (EqMenuConfig from the chain's GEQ), then each menu is
// configured.
class GeqConfigurationHooks : public IModelDriver::IListener {
public:
    explicit GeqConfigurationHooks(IModeEventHandler& modeHandler) : handler(modeHandler) {}
    virtual ~GeqConfigurationHooks() = default;
    void onReconfigStart() override {}
    void onReconfigDone(bool, bool stereoGeq, int crossoverType, bool) override
    {
        StateGuard guard(getStateMutex());
        if (!initialized) {
            _GEQMenu.initialize(&handler);
            initialized = true;
        }
        EqMenuConfig.value = static_cast<eEqMenuConfig>(stereoGeq ? 0 : 1);
        _GEQMenu.reconfig(&handler);
        lastLayout = (stereoGeq ? 10 : 0) + crossoverType;
        ++done;
    }
    IModeEventHandler& handler;
    bool initialized = false;
    std::atomic<int> done{0};
    std::atomic<int> lastLayout{-1};
};

class GeqMenuEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        GeqMenuTest::UnbindGeqMenu();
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
        GeqMenuTest::UnbindGeqMenu();
    }
    // Waits for the first configuration done and the bound side's texts.
    bool MenuBound(const char* object)
    {
        const GeqSide* side = nullptr;
        for (GeqSide const& s : kGeqSides)
            if (std::string(s.object) == object)
                side = &s;
        return eventually(
            [&] {
                StateGuard guard(getStateMutex());
                return hooks.done.load() > 0 && side->quickCurve->Display() == "FLAT" &&
                       side->gains->Display(30) == "0.0dB" && side->enable->Display() == "ON";
            },
            std::chrono::seconds(60));
    }
    // Loads the chain of the layout into the model and waits for its
    // configuration done.
    bool SwitchChain(bool stereoGeq, int crossoverType)
    {
        const int before = hooks.done.load();
        const std::string answer = second->Ask("set \"\\\\Node\\Wizard\\SV\\ConfigString\" \"" +
                                               ControllerTest::chainConfigString(stereoGeq, crossoverType) + "\"");
        const int wanted = (stereoGeq ? 10 : 0) + crossoverType;
        return !answer.empty() &&
               eventually([&] { return hooks.done.load() > before && hooks.lastLayout.load() == wanted; },
                          std::chrono::seconds(60));
    }
    std::string ModelValue(const char* object, const char* band)
    {
        return GeqMenuTest::GeqRawConsole::ValueOf(second->Ask("get \"" + GeqPath(object, band) + "\""));
    }
    static GEQEditor* TopPage() { return dynamic_cast<GEQEditor*>(_GEQMenu.TopEditor()); }
    template <class F> static auto Locked(F&& f)
    {
        StateGuard guard(getStateMutex());
        return f();
    }

    ControllerTest::ModelProgramRig model{"geqmenu"};
    GeqMenuTest::GeqStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CGEQMenu> driver{_GEQMenu, handler};
    GeqConfigurationHooks hooks{handler};
    std::unique_ptr<ControllerTest::ConsoleRelay> relay;
    std::shared_ptr<ModelMailBox> mailbox;
    std::unique_ptr<GeqMenuTest::GeqRawConsole> second;
};

TEST_F(GeqMenuEndToEnd, TheStereoPageEditsBandsAndFollowsTheModel)
{
    ASSERT_TRUE(MenuBound("StereoGEQ")) << model.log();
    driver.Enter();
    const std::string enableText = Locked([] { return StereoEqEnable.Display(); });
    const std::string curveText = Locked([] { return StereoQuickCurve.Display(); });
    const std::string bandText = Locked([] { return StereoGainArray.Display(0); });
    EXPECT_EQ("ON", enableText);
    EXPECT_EQ("FLAT", curveText);
    ControllerTest::LcdFrame frame = driver.Draw();
    {
        const ControllerTest::LcdTextReader reader(frame);
        EXPECT_EQ("GRAPHIC EQ MENU", reader.ReadAt(0, 0, Font5x8Font).text);
        const std::optional<ControllerTest::LcdTextReader::Run> tab = reader.Find("STEREO", Font3x5Font);
        ASSERT_TRUE(tab.has_value());
        EXPECT_EQ(126, tab->right);
        EXPECT_TRUE(tab->inverted.front());
    }
    EXPECT_EQ((std::vector<std::string>{"[GRAPHIC EQ]|" + enableText, "QUICK CURVE|" + curveText, "20 Hz|" + bandText}),
              GeqMenuTest::GeqPageRows(frame));
    // The graph's panel below the rows holds ink and ground.
    int inked = 0;
    for (int y = 35; y <= 61; ++y)
        for (int x = 1; x <= 125; ++x)
            inked += frame.Pixel(x, y) == frame.Pixel(0, 63) ? 0 : 1;
    EXPECT_GT(inked, 100);

    // Down to "125 Hz": its bar is marked.
    driver.Encoder(10, 40);
    driver.Draw();
    ASSERT_NE(nullptr, TopPage());
    EXPECT_EQ(9u, Locked([] { return TopPage()->Graph().GetCurBand(); }));

    // Three slow detents down, then three fast ones: the same as a second
    // console's bumps by three steps and by three percent, from the same
    // start (the preset's curve may have moved the bands).
    second->Ask("set \"" + GeqPath("StereoGEQ", "160 Hz") + "\" \"0\"");
    second->Ask("set \"" + GeqPath("StereoGEQ", "125 Hz") + "\" \"0\"");
    ASSERT_TRUE(eventually([&] { return handler.CountOf("band 2 8 0") >= 1; }));
    EXPECT_EQ(0, driver.Select());
    relay->clearLines();
    driver.Encoder(-3, 45);
    ASSERT_TRUE(eventually([&] { return Locked([] { return StereoGainArray.value[8] != 0.0f; }); }));
    ASSERT_TRUE(eventually([&] { return !relay->linesWith("bump ").empty(); }));
    EXPECT_EQ(std::vector<std::string>{"bump \"" + GeqPath("StereoGEQ", "125 Hz") + "\\step\" \"-3\"\n"},
              relay->linesWith("bump "));
    second->Ask("bump \"" + GeqPath("StereoGEQ", "160 Hz") + "\\step\" \"-3\"");
    const std::string slow = ModelValue("StereoGEQ", "125 Hz");
    EXPECT_EQ(ModelValue("StereoGEQ", "160 Hz"), slow);
    EXPECT_NE("0.0dB", slow);
    const float afterSlow = Locked([] { return StereoGainArray.value[8]; });

    driver.Encoder(-3, 15);
    ASSERT_TRUE(eventually([&] { return Locked([&] { return StereoGainArray.value[8] != afterSlow; }); }));
    second->Ask("bump \"" + GeqPath("StereoGEQ", "160 Hz") + "\\%\" \"-3\"");
    EXPECT_EQ(ModelValue("StereoGEQ", "160 Hz"), ModelValue("StereoGEQ", "125 Hz"));
    ASSERT_TRUE(eventually([&] { return relay->linesWith("bump ").size() == 2u; }));
    EXPECT_NE(std::string::npos, relay->linesWith("bump ").back().find("125 Hz\\%\" \"-3\""));
    const std::string shown = ModelValue("StereoGEQ", "125 Hz");
    EXPECT_TRUE(eventually([&] { return Locked([] { return StereoGainArray.Display(8); }) == shown; })) << shown;
    EXPECT_EQ("125 Hz|[" + shown + "]", GeqMenuTest::GeqPageRows(driver.Draw())[2]);

    // A second console's set moves bar 17 without a key, and the row's
    // value once it is in view.
    handler.redraw = false;
    second->Ask("set \"" + GeqPath("StereoGEQ", "1.0 kHz") + "\" \"6\"");
    ASSERT_TRUE(eventually([&] { return Locked([] { return StereoGainArray.value[17] == 6.0f; }); }));
    EXPECT_TRUE(handler.redraw.load());
    driver.Draw();
    EXPECT_EQ(6.0f, Locked([] { return TopPage()->Graph().GetGain(17); }));
    EXPECT_EQ(0, driver.Select());
    driver.Encoder(9, 40);
    const std::string oneK = Locked([] { return StereoGainArray.Display(17); });
    EXPECT_NE(std::string::npos, oneK.find('6')) << oneK;
    EXPECT_EQ("[1.0 kHz]|" + oneK, GeqMenuTest::GeqPageRows(driver.Draw())[2]);
}

TEST_F(GeqMenuEndToEnd, DualMonoReplacesTheOpenPageByTheListOfBothSides)
{
    ASSERT_TRUE(MenuBound("StereoGEQ")) << model.log();
    driver.Enter();
    driver.Encoder(4, 40);
    driver.Draw();
    ASSERT_NE(nullptr, TopPage());

    ASSERT_TRUE(SwitchChain(false, 2)) << model.log();
    ASSERT_TRUE(MenuBound("LeftGEQ")) << model.log();
    EXPECT_EQ(1u, _GEQMenu.EditorCount());
    EXPECT_EQ(nullptr, TopPage()) << "the list is the root now";
    driver.Exit();
    driver.Enter();
    {
        const ControllerTest::LcdTextReader reader(driver.Draw());
        EXPECT_TRUE(reader.Find("LEFT GEQ MENU", Font3x5Font).has_value());
        EXPECT_TRUE(reader.Find("RIGHT GEQ MENU", Font3x5Font).has_value());
    }

    // The left page edits the left block.
    EXPECT_EQ(0, driver.Select());
    ASSERT_NE(nullptr, TopPage());
    EXPECT_EQ("LEFT", Locked([] { return TopPage()->TabTitle(); }));
    driver.Encoder(19, 40);
    EXPECT_EQ(0, driver.Select());
    relay->clearLines();
    driver.Encoder(2, 40);
    ASSERT_TRUE(eventually([&] { return !relay->linesWith("bump ").empty(); }));
    EXPECT_EQ(std::vector<std::string>{"bump \"" + GeqPath("LeftGEQ", "1.0 kHz") + "\\step\" \"2\"\n"},
              relay->linesWith("bump "));
    // The relay saw the line go out; the model applies it a moment later.
    const std::string right = ModelValue("RightGEQ", "1.0 kHz");
    std::string left;
    EXPECT_TRUE(eventually([&] { return (left = ModelValue("LeftGEQ", "1.0 kHz")) != right; }))
        << left << " (the left block moves)";
    EXPECT_TRUE(eventually([&] { return Locked([] { return LeftGainArray.Display(17); }) == left; })) << left;
    EXPECT_EQ(right, ModelValue("RightGEQ", "1.0 kHz")) << "the right block is untouched";

    // Holding GEQ opens the right page; BACK returns to the list, and BACK
    // there leaves the menu.
    EXPECT_EQ(0, driver.BlockKeyHeld());
    ASSERT_NE(nullptr, TopPage());
    EXPECT_EQ("RIGHT", Locked([] { return TopPage()->TabTitle(); }));
    EXPECT_EQ(0, driver.Back());
    EXPECT_EQ(1, driver.Back());
}

// Every side is bound in every layout: the sides the chain lacks read 0 and
// are asked for once; a switch that brings them makes the next reconfig
// reach them, in both directions.
TEST_F(GeqMenuEndToEnd, SidesTheChainLacksReadZeroUntilASwitchBringsThem)
{
    ASSERT_TRUE(MenuBound("StereoGEQ")) << model.log();
    const std::size_t asked = relay->linesWith("LeftGEQ\\SV\\1.0 kHz").size();
    EXPECT_GE(asked, 1u);
    // A round trip through the model meanwhile.
    second->Ask("set \"" + GeqPath("StereoGEQ", "20 Hz") + "\" \"2\"");
    ASSERT_TRUE(eventually([&] { return Locked([] { return StereoGainArray.value[0] == 2.0f; }); }));
    EXPECT_EQ(asked, relay->linesWith("LeftGEQ\\SV\\1.0 kHz").size()) << "not asked again";
    Locked([] {
        EXPECT_FALSE(LeftEqEnable.GetValue());
        EXPECT_EQ(0, static_cast<int>(RightQuickCurve.GetValue()));
        EXPECT_EQ(0.0f, LeftGainArray.GetValue(17));
        return 0;
    });

    ASSERT_TRUE(SwitchChain(false, 0)) << model.log();
    ASSERT_TRUE(MenuBound("LeftGEQ")) << model.log();
    ASSERT_TRUE(MenuBound("RightGEQ")) << model.log();
    second->Ask("set \"" + GeqPath("RightGEQ", "31.5 Hz") + "\" \"-4\"");
    EXPECT_TRUE(eventually([&] { return handler.CountOf("band 1 2 -4") == 1; }));

    ASSERT_TRUE(SwitchChain(true, 1)) << model.log();
    ASSERT_TRUE(MenuBound("StereoGEQ")) << model.log();
    second->Ask("set \"" + GeqPath("StereoGEQ", "31.5 Hz") + "\" \"5\"");
    EXPECT_TRUE(eventually([&] { return handler.CountOf("band 2 2 5") == 1; }));
    EXPECT_EQ(1u, _GEQMenu.EditorCount());
    EXPECT_NE(nullptr, TopPage());
}

} // namespace
