#ifndef CONTROLLER_TESTS_RECORDINGMODE_H
#define CONTROLLER_TESTS_RECORDINGMODE_H

#include <functional>
#include <string>

#include "modes/CModeEventHandler.h"
#include "tests/support/RecordingPanel.h"

namespace ControllerTest {

// Every call of the supervisor's recording modes, "<mode> <handler> <args>".
inline CallLog& modeCalls()
{
    // Built on first use. A mode's constructor makes that use before it finishes, so the log
    // outlives even a static mode, whose destructor still writes to it.
    static CallLog log;
    return log;
}

// A mode that records the calls the supervisor makes, the key handlers by name.
class RecordingMode : public CModeEventHandler {
public:
    explicit RecordingMode(const std::string& modeName) : name(modeName) { modeCalls().add(name + " constructed"); }
    ~RecordingMode() override { modeCalls().add(name + " destroyed"); }

    // Called by Initialize with the mode's name, when set.
    static std::function<void(const std::string&)>& initializeHook()
    {
        // One hook serves every mode and stays set until an empty function is assigned; a lambda
        // that captures a test's locals must not remain here after them.
        static std::function<void(const std::string&)> hook;
        return hook;
    }

    void Initialize() override
    {
        // Logged before the hook runs, so whatever the hook itself adds to the log follows this
        // entry.
        modeCalls().add(name + " Initialize");
        if (initializeHook())
            initializeHook()(name);
    }
    void CleanUp() override { modeCalls().add(name + " CleanUp"); }
// The handler's own name becomes the text through #handler, and the state is written as its
// number: OnSelectKey with state 1 at time 250 on "main" adds "main OnSelectKey 1 250".
#define CONTROLLER_TEST_RECORD_KEY(handler)                                                       \
    bool handler(KEY_STATE state, unsigned long time) override                                    \
    {                                                                                             \
        modeCalls().add(name + " " #handler " " + std::to_string(state) + " " + std::to_string(time)); \
        return true;                                                                              \
    }
    CONTROLLER_TEST_RECORD_KEY(OnSelectKey)
    CONTROLLER_TEST_RECORD_KEY(OnBackKey)
    CONTROLLER_TEST_RECORD_KEY(OnWizardKey)
    CONTROLLER_TEST_RECORD_KEY(OnRecallKey)
    CONTROLLER_TEST_RECORD_KEY(OnStoreKey)
    CONTROLLER_TEST_RECORD_KEY(OnUtilityKey)
    CONTROLLER_TEST_RECORD_KEY(OnGEQKey)
    CONTROLLER_TEST_RECORD_KEY(OnXOVERKey)
    CONTROLLER_TEST_RECORD_KEY(OnPEQKey)
    CONTROLLER_TEST_RECORD_KEY(OnFenrixKey)
    CONTROLLER_TEST_RECORD_KEY(OnCompressorKey)
    CONTROLLER_TEST_RECORD_KEY(OnDelayKey)
    CONTROLLER_TEST_RECORD_KEY(OnSubharmonicKey)
    CONTROLLER_TEST_RECORD_KEY(OnLimiterKey)
    CONTROLLER_TEST_RECORD_KEY(OnRTAKey)
    CONTROLLER_TEST_RECORD_KEY(OnMuteLowLKey)
    CONTROLLER_TEST_RECORD_KEY(OnMuteLowRKey)
    CONTROLLER_TEST_RECORD_KEY(OnMuteMidLKey)
    CONTROLLER_TEST_RECORD_KEY(OnMuteMidRKey)
    CONTROLLER_TEST_RECORD_KEY(OnMuteHighLKey)
    CONTROLLER_TEST_RECORD_KEY(OnMuteHighRKey)
#undef CONTROLLER_TEST_RECORD_KEY
    bool OnMainEncoder(int steps, unsigned long time) override
    {
        // The sign of the steps is kept: -2 steps at time 30 on "main" add "main OnMainEncoder -2
        // 30".
        modeCalls().add(name + " OnMainEncoder " + std::to_string(steps) + " " + std::to_string(time));
        return true;
    }
    bool OnConfigurationChangeStart() override
    {
        modeCalls().add(name + " OnConfigurationChangeStart");
        return true;
    }
    bool OnConfigurationChangeDone(bool stereoMixer, bool stereoGeq, int crossoverType, bool loaded) override
    {
        // to_string writes a bool as 1 or 0, so (true, false, 2, true) on "tech" ends in "1 0 2
        // 1".
        modeCalls().add(name + " OnConfigurationChangeDone " + std::to_string(stereoMixer) + " " +
                        std::to_string(stereoGeq) + " " + std::to_string(crossoverType) + " " + std::to_string(loaded));
        return true;
    }
    bool OnHomeTimer() override
    {
        modeCalls().add(name + " OnHomeTimer");
        return true;
    }

    // Still valid in the destructor's body, as members are destroyed after it; the "destroyed"
    // entry relies on that.
    const std::string name;
};

struct RecordingTech : RecordingMode {
    RecordingTech() : RecordingMode("tech") {}
};
struct RecordingMain : RecordingMode {
    RecordingMain() : RecordingMode("main") {}
};
struct RecordingLockOut : RecordingMode {
    RecordingLockOut() : RecordingMode("lockout") {}
};

} // namespace ControllerTest

#endif
