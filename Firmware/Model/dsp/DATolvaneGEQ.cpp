/*
 * Sends changed gain and bypass elements to a DSP graphic equaliser. connect resolves the
 * addresses held in m_params, and parameterHasBeenSet finds the row there and works out the DSP
 * position; the base class handler follows whether or not anything was sent.
 */
#include "dsp/DATolvaneGEQ.h"

namespace OV2Tolvane {

// Looked up gain first, then bypass.
DATolvaneGEQ::DATolvaneGEQ(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                           OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition), m_params{{2, "Gain", {}}, {1, "Bypass", {}}}
{
}

void DATolvaneGEQ::compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath)
{
    className = "CGeq";
    addLongProperty(properties, "channels", 1);
    addLongProperty(properties, "bands", 1);
    setModulePath(modulePath);
}

void DATolvaneGEQ::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
}

void DATolvaneGEQ::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                       bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, kClassId, parameter, changed)) {
        // Bypass has one value per channel, so its row is dropped: element (2, 5) goes to DSP (2,
        // 0) for number 1 and to DSP (2, 5) for number 2.
        const int32_t column = bound->number == 1 ? 0 : static_cast<int32_t>(index.row);
        sendElement(bound->id, parameter, index, Coordinate(static_cast<int32_t>(index.column), column));
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

} // namespace OV2Tolvane
