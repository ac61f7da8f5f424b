#include "dsp/DATolvaneLimiter.h"

namespace OV2Tolvane {

// Parameters 1 to 3 go to the DSP; 10 to 12 are its meters. Numbers 4 to 9
// have no DSP param of their own yet: they drive "Glidek" like number 3, and a
// DA type that declares none of them never sends them.
DATolvaneLimiter::DATolvaneLimiter(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                                   OV2::DeviceAbstractionDefinition* definition)
    : DATolvaneDynamics(id, name, type, definition, kClassId, "CLimiter",
                        {{1, "Bypass", {}},
                         {2, "Threshold", {}},
                         {3, "Glidek", {}},
                         {4, "Glidek", {}},
                         {5, "Glidek", {}},
                         {6, "Glidek", {}},
                         {7, "Glidek", {}},
                         {8, "Glidek", {}},
                         {9, "Glidek", {}}},
                        10)
{
}

} // namespace OV2Tolvane
