#ifndef MODEL_TESTS_WIZARDFENRIX_FENRIXWIZARDRIG_H
#define MODEL_TESTS_WIZARDFENRIX_FENRIXWIZARDRIG_H

// The product with the real wizard object in the node VD and a suppressor in
// the "Preset" VD, over the simulated DSP: what the Fenrix steps' tests need
// to run the steps, feed the suppressor's filter count and read back what
// reached the objects and the DSP.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/Fenrix.h"
#include "objects/ObjectCallback.h"
#include "tests/support/ProductRig.h"
#include "tests/support/WizardRig.h"
#include "wizard/VellWizard.h"

namespace OV2 {
namespace objecttest {

// The chart's own ways into the wizard's Fenrix actions and variables (they
// are the chart's, not the controller's): pointers to them, formed here.
struct FenrixStepAccess : VellWizard {
    using Entry = void (VellWizard::*)();
    using Timer = int (VellWizard::*)(unsigned long);
    using Next = int (VellWizard::*)();
    using Variable = CWizardStateVariable<int32_t> CWizardState::*;

    static const Entry startFenrixEntry;
    static const Timer startFenrixTimer;
    static const Entry gainDownExit;
    static const Entry promptDefaultFiltersEntry;
    static const Next promptDefaultFiltersNext;
    static const Entry gainUpEntry;
    static const Timer gainUpTimer;
    static const Entry promptFenrixDoneEntry;
    static const Timer promptFenrixDoneTimer;
    static const Entry gainStopEntry;
    static const Timer gainStopTimer;
    static const Entry fenrixResultEntry;
    static const Entry fenrixCompleteEntry;
    static const Timer fenrixCompleteTimer;
    static const Variable choice;
    static const Variable fenrixDone;
};

// Names the SVs of the suppressor that change, in order (band SVs left out).
class SettingsOrder : public ObjectCallback {
public:
    void onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress&) override;
    std::vector<std::string> names;
};

class FenrixWizardRig {
public:
    // The suppressor gets the given name (the steps look for "Fenrix"); a
    // class id other than the suppressor's puts that object there instead.
    explicit FenrixWizardRig(const std::string& fenrixName = "Fenrix", uint16_t classId = ::Fenrix::CLASS_ID);
    ~FenrixWizardRig();
    FenrixWizardRig(const FenrixWizardRig&) = delete;
    FenrixWizardRig& operator=(const FenrixWizardRig&) = delete;

    VellWizard& wizard() { return wizardRig.wizard(); }

    // The step actions, run as the chart runs them (under the model lock).
    void enter(FenrixStepAccess::Entry action);
    void leave(FenrixStepAccess::Entry action) { enter(action); }
    int next(FenrixStepAccess::Next action);
    int tick(FenrixStepAccess::Timer action);
    // One tick of the given length.
    int tick(FenrixStepAccess::Timer action, unsigned long ms);
    void ticks(FenrixStepAccess::Timer action, int count);
    // The number of the 50 ms tick on which the timer action returns 1
    // (counted from 1), or 0 when it does not within `limit` ticks.
    int ticksUntilDone(FenrixStepAccess::Timer action, int limit);
    CWizardStateVariable<int32_t>& chart(FenrixStepAccess::Variable variable);

    // The suppressor's and the wizard's SVs, by console.
    void setFenrix(const std::string& sv, const std::string& text);
    std::string getFenrix(const std::string& sv);
    void setWizard(const std::string& sv, const std::string& text);
    std::string getWizard(const std::string& sv);

    // The block reports a filter in a slot: 1 fixed, 2 live.
    void placeFilter(uint32_t slot, int32_t mode);
    // The block's filter count, as the DSP client brings it into NumFilters.
    void setFilterCount(float count);
    // What the DSP holds at a param of the block (a param goes before a
    // meter of the same name).
    float dsp(const std::string& member);

    void watchFenrix();
    const std::vector<std::string>& fenrixWrites() const { return order.names; }

    // The DSP client's tick, then the device's (objects, wizard timer), as
    // the model's main loop runs them.
    void modelTick();

    wizardtest::WizardRig wizardRig;
    ProductRig& rig;

private:
    std::string fenrixName;
    SettingsOrder order;
    bool watching = false;
};

} // namespace objecttest
} // namespace OV2

#endif
