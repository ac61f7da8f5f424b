#include "wizard/VellWizard.h"

#include <climits>
#include <initializer_list>
#include <vector>

#include "addresses/InternalAddress.h"
#include "exceptions/Exceptions.h"
#include "exceptions/OV2Exception.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/ValidationLock.h"
#include "statevars/ISVDefinition.h"
#include "statevars/SVBase.h"
#include "values/PyxValue.h"

namespace OV2 {

OV2Tolvane::ITolvaneClient* VellWizard::_tolvaneClient = nullptr;

VellWizard::VellWizard(uint16_t classId) : PyxObject(classId), speakerTuning(*this), scratchScene("temp", 0) {}

VellWizard::VellWizard(uint32_t objectId, uint16_t classId, const PyxString& name,
                       const PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure), speakerTuning(*this), scratchScene("temp", 0)
{
}

VellWizard::~VellWizard() = default;

// --- Own SVs ------------------------------------------------------------------------------

void VellWizard::setUserMessage(const PyxString& message) { setOwnSV(kLastLoadStatus, message); }

// The SV's own conversion decides whether it takes the value: a text its
// law cannot read ends as BadSVTypeException with the SV's id.
void VellWizard::setOwnSV(uint16_t svId, const PyxString& text)
{
    findSV(svId, Admin)->setValueFromPyxValue(PyxValue(text), Admin, true);
}

void VellWizard::setOwnSV(uint16_t svId, uint32_t number)
{
    findSV(svId, Admin)->setValueFromPyxValue(PyxValue(number), Admin, true);
}

// --- SV protocol ----------------------------------------------------------------------------

namespace {

const char* const kUnknownFailure = "Wizard exception";

// The position of the text in the list, or -1.
int32_t indexOf(const PyxString& text, std::initializer_list<const char*> texts)
{
    int32_t index = 0;
    for (const char* candidate : texts) {
        if (text == candidate)
            return index;
        ++index;
    }
    return -1;
}

} // namespace

void VellWizard::init(const PyxObjectSettings& settings) { PyxObject::init(settings); }

void VellWizard::onSVChange(SVBase& sv, bool changed, const GlobalAddress& requester)
{
    PyxObject::onSVChange(sv, changed, requester);
    // Our own publications run with validation off and end here.
    if (!isValidationEnabled())
        return;
    try {
        handleSVChange(sv, changed, requester);
    } catch (const OV2Exception& e) {
        // The write stands; the controller learns why nothing followed.
        configHelper.vClearConfiguration();
        setUserMessage(e.what());
    } catch (...) {
        setUserMessage(kUnknownFailure);
    }
}

void VellWizard::handleSVChange(SVBase& sv, bool changed, const GlobalAddress& requester)
{
    const PyxString name = sv.getDefinition()->getName();
    const PyxString text = sv.getValueAsString(Admin, ControlLawStringFormat(), true);

    if (name == "ConfigString") {
        // Our own publication after a rebuild names the chain already loaded.
        if (requester.equals(getMyAddress()) || text.empty())
            return;
        configHelper.setConfigString(text);
        vLoad(true, false);
        setUserMessage("SUCCESS");
        setOwnSV(kLoadedConfigString, sv.getValueAsString(Admin, ControlLawStringFormat(), true));
        return;
    }
    if (name == "CopyChoices") {
        // Every write copies, the same text twice copies twice.
        copyChoices(text == "StoredToCurrent");
        return;
    }
    if (!changed)
        return;

    if (name == "WizardState") {
        setOwnSV(kWizardExit, PyxString("No"));
        const double units = sv.getValueAsUnits(Admin, true);
        // The chart treats a number past its last state as "stay".
        const int32_t state = units >= static_cast<double>(INT32_MAX) ? INT32_MAX
                              : units <= 0.0                          ? 0
                                                                      : static_cast<int32_t>(units);
        setCWizardStateState(static_cast<eCWizardStateState>(state));
        return;
    }
    if (name == "WizardEvent") {
        switch (indexOf(text, {"Next", "Previous", "Exit", "Cancel"})) {
        case 0: UpdateWizardNext(); break;
        case 1: UpdateWizardPrevious(); break;
        case 2: UpdateWizardExit(); break;
        case 3: UpdateWizardCancel(); break;
        default: break;
        }
        // A one-shot: the controller may send the same event again at once.
        ValidationLock quiet(*this, false);
        setOwnSV(kWizardEvent, PyxString("Idle"));
        publishState();
        return;
    }

    int32_t index = -1;
    if (name == "WizardRunAll") {
        if ((index = indexOf(text, {"None", "Setup", "Wizards"})) >= 0)
            UpdateRunAll(index);
    } else if (name == "WizardChoice") {
        if ((index = indexOf(text, {"No", "Yes"})) >= 0)
            UpdateChoice(index);
    } else if (name == "TunoraChoice") {
        if ((index = indexOf(text, {"Level Assist & Tunora", "Level Assist Only", "Tunora Only"})) >= 0)
            UpdateTunoraChoice(index);
    } else if (name == "TunoraMeasurements") {
        if ((index = indexOf(text, {"2 (Good)", "3 (Better)", "4 (Best)"})) >= 0)
            UpdateTunoraMeasurements(index);
    } else if (name == "WizardStartFrom") {
        if ((index = indexOf(text, {"Current Settings", "New Settings"})) >= 0)
            UpdateStartFrom(index);
    } else {
        // LoadedConfigString, LastLoadStatus, LevelAssistOutput, WizardExit
        // and the options: nothing for the wizard to do.
        return;
    }
    ValidationLock quiet(*this, false);
    publishState();
}

void VellWizard::copyChoices(bool storedToCurrent)
{
    PyxObject* parent = getParentObject();
    if (parent == nullptr)
        throw ParentPoNotSetException();
    PyxObject* current = parent->findChildObject(PyxString("SetupWizardCurrentChoices"), Admin, true);
    PyxObject* stored = parent->findChildObject(PyxString("SetupWizardStoredChoices"), Admin, true);
    PyxObject* from = storedToCurrent ? stored : current;
    PyxObject* to = storedToCurrent ? current : stored;
    // Both stores have the same SVs with the same ids.
    std::vector<uint16_t> ids;
    stored->getSVIds(ids, Admin);
    for (uint16_t id : ids)
        to->findSV(id, Admin)->setValueFromPyxValue(from->findSV(id, Admin)->getValueAsPyxValue(Admin, true), Admin,
                                                    true);
}

// Callers hold a ValidationLock, so the write does not come back here.
void VellWizard::publishState() { setOwnSV(kWizardState, static_cast<uint32_t>(getCWizardStateState())); }

// --- Timer --------------------------------------------------------------------------------------

void VellWizard::timerTick(uint32_t intervalMs)
{
    try {
        UpdateWizardTimer(intervalMs);
        ValidationLock quiet(*this, false);
        publishState();
    } catch (const OV2Exception& e) {
        failTimer(e.what());
    } catch (...) {
        failTimer(kUnknownFailure);
    }
}

// A failing timer action leaves no half-run step behind: the chart goes back
// to its resting state without running any action.
void VellWizard::failTimer(const PyxString& message)
{
    CWizardStateResetState();
    setUserMessage(message);
}

// --- Chart hooks ----------------------------------------------------------------------------

void VellWizard::onEntry_Inactive()
{
    // With validation on: a change reaches the chart's RunAll through onSVChange.
    setOwnSV(kWizardRunAll, PyxString("None"));
    SetInputOnlyValue(0);
    SetGEQOnlyValue(0);
    if (m_TunoraConfigLoaded.value == 1)
        UpdateTunoraConfigLoaded(0);
}

void VellWizard::onEntry_DisplayError() { UpdateError(0); }

int VellWizard::WizardExitFxn()
{
    setOwnSV(kWizardRunAll, PyxString("None"));
    return 1;
}

int VellWizard::update_TunoraConfigLoaded(eTunoraConfigLoaded value)
{
    if (value == 1) {
        storeSettings(scratchScene);
        enableCurrentPresetStorage(false);
        // The measurement chain leaves the chain types alone, so the user's
        // chain can be rebuilt from them.
        try {
            reconfigure(true, inputType, geqType, crossoverType, highPeqType, midPeqType, lowPeqType);
        } catch (...) {
            // The user's chain is back: its settings are saved again.
            enableCurrentPresetStorage(true);
            throw;
        }
    } else {
        reconfigure(false, inputType, geqType, crossoverType, highPeqType, midPeqType, lowPeqType);
        enableCurrentPresetStorage(true);
        restoreSettings(scratchScene);
    }
    return 1;
}

int VellWizard::update_LevelAssistOutput(eLevelAssistOutput value)
{
    setOwnSV(kLevelAssistOutput, static_cast<uint32_t>(value));
    return 1;
}

int VellWizard::update_CurrentMicPosition(eCurrentMicPosition value)
{
    setOwnSV(kCurrentMicPosition, static_cast<uint32_t>(value));
    return 1;
}

} // namespace OV2
