/*
 * Runs single wizard steps against a suppressor in a simulated product, without the chart choosing
 * the step. The constructor puts the suppressor into the preset and gives the wizard its client;
 * the destructor takes the client away again. Step actions are called through member pointers
 * under globalLock, settings go through the consoles as text, and filters and counts are fed in
 * from the DSP side. A count needs a model tick before a step can see it, which setFilterCount()
 * makes itself.
 */
#include "tests/wizardfenrix/FenrixWizardRig.h"

#include <mutex>
#include <stdexcept>

#include "addresses/InternalAddress.h"
#include "console/ModelConsole.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Fenrix.h"
#include "objects/Node.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"

namespace OV2 {
namespace objecttest {

using Access = FenrixStepAccess;
// Access to a member is checked where it is named, not where a pointer to it is called, so these
// addresses let the rig run the actions from outside the class.
const Access::Entry Access::startFenrixEntry = &Access::onEntry_StartFenrix;
const Access::Timer Access::startFenrixTimer = &Access::StartFenrix_WizardTimer;
// An exit action fits the Entry type too, as it is called the same way, without arguments.
const Access::Entry Access::gainDownExit = &Access::onExit_GainDown;
const Access::Entry Access::promptDefaultFiltersEntry = &Access::onEntry_PromptDefaultFilters;
const Access::Next Access::promptDefaultFiltersNext = &Access::PromptDefaultFilters_WizardNext;
const Access::Entry Access::gainUpEntry = &Access::onEntry_GainUp;
const Access::Timer Access::gainUpTimer = &Access::GainUp_WizardTimer;
const Access::Entry Access::promptFenrixDoneEntry = &Access::onEntry_PromptFenrixDone;
const Access::Timer Access::promptFenrixDoneTimer = &Access::PromptFenrixDone_WizardTimer;
const Access::Entry Access::gainStopEntry = &Access::onEntry_GainStop;
const Access::Timer Access::gainStopTimer = &Access::GainStop_WizardTimer;
const Access::Entry Access::fenrixResultEntry = &Access::onEntry_FenrixResult;
const Access::Entry Access::fenrixCompleteEntry = &Access::onEntry_FenrixComplete;
const Access::Timer Access::fenrixCompleteTimer = &Access::FenrixComplete_WizardTimer;
const Access::Variable Access::choice = &Access::m_Choice;
const Access::Variable Access::fenrixDone = &Access::m_FenrixDone;

namespace {

constexpr uint32_t kFenrixDa = 1;
// 119 fills the upper 16 bits and 24 the lower: 119 * 65536 + 24 = 7798808.
constexpr uint32_t kFilterModeSensor = (119u << 16) | 24;

} // namespace

void SettingsOrder::onSvChange(PyxObject&, SVBase& sv, bool, const GlobalAddress&)
{
    // Band SVs are left out, so clearing the filters does not flood the list. Repeats stay:
    // ClearAll pressed and falling back appears twice.
    if (sv.getId() < ::Fenrix::SV_FIRST_BAND)
        names.push_back(sv.getName());
}

// The lambda holds its own copies of name and classId. The name is the test's choice: under
// "fenrix" the steps find no suppressor, while the rig's own calls still reach it.
FenrixWizardRig::FenrixWizardRig(const std::string& name, uint16_t classId)
    : wizardRig(nullptr,
                [name, classId](ConfigVDInstance& preset) {
                    PyxObjectSettings settings;
                    // Only the Fenrix class gets NumChans; an object of another class is created
                    // with empty settings.
                    if (classId == ::Fenrix::CLASS_ID)
                        settings.addProperty("NumChans", PyxValue(int32_t{2}));
                    preset.createChild(100, classId, name, settings);
                }),
      rig(wizardRig.rig), fenrixName(name)
{
    // The pointer is static and so shared by all wizards; keep one rig alive at a time, as the
    // destructor sets it to null.
    VellWizard::_tolvaneClient = &rig.client;
}

FenrixWizardRig::~FenrixWizardRig()
{
    // The object holds the address of order, a member of this rig, so the callback must go before
    // the members are destroyed.
    if (watching)
        rig.object(fenrixName).removeCallback(&order);
    VellWizard::_tolvaneClient = nullptr;
}

void FenrixWizardRig::enter(FenrixStepAccess::Entry action)
{
    std::lock_guard<std::mutex> hold(globalLock);
    (wizard().*action)();
}

int FenrixWizardRig::next(FenrixStepAccess::Next action)
{
    std::lock_guard<std::mutex> hold(globalLock);
    return (wizard().*action)();
}

int FenrixWizardRig::tick(FenrixStepAccess::Timer action) { return tick(action, 50); }

int FenrixWizardRig::tick(FenrixStepAccess::Timer action, unsigned long ms)
{
    // Locked for one call at a time. std::mutex is not recursive, so ticks() and ticksUntilDone()
    // must not hold it around their loops.
    std::lock_guard<std::mutex> hold(globalLock);
    return (wizard().*action)(ms);
}

void FenrixWizardRig::ticks(FenrixStepAccess::Timer action, int count)
{
    for (int n = 0; n < count; ++n) {
        // A step that ends early throws, so a test cannot go on counting from a step that is
        // already over.
        if (tick(action) != 0)
            throw std::logic_error("the step moved on before the ticks were made");
    }
}

int FenrixWizardRig::ticksUntilDone(FenrixStepAccess::Timer action, int limit)
{
    // Counts the ending tick too: a delay of one second gives 21, since 20 ticks of 50 ms only
    // reach 1000. 0 means the limit passed without a move.
    for (int n = 1; n <= limit; ++n) {
        if (tick(action) != 0)
            return n;
    }
    return 0;
}

CWizardStateVariable<int32_t>& FenrixWizardRig::chart(FenrixStepAccess::Variable variable)
{
    // The variable itself, not a copy, so a test can assign its value.
    return wizard().*variable;
}

void FenrixWizardRig::setFenrix(const std::string& sv, const std::string& text)
{
    const std::string reply = rig.set(*rig.privateConsole, ProductRig::svPath(fenrixName, sv), text);
    // rfind from position 0 matches only at the start of the reply; any other reply counts as a
    // refusal.
    if (reply.rfind("set", 0) != 0)
        throw std::runtime_error("cannot set " + sv + ": " + reply);
}

std::string FenrixWizardRig::getFenrix(const std::string& sv)
{
    return rig.get(*rig.privateConsole, ProductRig::svPath(fenrixName, sv));
}

void FenrixWizardRig::setWizard(const std::string& sv, const std::string& text)
{
    const std::string reply = wizardRig.set(sv, text);
    if (reply.rfind("set", 0) != 0)
        throw std::runtime_error("cannot set " + sv + ": " + reply);
}

std::string FenrixWizardRig::getWizard(const std::string& sv) { return wizardRig.get(sv); }

// Bypasses the SVs and writes the mode as a device parameter. The slot is not the band number:
// slot 3 with mode 1 shows as Band_1_Type "Fixed".
void FenrixWizardRig::placeFilter(uint32_t slot, int32_t mode)
{
    std::lock_guard<std::mutex> hold(globalLock);
    rig.object(fenrixName)
        .findDeviceAbstraction(kFenrixDa)
        ->setParameterFromDouble(kFilterModeSensor, static_cast<double>(mode), DAParameterIndex(slot, 0));
}

void FenrixWizardRig::setFilterCount(float count)
{
    rig.setDspValue(fenrixName, kFenrixDa, "NumFilters", count);
    rig.tick();
    const std::string shown = getFenrix("NumFilters");
    // Stops here if the tick did not carry the count over, rather than letting a later tick number
    // come out wrong. Exact comparison suits small whole counts such as 6.
    if (std::stof(shown) != count)
        throw std::runtime_error("the filter count did not reach NumFilters: " + shown);
}

float FenrixWizardRig::dsp(const std::string& member) { return rig.dspValue(fenrixName, kFenrixDa, member); }

void FenrixWizardRig::watchFenrix()
{
    rig.object(fenrixName).addCallback(&order);
    // Tells the destructor that there is a callback to remove. Call this after the set-up writes,
    // as names are recorded from here on.
    watching = true;
}

void FenrixWizardRig::modelTick()
{
    // The model goes first, so DSP values it takes over are in the SVs when the wizard ticks.
    // tick() instead calls one action and leaves the model still.
    rig.tick();
    wizardRig.tick();
}

} // namespace objecttest
} // namespace OV2
