/*
 * Both constructors only forward their arguments to PyxObject, whose handlers run unchanged for
 * this block.
 */
#include "objects/vellLevelAssist.h"

vellLevelAssist::vellLevelAssist(uint16_t classId) : PyxObject(classId) {}

vellLevelAssist::vellLevelAssist(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                                 const OV2::PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure)
{
}
