/*
 * Hands the limiter's meter location to GainReductionObject, which does the work; both
 * constructors pass the same constant, so they watch the same meter.
 */
#include "objects/Limiter.h"

#include "dsp/DATolvane.h"

namespace {

const GainReductionObject::Meter kLimiterMeter = {100, OV2Tolvane::DATolvane::parameterId(100, 10), 4};

} // namespace

Limiter::Limiter(uint16_t classId) : GainReductionObject(classId, kLimiterMeter) {}

Limiter::Limiter(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                 const OV2::PyxObjectStructureBase& structure)
    : GainReductionObject(objectId, classId, name, structure, kLimiterMeter)
{
}
