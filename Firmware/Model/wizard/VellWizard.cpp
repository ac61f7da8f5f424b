#include "wizard/VellWizard.h"

namespace OV2 {

OV2Tolvane::ITolvaneClient* VellWizard::_tolvaneClient = nullptr;

VellWizard::VellWizard(uint16_t classId) : PyxObject(classId), speakerTuning(*this), scratchScene("temp", 0) {}

VellWizard::VellWizard(uint32_t objectId, uint16_t classId, const PyxString& name,
                       const PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure), speakerTuning(*this), scratchScene("temp", 0)
{
}

VellWizard::~VellWizard() = default;

} // namespace OV2
