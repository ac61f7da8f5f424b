/*
 * Turns the text property into a number once, in init, and from then on forces the same two
 * storage flags on or off for each SV passed to the override.
 */
#include "wizard/VellWizardChoices.h"

#include "statevars/SVBase.h"
#include "values/PyxValue.h"

namespace OV2 {

namespace {

constexpr uint32_t kStoredFlags = SVBase::FLAG_IN_PRESETS | SVBase::FLAG_IN_CURRENT;

} // namespace

VellWizardChoices::VellWizardChoices(uint16_t classId) : PyxObject(classId) {}

VellWizardChoices::VellWizardChoices(uint32_t objectId, uint16_t classId, const PyxString& name,
                                     const PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure)
{
}

VellWizardChoices::~VellWizardChoices() = default;

void VellWizardChoices::init(const PyxObjectSettings& settings)
{
    PyxObject::init(settings);
    const PyxValue stored = getProperty("Stored", PyxValue(PyxString("Yes")));
    m_stored = stored.toString() == "Yes" ? 1 : 0;
}

void VellWizardChoices::overrideSvFlags(const SVBase& sv, uint32_t& flags)
{
    PyxObject::overrideSvFlags(sv, flags);
    // Both bits are written in either branch and after the base class, so the base's choice for
    // these two never survives; its other bits do.
    if (m_stored != 0)
        flags |= kStoredFlags;
    else
        flags &= ~kStoredFlags;
}

} // namespace OV2
