/*
 * Moves values between DA parameters and a DSP measurement block by way of a binding table handed
 * over at construction. connect fills in the address of each row; after that a set sends through
 * its row and readSensor reads through it, with find leading from a parameter id to the row.
 * Neither direction touches the DSP while getBrowser returns null.
 */
#include "dsp/DATolvaneMeasurement.h"

#include <utility>

namespace OV2Tolvane {

DATolvaneMeasurement::DATolvaneMeasurement(uint32_t id, const OV2::PyxString& name,
                                           const OV2::DeviceAbstractionInterface& type,
                                           OV2::DeviceAbstractionDefinition* definition, uint32_t classId,
                                           std::vector<Binding> bindings)
    : DATolvane(id, name, type, definition), m_classId(classId), m_bindings(std::move(bindings))
{
}

void DATolvaneMeasurement::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    for (Binding& binding : m_bindings) {
        // A row gets just one of its two addresses. A meter row must therefore be FromDsp, because
        // parameterHasBeenSet sends through param without looking at meter.
        if (binding.meter) {
            connectMeter(binding.name, binding.meterId);
        } else {
            connectParam(binding.name, binding.param);
        }
    }
}

const DATolvaneMeasurement::Binding* DATolvaneMeasurement::find(uint32_t id) const
{
    for (const Binding& binding : m_bindings) {
        // The first match wins, so a second row with the same number would never be found.
        if (id == parameterId(m_classId, binding.number)) {
            return &binding;
        }
    }
    return nullptr;
}

void DATolvaneMeasurement::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                               bool changed)
{
    const Binding* binding = find(parameter.getId());
    if (getBrowser() != nullptr && changed && binding != nullptr && binding->way != Way::FromDsp) {
        sendElement(binding->param, parameter, index, atColumn(index));
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

void DATolvaneMeasurement::readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index)
{
    const Binding* binding = find(parameterId);
    if (getBrowser() == nullptr || binding == nullptr || binding->way == Way::ToDsp) {
        return;
    }
    const OV2::DAParameterBase& parameter = *getParameterBase(parameterId);
    // With a width of 8, column 7 is the last one let through. The row is checked too, although it
    // does not affect the DSP address.
    if (index.column >= parameter.getWidth() || index.row >= parameter.getHeight()) {
        throw OV2::BadDAParameterIndexException(parameterId, index);
    }
    const float reading = binding->meter ? readMeter(binding->meterId, atColumn(index), binding->name)
                                         : readParam(binding->param, atColumn(index), binding->name);
    setParameterFromDouble(parameterId, reading, index);
}

} // namespace OV2Tolvane
