/*
 * Construction passes straight to PyxObject; no state or override is added to it.
 */
#include "objects/vellMixer.h"

vellMixer::vellMixer(uint16_t classId) : PyxObject(classId) {}

vellMixer::vellMixer(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                     const OV2::PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure)
{
}
