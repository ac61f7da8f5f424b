// The main mode's states in process, over the recording fake model console:
// every key opens its screen with its LED and BACK on a root returns Home;
// the block keys act as the menu key on release or once when held; the home
// time-out; reconfiguration; the menu shapes; the model's changes reach the
// menus' records; the Fenrix lock-out; the wizard's held key; and keys,
// encoder steps and model changes arriving together.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "menus/blocks/CompMenu.h"
#include "menus/blocks/CompMenuParams.h"
#include "menus/blocks/CrossoverMenu.h"
#include "menus/blocks/CrossoverMenuParams.h"
#include "menus/blocks/DelayMenu.h"
#include "menus/blocks/DelayMenuParams.h"
#include "menus/blocks/FenrixEditor.h"
#include "menus/blocks/FenrixMenu.h"
#include "menus/blocks/FenrixMenuParams.h"
#include "menus/blocks/GEQMenu.h"
#include "menus/blocks/GEQMenuParams.h"
#include "menus/blocks/LimiterMenu.h"
#include "menus/blocks/LimiterMenuParams.h"
#include "menus/blocks/PEQMenu.h"
#include "menus/blocks/PEQMenuParams.h"
#include "menus/blocks/RTAMenu.h"
#include "menus/blocks/RTAMenuParams.h"
#include "menus/blocks/SubHMenu.h"
#include "menus/blocks/SubHMenuParams.h"
#include "menus/wizard/CurrentWizardItem.h"
#include "menus/wizard/WizardMenuParams.h"
#include "menus/wizard/WizardMenuType.h"
#include "modes/MainModeKeyStates.h"
#include "modes/MenuConfigMapping.h"
#include "tests/complimitermenu/CompMenuVariables.h"
#include "tests/modes/MainModeRig.h"
#include "tests/peqmenu/PeqMenuRig.h"

using ControllerTest::eventually;
using ControllerTest::LcdTextReader;
using ModesTest::MainModeRig;
using ModesTest::RecordingEditor;

namespace {

using KeyCall = std::function<bool(MainMode&, KEY_STATE)>;

struct ScreenCase {
    const char* key;
    KeyCall call;
    CMain::eCMainState state;
    int led;
    const char* title; // in the 5x8 font
};

std::vector<ScreenCase> ScreenCases()
{
    return {
        {"WIZARD", [](MainMode& m, KEY_STATE s) { return m.OnWizardKey(s, 0); }, CMain::Wizard, 0, "WIZARD MENU"},
        {"RECALL", [](MainMode& m, KEY_STATE s) { return m.OnRecallKey(s, 0); }, CMain::Recall, 1, "RECALL PRESET"},
        {"STORE", [](MainMode& m, KEY_STATE s) { return m.OnStoreKey(s, 0); }, CMain::Store, 2, "Edit Name (Preset1)"},
        {"UTILITY", [](MainMode& m, KEY_STATE s) { return m.OnUtilityKey(s, 0); }, CMain::Utility, 3, "UTILITY MENU"},
        {"GEQ", [](MainMode& m, KEY_STATE s) { return m.OnGEQKey(s, 0); }, CMain::GEQ, 4, "GRAPHIC EQ MENU"},
        {"XOVER", [](MainMode& m, KEY_STATE s) { return m.OnXOVERKey(s, 0); }, CMain::XOver, 5, "CROSSOVER MENU"},
        {"PEQ", [](MainMode& m, KEY_STATE s) { return m.OnPEQKey(s, 0); }, CMain::PEQ, 6, "PARAMETRIC EQ MENU"},
        {"FENRIX", [](MainMode& m, KEY_STATE s) { return m.OnFenrixKey(s, 0); }, CMain::Fenrix, 7, "FENRIX MENU"},
        {"COMPRESSOR", [](MainMode& m, KEY_STATE s) { return m.OnCompressorKey(s, 0); }, CMain::Compressor, 8,
         "COMPRESSOR MENU"},
        {"DELAY", [](MainMode& m, KEY_STATE s) { return m.OnDelayKey(s, 0); }, CMain::Delay, 9, "DELAY MENU"},
        {"SUBHARMONIC", [](MainMode& m, KEY_STATE s) { return m.OnSubharmonicKey(s, 0); }, CMain::Subharmonic, 10,
         "SUBHARMONIC SYNTH MENU"},
        {"LIMITER", [](MainMode& m, KEY_STATE s) { return m.OnLimiterKey(s, 0); }, CMain::Limiter, 11, "LIMITER MENU"},
        {"RTA", [](MainMode& m, KEY_STATE s) { return m.OnRTAKey(s, 0); }, CMain::RTA, 12, "RTA MENU"},
    };
}

class MainModeStates : public MainModeRig {
protected:
    void Open(const ScreenCase& c)
    {
        GoHome();
        c.call(*mode, KEY_PRESS);
        c.call(*mode, KEY_RELEASE);
    }
};

TEST_F(MainModeStates, EveryKeyOpensItsScreenWithItsLedAndBackOnTheRootReturnsHome)
{
    Configure();
    for (const ScreenCase& c : ScreenCases()) {
        SCOPED_TRACE(c.key);
        fakes.panel->log.clear();
        Open(c);
        ASSERT_EQ(c.state, mode->getCMainState());
        EXPECT_EQ(1u, LedCalls(c.led, 1));
        EXPECT_TRUE(Shows(c.title, Font5x8Font));
        mode->OnBackKey(KEY_PRESS, 0);
        EXPECT_EQ(CMain::Home, mode->getCMainState());
        EXPECT_EQ(1u, LedCalls(c.led, 0));
        EXPECT_FALSE(Shows(c.title, Font5x8Font));
    }
}

struct BlockCase {
    const char* key;
    KeyCall call;
    CMain::eCMainState state;
    BlockMenuHost* host;
    std::atomic<int>* word;
};

std::vector<BlockCase> BlockCases()
{
    return {
        {"GEQ", [](MainMode& m, KEY_STATE s) { return m.OnGEQKey(s, 0); }, CMain::GEQ, &_GEQMenu, &GEQMenuKeyState},
        {"XOVER", [](MainMode& m, KEY_STATE s) { return m.OnXOVERKey(s, 0); }, CMain::XOver, &_CrossoverMenu,
         &CrossoverMenuKeyState},
        {"PEQ", [](MainMode& m, KEY_STATE s) { return m.OnPEQKey(s, 0); }, CMain::PEQ, &_PEQMenu, &PEQMenuKeyState},
        {"FENRIX", [](MainMode& m, KEY_STATE s) { return m.OnFenrixKey(s, 0); }, CMain::Fenrix, &_FenrixMenu,
         &FenrixMenuKeyState},
        {"COMPRESSOR", [](MainMode& m, KEY_STATE s) { return m.OnCompressorKey(s, 0); }, CMain::Compressor,
         &_CompMenu, &CompMenuKeyState},
        {"DELAY", [](MainMode& m, KEY_STATE s) { return m.OnDelayKey(s, 0); }, CMain::Delay, &_DelayMenu,
         &DelayMenuKeyState},
        {"SUBHARMONIC", [](MainMode& m, KEY_STATE s) { return m.OnSubharmonicKey(s, 0); }, CMain::Subharmonic,
         &_SubHMenu, &SubHMenuKeyState},
        {"LIMITER", [](MainMode& m, KEY_STATE s) { return m.OnLimiterKey(s, 0); }, CMain::Limiter, &_LimiterMenu,
         &LimiterMenuKeyState},
        {"RTA", [](MainMode& m, KEY_STATE s) { return m.OnRTAKey(s, 0); }, CMain::RTA, &_RTAMenu, &RTAMenuKeyState},
    };
}

// A recording editor on top of the menu shows which host operations the
// state calls: the press that opens the state and its hold call nothing; a
// later short press acts once, at its release; a hold acts once and its
// release nothing.
TEST_F(MainModeStates, ABlockKeyIsTheMenuKeyOnItsReleaseOrOnceWhenHeld)
{
    Configure();
    for (const BlockCase& c : BlockCases()) {
        SCOPED_TRACE(c.key);
        std::atomic<int> alive{0};
        auto* editor = new RecordingEditor(&alive);
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            c.host->OnEditorCreated(editor);
        }
        GoHome();
        c.call(*mode, KEY_PRESS);
        ASSERT_EQ(c.state, mode->getCMainState());
        c.call(*mode, KEY_HELD);
        c.call(*mode, KEY_RELEASE);
        EXPECT_EQ(0, editor->menu.load()) << "the opening press";
        EXPECT_EQ(0, editor->menuHeld.load()) << "the opening press held";

        c.call(*mode, KEY_PRESS);
        EXPECT_EQ(0, editor->menu.load()) << "nothing at the press";
        EXPECT_EQ(0, c.word->load());
        c.call(*mode, KEY_RELEASE);
        EXPECT_EQ(1, editor->menu.load());
        EXPECT_EQ(1, c.word->load());

        c.call(*mode, KEY_PRESS);
        c.call(*mode, KEY_HELD);
        EXPECT_EQ(1, editor->menuHeld.load());
        EXPECT_EQ(2, c.word->load());
        c.call(*mode, KEY_HELD);
        c.call(*mode, KEY_RELEASE);
        EXPECT_EQ(1, editor->menuHeld.load()) << "one hold acts once";
        EXPECT_EQ(1, editor->menu.load()) << "the release after a hold does nothing";
        EXPECT_EQ(c.state, mode->getCMainState());

        // SELECT, BACK and the encoder reach the menu too.
        mode->OnSelectKey(KEY_PRESS, 0);
        mode->OnMainEncoder(2, 0);
        EXPECT_EQ(1, editor->select.load());
        EXPECT_EQ(1, editor->encoder.load());
        mode->OnBackKey(KEY_PRESS, 0);
        EXPECT_EQ(1, editor->back.load());
        EXPECT_EQ(c.state, mode->getCMainState()) << "BACK on a page above the root stays";
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            c.host->PopEditor();
        }
        EXPECT_EQ(0, alive.load());
        mode->OnBackKey(KEY_PRESS, 0);
        EXPECT_EQ(CMain::Home, mode->getCMainState());
    }
}

TEST_F(MainModeStates, TheHomeTimeOutReturnsBlockMenusButNotRecallStoreOrUtility)
{
    Configure();
    for (const ScreenCase& c : ScreenCases()) {
        SCOPED_TRACE(c.key);
        Open(c);
        ASSERT_EQ(c.state, mode->getCMainState());
        mode->OnHomeTimer();
        const bool stays = c.state == CMain::Recall || c.state == CMain::Store || c.state == CMain::Utility ||
                           c.state == CMain::Wizard;
        EXPECT_EQ(stays ? c.state : CMain::Home, mode->getCMainState());
    }
}

TEST_F(MainModeStates, AConfigurationChangeShowsConfiguringThenHome)
{
    Configure();
    Open(ScreenCases()[4]); // GEQ
    fakes.panel->log.clear();
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mode->OnConfigurationChangeStart();
    }
    EXPECT_EQ(CMain::Reconfigure, mode->getCMainState());
    EXPECT_EQ(1u, LedCalls(4, 0));
    const ControllerTest::LcdFrame frame = Draw();
    const LcdTextReader reader(frame);
    EXPECT_TRUE(reader.Find("Configuring", Font8x16Font).has_value());
    EXPECT_TRUE(reader.Find("Please Wait...", Font7x13Font).has_value());
    mode->OnGEQKey(KEY_PRESS, 0);
    EXPECT_EQ(CMain::Reconfigure, mode->getCMainState()) << "keys wait for the configuration";
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mode->OnConfigurationChangeDone(true, true, 2, false);
    }
    EXPECT_EQ(CMain::Home, mode->getCMainState());
    EXPECT_FALSE(Shows("Configuring", Font8x16Font));
}

TEST_F(MainModeStates, TheMenuShapesFollowTheConfiguration)
{
    struct ShapeCase {
        unsigned int source;
        std::optional<int> eq, crossover, bands;
    };
    const ShapeCase table[] = {
        {0, 0, 4, 2}, {1, 1, 3, 1}, {2, std::nullopt, 2, 1}, {3, std::nullopt, 1, 0}, {4, std::nullopt, 0, 0},
        {5, std::nullopt, std::nullopt, std::nullopt}, {0xffffffffu, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const ShapeCase& c : table) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(c.eq, MenuConfigMapping::EqMenuConfigFor(c.source));
        EXPECT_EQ(c.crossover, MenuConfigMapping::CrossoverMenuConfigFor(c.source));
        EXPECT_EQ(c.bands, MenuConfigMapping::BandMenuConfigFor(c.source));
    }
    for (int crossover = 0; crossover <= 4; ++crossover) {
        SCOPED_TRACE(crossover);
        Configure(crossover, true, crossover % 2 == 0);
        const int bands = *MenuConfigMapping::BandMenuConfigFor(static_cast<unsigned int>(crossover));
        EXPECT_EQ(bands, static_cast<int>(LimiterMenuConfig.value));
        EXPECT_EQ(bands, static_cast<int>(PeqMenuConfig.value));
        EXPECT_EQ(bands, static_cast<int>(DelayMenuConfig.value));
        EXPECT_EQ(4 - crossover, static_cast<int>(CrossoverMenuConfig.value));
        EXPECT_EQ(crossover % 2 == 0 ? 0 : 1, static_cast<int>(EqMenuConfig.value));
        // The limiter menu opens at the root of its new shape: the low band
        // is offered only with three or more outputs per side... and the
        // high band alone shows no list of bands.
        Open(ScreenCases()[11]);
        EXPECT_EQ(bands != 2, Shows("LOW OUTPUT LIMITER MENU", Font3x5Font));
        mode->OnBackKey(KEY_PRESS, 0);
    }
}

// Each change is copied into its record while its menu is open; indices the
// bindings never send write nothing (and nothing outside the arrays).
TEST_F(MainModeStates, TheModelsChangesReachTheOpenMenusRecords)
{
    Configure();
    struct ChangeCase {
        const char* what;
        int screen; // index into ScreenCases
        std::function<void(MainMode&)> report;
        std::function<bool()> holds;
    };
    const std::vector<ChangeCase> cases = {
        {"GEQ enable right", 4, [](MainMode& m) { m.OnEqEnableChange(1, true); }, [] { return RightEqEnable.value; }},
        {"GEQ quick curve stereo", 4, [](MainMode& m) { m.OnEqQuickCurveChange(2, 3); },
         [] { return static_cast<int>(StereoQuickCurve.value) == 3; }},
        {"GEQ band 30 left", 4, [](MainMode& m) { m.OnEqBandGainChange(0, 30, -4.5f); },
         [] { return LeftGainArray.value[30] == -4.5f; }},
        {"GEQ band 31 ignored", 4, [](MainMode& m) { m.OnEqBandGainChange(0, 31, 7.0f); },
         [] { return std::count(LeftGainArray.value.begin(), LeftGainArray.value.end(), 7.0f) == 0; }},
        {"GEQ side 3 ignored", 4, [](MainMode& m) { m.OnEqBandGainChange(3, 2, 6.0f); },
         [] {
             return LeftGainArray.value[2] != 6.0f && RightGainArray.value[2] != 6.0f &&
                    StereoGainArray.value[2] != 6.0f;
         }},
        {"crossover band 2 polarity", 5, [](MainMode& m) { m.OnXoverBand2PolarityChange(1); },
         [] { return static_cast<int>(Band2Polarity.value) == 1; }},
        {"crossover sub high-pass", 5, [](MainMode& m) { m.OnXoverSubHighPassFreqChange(42.0f); },
         [] { return SubHighPassFreq.value == 42.0f; }},
        {"PEQ mid band 3 frequency", 6, [](MainMode& m) { m.OnPeqFrequencyChange(1, 2, 1234.0f); },
         [] { return MidBand3Freq.value == 1234.0f; }},
        {"PEQ pre band 8 Q", 6, [](MainMode& m) { m.OnPeqQChange(3, 7, 2.5f); },
         [] { return HighBand8Q.value != 2.5f && PreBand8Q.value == 2.5f; }},
        {"PEQ low enable", 6, [](MainMode& m) { m.OnPeqEnableChange(0, true); },
         [] { return static_cast<int>(LowPeqEnable.value) == 1; }},
        {"PEQ band 8 ignored", 6, [](MainMode& m) { m.OnPeqGainChange(0, 8, 9.0f); },
         [] { return LowBand8Gain.value != 9.0f && LowBand1Gain.value != 9.0f; }},
        {"Fenrix filter 11 frequency", 7, [](MainMode& m) { m.OnFenrixFilterFreqChange(11, 5000.0f); },
         [] { return FilterFreqArray.value[11] == 5000.0f; }},
        {"Fenrix filter 12 ignored", 7, [](MainMode& m) { m.OnFenrixFilterGainChange(12, -9.0f); },
         [] { return std::count(FilterGainArray.value.begin(), FilterGainArray.value.end(), -9.0f) == 0; }},
        {"Fenrix live lift", 7, [](MainMode& m) { m.OnFenrixLiveLiftChange(1); },
         [] { return static_cast<int>(LiveLift.value) == 1; }},
        {"compressor threshold", 8, [](MainMode& m) { m.OnCompressorThresholdChange(-20.0f); },
         [] { return Threshold.value == -20.0f; }},
        {"compressor gain reduction meter", 8, [](MainMode& m) { m.OnCompressorGainReductionMeterChange(-6.0f); },
         [] { return CompressorGainReductionMeter.value == -6.0f; }},
        {"delay mid length", 9, [](MainMode& m) { m.OnDelayLengthMidChange(480); },
         [] { return static_cast<int>(DelayLengthMid.value) == 480; }},
        {"sub-harmonic level", 10, [](MainMode& m) { m.OnSubHLevelChange(7); },
         [] { return static_cast<int>(SubharmonicsLevel.value) == 7; }},
        {"limiter mid threshold", 11, [](MainMode& m) { m.OnLimiterThresholdChange(1, -3.0f); },
         [] { return MidLimiterThreshold.value == -3.0f; }},
        {"limiter band 3 ignored", 11, [](MainMode& m) { m.OnLimiterThresholdChange(3, -7.0f); },
         [] {
             return LowLimiterThreshold.value != -7.0f && MidLimiterThreshold.value != -7.0f &&
                    HighLimiterThreshold.value != -7.0f;
         }},
        {"RTA gain", 12, [](MainMode& m) { m.OnRtaGainChange(6.0f); }, [] { return RtaGain.value == 6.0f; }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(ScreenCases()[static_cast<std::size_t>(c.screen)]);
        Draw();
        EXPECT_FALSE(mode->DisplayDirty() && c.screen != 12);
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            c.report(*mode);
            EXPECT_TRUE(c.holds());
        }
        EXPECT_TRUE(mode->DisplayDirty());
    }
}

// The band page rebuilds its rows on every band-type change, also one with
// a block the bindings never send; the compressor page on a type change.
TEST_F(MainModeStates, TypeChangesRebuildThePeqAndCompressorPages)
{
    Configure();
    struct RebuildCase {
        const char* what;
        int screen;
        BlockMenuHost* host;
        std::function<void(MainMode&)> report;
        int event;
    };
    const RebuildCase cases[] = {
        {"PEQ type, bad block", 6, &_PEQMenu, [](MainMode& m) { m.OnPeqTypeChange(9, 0, 1); }, 0},
        {"PEQ type, bad band", 6, &_PEQMenu, [](MainMode& m) { m.OnPeqTypeChange(0, 8, 1); }, 0},
        {"compressor type", 8, &_CompMenu, [](MainMode& m) { m.OnCompressorTypeChange(1); }, 1},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(ScreenCases()[static_cast<std::size_t>(c.screen)]);
        auto* editor = new RecordingEditor;
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        c.host->OnEditorCreated(editor);
        c.report(*mode);
        EXPECT_EQ(1, editor->events.load());
        EXPECT_EQ(c.event, editor->lastEvent.load());
        c.host->PopEditor();
    }
}

TEST_F(MainModeStates, FenrixOpensLockedAtLockOutLevelsTwoAndThreeAndLeavingEndsIt)
{
    Configure();
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        FrontPanelLockout.value = 0;
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            ClearMode.value = static_cast<eClearMode>(2);
        }
        FrontPanelLockout.value = level;
        GoHome();
        mode->OnFenrixKey(KEY_PRESS, 0);
        if (level == 1) {
            EXPECT_EQ(CMain::Home, mode->getCMainState()) << "level 1 locks the Fenrix key";
            continue;
        }
        ASSERT_EQ(CMain::Fenrix, mode->getCMainState());
        const bool locked = level >= 2;
        EXPECT_EQ(locked, FenrixEditor::LockedMode());
        EXPECT_EQ(locked ? 1 : 2, static_cast<int>(ClearMode.value));
        mode->OnBackKey(KEY_PRESS, 0);
        FrontPanelLockout.value = 0;
        GoHome();
        EXPECT_FALSE(FenrixEditor::LockedMode());
    }
}

// The held WIZARD key asks the top page itself: a page above the root that
// answers "close" is popped and the screen stays.
TEST_F(MainModeStates, WizardHeldClosesThePageAboveTheRoot)
{
    ASSERT_TRUE(static_cast<bool>(MenuCurrentWizard.factory)) << "a running wizard could not be shown";
    Configure();
    GoHome();
    mode->OnWizardKey(KEY_PRESS, 0);
    ASSERT_EQ(CMain::Wizard, mode->getCMainState());
    std::atomic<int> alive{0};
    auto* editor = new RecordingEditor(&alive);
    editor->menuHeldRc = IEditor::eEditorRcClose;
    std::size_t before = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        before = _WizardMenu.EditorCount();
        _WizardMenu.OnEditorCreated(editor);
    }
    mode->OnWizardKey(KEY_HELD, 0);
    EXPECT_EQ(0, alive.load());
    EXPECT_EQ(before, _WizardMenu.EditorCount());
    EXPECT_EQ(CMain::Wizard, mode->getCMainState());
    EXPECT_TRUE(Shows("WIZARD MENU", Font5x8Font));
}

// Leaving Utility saves every setting, also when nothing changed; leaving
// the RTA screen too (its graph settings). The file is read first, as the
// start does (none: the defaults).
TEST_F(MainModeStates, LeavingUtilityOrRtaWritesTheSettingsFile)
{
    Configure();
    ASSERT_FALSE(MainMode::ProductGetInfo());
    MainMode::DefaultGlobals();
    for (int screen : {3, 12}) {
        SCOPED_TRACE(screen);
        std::remove((root + "/PelkoController.xml").c_str());
        Open(ScreenCases()[static_cast<std::size_t>(screen)]);
        EXPECT_EQ("", Read("PelkoController.xml"));
        mode->OnBackKey(KEY_PRESS, 0);
        EXPECT_NE(std::string::npos, Read("PelkoController.xml").find("<HomeView>"));
    }
}

// Whether the model has reported the values the PEQ and compressor pages
// lay out their rows from: until then a page that opens holds the keys.
bool RowLayoutValuesReported()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    if (CompType.Awaiting())
        return false;
    for (unsigned int block = 0; block < kPeqBlockCount; ++block) {
        void** list = PeqParamList(block);
        PeqRowOps const* const* ops = PeqRowOpsOf(list);
        for (unsigned int band = 1; band <= kPeqBandCount; ++band) {
            const unsigned int position = PeqListIndex(PeqKind::Type, band);
            if (ops[position]->awaiting(list[position]))
                return false;
        }
    }
    return true;
}

// Runs one step of a thread that takes the locks again and again, then keeps
// off them three times as long as the step took. A mutex is not fair: on a
// machine of many cores three threads that take the locks back at once keep
// the key thread waiting for minutes; paced so, the locks are free most of
// the time, whatever the machine's speed, and the threads still meet.
template <class Step>
void Paced(Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    std::this_thread::sleep_for(3 * (std::chrono::steady_clock::now() - start));
}

// Keys, encoder steps and model changes from several threads while the
// display cycles: the locks keep the menus whole (run under ThreadSanitizer
// as well). The model has reported the pages' values, as it has long before
// an operator's keys, so no page holds the keys.
TEST_F(MainModeStates, KeysEncoderAndModelChangesTogether)
{
    PeqMenuTest::AddPeqVariables(rig->fake);
    DynamicsMenuTest::AddCompVariables(rig->fake, 0, true);
    Configure();
    ASSERT_TRUE(eventually(RowLayoutValuesReported));
    GoHome();
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        const std::vector<ScreenCase> screens = ScreenCases();
        for (int round = 0; round < 60; ++round) {
            const ScreenCase& c = screens[static_cast<std::size_t>(round) % screens.size()];
            if (c.state == CMain::Store || c.state == CMain::Wizard)
                continue;
            c.call(*mode, KEY_PRESS);
            c.call(*mode, KEY_RELEASE);
            mode->OnSelectKey(KEY_PRESS, 0);
            mode->OnSelectKey(KEY_RELEASE, 0);
            mode->OnBackKey(KEY_PRESS, 0);
        }
        stop = true;
    });
    threads.emplace_back([&] {
        while (!stop.load())
            Paced([&] { mode->OnMainEncoder(1, 0); });
    });
    threads.emplace_back([&] {
        float level = -40.0f;
        while (!stop.load()) {
            Paced([&] {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                mode->OnEqBandGainChange(2, 4, level);
                mode->OnLimiterGainReductionMeterChange(1, level);
                mode->OnCompressorGainReductionMeterChange(level);
                mode->OnPeqTypeChange(1, 1, 1);
                mode->OnRtaMeterChange(3, level);
                mode->OnAllRtaMetersChange("-10 -20 -30");
            });
            level = level > 0.0f ? -40.0f : level + 1.0f;
        }
    });
    threads.emplace_back([&] {
        while (!stop.load()) {
            Paced([&] {
                mode->SetDisplayDirty();
                mode->DisplayCycle();
            });
        }
    });
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(mode->HeldInput().Pending());
    mode->OnBackKey(KEY_PRESS, 0);
    GoHome();
    EXPECT_EQ(CMain::Home, mode->getCMainState());
}

} // namespace
