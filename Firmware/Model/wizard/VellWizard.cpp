#include "wizard/VellWizard.h"

#include "addresses/InternalAddress.h"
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

} // namespace OV2
