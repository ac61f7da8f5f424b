#include "dsp/DATolvaneCompressor.h"

namespace OV2Tolvane {

// Parameters 1 to 5 go to the DSP; 6 to 8 are its meters.
DATolvaneCompressor::DATolvaneCompressor(uint32_t id, const OV2::PyxString& name,
                                         const OV2::DeviceAbstractionInterface& type,
                                         OV2::DeviceAbstractionDefinition* definition)
    : DATolvaneDynamics(id, name, type, definition, kClassId, "CCompressor",
                        {{1, "Bypass", {}}, {2, "Threshold", {}}, {3, "Ratio", {}}, {4, "Gain", {}}, {5, "Glidek", {}}},
                        6)
{
}

} // namespace OV2Tolvane
