// The wizard object's protocol with the controller, over the user's console:
// events are one-shots, variable SVs reach the chart only when they change,
// a state write jumps, the choice stores are copied on request, nothing
// happens while validation is off, and failures become the user message.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "laws/ControlLawStringFormat.h"
#include "objects/ValidationLock.h"
#include "statevars/SVBase.h"
#include "tests/wizard/RecordingWizard.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace wizardtest {
namespace {

using Log = std::vector<std::string>;

// Planted in the WizardState SV to tell a publication from none. The tests here never put the
// chart into state 7, so reading "7" back means the SV was not written since.
const char* const kStale = "7";

class Protocol : public ::testing::Test {
protected:
    // The registration runs after the model's own classes and before the files are read, so the
    // design's "Wizard" object is created as a RecordingWizard.
    Protocol() : w(&RecordingWizard::registerInstead) {}

    RecordingWizard& wizard() const { return dynamic_cast<RecordingWizard&>(w.nodeObject("Wizard")); }

    // A write the wizard does not see: what a scene recall or our own
    // publication leaves behind.
    void quietly(uint16_t svId, const std::string& text)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // Declared after the lock guard and therefore destroyed before it, so the validation state
        // is put back while the global lock is still held.
        ValidationLock quiet(wizard(), false);
        wizard().setOwnSV(svId, PyxString(text));
    }
    Log takeLog()
    {
        std::lock_guard<std::mutex> hold(globalLock);
        Log log;
        // The swap empties the wizard's log, so each call returns only what was recorded since the
        // previous one.
        log.swap(wizard().log);
        return log;
    }
    int32_t chartState()
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // The chart's own state, which can differ from the WizardState SV until the wizard
        // publishes it.
        return wizard().getCWizardStateState();
    }
    // Checks that the console accepted the line, so a mistyped name or value fails at the write
    // and not in a later comparison. It takes the global lock through the rig; call it without
    // holding the lock.
    void write(const std::string& svName, const std::string& value)
    {
        const std::string reply = w.set(svName, value);
        EXPECT_EQ(std::string::npos, reply.find("error")) << svName << " " << value << ": " << reply;
    }
    // Drops the exit and entry notes of the jump, so a test's log starts empty in the new state.
    // The write must change the SV: the number it already holds causes no jump.
    void jump(int32_t state)
    {
        write("WizardState", std::to_string(state));
        takeLog();
    }
    // The text of every SV of a node object, in id order.
    std::vector<std::string> values(const std::string& objectName)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        std::vector<std::string> texts;
        for (const auto& entry : w.nodeObject(objectName).getSVs())
            texts.push_back(entry.second->getValueAsString(Admin, ControlLawStringFormat(), false));
        return texts;
    }
    void setChoice(const std::string& objectName, const std::string& svName, const std::string& text)
    {
        std::lock_guard<std::mutex> hold(globalLock);
        PyxObject& choices = w.nodeObject(objectName);
        // The inner lookup turns the name into an id, the outer one turns the id into the SV. The
        // write goes straight to the store's SV and not over the console.
        choices.findSV(choices.findSV(PyxString(svName), Admin, true), Admin)
            ->setValueFromString(PyxString(text), Admin, true);
    }

    WizardRig w;
};

TEST_F(Protocol, EveryEventIsAOneShotAndPublishesTheState)
{
    write("WizardEvent", "Next");
    write("WizardEvent", "Next");
    // Two entries for the same text: a repeated event is delivered again, unlike a variable SV
    // written with an unchanged value.
    EXPECT_EQ((Log{"Next", "Next"}), takeLog());
    EXPECT_EQ("Idle", w.get("WizardEvent"));
    EXPECT_EQ("0", w.get("WizardState"));

    // The chart rests in QueryStoreAsPreset whatever the event.
    jump(RecordingWizard::QueryStoreAsPreset);
    for (const char* event : {"Next", "Previous", "Exit", "Cancel"}) {
        for (int twice = 0; twice < 2; ++twice) {
            // Planted before each event, so the "100" read afterwards must have been published by
            // that event and is not left over from the jump.
            quietly(VellWizard::kWizardState, kStale);
            write("WizardEvent", event);
            // Exit adds no further entry here because no run is active; with WizardRunAll set it
            // would be followed by "RunAll 0".
            EXPECT_EQ((Log{event}), takeLog()) << event;
            EXPECT_EQ("Idle", w.get("WizardEvent")) << event;
            EXPECT_EQ("100", w.get("WizardState")) << event;
        }
    }
}

TEST_F(Protocol, ATextThatIsNoEventDeliversNothingButStillResetsAndPublishes)
{
    // Room for a value without an event name.
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // Raises the upper limit of the SV to 5, so that the console write of "5" below is
        // accepted and reaches the wizard.
        wizard()
            .findSV(VellWizard::kWizardEvent, Admin)
            ->setAttributeFromPyxValue(SVBase::ATTRIBUTE_ID_MAX, PyxValue(static_cast<uint8_t>(5)), Admin);
    }
    struct Case {
        const char* left; // what a write the wizard did not see left in the SV
        const char* written;
    };
    // The first case changes the SV from a real event to Idle, the second from Idle to a number
    // without a name. Neither may reach the chart, yet both must end with Idle and a published
    // state.
    for (const Case& c : {Case{"Next", "Idle"}, Case{"Idle", "5"}}) {
        quietly(VellWizard::kWizardEvent, c.left);
        quietly(VellWizard::kWizardState, kStale);
        write("WizardEvent", c.written);
        EXPECT_EQ(Log{}, takeLog()) << c.written;
        EXPECT_EQ("Idle", w.get("WizardEvent")) << c.written;
        EXPECT_EQ("0", w.get("WizardState")) << c.written;
    }
}

TEST_F(Protocol, VariablesReachTheChartOnlyWhenTheyChange)
{
    struct Step {
        const char* sv;
        const char* text;
        const char* update; // empty: the write changes nothing
    };
    // Each variable gets a new value, the same again, then its other values. The numbers are the
    // chart's codes and need not follow the order written here: "Level Assist & Tunora" is 0 and
    // "Tunora Only" is 2.
    const Step steps[] = {
        {"WizardRunAll", "Setup", "RunAll 1"},
        {"WizardRunAll", "Setup", ""},
        {"WizardRunAll", "Wizards", "RunAll 2"},
        {"WizardRunAll", "None", "RunAll 0"},
        {"WizardChoice", "Yes", "Choice 1"},
        {"WizardChoice", "Yes", ""},
        {"WizardChoice", "No", "Choice 0"},
        {"TunoraChoice", "Tunora Only", "TunoraChoice 2"},
        {"TunoraChoice", "Tunora Only", ""},
        {"TunoraChoice", "Level Assist & Tunora", "TunoraChoice 0"},
        {"TunoraChoice", "Level Assist Only", "TunoraChoice 1"},
        {"TunoraMeasurements", "3 (Better)", "TunoraMeasurements 1"},
        {"TunoraMeasurements", "3 (Better)", ""},
        {"TunoraMeasurements", "4 (Best)", "TunoraMeasurements 2"},
        {"TunoraMeasurements", "2 (Good)", "TunoraMeasurements 0"},
        {"WizardStartFrom", "New Settings", "StartFrom 1"},
        {"WizardStartFrom", "New Settings", ""},
        {"WizardStartFrom", "Current Settings", "StartFrom 0"},
    };
    for (const Step& s : steps) {
        quietly(VellWizard::kWizardState, kStale);
        write(s.sv, s.text);
        const bool acted = *s.update != '\0';
        EXPECT_EQ(acted ? Log{s.update} : Log{}, takeLog()) << s.sv << " " << s.text;
        // A change publishes the resting state 0 over the planted 7; an unchanged write leaves the
        // 7 in place.
        EXPECT_EQ(acted ? "0" : kStale, w.get("WizardState")) << s.sv << " " << s.text;
    }
    // The chart holds what the texts mean.
    write("WizardChoice", "Yes");
    // The steps above left each variable at a value other than the one written here, so each of
    // these writes is a change that reaches the chart.
    write("TunoraChoice", "Tunora Only");
    write("TunoraMeasurements", "4 (Best)");
    write("WizardStartFrom", "New Settings");
    write("WizardRunAll", "Wizards");
    // Taken only after the last console write, which needs the lock itself. The recorder's update
    // overrides do nothing but log, so the values read below were stored outside them.
    std::lock_guard<std::mutex> hold(globalLock);
    EXPECT_EQ(1, wizard().m_Choice.value);
    EXPECT_EQ(2, wizard().m_TunoraChoice.value);
    EXPECT_EQ(2, wizard().m_TunoraMeasurements.value);
    EXPECT_EQ(1, wizard().m_StartFrom.value);
    EXPECT_EQ(2, wizard().m_RunAll.value);
}

TEST_F(Protocol, AStateWriteJumpsAndClearsTheExitAnswer)
{
    // Planted quietly, so the "No" expected below can come only from the jump.
    quietly(VellWizard::kWizardExit, "Yes");
    write("WizardState", "5");
    EXPECT_EQ((Log{"exit 0", "entry 5"}), takeLog());
    EXPECT_EQ(5, chartState());
    EXPECT_EQ("No", w.get("WizardExit"));

    // The same number again is no change.
    write("WizardState", "5");
    EXPECT_EQ(Log{}, takeLog());

    // The chart moved on before the SV caught up: the write re-enters.
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // Moves the chart alone: the SV still holds 5 while the chart is in 100. Writing 100 is
        // then a change to the SV, although the chart is already there.
        wizard().setCWizardStateState(RecordingWizard::QueryStoreAsPreset);
        wizard().log.clear();
    }
    quietly(VellWizard::kWizardExit, "Yes");
    write("WizardState", "100");
    EXPECT_EQ((Log{"exit 100", "entry 100"}), takeLog());
    EXPECT_EQ("No", w.get("WizardExit"));

    // A number past the last state re-enters the state the chart is in.
    quietly(VellWizard::kWizardExit, "Yes");
    write("WizardState", "150");
    EXPECT_EQ((Log{"exit 100", "entry 100"}), takeLog());
    EXPECT_EQ(100, chartState());
    EXPECT_EQ("No", w.get("WizardExit"));
}

TEST_F(Protocol, CopyChoicesCopiesEveryIdEitherWayOnEveryWrite)
{
    const char* const kStored = "SetupWizardStoredChoices";
    const char* const kCurrent = "SetupWizardCurrentChoices";
    // Four choices spread over the store, so a copy that stops early or skips an id leaves a
    // difference.
    setChoice(kStored, "InputMixing", "Mono");
    setChoice(kStored, "MainSpeaker", "Main A");
    setChoice(kStored, "HighAmplifierLevel", "12");
    setChoice(kStored, "LowAmplifierBridgeMode", "Bridged");
    // Without a difference beforehand, the comparison after the copy would also pass when nothing
    // was copied.
    ASSERT_NE(values(kStored), values(kCurrent));
    write("CopyChoices", "StoredToCurrent");
    EXPECT_EQ(values(kStored), values(kCurrent));

    struct Step {
        const char* text;
        const char* speaker;
    };
    // Any text but StoredToCurrent copies the current choices; the same text
    // twice copies twice.
    for (const Step& s :
         {Step{"CurrentToStored", "Main B"}, Step{"CurrentToStored", "Main C"}, Step{"Sideways", "Main D"}}) {
        // A new speaker in each round makes the stores differ again; the level written next is the
        // same each time. "Main C" tests that a second CurrentToStored copies although the text of
        // the SV has not changed.
        setChoice(kCurrent, "MainSpeaker", s.speaker);
        setChoice(kCurrent, "LowAmplifierLevel", "3");
        ASSERT_NE(values(kStored), values(kCurrent));
        write("CopyChoices", s.text);
        EXPECT_EQ(values(kCurrent), values(kStored)) << s.text << " " << s.speaker;
    }

    setChoice(kStored, "SubSpeaker", "Sub A");
    write("CopyChoices", "StoredToCurrent");
    EXPECT_EQ(values(kStored), values(kCurrent));
    // A successful copy leaves the user message alone; only a failure writes it.
    EXPECT_EQ("", w.get("LastLoadStatus"));
}

TEST_F(Protocol, AMissingChoiceStoreBecomesTheUserMessageAndClearsTheCodec)
{
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // The wizard looks the store up by name, so renaming it is enough to make it missing.
        w.nodeObject("SetupWizardCurrentChoices").setObjectName("Elsewhere");
        // Fills the helper with rows first, so that finding it empty at the end shows the failure
        // cleared it.
        wizard().getConfigHelper().setConfigString(wizard()
                                                       .findSV(VellWizard::kLoadedConfigString, Admin)
                                                       ->getValueAsString(Admin, ControlLawStringFormat(), false));
        ASSERT_FALSE(wizard().getConfigHelper().getRows().empty());
    }
    write("CopyChoices", "StoredToCurrent");
    EXPECT_EQ("Object not found. Object id = SetupWizardCurrentChoices", w.get("LastLoadStatus"));
    // The failed request is not rolled back: the SV keeps the text that was written.
    EXPECT_EQ("StoredToCurrent", w.get("CopyChoices"));
    std::lock_guard<std::mutex> hold(globalLock);
    EXPECT_TRUE(wizard().getConfigHelper().getRows().empty());
}

TEST_F(Protocol, AFailingStepActionBecomesTheUserMessage)
{
    jump(RecordingWizard::QueryStoreAsPreset);
    struct Case {
        RecordingWizard::Failure failure;
        const char* message;
    };
    // A framework exception passes its own text on, while another exception is reported by a fixed
    // text and not by its what().
    for (const Case& c : {Case{RecordingWizard::Failure::Framework, "step failed"},
                          Case{RecordingWizard::Failure::Other, "Wizard exception"}}) {
        // The failure of the previous round left the SV at "Next", so it is brought back to Idle
        // first. This write publishes the state as well, which is why the stale value is planted
        // after it and not before.
        write("WizardEvent", "Idle");
        quietly(VellWizard::kWizardState, kStale);
        {
            std::lock_guard<std::mutex> hold(globalLock);
            wizard().failNext = c.failure;
        }
        write("WizardEvent", "Next");
        EXPECT_EQ(c.message, w.get("LastLoadStatus"));
        // The write stands, the chart stays, nothing after the failure ran.
        EXPECT_EQ("Next", w.get("WizardEvent"));
        EXPECT_EQ(100, chartState());
        EXPECT_EQ(kStale, w.get("WizardState"));
        std::lock_guard<std::mutex> hold(globalLock);
        // The failure path has to leave validation on; with it off, later writes to the wizard
        // would have no effect.
        EXPECT_TRUE(wizard().isValidationEnabled());
        wizard().failNext = RecordingWizard::Failure::None;
    }
}

TEST_F(Protocol, WritesWhileValidationIsOffHaveNoEffect)
{
    // Makes the two stores differ, so that a copy would show against the snapshot taken next.
    setChoice("SetupWizardStoredChoices", "MainSpeaker", "Main A");
    const std::vector<std::string> current = values("SetupWizardCurrentChoices");
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // Switched by hand and not with a scoped ValidationLock, because the console writes below
        // take the global lock and so cannot run inside this block.
        wizard().enableValidation(false);
    }
    write("WizardEvent", "Next");
    write("WizardChoice", "Yes");
    write("WizardRunAll", "Setup");
    write("WizardState", "5");
    write("CopyChoices", "StoredToCurrent");
    write("ConfigString", w.get("LoadedConfigString"));
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard().enableValidation(true);
        // Switching validation on again does not make up for the missed writes: the variables keep
        // their initial values.
        EXPECT_EQ(0, wizard().m_Choice.value);
        EXPECT_EQ(0, wizard().m_RunAll.value);
    }
    EXPECT_EQ(Log{}, takeLog());
    EXPECT_EQ(0, chartState());
    // An event that is handled resets the SV to Idle; "Next" still standing shows that nobody
    // handled it.
    EXPECT_EQ("Next", w.get("WizardEvent"));
    EXPECT_EQ(current, values("SetupWizardCurrentChoices"));
    // Covers the ConfigString write: a load would have published its status here.
    EXPECT_EQ("", w.get("LastLoadStatus"));
}

TEST_F(Protocol, EveryTickDeliversItsMillisecondsAndPublishesTheState)
{
    jump(RecordingWizard::QueryStoreAsPreset);
    quietly(VellWizard::kWizardState, kStale);
    w.tick(50);
    EXPECT_EQ("100", w.get("WizardState"));
    std::lock_guard<std::mutex> hold(globalLock);
    // The argument of w.tick travels through the device's timerTick to the timer action of the
    // state the chart is in.
    EXPECT_EQ(50u, wizard().lastTimerMs);
}

TEST_F(Protocol, AFailingTimerActionResetsTheChartWithoutActions)
{
    struct Case {
        RecordingWizard::Failure failure;
        const char* message;
    };
    for (const Case& c : {Case{RecordingWizard::Failure::Framework, "step failed"},
                          Case{RecordingWizard::Failure::Other, "Wizard exception"}}) {
        jump(RecordingWizard::QueryStoreAsPreset);
        // A tick that succeeds, so the WizardState SV holds 100 when the failing tick follows.
        w.tick();
        {
            std::lock_guard<std::mutex> hold(globalLock);
            wizard().failTimer = c.failure;
        }
        w.tick();
        EXPECT_EQ(0, chartState()) << c.message;
        // The reset goes straight to state 0: neither "exit 100" nor "entry 0" is recorded.
        EXPECT_EQ(Log{}, takeLog()) << c.message;
        EXPECT_EQ(c.message, w.get("LastLoadStatus"));
        EXPECT_EQ("100", w.get("WizardState")) << "published only by the next tick";
        {
            std::lock_guard<std::mutex> hold(globalLock);
            EXPECT_TRUE(wizard().isValidationEnabled());
            wizard().failTimer = RecordingWizard::Failure::None;
        }
        w.tick();
        // With the SV at 0 again, the next round's write of 100 counts as a change and jumps.
        EXPECT_EQ("0", w.get("WizardState"));
        write("LastLoadStatus", "");
    }
}

TEST_F(Protocol, EnteringInactiveEndsTheRun)
{
    write("WizardRunAll", "Setup");
    // Also discards the "RunAll 1" note of the write above, so the log checked below holds only
    // what entering Inactive causes.
    jump(5);
    {
        std::lock_guard<std::mutex> hold(globalLock);
        wizard().SetInputOnlyValue(1);
        wizard().SetGEQOnlyValue(1);
    }
    write("WizardState", "0");
    // "RunAll 0" comes last because the recorder notes the entry before calling the wizard's own
    // entry action, which ends the run through the same update path as a controller's write.
    EXPECT_EQ((Log{"exit 5", "entry 0", "RunAll 0"}), takeLog());
    EXPECT_EQ("None", w.get("WizardRunAll"));
    std::lock_guard<std::mutex> hold(globalLock);
    EXPECT_EQ(0, wizard().m_RunAll.value);
    EXPECT_EQ(0, wizard().m_InputOnly.value);
    EXPECT_EQ(0, wizard().m_GEQOnly.value);
}

TEST_F(Protocol, AnExitEventEndsTheRun)
{
    write("WizardRunAll", "Wizards");
    jump(RecordingWizard::QueryStoreAsPreset);
    write("WizardEvent", "Exit");
    // The recorder notes "Exit" and then calls the wizard's own handler, which ends the run. The
    // chart stays out of Inactive, so the reset does not come from that state's entry action.
    EXPECT_EQ((Log{"Exit", "RunAll 0"}), takeLog());
    EXPECT_EQ("None", w.get("WizardRunAll"));
}

TEST_F(Protocol, TheErrorStateClearsTheErrorOnEntry)
{
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // Set first, so the 0 checked at the end is the work of the entry action. RecordingWizard
        // does not replace that action, so the wizard's own one runs.
        wizard().SetErrorValue(1);
    }
    write("WizardState", "1");
    std::lock_guard<std::mutex> hold(globalLock);
    EXPECT_EQ(RecordingWizard::DisplayError, wizard().getCWizardStateState());
    EXPECT_EQ(0, wizard().m_Error.value);
}

TEST_F(Protocol, ProgressVariablesAreMirroredInTheirSVs)
{
    {
        std::lock_guard<std::mutex> hold(globalLock);
        // Called as the chart side would, without a console write; the new values must then be
        // readable by the controller.
        wizard().UpdateLevelAssistOutput(6);
        wizard().UpdateCurrentMicPosition(4);
    }
    EXPECT_EQ("6", w.get("LevelAssistOutput"));
    EXPECT_EQ("4", w.get("CurrentMicPosition"));
}

} // namespace
} // namespace wizardtest
} // namespace OV2
