/*
 * Keeps the gain and mute matrix of a DSP mixer in step with the DA, with one addressing rule for
 * both parameters. connect resolves the addresses in m_params, which parameterHasBeenSet needs for
 * its sends.
 */
#include "dsp/DATolvaneMixer.h"

namespace OV2Tolvane {

DATolvaneMixer::DATolvaneMixer(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                               OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition), m_params{{1, "Gain", {}}, {2, "Mute", {}}}
{
}

void DATolvaneMixer::compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath)
{
    className = "CMixer";
    addLongProperty(properties, "inputs", 1);
    addLongProperty(properties, "outputs", 1);
    setModulePath(modulePath);
}

void DATolvaneMixer::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
}

void DATolvaneMixer::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                         bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, kClassId, parameter, changed)) {
        // The DA column becomes the DSP row, as Coordinate takes the row first: element (2, 5)
        // goes to DSP row 2, column 5.
        sendElement(bound->id, parameter, index,
                    Coordinate(static_cast<int32_t>(index.column), static_cast<int32_t>(index.row)));
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

} // namespace OV2Tolvane
