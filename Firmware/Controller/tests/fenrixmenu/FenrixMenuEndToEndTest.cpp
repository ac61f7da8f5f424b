// The Fenrix and sub-harmonic menus against the model program (nodsp)
// through the recording console relay, with the blocks' state hooks played
// by the test driver: the Fenrix page as read off the LCD, its local rows
// kept across visits, the clear pulse a watcher sees, a second console's
// filter frequency in the graph, and the lock-out; the sub-harmonic page,
// the "LEVEL" meter drawn from a level the model is given, an edit of its
// amount, and its meters released on leaving.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "mailbox/ModelMailBox.h"
#include "menus/blocks/SubHEditor.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"
#include "tests/blockmenus/BlockMenuDriver.h"
#include "tests/blockmenus/PageReading.h"
#include "tests/fenrixmenu/FenrixMenuTestRig.h"
#include "tests/fenrixmenu/FenrixWatchConsole.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/ModelProgramRig.h"

using ControllerTest::eventually;
using FenrixMenuTest::FenrixPath;
using FenrixMenuTest::StateGuard;
using FenrixMenuTest::SubHPath;

namespace {

// The main mode on each configuration done (console input thread, state
// mutex held): the first one initializes the menus, every one configures
// them.
class FenrixConfigurationHooks : public IModelDriver::IListener {
public:
    explicit FenrixConfigurationHooks(IModeEventHandler& modeHandler) : handler(modeHandler) {}
    virtual ~FenrixConfigurationHooks() = default;
    void onReconfigStart() override {}
    void onReconfigDone(bool, bool, int, bool) override
    {
        StateGuard guard(getStateMutex());
        if (!initialized) {
            _FenrixMenu.initialize(&handler);
            _SubHMenu.initialize(&handler);
            initialized = true;
        }
        _FenrixMenu.reconfig(&handler);
        _SubHMenu.reconfig(&handler);
        ++done;
    }
    IModeEventHandler& handler;
    bool initialized = false;
    std::atomic<int> done{0};
};

class FenrixMenuEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        FenrixMenuTest::UnbindFenrixAndSubH();
        model.useInThisProcess();
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        relay = std::make_unique<ControllerTest::ConsoleRelay>(model.consolePort());
        Platform::setConsolePort(relay->port());
        mailbox = std::make_shared<ModelMailBox>("127.0.0.1", static_cast<uint32_t>(Platform::consolePort()));
        publishModelDriver(mailbox);
        mailbox->addListener(&hooks);
        mailbox->startup();
        second = std::make_unique<FenrixMenuTest::FenrixWatchConsole>(model.consolePort());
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
        FenrixMenuTest::UnbindFenrixAndSubH();
    }
    // Waits for the first configuration done and the model's texts.
    bool MenusBound()
    {
        return eventually(
            [&] {
                StateGuard guard(getStateMutex());
                return hooks.done.load() > 0 && !FenrixMode.Display().empty() && FenrixMode.Display() != "0" &&
                       !FilterFreqArray.Display(11).empty() && !SubharmonicsEnable.Display().empty() &&
                       SubharmonicsEnable.Display() != "0";
            },
            std::chrono::seconds(60));
    }
    // The model's value of a state variable, through the second console.
    std::string ModelValue(std::string const& path)
    {
        second->Forget();
        if (!second->Ask("get \"" + path + "\"", "get \"" + path))
            return std::string();
        const std::vector<std::string> answers = second->LinesWith("get \"" + path);
        return answers.empty() ? std::string() : FenrixMenuTest::FenrixWatchConsole::ValueOf(answers.back());
    }
    template <class F> static auto Locked(F&& f)
    {
        StateGuard guard(getStateMutex());
        return f();
    }
    static FenrixEditor* FenrixPage() { return dynamic_cast<FenrixEditor*>(_FenrixMenu.TopEditor()); }

    ControllerTest::ModelProgramRig model{"fenrixmenu"};
    FenrixMenuTest::FenrixStoringHandler handler;
    BlockMenuTest::BlockMenuDriver<CFenrixMenu> fenrix{_FenrixMenu, handler};
    BlockMenuTest::BlockMenuDriver<CSubHMenu> subh{_SubHMenu, handler};
    FenrixConfigurationHooks hooks{handler};
    std::unique_ptr<ControllerTest::ConsoleRelay> relay;
    std::shared_ptr<ModelMailBox> mailbox;
    std::unique_ptr<FenrixMenuTest::FenrixWatchConsole> second;
};

std::vector<std::string> FenrixRowsOf(ControllerTest::LcdFrame const& frame)
{
    const ControllerTest::LcdTextReader reader(frame);
    std::vector<std::string> rows;
    for (int y : {8, 16, 24, 32})
        rows.push_back(BlockMenuTest::MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 86));
    return rows;
}

TEST_F(FenrixMenuEndToEnd, TheFenrixPageClearsAndFollowsTheModel)
{
    ASSERT_TRUE(MenusBound()) << model.log();
    fenrix.Enter();
    {
        const ControllerTest::LcdFrame frame = fenrix.Draw();
        const ControllerTest::LcdTextReader reader(frame);
        EXPECT_EQ("FENRIX MENU", reader.ReadAt(0, 0, Font5x8Font).text);
        EXPECT_EQ((std::vector<std::string>{"[FENRIX]", "CLEAR MODE", "CLEAR (PRESS SELECT", "MODE"}),
                  FenrixRowsOf(frame));
        EXPECT_EQ("LIVE ONLY", BlockMenuTest::MarkedBefore(reader.ReadAt(87, 16, Font3x5Font), 128));
        // The graph's panel below the rows holds ink and ground.
        int inked = 0;
        for (int y = 41; y <= 63; ++y)
            for (int x = 1; x <= 126; ++x)
                inked += frame.Pixel(x, y) == frame.Pixel(127, 63) ? 0 : 1;
        EXPECT_GT(inked, 20);
    }
    EXPECT_EQ(1, Locked([] { return SelectedBand.value; }));

    // SELECT on the clear row: a watcher of "ClearLive" sees 1, then 0.
    ASSERT_TRUE(second->Ask("sub \"" + FenrixPath("ClearLive") + "\\f\"", "ClearLive"));
    second->Forget();
    fenrix.Encoder(2, 40);
    EXPECT_EQ(0, fenrix.Select());
    ASSERT_TRUE(eventually([&] { return relay->linesWith("ClearLive\\f\" \"0\"").size() == 1u; }));
    ASSERT_TRUE(second->WaitFor("\"0\"")) << "the command back at 0";
    std::vector<std::string> values;
    for (std::string const& line : second->LinesWith("ClearLive"))
        values.push_back(FenrixMenuTest::FenrixWatchConsole::ValueOf(line));
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ("1", values.front().substr(0, 1)) << values.front();
    EXPECT_EQ("0", values.back().substr(0, 1)) << values.back();
    EXPECT_EQ(1u, relay->linesWith("ClearLive\\f\" \"1\"").size());

    // Clear mode 0 sends nothing.
    fenrix.Encoder(-1, 40);
    fenrix.Select();
    fenrix.Encoder(-1, 40);
    fenrix.Select();
    EXPECT_EQ(0, Locked([] { return static_cast<int>(ClearMode.value); }));
    relay->clearLines();
    fenrix.Encoder(1, 40);
    fenrix.Select();
    second->Ask("get \"" + FenrixPath("ClearAll") + "\"", "ClearAll");
    EXPECT_TRUE(relay->linesWith("Clear").empty());

    // The selected filter and clear mode stay across a visit.
    fenrix.Encoder(6, 40);
    fenrix.Select();
    fenrix.Encoder(4, 40);
    fenrix.Select();
    fenrix.Exit();
    fenrix.Enter();
    Locked([] {
        EXPECT_EQ(5, SelectedBand.value);
        EXPECT_EQ(0, static_cast<int>(ClearMode.value));
        return 0;
    });

    // A second console's set of filter 3's frequency reaches the graph.
    second->Ask("set \"" + FenrixPath("Band_3_Frequency") + "\" \"2500\"", "Band_3_Frequency");
    ASSERT_TRUE(eventually([&] { return Locked([] { return FilterFreqArray.value[2] == 2500.0f; }); }));
    fenrix.Draw();
    EXPECT_EQ(2500.0f, Locked([] { return FenrixPage()->Graph().GetFilters()[2].frequency; }));
}

TEST_F(FenrixMenuEndToEnd, AtLockOutLevelTwoOnlyHoldingFenrixClears)
{
    ASSERT_TRUE(MenusBound()) << model.log();
    // The main mode's lock-out entry: locked, clear mode "LIVE ONLY".
    Locked([] {
        ClearMode.value = CLEAR_ALL;
        _FenrixMenu.OnEntry();
        FenrixEditor::SetLockedMode(true);
        ClearMode.SetValue(CLEAR_LIVE_ONLY, Junctra::SV_ASPECT_UNITS);
        return 0;
    });
    const std::string before = ModelValue(FenrixPath("MaxFixedFilters"));
    relay->clearLines();
    fenrix.Encoder(5, 40);
    fenrix.Select();
    fenrix.Encoder(3, 40);
    fenrix.BlockKeyReleased();
    EXPECT_EQ(0u, Locked([] { return FenrixPage()->SelectedRow(); }));
    EXPECT_EQ(0, fenrix.BlockKeyHeld()) << "the page stays";
    ASSERT_TRUE(eventually([&] { return relay->linesWith("ClearLive\\f\" \"0\"").size() == 1u; }));
    EXPECT_EQ(1u, relay->linesWith("ClearLive\\f\" \"1\"").size());
    EXPECT_TRUE(relay->linesWith("ClearAll").empty());
    EXPECT_EQ(before, ModelValue(FenrixPath("MaxFixedFilters")));
    EXPECT_EQ(1, fenrix.Back());
}

TEST_F(FenrixMenuEndToEnd, TheSubHarmonicPageEditsTheAmountAndReleasesItsMeters)
{
    ASSERT_TRUE(MenusBound()) << model.log();
    subh.Enter();
    {
        const ControllerTest::LcdTextReader reader(subh.Draw());
        EXPECT_EQ("SUBHARMONIC SYNTH MENU", reader.ReadAt(0, 0, Font5x8Font).text);
        std::vector<std::string> labels;
        for (int y : {8, 16, 24})
            labels.push_back(BlockMenuTest::MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 89));
        EXPECT_EQ((std::vector<std::string>{"[SUBHARMONIC SYNTH]", "SUBHARMONICS", "36-56 HZ LEVEL"}), labels);
    }
    ASSERT_TRUE(
        eventually([] { return Locked([] { return svSubharmonicsSubSynthLevel.registration.getSV() != nullptr; }); }));
    // With nodsp the meters have no sensor: the model answers the page's read
    // of one with its next change, and a change made before the read has
    // reached it is never answered. A read sent after the meters' on the same
    // connection comes back once the model has taken theirs.
    relay->watchModelLines("get \"" + SubHPath("Subharmonics") + "\\f\"");
    Locked([] {
        svSubharmonicsLevel.registration.getSV()->requestValue(Junctra::SV_ASPECT_UNITS);
        return 0;
    });
    ASSERT_TRUE(eventually([&] { return !relay->modelLines().empty(); }));
    relay->watchModelLines("");

    // The synthesised level at -24 dB (with nodsp the model keeps what it is
    // given): the "LEVEL" bar runs from x 30 to 40 pixels on.
    ASSERT_TRUE(second->Ask("set \"" + SubHPath("SubSynthLevel") + "\" \"-24\"", "SubSynthLevel"));
    ASSERT_TRUE(eventually([] { return Locked([] { return SubharmonicsSubSynthLevel.GetValue() == -24.0f; }); }));
    {
        const ControllerTest::LcdFrame frame = subh.Draw();
        const bool ground = frame.Pixel(127, 36);
        int end = -1;
        for (int x = 30; x <= 124; ++x)
            if (frame.Pixel(x, 36) != ground)
                end = x;
        EXPECT_EQ(30 + 40, end);
    }

    // +5 detents on "SUBHARMONICS" raise the model's amount by 5.
    second->Ask("set \"" + SubHPath("Subharmonics") + "\" \"20\"", "Subharmonics");
    ASSERT_TRUE(eventually([&] { return handler.CountOf("amount 20") >= 1; }));
    subh.Encoder(1, 40);
    EXPECT_EQ(0, subh.Select());
    subh.Encoder(5, 40);
    ASSERT_TRUE(eventually([&] { return handler.CountOf("amount 25") >= 1; }));
    EXPECT_EQ(25, std::atoi(ModelValue(SubHPath("Subharmonics")).c_str()));
    EXPECT_EQ(1u, relay->linesWith("bump \"" + SubHPath("Subharmonics")).size());

    subh.Exit();
    Locked([] {
        EXPECT_EQ(nullptr, svSubharmonicsSubSynthLevel.registration.getSV());
        EXPECT_EQ(nullptr, svSubharmonicsLowerBandLevel.registration.getSV());
        EXPECT_EQ(nullptr, svSubharmonicsUpperBandLevel.registration.getSV());
        EXPECT_NE(nullptr, svSubharmonicsLevel.registration.getSV());
        return 0;
    });
    // No meter request goes out once the page has gone.
    relay->clearLines();
    second->Ask("get \"" + SubHPath("Subharmonics") + "\"", "Subharmonics");
    EXPECT_TRUE(eventually([&] { return handler.CountOf("amount 25") >= 1; }));
    for (const char* meter : {"SubSynthLevel", "LowerBandLevel", "UpperBandLevel"})
        EXPECT_TRUE(relay->linesWith(std::string("SubharmonicSynth\\SV\\") + meter).empty()) << meter;
}

} // namespace
