#include "structure/DAParameterValueDefinition.h"

#include <memory>

#include "devices/DAParameter.h"
#include "exceptions/Exceptions.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectStructureBase.h"
#include "scripting/ScriptManager.h"
#include "streams/PyxStream.h"
#include "streams/StreamItems.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"
#include "values/PyxTypeTraits.h"

namespace OV2 {

void DAParameterValueDefinitionBase::expand(PyxObjectStructureBase* structure, ExpandInfo offsets,
                                            MemberInfo& memberInfo, bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    PyxString fullName;
    memberInfo.getFullName(fullName, m_deviceAbstractionName);
    const DAParameterIndex element(m_index.column + offsets.columnOffset, m_index.row + offsets.rowOffset);
    try {
        const uint32_t daId = structure->getParentObject()->findDeviceAbstractionId(fullName);
        structure->onParameterValue(daId, element, this);
    } catch (const OV2Exception&) {
        // A start value the object cannot take leaves the element as it was;
        // the design goes on loading.
    }
}

void DAParameterValueDefinitionBase::setParameter(DeviceAbstraction* da, uint32_t parameterId, DAParameterIndex element)
{
    if (!m_hasScript)
        return;
    EvaluationStatus status;
    const double number = ScriptManager::getScriptManager()->evaluate(m_script, this, 0.0, status);
    if (status.failed)
        ScriptManager::reportFailure(m_script, status, getDebugInfo());
    da->setParameterFromDouble(parameterId, number, element);
}

void DAParameterValueDefinitionBase::serializeHead(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_deviceAbstractionName);
    stream.writePyxString(m_parameterName);
    m_index.serialize(stream);
}

void DAParameterValueDefinitionBase::deserializeHead(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_deviceAbstractionName);
    stream.readPyxString(m_parameterName);
    m_index.deserialize(stream);
}

void DAParameterValueDefinitionBase::serializeTail(PyxStream& stream) const
{
    stream.writePyxUByte(m_hasScript ? 1 : 0);
    stream.writePyxString(m_script);
}

void DAParameterValueDefinitionBase::deserializeTail(PyxStream& stream)
{
    m_hasScript = stream.readPyxUByte() != 0;
    stream.readPyxString(m_script);
}

void DAParameterValueDefinitionBase::serializeDefinition(PyxStream& stream,
                                                         const DAParameterValueDefinitionBase& definition)
{
    stream.writePyxUByte(static_cast<uint8_t>(definition.getPyxDataType()));
    definition.serialize(stream);
}

DAParameterValueDefinitionBase* DAParameterValueDefinitionBase::deserializeDefinition(PyxStream& stream)
{
    return deserializeTyped<DAParameterValueDefinitionBase>(
        stream, [](const PyxTypeFactoryBase& factory) { return factory.createDAParameterValueDefinition(); });
}

template <class T> PyxDataType DAParameterValueDefinition<T>::getPyxDataType() const { return PyxTypeCode<T>::value; }

template <class T>
void DAParameterValueDefinition<T>::setParameter(DeviceAbstraction* da, uint32_t parameterId, DAParameterIndex element)
{
    if (hasScript()) {
        DAParameterValueDefinitionBase::setParameter(da, parameterId, element);
        return;
    }
    const T value = m_value;
    DAParameterBase* parameter = da->getParameterBase(parameterId);
    if (parameter->getPyxDataType() != PyxTypeCode<T>::value)
        throw BadDAParameterTypeException(parameterId);
    const bool changed = static_cast<DAParameter<T>*>(parameter)->setValue(value, element);
    da->parameterHasBeenSet(*parameter, element, changed);
}

template <class T> void DAParameterValueDefinition<T>::serialize(PyxStream& stream) const
{
    serializeHead(stream);
    writeItem(stream, m_value);
    serializeTail(stream);
}

template <class T> void DAParameterValueDefinition<T>::deserialize(PyxStream& stream)
{
    deserializeHead(stream);
    readItem(stream, m_value);
    deserializeTail(stream);
}

template class DAParameterValueDefinition<int8_t>;
template class DAParameterValueDefinition<uint8_t>;
template class DAParameterValueDefinition<int16_t>;
template class DAParameterValueDefinition<uint16_t>;
template class DAParameterValueDefinition<int32_t>;
template class DAParameterValueDefinition<uint32_t>;
template class DAParameterValueDefinition<float>;
template class DAParameterValueDefinition<double>;
template class DAParameterValueDefinition<PyxBlock>;
template class DAParameterValueDefinition<PyxString>;
template class DAParameterValueDefinition<int64_t>;
template class DAParameterValueDefinition<uint64_t>;
template class DAParameterValueDefinition<PyxBigBlock>;
template class DAParameterValueDefinition<PyxUnits>;
template class DAParameterValueDefinition<PyxPercent>;
template class DAParameterValueDefinition<PyxError>;

} // namespace OV2
