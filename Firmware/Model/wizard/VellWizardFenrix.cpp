// The Fenrix set-up steps of the wizard: the user rings out the system by
// raising the mixer outputs slowly while the suppressor places a fixed notch
// on each feedback frequency. The model changes no gain here: it switches the
// suppressor, watches its filter count and ends the ring-out once the wanted
// number of fixed filters is placed (or asks the user when none came for a
// while). The suppressor is reached only through its SVs, by name.
#include <cstdint>

#include "addresses/InternalAddress.h"
#include "statevars/SVBase.h"
#include "values/PyxValue.h"
#include "wizard/ChainAccess.h"
#include "wizard/VellWizard.h"

namespace OV2 {

namespace {

const char* const kFenrixName = "Fenrix";
// The filter count the default answer asks for.
constexpr double kDefaultFixedFilters = 6.0;

// Page delays of the steps, in milliseconds of accumulated timer time.
constexpr uint32_t kStartDelay = 1000;
constexpr uint32_t kStopDelay = 2000;
constexpr uint32_t kCompleteDelay = 1000;
// The filter count must stay full for more than kSettleDelay; a wait that
// started before the count was seen full (at or above kSettleRestart, as on
// entry) starts again from 0.
constexpr uint32_t kSettleDelay = 1000;
constexpr uint32_t kSettleRestart = 1100;
// No new filter for this long ends the ring-out with a question: after at
// least one filter, and without any.
constexpr uint32_t kQuietAfterFilter = 10000;
constexpr uint32_t kQuietWithoutFilter = 30000;
// WizardRunAll's value for a run of all the wizards.
constexpr uint32_t kRunAllWizards = 2;

SVBase& fenrixSV(PyxObject& fenrix, const char* name) { return wizardchain::svOf(fenrix, PyxString(name)); }

void setFenrixText(PyxObject& fenrix, const char* name, const char* text)
{
    fenrixSV(fenrix, name).setValueFromString(text, Admin, true);
}

void setFenrixUnits(PyxObject& fenrix, const char* name, double units)
{
    fenrixSV(fenrix, name).setValueFromUnits(units, Admin, true);
}

double fenrixUnits(PyxObject& fenrix, const char* name) { return fenrixSV(fenrix, name).getValueAsUnits(Admin, true); }

// Adds a tick to the step's time and tells whether it has now passed the delay.
bool elapsed(uint32_t& duration, unsigned long ms, uint32_t delay)
{
    duration += static_cast<uint32_t>(ms);
    return duration > delay;
}

} // namespace

uint32_t VellWizard::durationFenrix = 0;
double VellWizard::NumFenrixFilters = 0.0;

PyxObject* VellWizard::findFenrix()
{
    return wizardchain::chainObject(wizardchain::chainVD(*this), PyxString(kFenrixName));
}

int VellWizard::settleFenrixDone()
{
    if (durationFenrix >= kSettleRestart) {
        durationFenrix = 0;
        return 0;
    }
    if (durationFenrix > kSettleDelay) {
        SetFenrixDoneValue(1);
        return 1;
    }
    return 0;
}

void VellWizard::onEntry_StartFenrix() { durationFenrix = 0; }

int VellWizard::StartFenrix_WizardTimer(unsigned long ms)
{
    if (!elapsed(durationFenrix, ms, kStartDelay))
        return 0;
    durationFenrix = 0;
    return 1;
}

// Every way out of GainDown leaves the suppressor off, empty and placing
// fixed filters, ready for the count and type the user chooses next.
void VellWizard::onExit_GainDown()
{
    PyxObject* fenrix = findFenrix();
    if (fenrix == nullptr)
        return;
    setFenrixText(*fenrix, "Fenrix", "Off");
    setFenrixUnits(*fenrix, "ClearAll", 1.0);
    setFenrixText(*fenrix, "FilterMode", "Fixed");
}

// The page offers the default filter count as its first answer.
void VellWizard::onEntry_PromptDefaultFilters() { setOwnSV(kWizardChoice, PyxString("Yes")); }

int VellWizard::PromptDefaultFilters_WizardNext()
{
    if (m_Choice.value == 1) {
        if (PyxObject* fenrix = findFenrix())
            setFenrixUnits(*fenrix, "MaxFixedFilters", kDefaultFixedFilters);
    }
    return 1;
}

void VellWizard::onEntry_GainUp()
{
    SetFenrixDoneValue(0);
    NumFenrixFilters = 0.0;
    if (PyxObject* fenrix = findFenrix())
        setFenrixText(*fenrix, "Fenrix", "On");
    durationFenrix = kSettleRestart;
}

int VellWizard::GainUp_WizardTimer(unsigned long ms)
{
    durationFenrix += static_cast<uint32_t>(ms);
    if (PyxObject* fenrix = findFenrix()) {
        const double filters = fenrixUnits(*fenrix, "NumFilters");
        if (filters > NumFenrixFilters) {
            // A new filter: the quiet time starts again.
            NumFenrixFilters = filters;
            durationFenrix = 0;
        }
        if (filters >= fenrixUnits(*fenrix, "MaxFixedFilters"))
            return settleFenrixDone();
    }
    if ((durationFenrix > kQuietAfterFilter && NumFenrixFilters > 0.0) || durationFenrix > kQuietWithoutFilter) {
        durationFenrix = 0;
        return 1;
    }
    return 0;
}

void VellWizard::onEntry_PromptFenrixDone()
{
    setOwnSV(kWizardChoice, PyxString("Yes"));
    SetFenrixDoneValue(0);
    durationFenrix = kSettleRestart;
}

// No time-out here: the page waits for the user, unless the last wanted
// filter arrives meanwhile.
int VellWizard::PromptFenrixDone_WizardTimer(unsigned long ms)
{
    durationFenrix += static_cast<uint32_t>(ms);
    PyxObject* fenrix = findFenrix();
    if (fenrix != nullptr && fenrixUnits(*fenrix, "NumFilters") >= fenrixUnits(*fenrix, "MaxFixedFilters"))
        return settleFenrixDone();
    return 0;
}

void VellWizard::onEntry_GainStop() { durationFenrix = 0; }

int VellWizard::GainStop_WizardTimer(unsigned long ms)
{
    if (!elapsed(durationFenrix, ms, kStopDelay))
        return 0;
    durationFenrix = 0;
    return 1;
}

// The fixed filters stay; from now on the suppressor also places live ones.
void VellWizard::onEntry_FenrixResult()
{
    if (PyxObject* fenrix = findFenrix())
        setFenrixText(*fenrix, "FilterMode", "Live");
}

void VellWizard::onEntry_FenrixComplete() { durationFenrix = 0; }

int VellWizard::FenrixComplete_WizardTimer(unsigned long ms)
{
    if (!elapsed(durationFenrix, ms, kCompleteDelay))
        return 0;
    // A run of all the wizards ends here: tell the controller.
    const PyxValue runAll = findSV(kWizardRunAll, Admin)->getValueAsPyxValue(Admin, true);
    if (runAll.get<uint32_t>() == kRunAllWizards)
        setOwnSV(kWizardExit, PyxString("Yes"));
    durationFenrix = 0;
    return 1;
}

} // namespace OV2
