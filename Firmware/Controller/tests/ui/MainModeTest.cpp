// The main mode in process, without its start-up wait: the lock-out gate
// (levels by keys, held keys passing it as they act), which chart event each
// key state raises, the mute keys (acting before held keys),
// the encoder, the pop-up's life, the meters and LEDs, the configuration
// reports, the output-mute echo, presets, the device name and the RTA text,
// and keys, encoder steps and model reports on many threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fonts/Fonts.h"
#include "menus/lockout/FrontPanelLockoutType.h"
#include "menus/utility/UtilityParams.h"
#include "menus/wizard/WizardConfigParams.h"
#include "modes/MainMode.h"
#include "modes/RtaLevelsText.h"
#include "modes/StateMutex.h"
#include "settings/HostSettings.h"
#include "tests/menus/ProxyTestRig.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "tests/support/PublishedFakes.h"
#include "tests/support/ThreadWakeUps.h"

using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;
using ControllerTest::PublishedFakes;

namespace {

// A main mode whose idle state records every event its keys raise.
class EventRecordingMode : public MainMode {
public:
    // Names of the events in the order they were raised. Tests clear it before the step they look
    // at.
    std::vector<std::string> raised;
// Applied to the chart's event list, this defines one override per event in the idle state. An
// entry named GEQPressed becomes Main_Idle_Do_Nothing_GEQPressed, which records "GEQPressed" and
// does nothing else. The override keyword makes the build fail if the list and the base class
// disagree on a name or its parameter types.
#define MAIN_MODE_TEST_RECORD(S, number, name, entry, types, params, args)                                             \
    bool Main_Idle_Do_Nothing_##name types override                                                                    \
    {                                                                                                                  \
        raised.push_back(#name);                                                                                       \
        return true;                                                                                                   \
    }
    CMAIN_EVENTS(MAIN_MODE_TEST_RECORD, _)
#undef MAIN_MODE_TEST_RECORD
    // The idle state's screen: a blank LCD.
    void display_Main_Idle_Do_Nothing() override
    {
        // The count lets a test tell the state's own drawing from a cycle that leaves the state's
        // screen alone.
        ++draws;
        LcdSingletonRig::Get().ClearScreen(1);
    }
    int draws = 0;
};

// Every key and the encoder, with the lock-out level from which each works.
struct GateCase {
    const char* name;
    std::function<bool(MainMode&, KEY_STATE)> call;
    // The lowest non-zero level at which the key works again. A 4 lies above the top level 3, so
    // such a key works at level 0 only.
    int freeFrom; // 1: never locked
};

// Shared by the two gate tests, so a new key added here is checked both when typed and when held.
// The encoder's entry ignores the key state, as a turn has none.
std::vector<GateCase> GateCases()
{
    return {
        {"Back", [](MainMode& m, KEY_STATE s) { return m.OnBackKey(s, 1); }, 1},
        {"Fenrix", [](MainMode& m, KEY_STATE s) { return m.OnFenrixKey(s, 1); }, 2},
        {"MuteLowL", [](MainMode& m, KEY_STATE s) { return m.OnMuteLowLKey(s, 1); }, 3},
        {"MuteLowR", [](MainMode& m, KEY_STATE s) { return m.OnMuteLowRKey(s, 1); }, 3},
        {"MuteMidL", [](MainMode& m, KEY_STATE s) { return m.OnMuteMidLKey(s, 1); }, 3},
        {"MuteMidR", [](MainMode& m, KEY_STATE s) { return m.OnMuteMidRKey(s, 1); }, 3},
        {"MuteHighL", [](MainMode& m, KEY_STATE s) { return m.OnMuteHighLKey(s, 1); }, 3},
        {"MuteHighR", [](MainMode& m, KEY_STATE s) { return m.OnMuteHighRKey(s, 1); }, 3},
        {"Select", [](MainMode& m, KEY_STATE s) { return m.OnSelectKey(s, 1); }, 4},
        {"Wizard", [](MainMode& m, KEY_STATE s) { return m.OnWizardKey(s, 1); }, 4},
        {"Recall", [](MainMode& m, KEY_STATE s) { return m.OnRecallKey(s, 1); }, 4},
        {"Store", [](MainMode& m, KEY_STATE s) { return m.OnStoreKey(s, 1); }, 4},
        {"Utility", [](MainMode& m, KEY_STATE s) { return m.OnUtilityKey(s, 1); }, 4},
        {"GEQ", [](MainMode& m, KEY_STATE s) { return m.OnGEQKey(s, 1); }, 4},
        {"XOVER", [](MainMode& m, KEY_STATE s) { return m.OnXOVERKey(s, 1); }, 4},
        {"PEQ", [](MainMode& m, KEY_STATE s) { return m.OnPEQKey(s, 1); }, 4},
        {"Compressor", [](MainMode& m, KEY_STATE s) { return m.OnCompressorKey(s, 1); }, 4},
        {"Delay", [](MainMode& m, KEY_STATE s) { return m.OnDelayKey(s, 1); }, 4},
        {"Subharmonic", [](MainMode& m, KEY_STATE s) { return m.OnSubharmonicKey(s, 1); }, 4},
        {"Limiter", [](MainMode& m, KEY_STATE s) { return m.OnLimiterKey(s, 1); }, 4},
        {"RTA", [](MainMode& m, KEY_STATE s) { return m.OnRTAKey(s, 1); }, 4},
        {"encoder", [](MainMode& m, KEY_STATE) { return m.OnMainEncoder(1, 1); }, 4},
    };
}

// Each test's mode lives on the heap. Its mutexes are never destroyed as far
// as ThreadSanitizer can tell, so a mode on the stack would share its lock
// history with a later test's mode at the same address, and locks taken in
// orders that never met in one mode would show as an inversion.
class MainModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/controller-mainmode-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(folder));
        root = folder;
        LcdSingletonRig::Get();
        Platform::setFlashRoot(root);
        // The parameter records are globals that earlier tests have changed, so they are
        // initialised again. The lock-out level is set by hand and starts at 0, unlocked.
        InitializeUtilityParams();
        InitializeWizardConfigParams();
        FrontPanelLockout.max = 3;
        FrontPanelLockout.value = 0;
    }
    void TearDown() override
    {
        FrontPanelLockout.value = 0;
        Platform::resetHostSettings();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    // The mid-right output mute, which the fake model reports muted; true
    // once the report is in.
    static bool BindMutedMidR(MenuTest::ProxyRig& rig, std::atomic<int>& reported)
    {
        // The variable goes into the fake before the proxy is created, so the binding finds a
        // value to report. The callback keeps a reference to reported, so the caller must destroy
        // the registration before that variable goes out of scope.
        rig.fake.addVariable(kMidRMute, {"Muted", 1, 1, "1", {"Unmuted", "Muted"}});
        {
            // The state mutex is held for the binding only. Keeping it during the wait below would
            // block a report that needs it on another thread.
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            svMuteMidR.create("Preset", "OutputGains", "MidRightOutputMute", false, [&reported](int v) {
                reported = v;
                return true;
            }, Junctra::SV_ASPECT_UNITS);
        }
        // Callers start reported at -1, so a 1 can come only from the model's report and not from
        // an initial value.
        return ControllerTest::eventually([&] { return reported.load() == 1; });
    }
    // With the escapes resolved, the path starts with two backslashes and has single ones between
    // its parts. The tests build the expected set lines from it.
    static constexpr const char* kMidRMute = "\\\\Preset\\OutputGains\\SV\\MidRightOutputMute";
    std::string Read(const std::string& name) const
    {
        // A file that does not exist reads as an empty string here; no error is raised.
        std::ifstream in(root + "/" + name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string root;
    PublishedFakes fakes;
};

TEST_F(MainModeTest, TheLockOutGateByLevelAndKey)
{
    const auto owned = std::make_unique<EventRecordingMode>();
    EventRecordingMode& mode = *owned;
    // Runs all 22 entries at each of the four levels, 88 presses on one mode.
    for (int level = 0; level <= 3; ++level) {
        FrontPanelLockout.value = level;
        for (const GateCase& c : GateCases()) {
            SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
            // Pop-up and record are cleared before each press, so what is read afterwards comes
            // from this key alone.
            mode.SetPopUp(MainMode::PopUpNone, 0);
            mode.raised.clear();
            c.call(mode, KEY_PRESS);
            // Fenrix, free from 2, is locked at level 1 only; a mute, free from 3, at 1 and 2;
            // Select at 1, 2 and 3. Back, free from 1, never meets the condition, and level 0
            // locks nothing.
            const bool locked = level >= 1 && level < c.freeFrom;
            EXPECT_EQ(locked ? MainMode::PopUpLockOut : MainMode::PopUpNone, mode.PopUpState());
            EXPECT_EQ(locked ? 1000u : 0u, mode.PopUpTime());
            if (locked) {
                EXPECT_TRUE(mode.raised.empty()) << "a locked key raises nothing";
            }
        }
    }
}

TEST_F(MainModeTest, ALockedReleaseShowsThePopUpAgainWithItsFullTime)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    FrontPanelLockout.value = 1;
    mode.OnStoreKey(KEY_PRESS, 0);
    // Cuts the time to 300 ms, as if most of the pop-up's life had passed. Without this the 1000
    // below could be left over from the press.
    mode.SetPopUp(MainMode::PopUpLockOut, 300);
    mode.OnStoreKey(KEY_RELEASE, 0);
    EXPECT_EQ(1000u, mode.PopUpTime());
    EXPECT_TRUE(mode.DisplayDirty());
}

// While a page holds the keys, each held key and encoder step passes the
// gate as it acts, as a typed one does: a held key before it that locks the
// panel stops it and shows the pop-up, also when it came unlocked.
TEST_F(MainModeTest, HeldKeysPassTheLockOutGateAsTheyAct)
{
    const auto owned = std::make_unique<EventRecordingMode>();
    EventRecordingMode& mode = *owned;
    // Only the address of page matters: Hold and Release use it to name the holder. Its value is
    // not read.
    const int page = 0;
    for (int level = 1; level <= 3; ++level) {
        for (const GateCase& c : GateCases()) {
            if (c.freeFrom == 3)
                continue; // the mutes are never held
            SCOPED_TRACE(std::string(c.name) + " held behind a lock-out to level " + std::to_string(level));
            FrontPanelLockout.value = 0;
            mode.SetPopUp(MainMode::PopUpNone, 0);
            mode.raised.clear();
            {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                // The minute is far longer than the test runs, so it is the Release below that
                // ends the hold and not the deadline.
                mode.HeldInput().Hold(
                    &page, HeldKeys::Clock::now() + std::chrono::minutes(1), [] { return true; }, nullptr);
                // The held key before it locks the panel.
                mode.HeldInput().Defer([level] { FrontPanelLockout.value = level; });
            }
            c.call(mode, KEY_PRESS);
            EXPECT_TRUE(mode.raised.empty()) << "held";
            EXPECT_EQ(MainMode::PopUpNone, mode.PopUpState()) << "unlocked as it came";
            {
                std::lock_guard<std::recursive_mutex> guard(getStateMutex());
                // Release only ends the hold. In this test the queued steps are carried out by the
                // DisplayCycle that follows.
                mode.HeldInput().Release(&page);
            }
            mode.SetDisplayDirty();
            mode.DisplayCycle();
            EXPECT_FALSE(mode.HeldInput().Pending());
            // The loop starts at 1, so no test for level 0 is needed. At level 1 a held Fenrix
            // ends in the pop-up; at level 2 it raises its event.
            const bool locked = level < c.freeFrom;
            EXPECT_EQ(locked ? MainMode::PopUpLockOut : MainMode::PopUpNone, mode.PopUpState());
            // Compares both ways: the word must be on the LCD when the key was locked and must be
            // missing when it was not.
            EXPECT_EQ(locked,
                      LcdTextReader(LcdSingletonRig::Get().LastFrame()).Find("LOCKED", Font8x16Font).has_value());
            // A held key does one of two things, show the pop-up or raise its event, never both or
            // neither.
            EXPECT_EQ(locked, mode.raised.empty());
        }
    }
}

// A mute never waits behind a page: typed after held keys it reaches the
// model before they act. The mode's end drops the keys still held.
TEST_F(MainModeTest, AMuteActsAtOnceBeforeHeldKeysAndTheModesEndDropsThem)
{
    // Clears the driver published so far; from here on the model is the one the rig fakes.
    publishModelDriver(nullptr);
    MenuTest::ProxyRig rig;
    const std::string path = kMidRMute;
    std::atomic<int> reported{-1};
    ASSERT_TRUE(BindMutedMidR(rig, reported));
    const auto owned = std::make_unique<EventRecordingMode>();
    EventRecordingMode& mode = *owned;
    const int page = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mode.HeldInput().Hold(
            &page, HeldKeys::Clock::now() + std::chrono::minutes(1), [] { return true; }, nullptr);
    }
    // GEQ is pressed first and must still be waiting when the later mute has reached the model.
    mode.OnGEQKey(KEY_PRESS, 0);
    mode.OnMuteMidRKey(KEY_PRESS, 0);
    // The model reported 1, muted, so the toggle writes 0. The write arrives on another thread,
    // hence the polling.
    EXPECT_TRUE(
        ControllerTest::eventually([&] { return rig.fake.countLines("set \"" + path + "\\f\" \"0\"\n") == 1; }));
    EXPECT_TRUE(mode.raised.empty()) << "the held key acted before the mute";
    // CleanUp is called with the page still holding, so GEQ is in the queue at this point.
    mode.CleanUp();
    EXPECT_FALSE(mode.HeldInput().Pending());
    // A cycle is what would carry out a step left in the queue, so it is run once more to show
    // that none is.
    mode.DisplayCycle();
    EXPECT_TRUE(mode.raised.empty()) << "a held key outlived the mode";
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The global proxy's callback refers to the local reported, so the binding has to go before
    // this function returns.
    svMuteMidR.registration.destroy();
}

TEST_F(MainModeTest, EachKeyStateRaisesItsChartEvent)
{
    const auto owned = std::make_unique<EventRecordingMode>();
    EventRecordingMode& mode = *owned;
    // The events for the four key states; nullptr means that the state must raise nothing. Back,
    // for example, has an event for press and hold but none for release or repeat.
    struct EventCase {
        const char* name;
        std::function<bool(MainMode&, KEY_STATE)> call;
        const char* pressed;
        const char* released;
        const char* held;
        const char* repeat;
    };
    const EventCase cases[] = {
        {"Select", [](MainMode& m, KEY_STATE s) { return m.OnSelectKey(s, 0); }, "SelectPressed", "SelectReleased",
         "SelectHeld", "SelectRepeat"},
        {"Back", [](MainMode& m, KEY_STATE s) { return m.OnBackKey(s, 0); }, "BackPressed", nullptr, "BackHeld",
         nullptr},
        {"Wizard", [](MainMode& m, KEY_STATE s) { return m.OnWizardKey(s, 0); }, "WizardPressed", nullptr,
         "WizardHeld", nullptr},
        {"Utility", [](MainMode& m, KEY_STATE s) { return m.OnUtilityKey(s, 0); }, "UtilityPressed", nullptr,
         "UtilityHeld", nullptr},
        {"Recall", [](MainMode& m, KEY_STATE s) { return m.OnRecallKey(s, 0); }, "RecallPressed", "RecallRelease",
         "RecallHeld", nullptr},
        {"Store", [](MainMode& m, KEY_STATE s) { return m.OnStoreKey(s, 0); }, "StorePressed", "StoreRelease",
         "StoreHeld", nullptr},
        {"GEQ", [](MainMode& m, KEY_STATE s) { return m.OnGEQKey(s, 0); }, "GEQPressed", "GEQRelease", "GEQHeld",
         nullptr},
        {"XOVER", [](MainMode& m, KEY_STATE s) { return m.OnXOVERKey(s, 0); }, "XOVERPressed", "XOVERRelease",
         "XOVERHeld", nullptr},
        {"PEQ", [](MainMode& m, KEY_STATE s) { return m.OnPEQKey(s, 0); }, "PEQPressed", "PEQRelease", "PEQHeld",
         nullptr},
        {"Fenrix", [](MainMode& m, KEY_STATE s) { return m.OnFenrixKey(s, 0); }, "FenrixPressed", "FenrixRelease",
         "FenrixHeld", nullptr},
        {"Compressor", [](MainMode& m, KEY_STATE s) { return m.OnCompressorKey(s, 0); }, "CompressorPressed",
         "CompressorRelease", "CompressorHeld", nullptr},
        {"Delay", [](MainMode& m, KEY_STATE s) { return m.OnDelayKey(s, 0); }, "DelayPressed", "DelayRelease",
         "DelayHeld", nullptr},
        {"Subharmonic", [](MainMode& m, KEY_STATE s) { return m.OnSubharmonicKey(s, 0); }, "SubharmonicPressed",
         "SubharmonicRelease", "SubharmonicHeld", nullptr},
        {"Limiter", [](MainMode& m, KEY_STATE s) { return m.OnLimiterKey(s, 0); }, "LimiterPressed",
         "LimiterRelease", "LimiterHeld", nullptr},
        {"RTA", [](MainMode& m, KEY_STATE s) { return m.OnRTAKey(s, 0); }, "RTAPressed", "RTARelease", "RTAHeld",
         nullptr},
        {"a mute key raises nothing", [](MainMode& m, KEY_STATE s) { return m.OnMuteMidLKey(s, 0); }, nullptr,
         nullptr, nullptr, nullptr},
    };
    for (const EventCase& c : cases) {
        // Indexed by the key state itself, so the order has to match KEY_PRESS, KEY_RELEASE,
        // KEY_HELD, KEY_REPEAT, counted from 0. For Back, index 1 is nullptr: its release is
        // silent.
        const char* expected[] = {c.pressed, c.released, c.held, c.repeat};
        for (int s = KEY_PRESS; s <= KEY_REPEAT; ++s) {
            SCOPED_TRACE(std::string(c.name) + " state " + std::to_string(s));
            mode.raised.clear();
            // The key calls return false for all states here, even though the recorded event
            // handlers return true.
            EXPECT_FALSE(c.call(mode, static_cast<KEY_STATE>(s)));
            // The comparison below is with a one-element list, so an event raised twice, or a
            // second one beside it, fails as well.
            if (expected[s] == nullptr)
                EXPECT_TRUE(mode.raised.empty());
            else
                EXPECT_EQ(std::vector<std::string>{expected[s]}, mode.raised);
        }
    }
    mode.raised.clear();
    // Turn and timer share one record, which also checks that the events come in the order of the
    // calls.
    mode.OnMainEncoder(-3, 5);
    mode.OnHomeTimer();
    EXPECT_EQ((std::vector<std::string>{"Encoder", "HomeTimer"}), mode.raised);
}

TEST_F(MainModeTest, KeysThatRestartTheHomeTimer)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    // restarts tells whether the press sets the home timer anew or leaves its count alone.
    struct TimerCase {
        const char* name;
        std::function<void(MainMode&)> press;
        bool restarts;
    };
    const TimerCase cases[] = {
        {"Select", [](MainMode& m) { m.OnSelectKey(KEY_PRESS, 0); }, true},
        {"Back", [](MainMode& m) { m.OnBackKey(KEY_PRESS, 0); }, true},
        {"GEQ", [](MainMode& m) { m.OnGEQKey(KEY_PRESS, 0); }, true},
        {"RTA", [](MainMode& m) { m.OnRTAKey(KEY_PRESS, 0); }, true},
        {"encoder", [](MainMode& m) { m.OnMainEncoder(1, 0); }, true},
        {"Recall", [](MainMode& m) { m.OnRecallKey(KEY_PRESS, 0); }, false},
        {"Store", [](MainMode& m) { m.OnStoreKey(KEY_PRESS, 0); }, false},
        {"Utility", [](MainMode& m) { m.OnUtilityKey(KEY_PRESS, 0); }, false},
        {"Wizard", [](MainMode& m) { m.OnWizardKey(KEY_PRESS, 0); }, false},
        {"GEQ released", [](MainMode& m) { m.OnGEQKey(KEY_RELEASE, 0); }, false},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 7 is a marker that no restart would leave: a key that restarts turns it into 60000, any
        // other leaves it at 7.
        fakes.timer->count = 7;
        c.press(mode);
        EXPECT_EQ(c.restarts ? 60000u : 7u, fakes.timer->count.load());
    }
    // The same Select press that gave 60000 above now gives 0. The 7 set before it shows that the
    // key writes the stop itself and does not merely skip the restart.
    HomeTimeOut.value = 8;
    fakes.timer->count = 7;
    mode.OnSelectKey(KEY_PRESS, 0);
    EXPECT_EQ(0u, fakes.timer->count.load()) << "DISABLED leaves the timer stopped";
}

TEST_F(MainModeTest, AWizardStateChangeOfZeroIsRefusedOutsideTheWizard)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    // The refused 0 must leave the entry count untouched; the 3 that follows is accepted and makes
    // it 1.
    EXPECT_FALSE(mode.WizardStateChangeFxn(0));
    EXPECT_EQ(0, mode.getWizardEntry());
    EXPECT_TRUE(mode.WizardStateChangeFxn(3));
    EXPECT_EQ(1, mode.getWizardEntry());
    // The state is set directly, without the events that would lead there, so that only the
    // current state differs from the first call with 0.
    mode.setCMainState(CMain::Wizard);
    EXPECT_TRUE(mode.WizardStateChangeFxn(0));
}

TEST_F(MainModeTest, MuteKeysToggleTheModelsMuteOnAPressOnly)
{
    publishModelDriver(nullptr);
    MenuTest::ProxyRig rig;
    const std::string path = kMidRMute;
    std::atomic<int> reported{-1};
    ASSERT_TRUE(BindMutedMidR(rig, reported));
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    const std::string unmute = "set \"" + path + "\\f\" \"0\"\n";
    const std::string mute = "set \"" + path + "\\f\" \"1\"\n";
    // These three states come before any press. A write by one of them would add to a count below,
    // which is why the counts are taken only at the end, when later writes have already arrived.
    for (KEY_STATE s : {KEY_RELEASE, KEY_HELD, KEY_REPEAT})
        mode.OnMuteMidRKey(s, 0);
    mode.OnMuteMidRKey(KEY_PRESS, 0); // muted: unmute
    // The wait is needed because the key toggles the last reported value. Pressing again before
    // the 0 is back would send another unmute instead of a mute.
    ASSERT_TRUE(ControllerTest::eventually([&] { return reported.load() == 0; }));
    mode.OnMuteMidRKey(KEY_PRESS, 0); // not muted: mute
    ASSERT_TRUE(ControllerTest::eventually([&] { return reported.load() == 1; }));
    EXPECT_EQ(1u, rig.fake.countLines(unmute));
    EXPECT_EQ(1u, rig.fake.countLines(mute)) << "release, held and repeat wrote nothing";
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    svMuteMidR.registration.destroy();
}

// After a configuration the utility menu has bound the mutes: a mute key
// reaches the model and the model's echo sets the field and the LED.
TEST_F(MainModeTest, AfterAConfigurationAMuteKeyReachesTheModelAndItsEchoTheLed)
{
    publishModelDriver(nullptr);
    MenuTest::ProxyRig rig;
    const std::string path = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute";
    // All the outputs in the table get a variable, reported as muted, before the configuration
    // binds them.
    for (const OutputMuteEntry& mute : outputMutes)
        rig.fake.addVariable(std::string("\\\\Preset\\OutputGains\\SV\\") + mute.svName,
                             {"Muted", 1, 1, "1", {"Unmuted", "Muted"}});
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // A configuration report is delivered with the state mutex held, here as in the other
        // tests where the mode's threads or a model may be running.
        mode.OnConfigurationChangeDone(true, true, 4, false);
    }
    // The lock is taken anew for each poll and dropped in between, so the report that sets the
    // field can get in.
    ASSERT_TRUE(ControllerTest::eventually([&] {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        return MuteLowL.GetValue() == 1;
    }));
    // Binding reported the mutes and may have switched LEDs, so the log is emptied to count only
    // what the key causes.
    fakes.panel->log.clear();
    mode.OnMuteLowLKey(KEY_PRESS, 0);
    // Follows the whole loop: the press writes 0 to the model, the model reports it back, and that
    // report switches LED 13, low left, off and sets the field to 0.
    EXPECT_TRUE(ControllerTest::eventually([&] { return rig.fake.countLines("set \"" + path + "\\f\" \"0\"\n") == 1; }));
    EXPECT_TRUE(ControllerTest::eventually([&] { return fakes.panel->log.count("ledOnOff 13 0") == 1; }));
    EXPECT_EQ(0, MuteLowL.value);
    mode.CleanUp();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // The bindings belong to global parameters and would outlive the mode and the rig, so each is
    // taken down here under the state mutex.
    for (const OutputMuteEntry& mute : outputMutes)
        mute.param->proxy.registration.destroy();
}

// Without a model the start-up stops waiting for the first configuration;
// the settings file is then read when that configuration has run, so the
// menus' initialisation does not reset what the file holds.
TEST_F(MainModeTest, TheSettingsFileIsReadAfterALateFirstConfiguration)
{
    // The values differ from the state set up below: 5 against a HomeTimeOut of 0, so the moment
    // of reading can be seen.
    std::ofstream(root + "/PelkoController.xml") << "<Pelko><HomeTimeOut>5</HomeTimeOut><LcdContrast>0</LcdContrast></Pelko>";
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    LcdContrast.max = 0; // the records before the utility menu's initialise
    HomeTimeOut.value = 0;
    // Reports before Initialize are refused and leave no trace: getWizardExit still gives 0
    // afterwards.
    EXPECT_FALSE(mode.OnWizardStateChange(3)) << "the wizard's reports wait for the end of the start-up";
    EXPECT_FALSE(mode.OnWizardExitChange(1));
    EXPECT_EQ(0, mode.getWizardExit());
    mode.Initialize();
    EXPECT_TRUE(mode.Initialized());
    // A value no condition variable holds (it would read back negative).
    EXPECT_FALSE(mode.OnWizardExitChange(0x80000000u));
    EXPECT_EQ(0, mode.getWizardExit());
    // The same report as the one refused above; only the finished start-up makes the difference.
    EXPECT_TRUE(mode.OnWizardExitChange(1));
    EXPECT_EQ(1, mode.getWizardExit());
    EXPECT_EQ(0, HomeTimeOut.value) << "not read before the ranges exist";
    EXPECT_EQ(CMain::Home, mode.getCMainState());
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        mode.OnConfigurationChangeDone(true, true, 4, false);
    }
    // The configuration has first given the records their ranges and then read the file. Were the
    // order reversed, initialising would overwrite the 5.
    EXPECT_EQ(5, HomeTimeOut.value);
    EXPECT_EQ(0, LcdContrast.value);
    EXPECT_EQ(0x14, LcdSingletonRig::Get().CommandBytes().back());
    mode.CleanUp();
    // CleanUp takes the chart out of Home and back to its idle state.
    EXPECT_EQ(CMain::Main_Idle_Do_Nothing, mode.getCMainState());
}

// A model driver whose link the test switches.
class LinkedModelDriver : public ControllerTest::RecordingModelDriver {
public:
    bool LinkUp() override { return up.load(); }
    // Atomic because the test switches it while the mode's threads may be asking for the link.
    std::atomic<bool> up{true};
};

// Keys and turns that come after the start-up's wait but before the first
// configuration: while the model's link is up they are held and act, in
// order, once the configuration has come, on Home with the chain and the
// settings read (so what Home and the utility menu's exit save is the
// file's); without the link they act at once, as without a model (on Home
// here: the menus before a configuration are another test's), and so do
// they when the link is lost meanwhile. Nothing is saved before the read.
TEST_F(MainModeTest, KeysBeforeTheFirstConfigurationActOnceItHasCome)
{
    // None of the three values equals what the records hold before the read, where HomeView is 0.
    // A setting that was lost or saved too early therefore shows.
    const std::string stored =
        "<Pelko><HomeView>2</HomeView><LcdContrast>30</LcdContrast><HomeTimeOut>5</HomeTimeOut></Pelko>";
    using Keys = std::function<void(MainMode&)>;
    // Three steps, all on Home: the Select press moves the view on by one, and the expected count
    // of held steps is 3.
    const Keys onHome = [](MainMode& m) {
        m.OnSelectKey(KEY_PRESS, 0);
        m.OnSelectKey(KEY_RELEASE, 0);
        m.OnMainEncoder(1, 0);
    };
    // linkUp is the link at start-up, lostMeanwhile drops it after the keys were typed. steps is
    // compared only when the link was up.
    struct LinkCase {
        const char* name;
        bool linkUp;
        bool lostMeanwhile;
        Keys keys;
        std::size_t steps;         // held, when held
        CMain::eCMainState acted; // where the keys leave the chart
        int view;                 // and Home's view after the configuration
    };
    // In the first case the seven steps wait for the file's view 2, so Select makes it 3 before
    // RTA leaves Home. In the other two Select acts on view 0 and makes it 1, and the later read
    // replaces that with 2.
    const LinkCase cases[] = {
        {"the link up", true, false,
         [](MainMode& m) {
             m.OnUtilityKey(KEY_PRESS, 0);
             m.OnMainEncoder(1, 0);
             m.OnBackKey(KEY_PRESS, 0);
             m.OnSelectKey(KEY_PRESS, 0);
             m.OnSelectKey(KEY_RELEASE, 0);
             m.OnRTAKey(KEY_PRESS, 0);
             m.OnRTAKey(KEY_RELEASE, 0);
         },
         7, CMain::RTA, 3},
        {"no link", false, false, onHome, 0, CMain::Home, 2},
        {"the link lost meanwhile", true, true, onHome, 3, CMain::Home, 2},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the first one saves its own settings over it.
        std::ofstream(root + "/PelkoController.xml") << stored;
        auto driver = std::make_shared<LinkedModelDriver>();
        // The link's state is set before the driver is published and the mode starts, so the
        // start-up sees the right one.
        driver->up = c.linkUp;
        publishModelDriver(driver);
        // Puts HomeView back to 0 and drops what the case before had read.
        InitializeUtilityParams();
        auto mode = std::make_unique<MainMode>();
        mode->Initialize();
        ASSERT_EQ(CMain::Home, mode->getCMainState());
        // The start-up itself opens the hold, and does so only with the link up.
        EXPECT_EQ(c.linkUp, mode->HeldInput().Holding());
        c.keys(*mode);
        // Read under the state mutex, because held keys may act on one of the mode's threads while
        // the test looks.
        const auto homeView = [] {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            return static_cast<int>(HomeView.value);
        };
        if (c.linkUp) {
            EXPECT_EQ(CMain::Home, mode->getCMainState()) << "a key acted before the configuration";
            EXPECT_EQ(0, homeView());
            // Presses, releases and turns each count as one step, so the first case has 7 and not
            // 4.
            EXPECT_EQ(c.steps, mode->HeldInput().HeldSteps());
        }
        if (c.lostMeanwhile)
            driver->up = false;
        if (!c.linkUp || c.lostMeanwhile) {
            // View 1 is the unread 0 moved on by Select. The queue is checked too, because the
            // turn after Select might still be waiting when the view has already changed.
            EXPECT_TRUE(ControllerTest::eventually([&] { return homeView() == 1 && !mode->HeldInput().Pending(); }));
            EXPECT_EQ(stored, Read("PelkoController.xml")) << "saved before it was read";
        }
        {
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            mode->OnConfigurationChangeDone(true, true, 4, false);
        }
        // Home is also the starting state, so the state alone would prove little in the last two
        // cases; there the view checked below carries the proof.
        EXPECT_TRUE(ControllerTest::eventually(
            [&] { return mode->getCMainState() == c.acted && !mode->HeldInput().Pending(); }))
            << mode->getCMainState();
        EXPECT_EQ(c.view, homeView());
        // A view other than 2 was changed after the read and has been saved. The file must then
        // hold the new view together with the contrast 30 and the time-out 5 it had before, which
        // shows that the save used settings already read.
        if (c.view != 2) {
            const std::string saved = Read("PelkoController.xml");
            for (const std::string& element :
                 {"<HomeView>" + std::to_string(c.view) + "</HomeView>", std::string("<LcdContrast>30</LcdContrast>"),
                  std::string("<HomeTimeOut>5</HomeTimeOut>")})
                EXPECT_NE(std::string::npos, saved.find(element)) << element << " in " << saved;
        } else {
            // The read set the view to 2 with no key after it, so nothing had reason to write and
            // the file is unchanged to the byte.
            EXPECT_EQ(stored, Read("PelkoController.xml"));
        }
        // The mode is ended and destroyed while its own driver is still published; only then does
        // the fixture's driver take its place.
        mode->CleanUp();
        mode.reset();
        publishModelDriver(fakes.model);
    }
}

// A mute key toggles what the model reported: before that (here a mute the
// model never answers; before the first configuration every mute) the
// press is refused and told, and sends nothing.
TEST_F(MainModeTest, AMuteTheModelHasNotReportedIsRefusedAndTold)
{
    publishModelDriver(nullptr);
    MenuTest::ProxyRig rig;
    std::atomic<int> reported{-1};
    ASSERT_TRUE(BindMutedMidR(rig, reported));
    // Unlike the mid-right mute, this name is never added to the fake, so its binding gets no
    // report.
    const std::string lowLeft = "LowLeftOutputMute";
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        svMuteLowL.create("Preset", "OutputGains", lowLeft, false, [](int) { return true; }, Junctra::SV_ASPECT_UNITS);
    }
    const auto mode = std::make_unique<MainMode>();
    ::testing::internal::CaptureStdout();
    // The press must do two things, print the refusal and send nothing. The output is checked at
    // once, the silence only after the second key's write has arrived.
    mode->OnMuteLowLKey(KEY_PRESS, 0);
    const std::string told = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, told.find("Mute key refused: the model has not reported the output's mute\n")) << told;
    // The reported mute's press goes to the model after where the refused
    // one's would have.
    mode->OnMuteMidRKey(KEY_PRESS, 0);
    EXPECT_TRUE(ControllerTest::eventually(
        [&] { return rig.fake.countLines("set \"" + std::string(kMidRMute) + "\\f\" \"0\"\n") == 1; }));
    // By the time the mid-right write is counted, an earlier write for the low left would be among
    // the lines as well.
    EXPECT_TRUE(rig.LinesOf(lowLeft + "\\f\" ").empty()) << rig.LinesOf(lowLeft + "\\f\" ").front();
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Both globals were bound here, so both registrations go; the first still refers to the local
    // reported.
    svMuteMidR.registration.destroy();
    svMuteLowL.registration.destroy();
}

TEST_F(MainModeTest, ThePopUpShowsLockedAndGoesAfterItsTime)
{
    const auto owned = std::make_unique<EventRecordingMode>();
    EventRecordingMode& mode = *owned;
    FrontPanelLockout.value = 1;
    mode.OnGEQKey(KEY_PRESS, 0);
    // The first cycle draws the pop-up and already uses up 50 ms of its time, which is why the
    // count below starts at 1.
    mode.DisplayCycle();
    const LcdTextReader reader(LcdSingletonRig::Get().LastFrame());
    EXPECT_TRUE(reader.Find("LOCKED", Font8x16Font).has_value());
    int cycles = 1;
    // The limit of 100 keeps the loop finite if the pop-up never goes; the count check then fails.
    while (mode.PopUpState() != MainMode::PopUpNone && cycles < 100) {
        mode.DisplayCycle();
        ++cycles;
    }
    EXPECT_EQ(21, cycles) << "1000 ms in 50 ms cycles, then the cycle that ends it";
    EXPECT_TRUE(mode.DisplayDirty()) << "the screen is drawn again without the pop-up";
    // A second locked key keeps it for the full time after that key.
    mode.OnGEQKey(KEY_PRESS, 0);
    // Ten cycles use up 500 of the 1000 ms. The release sets the time to 1000 again, so the pop-up
    // outlasts twenty more cycles and ends in the next one. Without the renewal it would have gone
    // after eleven.
    for (int i = 0; i < 10; ++i)
        mode.DisplayCycle();
    mode.OnGEQKey(KEY_RELEASE, 0);
    for (int i = 0; i < 20; ++i)
        mode.DisplayCycle();
    EXPECT_EQ(MainMode::PopUpLockOut, mode.PopUpState());
    mode.DisplayCycle();
    EXPECT_EQ(MainMode::PopUpNone, mode.PopUpState());
    // Taken when the pop-up has just gone, so the next cycle has to add exactly one drawing.
    const int draws = mode.draws;
    mode.DisplayCycle();
    EXPECT_EQ(draws + 1, mode.draws) << "the state's screen is drawn again";
    const LcdTextReader after(LcdSingletonRig::Get().LastFrame());
    EXPECT_FALSE(after.Find("LOCKED", Font8x16Font).has_value());
}

TEST_F(MainModeTest, DisplayCycleSkipsWhileAKeyStepHoldsTheDisplayMutex)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    const int before = LcdSingletonRig::Get().FramesSent();
    // Asks for a frame, so a cycle that got through would send one. Without it the unchanged frame
    // count would prove nothing.
    mode.SetDisplayFlush();
    std::thread holder;
    {
        std::unique_lock<std::recursive_mutex> held(mode.getDisplayMutex());
        // The cycle has to run on another thread: the mutex is recursive, so this one could take
        // it a second time and would not find it busy.
        auto cycle = std::async(std::launch::async, [&] { mode.DisplayCycle(); });
        // The thirty seconds are reached only if the cycle blocks; one that skips is ready long
        // before.
        EXPECT_EQ(std::future_status::ready, cycle.wait_for(std::chrono::seconds(30))) << "it waited for the mutex";
        EXPECT_EQ(before, LcdSingletonRig::Get().FramesSent()) << "busy: nothing drawn, nothing waited for";
        // A cycle that waits for the mutex gets it now, so it ends and is joined.
        held.unlock();
        cycle.get();
    }
    // The skipped cycle did not use up the flush request, so this one sends the frame.
    mode.DisplayCycle();
    EXPECT_EQ(before + 1, LcdSingletonRig::Get().FramesSent());
}

TEST_F(MainModeTest, MeterThresholds)
{
    // The pairs stand on both sides of most limits and show that a limit belongs to the higher
    // state: -20.1 gives METER_1, -20.0 gives METER_2. NaN compares false with every limit, so it
    // has to end in METER_OFF and not at the top.
    const std::pair<float, METER_STATE> cases[] = {
        {-48.1f, METER_OFF}, {-48.0f, METER_1}, {-20.1f, METER_1}, {-20.0f, METER_2}, {-15.0f, METER_3},
        {-10.0f, METER_4},   {-3.1f, METER_4},  {-3.0f, METER_5},  {-1.6f, METER_5},  {-1.5f, METER_6},
        {6.0f, METER_6},     {std::numeric_limits<float>::quiet_NaN(), METER_OFF}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, MainMode::MeterStateOf(c.first)) << c.first;
    // Channels run from high to low, left before right, so channel 4 is the low left.
    const METER_ID outputs[] = {METER_HIGH_L, METER_HIGH_R, METER_MID_L, METER_MID_R, METER_LOW_L, METER_LOW_R};
    for (unsigned int channel = 0; channel < 6; ++channel)
        EXPECT_EQ(outputs[channel], MainMode::OutputMeterOf(channel));
    // 0, 1 and 2 each have a colour; 3 and 5 stand for the values above, which switch the LED off.
    const std::pair<unsigned int, DLED_STATE> leds[] = {
        {0, DLED_GREEN}, {1, DLED_YELLOW}, {2, DLED_RED}, {3, DLED_OFF}, {5, DLED_OFF}};
    for (const auto& c : leds)
        EXPECT_EQ(c.second, MainMode::ThresholdLedStateOf(c.first)) << c.first;
}

TEST_F(MainModeTest, MetersClipAndThresholdLedsReachThePanelOnChangeOnly)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    fakes.panel->log.clear();
    // -10 lies on the limit of METER_4 and -9 is still below -3, so both give the same state and
    // the second call has nothing to send.
    mode.OnOutputMeterChange(4, -10.0f); // low left, 4 segments
    mode.OnOutputMeterChange(4, -9.0f);  // the same state: nothing sent
    mode.OnInputMeterChange(1, -1.5f);
    mode.OnInputClipChange(0, 3);
    mode.OnInputClipChange(0, 1);
    EXPECT_FALSE(mode.OnInputClipChange(2, 1)) << "no such channel";
    mode.OnLimiterThresholdMeterChange(1, 2);
    mode.OnLimiterThresholdMeterChange(1, 2);
    mode.OnLimiterThresholdMeterChange(2, 5); // off: already off, nothing sent
    // Nine reports leave five panel calls, compared in order. The rest repeat a state, name no
    // channel or switch off what was off.
    EXPECT_EQ((std::vector<std::string>{"setMeter 2 4", "setMeter 1 6", "ledOnOff 19 1", "dualLedOnOff 2 1",
                                        "dualLedOnOff 3 1"}),
              fakes.panel->log.all());
    // Reports do not flush by themselves; the cycle does. The second cycle finds nothing changed
    // and must not flush again.
    mode.FrontPanelCycle();
    mode.FrontPanelCycle();
    EXPECT_EQ(1u, fakes.panel->log.count("flush")) << "one flush for the changes";
}

// The front-panel thread's 10 ms cycle sleeps through the cycles that would
// find nothing to send; a change still goes out at the next cycle.
TEST_F(MainModeTest, TheLedThreadSleepsWhileNothingChangesAndSendsAChangeAtItsNextCycle)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    mode.Initialize();
    ASSERT_TRUE(mode.Initialized());
    // Gives the thread time to send what the start-up left, so the cleared log and the wake-up
    // count begin in the quiet state.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fakes.panel->log.clear();
    const long before = Platform::test::wakeUpsOfThread("led-display");
    ASSERT_GE(before, 0) << "the thread is named";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // 300 ms hold thirty cycles of 10 ms. Two wake-ups are allowed for ones not caused by the
    // cycle.
    EXPECT_LE(Platform::test::wakeUpsOfThread("led-display") - before, 2) << "thirty cycles with nothing to send";
    EXPECT_EQ(0u, fakes.panel->log.count("flush"));
    {
        std::lock_guard<std::recursive_mutex> guard(getStateMutex());
        // Reported under the state mutex, as the mode's threads are running; the sleeping thread
        // must then wake and flush once.
        mode.OnInputClipChange(0, 1);
    }
    EXPECT_TRUE(ControllerTest::eventually([&] { return fakes.panel->log.count("flush") == 1; }));
    mode.CleanUp();
}

TEST_F(MainModeTest, ConfigurationReportsInitialiseOnceAndRecordTheChain)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    // Passing false for the first two arguments gives 1 in both records: each record holds the
    // opposite of its flag. The 7 exceeds the crossover's maximum and becomes 4.
    mode.OnConfigurationChangeDone(false, false, 7, false);
    EXPECT_TRUE(mode.Configured());
    EXPECT_EQ(1u, InputConfig.value);
    EXPECT_EQ(1u, GEQConfig.value);
    EXPECT_EQ(4u, CrossoverConfig.value) << "7 lowered to the maximum";
    // The second report does not initialise the states again.
    LcdContrast.value = 77;
    // With a maximum of 0 the 1 that false would give is lowered to 0. The 77 put into the
    // contrast is a marker that a second initialisation would overwrite.
    InputConfig.max = 0;
    mode.OnConfigurationChangeDone(false, true, 2, false);
    EXPECT_EQ(77, LcdContrast.value);
    EXPECT_EQ(0u, InputConfig.value) << "stereo off, but the record offers only 0";
    EXPECT_EQ(0u, GEQConfig.value);
    EXPECT_EQ(2u, CrossoverConfig.value);
    // As unsigned, -1 is the largest value there is, so the upper limit alone catches it and no
    // test for negative values is needed.
    mode.OnConfigurationChangeDone(false, true, -1, false);
    EXPECT_EQ(4u, CrossoverConfig.value) << "compared as unsigned: lowered to the maximum";
    // A reconfiguration start resets the panel's LEDs and meters.
    fakes.panel->log.clear();
    mode.OnConfigurationChangeStart();
    // 22 calls in all. Flushes are taken out of the total, so the check does not depend on how
    // many there are.
    EXPECT_EQ(6u + 6u + 2u + 8u, fakes.panel->log.all().size() - fakes.panel->log.count("flush"));
    EXPECT_EQ(1u, fakes.panel->log.count("ledOnOff 13 1"));
    EXPECT_EQ(1u, fakes.panel->log.count("setMeter 7 0"));
}

TEST_F(MainModeTest, TheOutputMuteEcho)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    fakes.panel->log.clear();
    // Before a configuration the echo is refused and must not reach the panel either.
    EXPECT_FALSE(mode.OnOutputMuteChange(0, 0, 0)) << "before the first configuration";
    EXPECT_TRUE(fakes.panel->log.all().empty());
    mode.OnConfigurationChangeDone(true, true, 4, false);
    // The configuration may have made panel calls of its own, so the log is emptied before the
    // echoes are counted.
    fakes.panel->log.clear();
    struct EchoCase {
        unsigned int band, side, value;
        OutputMuteType* param;
        const char* led;
    };
    // Band 0 is low, 1 mid and 2 high. Side 0 is left and any other value right, as the 7 shows:
    // it reaches the mid right and its LED 16.
    const EchoCase cases[] = {{0, 0, 0, &MuteLowL, "ledOnOff 13 0"}, {0, 1, 1, &MuteLowR, "ledOnOff 14 1"},
                              {1, 0, 0, &MuteMidL, "ledOnOff 15 0"}, {1, 7, 0, &MuteMidR, "ledOnOff 16 0"},
                              {2, 0, 1, &MuteHighL, "ledOnOff 17 1"}, {2, 1, 0, &MuteHighR, "ledOnOff 18 0"}};
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.led);
        // 5 is no mute value, so the field can match only if the echo wrote it.
        c.param->value = 5;
        EXPECT_TRUE(mode.OnOutputMuteChange(c.band, c.side, c.value));
        EXPECT_EQ(static_cast<int>(c.value), c.param->value);
        EXPECT_EQ(1u, fakes.panel->log.count(c.led));
    }
    // The number of calls is kept to show that the refused band 3 sends nothing at all, not even a
    // flush.
    const size_t calls = fakes.panel->log.all().size();
    EXPECT_FALSE(mode.OnOutputMuteChange(3, 0, 1)) << "no band above high";
    EXPECT_EQ(calls, fakes.panel->log.all().size());
}

TEST_F(MainModeTest, PresetOperationsOutsideTheirRangeDoNothing)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    EXPECT_EQ(1u, mode.getCurrentPreset()) << "unbound reads as no current preset";
    EXPECT_EQ("", mode.getPresetName(0));
    EXPECT_EQ("", mode.getPresetName(101));
    // There is no result to check: the calls have to return without touching anything outside the
    // names, at one below and one above the range.
    mode.setPresetName(0, "X");
    mode.setPresetName(101, "X");
    fakes.panel->log.clear();
    mode.OnPresetChanged(1);
    mode.OnPresetChanged(0);
    // Unlike the meters, a preset change flushes at once and does not wait for the front panel's
    // cycle.
    EXPECT_EQ((std::vector<std::string>{"ledOnOff 2 1", "flush", "ledOnOff 2 0", "flush"}), fakes.panel->log.all());
}

TEST_F(MainModeTest, TheDeviceNameIsCutTo39Bytes)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    mode.DeviceNameChanged(OV2::PyxString("Stage left"));
    EXPECT_EQ("Stage left", mode.DeviceName());
    // 60 one-byte characters come back as the first 39; the shorter name above is kept whole.
    mode.DeviceNameChanged(OV2::PyxString(std::string(60, 'n')));
    EXPECT_EQ(std::string(39, 'n'), mode.DeviceName());
}

TEST(RtaLevelsTextTest, NumbersFillTheLevelsInOrder)
{
    // written is the number of levels the text set; firstFour also shows the levels it left alone,
    // which keep the 9 set before the call.
    struct RtaCase {
        const char* text;
        int written;
        std::vector<float> firstFour;
    };
    // Each field between spaces takes a level, readable or not: "word" gives 0 and keeps -3 in
    // third place. Infinity, NaN and numbers beyond a float's range also give 0. An empty text
    // counts as one empty field, and the space after the 5 opens a second one.
    const RtaCase cases[] = {
        {"-10 -20.5 3", 3, {-10.0f, -20.5f, 3.0f, 9.0f}},
        {"-1 word -3", 3, {-1.0f, 0.0f, -3.0f, 9.0f}},
        {"inf nan -1e300 1e300", 4, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"", 1, {0.0f, 9.0f, 9.0f, 9.0f}},
        {"5 ", 2, {5.0f, 0.0f, 9.0f, 9.0f}},
    };
    for (const RtaCase& c : cases) {
        SCOPED_TRACE(c.text);
        float levels[kRtaBands];
        for (float& l : levels)
            l = 9.0f;
        EXPECT_EQ(c.written, ParseRtaLevels(c.text, levels));
        EXPECT_EQ(c.firstFour, std::vector<float>(levels, levels + 4));
    }
    // Forty numbers are offered to an array of kRtaBands. The call must stop at 31, as one more
    // would be written past its end; index 30 holds the last, 30.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += std::to_string(i) + " ";
    float levels[kRtaBands] = {};
    EXPECT_EQ(kRtaBands, ParseRtaLevels(many, levels)) << "31 at most";
    EXPECT_EQ(30.0f, levels[30]);
}

TEST_F(MainModeTest, TheRtaTextReachesTheChartWithItsLevels)
{
    const auto owned = std::make_unique<EventRecordingMode>();
    EventRecordingMode& mode = *owned;
    // The second text has one number, so it replaces level 0 only, and still raises an event of
    // its own.
    mode.OnAllRtaMetersChange("-10 -20 -30");
    mode.OnAllRtaMetersChange("-1");
    EXPECT_EQ(-1.0f, mode.RtaLevels()[0]);
    EXPECT_EQ(-20.0f, mode.RtaLevels()[1]) << "later levels keep their values";
    EXPECT_EQ((std::vector<std::string>{"AllRtaMetersChange", "AllRtaMetersChange"}), mode.raised);
}

// Keys and encoder steps from two threads and model reports from a third,
// as the panel, a view and the console client deliver them: every step is
// serialised by the mode's two mutexes (run under ThreadSanitizer too).
TEST_F(MainModeTest, KeysEncoderAndModelReportsOnManyThreads)
{
    const auto owned = std::make_unique<MainMode>();
    MainMode& mode = *owned;
    // Configured once before the threads start, so the keys find initialised states; setting Home
    // then gives them a screen to act from.
    mode.OnConfigurationChangeDone(true, true, 4, false);
    mode.setCMainState(CMain::Home);
    std::atomic<bool> go{false};
    // The seed shifts the sequence: with 0 and 3, one thread begins with Utility while the other
    // begins with GEQ. In 300 rounds each thread does each of the six actions 50 times.
    auto keys = [&](int seed) {
        // Spins until all the threads exist, so that their loops overlap; otherwise the first
        // could be done before the last has started.
        while (!go.load()) {
        }
        for (int i = 0; i < 300; ++i) {
            switch ((i + seed) % 6) {
            case 0:
                mode.OnUtilityKey(KEY_PRESS, 0);
                break;
            case 1:
                mode.OnBackKey(KEY_PRESS, 0);
                break;
            case 2:
                mode.OnMainEncoder(1, 0);
                break;
            case 3:
                mode.OnGEQKey(KEY_PRESS, 0);
                break;
            case 4:
                mode.OnHomeTimer();
                break;
            default:
                mode.DisplayCycle();
                break;
            }
        }
    };
    auto model = [&] {
        while (!go.load()) {
        }
        for (int i = 0; i < 300; ++i) {
            // Held for the whole round. A start and its matching end of configuration, in rounds
            // 0, 50 and so on to 250, thus have no other holder of the mutex between them.
            std::lock_guard<std::recursive_mutex> guard(getStateMutex());
            if (i % 50 == 0) {
                mode.OnConfigurationChangeStart();
                mode.OnConfigurationChangeDone(true, true, 4, false);
            }
            // The reports walk through the six channels with levels from 0 down to -49, so that
            // states keep changing and the panel is really written to.
            mode.OnOutputMeterChange(static_cast<unsigned>(i % 6), static_cast<float>(-(i % 50)));
            mode.OnOutputMuteChange(static_cast<unsigned>(i % 3), static_cast<unsigned>(i % 2), static_cast<unsigned>(i % 2));
            mode.OnEqEnableChange(0, (i % 2) != 0);
        }
    };
    std::thread a(keys, 0), b(keys, 3), c(model);
    go = true;
    a.join();
    b.join();
    c.join();
    // Which state is reached depends on how the threads interleave, so only its range is checked:
    // at least 1 and below kStateCount.
    const CMain::eCMainState state = mode.getCMainState();
    EXPECT_GE(static_cast<int>(state), 1);
    EXPECT_LT(static_cast<int>(state), CMain::kStateCount);
}

} // namespace
