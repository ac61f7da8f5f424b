/*
 * Forwards gain, polarity and mute elements to a DSP gain block with a single row. connect must
 * have resolved the addresses in m_params before parameterHasBeenSet can send through them; each
 * set then goes on to DeviceAbstraction.
 */
#include "dsp/DATolvaneGain.h"

namespace OV2Tolvane {

DATolvaneGain::DATolvaneGain(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                             OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition), m_params{{1, "Gain", {}}, {2, "Polarity Invert", {}}, {3, "Mute", {}}}
{
}

void DATolvaneGain::compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath)
{
    className = "CGain";
    addLongProperty(properties, "channels", 1);
    setModulePath(modulePath);
}

void DATolvaneGain::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
}

void DATolvaneGain::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                        bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, kClassId, parameter, changed)) {
        // The DA row plays no part in the address, so elements (3, 0) and (3, 1) both go to DSP
        // (0, 3).
        sendElement(bound->id, parameter, index, Coordinate(0, static_cast<int32_t>(index.column)));
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

} // namespace OV2Tolvane
