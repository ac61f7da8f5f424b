#include "structure/PropertyInstanceDefinition.h"

#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "streams/StreamItems.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberScripts.h"
#include "values/PyxTypeTraits.h"
#include "values/PyxValue.h"
#include "values/ValueHelpers.h"

namespace OV2 {

void PropertyInstanceDefinitionBase::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_name);
    stream.writePyxUByte(m_hasScript ? 1 : 0);
    stream.writePyxString(m_script);
}

void PropertyInstanceDefinitionBase::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_name);
    m_hasScript = stream.readPyxUByte() != 0;
    stream.readPyxString(m_script);
}

void PropertyInstanceDefinitionBase::serializeDefinition(PyxStream& stream,
                                                         const PropertyInstanceDefinitionBase& definition)
{
    serializeTyped(stream, definition);
}

PropertyInstanceDefinitionBase* PropertyInstanceDefinitionBase::deserializeDefinition(PyxStream& stream)
{
    return deserializeTyped<PropertyInstanceDefinitionBase>(
        stream, [](const PyxTypeFactoryBase& factory) { return factory.createPropertyInstanceDefinition(); });
}

void PropertyInstanceDefinitionBase::setProperty(PyxObjectStructureBase* structure, PyxValue& value)
{
    structure->onPropertyInstance(m_name, value, this);
}

template <class T> PyxDataType PropertyInstanceDefinition<T>::getPyxDataType() const { return PyxTypeCode<T>::value; }

template <class T>
void PropertyInstanceDefinition<T>::expand(PyxObjectStructureBase* structure, ExpandInfo, MemberInfo&, bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    PyxValue value{T{}};
    if constexpr (isNumericalType(PyxTypeCode<T>::value)) {
        const MemberScriptResult result = evaluateNumber(*this, getScript());
        if (result.failed)
            reportScriptFailure(structure, *this, getScript(), result);
        value.fromDouble(result.failed ? 0.0 : result.number);
    } else {
        const MemberScriptResult result = evaluateText(*this, getScript());
        if (result.failed)
            reportScriptFailure(structure, *this, getScript(), result);
        value.fromString(result.failed ? PyxString() : result.text);
    }
    setProperty(structure, value);
}

template <class T> void PropertyInstanceDefinition<T>::serialize(PyxStream& stream) const
{
    PropertyInstanceDefinitionBase::serialize(stream);
    writeItem(stream, m_value);
}

template <class T> void PropertyInstanceDefinition<T>::deserialize(PyxStream& stream)
{
    PropertyInstanceDefinitionBase::deserialize(stream);
    readItem(stream, m_value);
}

template class PropertyInstanceDefinition<int8_t>;
template class PropertyInstanceDefinition<uint8_t>;
template class PropertyInstanceDefinition<int16_t>;
template class PropertyInstanceDefinition<uint16_t>;
template class PropertyInstanceDefinition<int32_t>;
template class PropertyInstanceDefinition<uint32_t>;
template class PropertyInstanceDefinition<float>;
template class PropertyInstanceDefinition<double>;
template class PropertyInstanceDefinition<PyxBlock>;
template class PropertyInstanceDefinition<PyxString>;
template class PropertyInstanceDefinition<int64_t>;
template class PropertyInstanceDefinition<uint64_t>;
template class PropertyInstanceDefinition<PyxBigBlock>;
template class PropertyInstanceDefinition<PyxUnits>;
template class PropertyInstanceDefinition<PyxPercent>;
template class PropertyInstanceDefinition<PyxError>;

} // namespace OV2
