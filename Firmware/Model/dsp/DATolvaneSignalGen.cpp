/*
 * Presents the DSP generator's six values as parameters 1 to 6. The constructor pairs each number
 * with a path below the module, connect looks the paths up, and parameterHasBeenSet sends changes
 * through the ids found there. compile has to come before connect, since it sets the module path.
 */
#include "dsp/DATolvaneSignalGen.h"

namespace OV2Tolvane {

DATolvaneSignalGen::DATolvaneSignalGen(uint32_t id, const OV2::PyxString& name,
                                       const OV2::DeviceAbstractionInterface& type,
                                       OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition), m_params{{1, "Signal Type", {}},       {2, "Amplitude", {}},
                                                      {3, "Sine/Sine Level", {}},   {4, "Sine/Frequency", {}},
                                                      {5, "Noise/Noise Level", {}}, {6, "Noise/Noise Type", {}}}
{
}

void DATolvaneSignalGen::compile(Tolvane::String& className, CPropertyCollection& properties,
                                 Tolvane::String& modulePath)
{
    className = "CSignalGenerator";
    addLongProperty(properties, "channels", 1);
    addFloatProperty(properties, "ramptime", 1.0);
    setModulePath(modulePath);
}

void DATolvaneSignalGen::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
}

void DATolvaneSignalGen::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                             bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, kClassId, parameter, changed)) {
        // The index passed in plays no part: a change at column 3 sends the value at column 0
        // again.
        sendValue(bound->id, parameter.getValueAsDouble(OV2::DAParameterIndex(0, 0)), Coordinate(0, 0));
    }
    // Reached for unforwarded parameters too, so the base class also hears of those.
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

} // namespace OV2Tolvane
