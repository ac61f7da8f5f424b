/*
 * Sets up DATolvaneParametric for a single band, which drops the bands property and turns on the
 * float check.
 */
#include "dsp/DATolvanePeqBand.h"

namespace OV2Tolvane {

DATolvanePeqBand::DATolvanePeqBand(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                                   OV2::DeviceAbstractionDefinition* definition)
    : DATolvaneParametric(id, name, type, definition, kClassId, "CPeqBand", true)
{
}

} // namespace OV2Tolvane
