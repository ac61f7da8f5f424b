/*
 * Sets up DATolvaneParametric as the multi-band equaliser of DSP class CPeq; the behaviour is all
 * inherited.
 */
#include "dsp/DATolvanePeq.h"

namespace OV2Tolvane {

DATolvanePeq::DATolvanePeq(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                           OV2::DeviceAbstractionDefinition* definition)
    : DATolvaneParametric(id, name, type, definition, kClassId, "CPeq", false)
{
}

} // namespace OV2Tolvane
