/*
 * Forwards the three settings of one crossover filter to the DSP. compile sets the module path,
 * connect resolves the paths listed in the constructor, and parameterHasBeenSet then sends what
 * changes.
 */
#include "dsp/DATolvaneXOverElement.h"

namespace OV2Tolvane {

DATolvaneXOverElement::DATolvaneXOverElement(uint32_t id, const OV2::PyxString& name,
                                             const OV2::DeviceAbstractionInterface& type,
                                             OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition), m_params{{1, "Frequency", {}}, {2, "Slope", {}}, {3, "Bypass", {}}}
{
}

void DATolvaneXOverElement::compile(Tolvane::String& className, CPropertyCollection& properties,
                                    Tolvane::String& modulePath)
{
    className = "CCrossoverElement";
    addLongProperty(properties, "type", 0);
    setModulePath(modulePath);
}

void DATolvaneXOverElement::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
}

void DATolvaneXOverElement::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                                bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, kClassId, parameter, changed)) {
        // Sends the element that changed, not element (0, 0). As all share one DSP value, the last
        // one set decides: (1, 0) set after (0, 0) replaces it.
        sendElement(bound->id, parameter, index, Coordinate(0, 0));
    }
    // Runs for unforwarded parameters as well.
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

} // namespace OV2Tolvane
