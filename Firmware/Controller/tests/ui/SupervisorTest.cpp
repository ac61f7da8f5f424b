// The supervisor's routing, with recording modes in place of the real ones
// (the same class template the program uses), and the program's supervisor
// with its real modes on published fakes.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modes/LockOutMode.h"
#include "modes/StateMutex.h"
#include "tests/support/FakeModelConsole.h"
#include "supervisor/Supervisor.h"
#include "tests/support/PublishedFakes.h"
#include "tests/support/RecordingMode.h"

using ControllerTest::modeCalls;
using ControllerTest::PublishedFakes;
using ControllerTest::RecordingMode;

namespace {

using RoutedCalls = std::vector<std::string>;
using RecordingSupervisor =
    SupervisorT<ControllerTest::RecordingTech, ControllerTest::RecordingMain, ControllerTest::RecordingLockOut>;

// Indexed by key number, so the order must be that of the KEY_ID values: key 0 is OnSelectKey, key
// 20 OnMuteHighRKey. The array is sized by kNumberOfKeys, so a key counted there without a name
// here leaves a null pointer at the end.
const char* const kSupervisorKeyHandlers[kNumberOfKeys] = {
    "OnSelectKey",  "OnBackKey",       "OnWizardKey", "OnRecallKey",   "OnStoreKey",     "OnUtilityKey",
    "OnGEQKey",     "OnXOVERKey",      "OnPEQKey",    "OnFenrixKey",   "OnCompressorKey", "OnDelayKey",
    "OnSubharmonicKey", "OnLimiterKey", "OnRTAKey",   "OnMuteLowLKey", "OnMuteLowRKey",  "OnMuteMidLKey",
    "OnMuteMidRKey", "OnMuteHighLKey", "OnMuteHighRKey",
};

// The list of calls and the initialize hook are shared by the recording modes and outlive a test,
// so the list is emptied before each one and the hook removed after it. The hook one test sets
// refers to its local supervisor and must not be called after that is gone.
class SupervisorRouting : public ::testing::Test {
protected:
    void SetUp() override { modeCalls().clear(); }
    void TearDown() override { RecordingMode::initializeHook() = nullptr; }

    // Runs the step and returns what it printed.
    template <class Step> std::string printed(Step step)
    {
        ::testing::internal::CaptureStdout();
        step();
        return ::testing::internal::GetCapturedStdout();
    }

    PublishedFakes fakes;
};

TEST_F(SupervisorRouting, BuildsTheModesInOrderRegistersWithTheModelAndUnwindsInReverse)
{
    {
        // The inner block ends the supervisor's life in the middle of the test, so that its
        // destructor's calls and its leaving the model's list can be checked.
        RecordingSupervisor supervisor;
        EXPECT_EQ(modeCalls().all(), (RoutedCalls{"tech constructed", "main constructed", "lockout constructed"}));
        ASSERT_EQ(fakes.model->current().size(), 1u);
        EXPECT_EQ(fakes.model->current()[0], static_cast<IModelDriver::IListener*>(&supervisor));
        EXPECT_EQ(supervisor.getModeId(), UI_MODE_IDLE);
        modeCalls().clear();
    }
    EXPECT_TRUE(fakes.model->current().empty());
    EXPECT_EQ(modeCalls().all(), (RoutedCalls{"lockout destroyed", "main destroyed", "tech destroyed"}));
}

TEST_F(SupervisorRouting, EventsBeforeTheFirstModeChangeAreDroppedSilently)
{
    // No changeMode here, so the mode is idle. The keys and encoder are valid ones, so the silence
    // is due to the mode and not to the range check. The reconfiguration report calls no mode now
    // but is kept for the one that starts next, as a later test shows.
    RecordingSupervisor supervisor;
    modeCalls().clear();
    const std::string output = printed([&] {
        supervisor.FrontPanelOnKeyChange(KEY_STORE, KEY_PRESS, 12);
        supervisor.ViewOnKeyChange(KEY_BACK, KEY_RELEASE);
        supervisor.FrontPanelOnEncoderChange(ENCODER_MAIN, 2, 5);
        supervisor.ViewOnEncoderChange(ENCODER_MAIN, -1, 5);
        supervisor.onReconfigStart();
        supervisor.onReconfigDone(true, true, 4, true);
        supervisor.onHomeTimer();
    });
    EXPECT_TRUE(modeCalls().all().empty());
    EXPECT_EQ(output, "");
}

TEST_F(SupervisorRouting, EveryKeyReachesItsHandlerFromThePanelWithItsTimeAndFromAViewWithTimeZero)
{
    RecordingSupervisor supervisor;
    supervisor.changeMode(UI_MODE_MAIN);
    for (int key = 0; key < kNumberOfKeys; ++key) {
        SCOPED_TRACE(kSupervisorKeyHandlers[key]);
        modeCalls().clear();
        // Times from 4000000000 up exceed the largest signed 32-bit number, 2147483647, and would
        // come out negative if the time passed through one on its way. Key 0 gives "main
        // OnSelectKey 2 4000000000" from the panel and "main OnSelectKey 4 0" from the view: the
        // state 4 is passed on as it is.
        supervisor.FrontPanelOnKeyChange(static_cast<KEY_ID>(key), KEY_HELD, 4000000000UL + key);
        supervisor.ViewOnKeyChange(static_cast<KEY_ID>(key), static_cast<KEY_STATE>(4));
        const std::string handler = std::string("main ") + kSupervisorKeyHandlers[key];
        EXPECT_EQ(modeCalls().all(),
                  (RoutedCalls{handler + " 2 " + std::to_string(4000000000UL + key), handler + " 4 0"}));
    }
}

TEST_F(SupervisorRouting, KeysAndEncodersOutOfRangeArePrintedAndReachNoMode)
{
    RecordingSupervisor supervisor;
    // With the main mode current an event has somewhere to go; in idle a valid one is dropped
    // without a word, so an empty call list would prove nothing about the range check.
    supervisor.changeMode(UI_MODE_MAIN);
    modeCalls().clear();
    struct Case {
        const char* name;
        void (*event)(RecordingSupervisor&);
        const char* output;
    };
    // 21 is the first number past the last key, and -1 checks the lower end, which a signed
    // comparison with the upper bound alone would let through.
    const Case cases[] = {
        {"panel key 21", [](RecordingSupervisor& s) { s.FrontPanelOnKeyChange(static_cast<KEY_ID>(21), KEY_PRESS, 1); },
         "unknown key\n"},
        {"view key 21", [](RecordingSupervisor& s) { s.ViewOnKeyChange(static_cast<KEY_ID>(21), KEY_PRESS); },
         "unknown key\n"},
        {"view key -1", [](RecordingSupervisor& s) { s.ViewOnKeyChange(static_cast<KEY_ID>(-1), KEY_PRESS); },
         "unknown key\n"},
        {"panel encoder 1",
         [](RecordingSupervisor& s) { s.FrontPanelOnEncoderChange(static_cast<ENCODER_ID>(1), 3, 1); },
         "unknown encoder\n"},
        {"view encoder 1", [](RecordingSupervisor& s) { s.ViewOnEncoderChange(static_cast<ENCODER_ID>(1), 3, 1); },
         "unknown encoder\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printed([&] { c.event(supervisor); }), c.output);
    }
    EXPECT_TRUE(modeCalls().all().empty());
}

TEST_F(SupervisorRouting, EncoderReconfigurationAndHomeTimerReachTheCurrentModeUnchanged)
{
    RecordingSupervisor supervisor;
    supervisor.changeMode(UI_MODE_LOCKOUT);
    modeCalls().clear();
    supervisor.FrontPanelOnEncoderChange(ENCODER_MAIN, -3, 77);
    // A view's encoder event carries its time through, here the largest 32-bit unsigned value,
    // whereas a view's key event gets time 0.
    supervisor.ViewOnEncoderChange(ENCODER_MAIN, -3, 4294967295UL);
    supervisor.onReconfigStart();
    supervisor.onReconfigDone(false, true, 2, true);
    supervisor.onHomeTimer();
    EXPECT_EQ(modeCalls().all(),
              (RoutedCalls{"lockout OnMainEncoder -3 77", "lockout OnMainEncoder -3 4294967295",
                       "lockout OnConfigurationChangeStart", "lockout OnConfigurationChangeDone 0 1 2 1",
                       "lockout OnHomeTimer"}));
}

TEST_F(SupervisorRouting, ModeChangesEndTheStoredModeThenStartTheNewOne)
{
    struct Step {
        UIModeId to;
        RoutedCalls calls;
    };
    // The steps run on one supervisor, each from the mode the last one left. A change to the
    // current mode restarts it. Both tech ids share one mode object, which is still ended and
    // started again between them. Id 7 has no mode: lock-out is cleaned up, nothing starts, yet
    // getModeId returns 7, and the next change has nothing to clean up.
    const Step steps[] = {
        {UI_MODE_LOCKOUT, {"lockout Initialize"}},
        {UI_MODE_MAIN, {"lockout CleanUp", "main Initialize"}},
        {UI_MODE_MAIN, {"main CleanUp", "main Initialize"}},
        {UI_MODE_IDLE, {"main CleanUp"}},
        {UI_MODE_TECH, {"tech Initialize"}},
        {UI_MODE_TECH_WIZARD, {"tech CleanUp", "tech Initialize"}},
        {UI_MODE_LOCKOUT, {"tech CleanUp", "lockout Initialize"}},
        {static_cast<UIModeId>(7), {"lockout CleanUp"}},
        {UI_MODE_TECH_WIZARD, {"tech Initialize"}},
    };
    RecordingSupervisor supervisor;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.to);
        modeCalls().clear();
        supervisor.changeMode(step.to);
        EXPECT_EQ(modeCalls().all(), step.calls);
        EXPECT_EQ(supervisor.getModeId(), step.to);
    }
    modeCalls().clear();
    supervisor.onHomeTimer();
    EXPECT_EQ(modeCalls().all(), RoutedCalls{"tech OnHomeTimer"});

    // After a change to idle every event is dropped.
    supervisor.changeMode(UI_MODE_IDLE);
    modeCalls().clear();
    supervisor.onHomeTimer();
    supervisor.FrontPanelOnKeyChange(KEY_BACK, KEY_PRESS, 1);
    EXPECT_TRUE(modeCalls().all().empty());
}

// The model reports its loaded configuration when the controller
// subscribes, which may be before the main mode is current: the last report
// that reached another handler goes to the mode that starts, before its
// Initialize, once.
TEST_F(SupervisorRouting, AConfigurationReportedBeforeAModeStartsReachesItOnce)
{
    struct Step {
        enum { Change, Report } kind;
        UIModeId to;        // Change
        int crossoverType;  // Report
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        RoutedCalls calls;
    };
    // Take the third case: lock-out hears report 3 itself, and on the change the main mode gets it
    // too, between lock-out's CleanUp and its own Initialize. In the fourth the main mode has
    // heard report 1 already, so its restart passes nothing on. Of two early reports, 2 and 5,
    // only 5 arrives.
    const Case cases[] = {
        {"before the first mode",
         {{Step::Report, {}, 4}, {Step::Change, UI_MODE_MAIN, 0}},
         {"main OnConfigurationChangeDone 1 0 4 1", "main Initialize"}},
        {"the last of two before the first mode",
         {{Step::Report, {}, 2}, {Step::Report, {}, 5}, {Step::Change, UI_MODE_MAIN, 0}},
         {"main OnConfigurationChangeDone 1 0 5 1", "main Initialize"}},
        {"to the lock-out mode, then the main mode",
         {{Step::Change, UI_MODE_LOCKOUT, 0}, {Step::Report, {}, 3}, {Step::Change, UI_MODE_MAIN, 0}},
         {"lockout Initialize", "lockout OnConfigurationChangeDone 1 0 3 1", "lockout CleanUp",
          "main OnConfigurationChangeDone 1 0 3 1", "main Initialize"}},
        {"to the main mode itself, which starts again",
         {{Step::Change, UI_MODE_MAIN, 0}, {Step::Report, {}, 1}, {Step::Change, UI_MODE_MAIN, 0}},
         {"main Initialize", "main OnConfigurationChangeDone 1 0 1 1", "main CleanUp", "main Initialize"}},
        {"passed on once: the main mode started again after idle",
         {{Step::Report, {}, 4}, {Step::Change, UI_MODE_MAIN, 0}, {Step::Change, UI_MODE_IDLE, 0},
          {Step::Change, UI_MODE_MAIN, 0}},
         {"main OnConfigurationChangeDone 1 0 4 1", "main Initialize", "main CleanUp", "main Initialize"}},
        {"none reported: nothing passed on",
         {{Step::Change, UI_MODE_LOCKOUT, 0}, {Step::Change, UI_MODE_MAIN, 0}},
         {"lockout Initialize", "lockout CleanUp", "main Initialize"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new supervisor for each case, since the kept report and the current mode must not
        // carry over; the list is cleared next to drop the constructors' lines.
        RecordingSupervisor supervisor;
        modeCalls().clear();
        for (const Step& step : c.steps) {
            if (step.kind == Step::Change)
                supervisor.changeMode(step.to);
            else
                supervisor.onReconfigDone(true, false, step.crossoverType, true);
        }
        EXPECT_EQ(modeCalls().all(), c.calls);
    }
}

TEST_F(SupervisorRouting, TheNewModeIsCurrentBeforeItsInitializeRuns)
{
    RecordingSupervisor supervisor;
    // The hook sends a key from inside Initialize. Were the new mode made current only afterwards,
    // the supervisor would still be idle and drop it. The expected 0 0 is KEY_PRESS and a view
    // key's time.
    RecordingMode::initializeHook() = [&](const std::string&) { supervisor.ViewOnKeyChange(KEY_RTA, KEY_PRESS); };
    supervisor.changeMode(UI_MODE_MAIN);
    EXPECT_EQ(modeCalls().all().back(), "main OnRTAKey 0 0");
}

// The program's supervisor with its real modes.
TEST(ProgramSupervisor, MainModeIsReachableWhileTheLockOutModeEndsThePowerUpStep)
{
    PublishedFakes fakes;
    EXPECT_EQ(getMainMode(), nullptr);
    Supervisor supervisor;
    EXPECT_EQ(getMainMode(), nullptr) << "not before the supervisor is published";
    // getMainMode finds the main mode through the published pointer, so building the supervisor is
    // not enough.
    publishSupervisor(&supervisor);
    EXPECT_EQ(getMainMode(), &supervisor.getMainModeInstance());
    ASSERT_EQ(fakes.model->current().size(), 1u);

    struct Case {
        const char* name;
        void (*event)(Supervisor&);
        int lockOutFoundAfter;
    };
    // 1 means the power-up step goes on, 0 that the event ended it. Key and state both matter: RTA
    // pressed ends it but RTA released does not, and SELECT ends it neither held nor pressed. A
    // view's key can end it as the panel's can.
    const Case cases[] = {
        {"releasing the RTA held at power-up", [](Supervisor& s) { s.FrontPanelOnKeyChange(KEY_RTA, KEY_RELEASE, 9); }, 1},
        {"SELECT held", [](Supervisor& s) { s.FrontPanelOnKeyChange(KEY_SELECT, KEY_HELD, 0); }, 1},
        {"the encoder", [](Supervisor& s) { s.FrontPanelOnEncoderChange(ENCODER_MAIN, 2, 9); }, 1},
        {"RTA pressed", [](Supervisor& s) { s.FrontPanelOnKeyChange(KEY_RTA, KEY_PRESS, 9); }, 0},
        {"SELECT pressed on a view (it asks for the confirmation)",
         [](Supervisor& s) { s.ViewOnKeyChange(KEY_SELECT, KEY_PRESS); }, 1},
        {"BACK released", [](Supervisor& s) { s.FrontPanelOnKeyChange(KEY_BACK, KEY_RELEASE, 9); }, 0},
        {"a mute key held", [](Supervisor& s) { s.FrontPanelOnKeyChange(KEY_MUTE_HIGH_R, KEY_HELD, 0); }, 0},
        {"STORE repeat from a view", [](Supervisor& s) { s.ViewOnKeyChange(KEY_STORE, KEY_REPEAT); }, 0},
    };
    supervisor.changeMode(UI_MODE_LOCKOUT);
    EXPECT_EQ(getMainMode(), &supervisor.getMainModeInstance()) << "also while another mode is current";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ended the step leaves 0 behind, so the flag is raised again for each.
        LockOutFound.store(1);
        c.event(supervisor);
        EXPECT_EQ(LockOutFound.load(), c.lockOutFoundAfter);
    }
    ::testing::internal::CaptureStdout();
    supervisor.FrontPanelOnKeyChange(KEY_STORE, KEY_RELEASE, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "LockOutMode OnStoreKey\n");

    // The same press of BACK ends the step in the lock-out mode, as the next test shows; here the
    // flag is to stay up.
    supervisor.changeMode(UI_MODE_MAIN);
    LockOutFound.store(1);
    supervisor.FrontPanelOnKeyChange(KEY_BACK, KEY_PRESS, 0);
    EXPECT_EQ(LockOutFound.load(), 1) << "only the lock-out mode ends the power-up step";
    LockOutFound.store(0);
}

TEST(ProgramSupervisor, ALockOutKeyWaitsForTheDisplayAndStateMutexes)
{
    PublishedFakes fakes;
    Supervisor supervisor;
    publishSupervisor(&supervisor);
    supervisor.changeMode(UI_MODE_LOCKOUT);
    ::testing::internal::CaptureStdout();
    struct Held {
        const char* name;
        std::recursive_mutex& mutex;
    };
    // Each mutex is held alone in turn and either one stops the key, so its handler has to get
    // both before it clears the flag.
    const Held cases[] = {{"display mutex", supervisor.getMainModeInstance().getDisplayMutex()},
                          {"state mutex", getStateMutex()}};
    for (const Held& held : cases) {
        SCOPED_TRACE(held.name);
        LockOutFound.store(1);
        // The mutexes are recursive and would let their own holder through, so the key has to come
        // from another thread to be stopped.
        std::unique_lock<std::recursive_mutex> holder(held.mutex);
        std::thread key([&] { supervisor.FrontPanelOnKeyChange(KEY_BACK, KEY_PRESS, 3); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(LockOutFound.load(), 1) << "the step waits for the lock";
        // Released ahead of the join: waiting for the key's thread while still holding what it
        // waits for would never end.
        holder.unlock();
        EXPECT_TRUE(ControllerTest::eventually([] { return LockOutFound.load() == 0; }));
        key.join();
    }
    ::testing::internal::GetCapturedStdout();
}

} // namespace
