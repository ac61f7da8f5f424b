/*
 * Supplies the binding table and the compile settings of the level-assist block; connecting,
 * sending and reading are left to DATolvaneMeasurement, which works from the table. A row gives
 * the parameter number, the DSP name, whether that name is a meter, and the way its values travel,
 * and its two empty slots are for the addresses found at connect. The target curve is a DSP param
 * that is also read, so its reads take the param path while rows 5 to 12 take the meter path.
 */
#include "dsp/DATolvaneLevelAssist.h"

namespace OV2Tolvane {

// In the order connect looks them up: the settings, the meters, then the
// target curve.
DATolvaneLevelAssist::DATolvaneLevelAssist(uint32_t id, const OV2::PyxString& name,
                                           const OV2::DeviceAbstractionInterface& type,
                                           OV2::DeviceAbstractionDefinition* definition)
    : DATolvaneMeasurement(id, name, type, definition, kClassId,
                           {{1, "Level Assist Command", false, Way::ToDsp, {}, {}},
                            {2, "Low Boundary Freq", false, Way::ToDsp, {}, {}},
                            {3, "High Boundary Freq", false, Way::ToDsp, {}, {}},
                            {4, "Chirp Gain", false, Way::ToDsp, {}, {}},
                            {5, "Current State", true, Way::FromDsp, {}, {}},
                            {6, "Adjust Amount", true, Way::FromDsp, {}, {}},
                            {7, "Reference Level", true, Way::FromDsp, {}, {}},
                            {8, "Noise Floor", true, Way::FromDsp, {}, {}},
                            {9, "Signal Level", true, Way::FromDsp, {}, {}},
                            {10, "SNR", true, Way::FromDsp, {}, {}},
                            {11, "Clip", true, Way::FromDsp, {}, {}},
                            {12, "Single Speaker Adjust Amount", true, Way::FromDsp, {}, {}},
                            {13, "Target Curve", false, Way::Both, {}, {}}})
{
}

void DATolvaneLevelAssist::compile(Tolvane::String& className, CPropertyCollection& properties,
                                   Tolvane::String& modulePath)
{
    className = "CLevelAssist";
    addLongProperty(properties, "channels", 1);
    setModulePath(modulePath);
}

} // namespace OV2Tolvane
