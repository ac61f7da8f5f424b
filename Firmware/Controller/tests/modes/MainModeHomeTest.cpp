// The Home screen in process, over the recording fake model console: the
// preset header, SELECT stepping the four views and saving each, the
// dynamics labels by crossover, the encoder's scroll of a long name, the
// processing view drawn for the reported configuration, the timer thread's
// failure, and Home before any configuration.
#include <cerrno>
#include <system_error>

#include "lcd/LcdDisplay.h"
#include "menus/blocks/GEQMenu.h"
#include "tests/modes/MainModeRig.h"
#include "tests/support/FrameCompare.h"
#include "widgets/ProcessingConfigGraph.h"

using ControllerTest::eventually;
using ControllerTest::LcdTextReader;
using ModesTest::MainModeRig;

namespace {

const std::string kPresets = "\\\\Storage\\Presets\\SV\\";

// The model's variables are seeded in SetUp, before Start binds the presets, so a test that needs
// another value replaces it before it calls Start.
class MainModeHome : public MainModeRig {
protected:
    void SetUp() override
    {
        // Comes first because it creates rig, which the lines below dereference.
        MainModeRig::SetUp();
        rig->fake.addVariable(kPresets + "CurrentPreset", {"1", 1, 1, "1", {}});
        rig->fake.addVariable(kPresets + "Changed", {"0", 0, 0, "0", {}});
        rig->fake.addVariable(kPresets + "Name_1", {"Warm Hall", 0, 0, "Warm Hall", {}});
        rig->fake.addVariable(kPresets + "Name_80", {"Factory Room", 0, 0, "Factory Room", {}});
        rig->fake.addVariable("\\\\Node\\SV\\DeviceName", {"Stage left", 0, 0, "Stage left", {}});
    }
    // Configured, then started (the presets bound) and shown at Home.
    void Start(int crossover = 4)
    {
        // ASSERT_EQ leaves the function without a value, so this helper has to keep returning
        // void.
        Configure(crossover);
        mode->Initialize();
        ASSERT_EQ(CMain::Home, mode->getCMainState());
    }
    bool Eventually(const std::string& text, sFont const& font)
    {
        // Each try draws a fresh frame, so a value that the model reports between two tries can
        // still be seen.
        return eventually([&] { return Shows(text, font); });
    }
    void SetView(int view)
    {
        // Writes the setting without redrawing; the tests call this before Start or GoHome, which
        // then open Home in that view.
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        HomeView.value = static_cast<eHomeView>(view);
    }
};

TEST_F(MainModeHome, TheHeaderShowsNumberBankAndName)
{
    Start();
    struct HeaderCase {
        const char* current;
        const char* changed;
        const char* number;
        const char* label; // null: no label at all
        const char* name;  // null: no name
    };
    // The cases run in one session, each starting from the state the last one left. Preset 80
    // reads FACT while Changed is 0 and EDIT once it is 1, with the same name; preset 0 is
    // expected to look exactly like preset 1.
    const HeaderCase cases[] = {
        {"1", "0", "1", "USER", "Warm Hall"},
        {"80", "0", "80", "FACT", "Factory Room"},
        {"80", "1", "80", "EDIT", "Factory Room"},
        {"0", "0", "1", "USER", "Warm Hall"},
        {"150", "0", "50", nullptr, nullptr}, // read from its last digits: the number is centred at x 11
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.current + std::string("/") + c.changed);
        // Changed is pushed before the number, so between the two pushes the old preset can show
        // with the new flag. The checks below therefore retry until the frame settles.
        rig->fake.pushChange(kPresets + "Changed", c.changed);
        rig->fake.pushChange(kPresets + "CurrentPreset", c.current);
        ASSERT_TRUE(Eventually(c.number, Font7x13Font));
        // Number, label and name are judged on one frame, so parts of two different states cannot
        // add up to a pass.
        ASSERT_TRUE(eventually([&] {
            const LcdTextReader reader(Draw());
            bool ok = reader.ReadAt(0, 0, Font7x13Font).text.find(c.number) != std::string::npos ||
                      reader.Find(c.number, Font7x13Font).has_value();
            // Each label must be present exactly when the case names it. For FACT that means USER
            // and EDIT must be absent; for a null label all three must be, and the null test comes
            // first so that no string is built from a null pointer.
            for (const char* label : {"USER", "FACT", "EDIT"})
                ok = ok && reader.Find(label, Font3x5Font).has_value() == (c.label != nullptr && label == std::string(c.label));
            if (c.name)
                ok = ok && reader.Find(c.name, Font8x16Font).has_value();
            else
                ok = ok && !reader.Find("Warm Hall", Font8x16Font) && !reader.Find("Factory Room", Font8x16Font);
            return ok;
        }));
    }
}

TEST_F(MainModeHome, SelectStepsThroughTheFourViewsAndSavesEach)
{
    // Starting at view 0 makes the first SELECT land on view 1, the first case below.
    SetView(0);
    Start();
    struct ViewCase {
        int view;
        std::vector<std::pair<std::string, sFont const*>> shows;
    };
    // The order is that of the key presses: 1, 2, 3, then 0, which proves the wrap. View 0 lists
    // no texts because its diagram has a test of its own.
    const std::vector<ViewCase> cases = {
        {1, {{"COMPRESSOR", &Font3x5Font}, {"HIGH LIMITER", &Font3x5Font}, {"MID LIMITER", &Font3x5Font},
             {"LOW LIMITER", &Font3x5Font}}},
        {2, {{"RTA", &Font3x5Font}}},
        {3, {{"Stage left", &Font7x13Font}, {"Version: 1.2.0.1", &Font5x8Font}}},
        {0, {}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.view);
        mode->OnSelectKey(KEY_PRESS, 0);
        mode->OnSelectKey(KEY_RELEASE, 0);
        EXPECT_EQ(c.view, static_cast<int>(HomeView.value));
        EXPECT_EQ(CMain::Home, mode->getCMainState());
        // The file is read once, without waiting, so the view must be saved by the time the key
        // calls return.
        EXPECT_NE(std::string::npos,
                  Read("PelkoController.xml").find("<HomeView>" + std::to_string(c.view) + "</HomeView>"));
        for (const auto& [text, font] : c.shows)
            EXPECT_TRUE(Eventually(text, *font)) << text;
        if (c.view == 3) {
            // The address depends on the machine, so only the prefix is fixed here; the rest is
            // compared with the line the mode itself builds.
            const std::string ip = mode->HomeIpLine();
            EXPECT_EQ(0u, ip.find("IP: "));
            EXPECT_TRUE(Eventually(ip, Font5x8Font)) << ip;
            EXPECT_TRUE(mode->HomeTimerRunning());
        }
    }
    EXPECT_TRUE(mode->HomeConfigGraph() != nullptr);
}

// By crossover value: 0 shows only the compressor and the high limiter, 1 and 2 add the low
// limiter, 3 and 4 add the mid limiter as well.
TEST_F(MainModeHome, TheDynamicsViewLabelsTheLimitersTheCrossoverHas)
{
    for (int crossover = 0; crossover <= 4; ++crossover) {
        SCOPED_TRACE(crossover);
        // The first configuration puts the utility settings to their defaults.
        Configure(crossover);
        SetView(1);
        GoHome();
        const ControllerTest::LcdFrame frame = Draw();
        const LcdTextReader reader(frame);
        EXPECT_TRUE(reader.Find("COMPRESSOR", Font3x5Font).has_value()) << ControllerTest::FrameArt(frame, rectangle(0, 0, 127, 63));
        EXPECT_TRUE(reader.Find("HIGH LIMITER", Font3x5Font).has_value());
        EXPECT_EQ(crossover >= 3, reader.Find("MID LIMITER", Font3x5Font).has_value());
        EXPECT_EQ(crossover >= 1, reader.Find("LOW LIMITER", Font3x5Font).has_value());
    }
}

TEST_F(MainModeHome, TheEncoderScrollsALongNameAndStopsAtBothEnds)
{
    const std::string name = "A VERY LONG PRESET NAME FOR SCROLLING";
    // Uses the same path as SetUp's Warm Hall and has to come before Start, which binds the
    // presets.
    rig->fake.addVariable(kPresets + "Name_1", {name, 0, 0, name, {}});
    SetView(0);
    Start();
    ASSERT_TRUE(eventually([&] { return mode->getPresetName(1) == name; }));
    // The name shows once the current preset's number has come as well.
    ASSERT_TRUE(Eventually("A VERY", Font8x16Font));
    const ControllerTest::LcdFrame start = Draw();
    // A negative step at offset 0 must leave it at 0.
    mode->OnMainEncoder(-3, 0);
    Draw();
    EXPECT_EQ(0, mode->HomeNameScroll()) << "stops at the start";
    mode->OnMainEncoder(5, 0);
    const ControllerTest::LcdFrame scrolled = Draw();
    EXPECT_EQ(5, mode->HomeNameScroll());
    // The rectangle covers the area of the name only, so a change elsewhere in the header cannot
    // satisfy the check; one differing pixel inside it is enough.
    EXPECT_FALSE(ControllerTest::FrameCompare(start, scrolled, rectangle(25, 3, 127, 19)).differing == 0);
    mode->OnMainEncoder(100, 0);
    Draw();
    // The name has 37 characters, so 5 + 100 is cut to 36, the index of the last one.
    EXPECT_EQ(static_cast<int>(name.size()) - 1, mode->HomeNameScroll()) << "stops at the last character";
}

// The processing view's lower 40 rows are the diagram of the reported
// configuration, as the widget draws it for those values.
TEST_F(MainModeHome, TheProcessingViewDrawsTheReportedConfiguration)
{
    struct ConfigCase {
        bool stereoInput, stereoGeq;
        int crossover;
        ProcessingConfigGraph::InputConfig input;
        ProcessingConfigGraph::GeqConfig geq;
    };
    // The two cases differ in every input, so a diagram kept from the first case would fail the
    // second.
    const ConfigCase cases[] = {
        {true, true, 4, ProcessingConfigGraph::INPUT_STEREO, ProcessingConfigGraph::GEQ_STEREO},
        {false, false, 1, ProcessingConfigGraph::INPUT_MONO, ProcessingConfigGraph::GEQ_DUAL_MONO},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.crossover);
        Configure(c.crossover, c.stereoInput, c.stereoGeq);
        SetView(0);
        GoHome();
        ASSERT_TRUE(mode->HomeConfigGraph() != nullptr);
        EXPECT_EQ(c.input, mode->HomeConfigGraph()->GetInputConfig());
        EXPECT_EQ(c.geq, mode->HomeConfigGraph()->GetGeqConfig());
        // The output enumeration lies one above the crossover value: 4 gives 5 and 1 gives 2.
        EXPECT_EQ(c.crossover + 1, static_cast<int>(mode->HomeConfigGraph()->GetOutputConfig()));
        // Must be taken before the mode is destroyed, since the reference drawing below goes to
        // the same panel.
        const ControllerTest::LcdFrame shown = Draw();
        // Only one diagram may exist: the mode's goes first.
        mode->CleanUp();
        mode.reset();
        {
            // The block ends before the comparison, so the reference graph, its window and the
            // lock are gone when the next mode is created.
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            window screen(LcdDisplay::getInstance(), rectangle(0, 0, 127, 63), false);
            // The reference must be cleared in the same colours as Home, or the background alone
            // would make the frames differ.
            screen.foreground = 0;
            screen.background = 1;
            screen.Clear(window::DRAW_NORMAL);
            ProcessingConfigGraph graph;
            graph.Init(rectangle(0, 24, 127, 63), c.input,
                       static_cast<ProcessingConfigGraph::OutputConfig>(c.crossover + 1), c.geq, &screen,
                       &Font4x5Font);
            graph.Draw();
            screen.InvalidateAndFlush();
        }
        // Compares rows 24 to 63 only; the preset header above them is not part of the reference
        // drawing.
        EXPECT_TRUE(ControllerTest::FramesMatch(ControllerTest::LcdSingletonRig::Get().LastFrame(), shown,
                                                rectangle(0, 24, 127, 63)));
        // The next case configures this new mode, as the old one was given up for the reference
        // drawing.
        mode = std::make_unique<MainMode>();
    }
}

// A timer thread that cannot start is reported; Home shows all the same.
TEST_F(MainModeHome, AHomeTimerThatCannotStartLeavesHomeShownWithoutRefresh)
{
    Configure();
    SetView(3);
    // Has to be set before GoHome, because opening Home in view 3 is what asks for the thread.
    mode->SetHomeThreadStarter([](std::function<void()>) -> std::shared_ptr<std::thread> {
        // The same kind of exception std::thread throws when the system has no resources for
        // another thread.
        throw std::system_error(EAGAIN, std::generic_category(), "no thread");
    });
    GoHome();
    EXPECT_EQ(CMain::Home, mode->getCMainState());
    EXPECT_FALSE(mode->HomeTimerRunning());
    EXPECT_TRUE(Shows("Version: 1.2.0.1", Font5x8Font));
    // With the starter set back to null, the next SELECT press gets a running timer, so one
    // failure does not disable it for good.
    mode->SetHomeThreadStarter(nullptr);
    mode->OnSelectKey(KEY_PRESS, 0);
    EXPECT_TRUE(mode->HomeTimerRunning());
    mode->OnGEQKey(KEY_PRESS, 0);
    EXPECT_FALSE(mode->HomeTimerRunning()) << "leaving Home ends the thread";
}

// A model that stays silent: the states open before their menus are
// initialised; Home draws with its start values and nothing crashes.
TEST_F(MainModeHome, BeforeTheFirstConfigurationEveryScreenOpensAndDraws)
{
    // The menus are global and outlive the fixture, so once a test in this process has configured
    // them their uninitialised state cannot be had again.
    if (_GEQMenu.EditorCount() != 0)
        GTEST_SKIP() << "an earlier test initialised the menus; this one runs alone as "
                        "controller_modes_silent_model_tests";
    using Key = bool (MainMode::*)(KEY_STATE, unsigned long);
    // Member pointers let one loop drive all 13 screen keys; with four views that makes 52 rounds.
    const Key keys[] = {&MainMode::OnWizardKey,  &MainMode::OnRecallKey,      &MainMode::OnStoreKey,
                        &MainMode::OnUtilityKey, &MainMode::OnGEQKey,         &MainMode::OnXOVERKey,
                        &MainMode::OnPEQKey,     &MainMode::OnFenrixKey,      &MainMode::OnCompressorKey,
                        &MainMode::OnDelayKey,   &MainMode::OnSubharmonicKey, &MainMode::OnLimiterKey,
                        &MainMode::OnRTAKey};
    for (int view = 0; view <= 3; ++view) {
        SCOPED_TRACE(view);
        SetView(view);
        GoHome();
        Draw();
        EXPECT_EQ(CMain::Home, mode->getCMainState());
        for (Key key : keys) {
            (mode.get()->*key)(KEY_PRESS, 0);
            (mode.get()->*key)(KEY_RELEASE, 0);
            // The encoder and SELECT go to whatever screen the key has opened, whose menu has no
            // pages yet.
            mode->OnMainEncoder(1, 0);
            mode->OnSelectKey(KEY_PRESS, 0);
            mode->OnSelectKey(KEY_RELEASE, 0);
            Draw();
            mode->OnBackKey(KEY_PRESS, 0);
            // BACK may leave only one page, so Home is forced and the next key starts from the
            // same state.
            GoHome();
        }
    }
}

} // namespace
