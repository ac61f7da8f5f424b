/*
 * Binds the shared gain-reduction behaviour of the base to one meter; both constructors pass the
 * same constant, so either way of building reads the same parameter.
 */
#include "objects/Compressor.h"

#include "dsp/DATolvane.h"

namespace {

const GainReductionObject::Meter kMeter = {1, OV2Tolvane::DATolvane::parameterId(103, 6), 7};

} // namespace

Compressor::Compressor(uint16_t classId) : GainReductionObject(classId, kMeter) {}

Compressor::Compressor(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                       const OV2::PyxObjectStructureBase& structure)
    : GainReductionObject(objectId, classId, name, structure, kMeter)
{
}
