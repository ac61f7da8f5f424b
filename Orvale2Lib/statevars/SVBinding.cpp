#include "statevars/SVBinding.h"

#include <string>

#include "addresses/InternalAddress.h"
#include "devices/DAParameterBase.h"
#include "objects/DeviceAbstraction.h"
#include "scripting/ScriptManager.h"
#include "statevars/SVBase.h"
#include "streams/PyxStream.h"

namespace OV2 {

void SVBindingInfo::serialize(PyxStream& stream) const
{
    stream.writePyxUWord(svId);
    stream.writePyxULong(daId);
    stream.writePyxULong(parameterId);
    index.serialize(stream);
    stream.writePyxString(script);
    stream.writePyxUByte(rawCopy ? 1 : 0);
    stream.writePyxUByte(onChangeOnly ? 1 : 0);
}

void SVBindingInfo::deserialize(PyxStream& stream)
{
    svId = stream.readPyxUWord();
    daId = stream.readPyxULong();
    parameterId = stream.readPyxULong();
    index.deserialize(stream);
    stream.readPyxString(script);
    rawCopy = stream.readPyxUByte() != 0;
    onChangeOnly = stream.readPyxUByte() != 0;
}

const PyxString SVBinding::svString("sv");

SVBinding::SVBinding(ScriptVariableContext* parentContext, SVBase& sv, DeviceAbstraction& da, const SVBindingInfo& info)
    : m_parentContext(parentContext), m_sv(sv), m_deviceAbstraction(da),
      m_parameter(da.getParameterBase(info.parameterId)), m_info(info), m_hasScript(!info.script.empty()),
      m_parameterIsSensor(m_parameter->isSensor())
{
    m_parameter->addListener(this);
}

SVBinding::~SVBinding() { m_parameter->removeListener(this); }

PyxValue SVBinding::getVariable(const PyxString&)
{
    if (m_parameterIsSensor)
        return PyxValue(m_lastValue);
    return PyxValue(m_sv.getValueAsUnits(Admin, true));
}

bool SVBinding::hasVariable(const PyxString& name) { return name == svString; }

void SVBinding::copyFromSV(SVBase& sv, bool changed)
{
    if (m_parameterIsSensor || (!changed && m_info.onChangeOnly))
        return;
    if (m_info.rawCopy) {
        m_deviceAbstraction.setParameterFromPyxValue(m_info.parameterId, sv.getValueAsPyxValue(Admin, true),
                                                     m_info.index);
        return;
    }
    const double units = sv.getValueAsUnits(Admin, true);
    m_deviceAbstraction.setParameterFromDouble(m_info.parameterId, convert(units), m_info.index);
}

void SVBinding::copyFromParameter(DAParameterBase& parameter)
{
    if (!m_parameterIsSensor)
        return;
    if (m_info.rawCopy) {
        m_sv.setValueFromPyxValue(parameter.getValueAsPyxValue(m_info.index), Admin, true);
        return;
    }
    m_lastValue = parameter.getValueAsDouble(m_info.index);
    m_lastValue = convert(m_lastValue);
    m_sv.setValueFromUnits(m_lastValue, Admin, true);
}

void SVBinding::onChange(DAParameterBase& parameter, const DAParameterIndex&, bool) { copyFromParameter(parameter); }

void SVBinding::startSensorRead()
{
    if (m_parameterIsSensor)
        m_deviceAbstraction.startSensorRead(*m_parameter, m_info.index);
}

double SVBinding::convert(double value)
{
    if (!m_hasScript)
        return value;
    EvaluationStatus status;
    const double converted = ScriptManager::getScriptManager()->evaluate(m_info.script, this, value, status);
    if (status.failed) {
        // The copy goes on with the unconverted value, but a broken conversion
        // must not pass unnoticed: name the binding.
        ScriptManager::reportFailure(m_info.script, status,
                                     "Binding of SV " + std::to_string(m_info.svId) + " to control " +
                                         std::to_string(m_info.parameterId) + " of device abstraction " +
                                         std::to_string(m_info.daId));
    }
    return converted;
}

} // namespace OV2
