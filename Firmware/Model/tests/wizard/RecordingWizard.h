#ifndef MODEL_TESTS_WIZARD_RECORDINGWIZARD_H
#define MODEL_TESTS_WIZARD_RECORDINGWIZARD_H

// The wizard engine object with a log: it records the events and variable
// updates the engine hands to the chart, the entry and exit actions of a few
// states, and can make a Next or Timer action of the resting state
// QueryStoreAsPreset (where the chart never moves on its own) throw.

#include <stdexcept>
#include <string>
#include <vector>

#include "exceptions/OV2Exception.h"
#include "tests/support/WizardRig.h"

namespace OV2 {
namespace wizardtest {

class RecordingWizard : public VellWizard {
public:
    using VellWizard::VellWizard;

    enum class Failure { None, Framework, Other };

    std::vector<std::string> log;
    Failure failNext = Failure::None;
    Failure failTimer = Failure::None;
    unsigned long lastTimerMs = 0;

    // The chart's variables, open to the test.
    using CWizardState::m_Choice;
    using CWizardState::m_Error;
    using CWizardState::m_GEQOnly;
    using CWizardState::m_InputOnly;
    using CWizardState::m_RunAll;
    using CWizardState::m_StartFrom;
    using CWizardState::m_TunoraChoice;
    using CWizardState::m_TunoraConfigLoaded;
    using CWizardState::m_TunoraMeasurements;

    static void registerInstead() { objecttest::registerClass<RecordingWizard>(kClassId, "vellPelkoWizard"); }

protected:
    int WizardNextFxn() override { return note("Next"); }
    int WizardPreviousFxn() override { return note("Previous"); }
    int WizardCancelFxn() override { return note("Cancel"); }
    int WizardExitFxn() override
    {
        note("Exit");
        return VellWizard::WizardExitFxn();
    }

    int update_RunAll(eRunAll v) override { return note("RunAll " + std::to_string(v)); }
    int update_Choice(eChoice v) override { return note("Choice " + std::to_string(v)); }
    int update_TunoraChoice(eTunoraChoice v) override { return note("TunoraChoice " + std::to_string(v)); }
    int update_TunoraMeasurements(eTunoraMeasurements v) override
    {
        return note("TunoraMeasurements " + std::to_string(v));
    }
    int update_StartFrom(eStartFrom v) override { return note("StartFrom " + std::to_string(v)); }

    void onEntry_Inactive() override
    {
        note("entry 0");
        VellWizard::onEntry_Inactive();
    }
    void onExit_Inactive() override { note("exit 0"); }
    void onEntry_ConfirmCurrentSettings() override { note("entry 5"); }
    void onExit_ConfirmCurrentSettings() override { note("exit 5"); }
    void onEntry_QueryStoreAsPreset() override { note("entry 100"); }
    void onExit_QueryStoreAsPreset() override { note("exit 100"); }

    int QueryStoreAsPreset_WizardNext() override
    {
        fail(failNext);
        return 1;
    }
    int QueryStoreAsPreset_WizardTimer(unsigned long ms) override
    {
        lastTimerMs = ms;
        fail(failTimer);
        return 1;
    }

private:
    int note(const std::string& line)
    {
        log.push_back(line);
        return 1;
    }
    static void fail(Failure failure)
    {
        if (failure == Failure::Framework)
            throw OV2Exception("step failed");
        if (failure == Failure::Other)
            throw std::runtime_error("not a framework error");
    }
};

} // namespace wizardtest
} // namespace OV2

#endif
