#include "structure/AttributeDefinition.h"

#include <memory>

#include "attributes/Attribute.h"
#include "exceptions/Exceptions.h"
#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "streams/StreamItems.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"
#include "values/PyxTypeFactory.h"
#include "values/PyxTypeTraits.h"

namespace OV2 {

void AttributeDefinitionBase::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                                     bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    const auto attributeId = static_cast<uint16_t>(m_id + offsets.idOffset);
    memberInfo.setName(GroupId, m_name);
    PyxString fullName;
    memberInfo.getFullName(fullName);
    structure->onAttribute(true, attributeId, fullName, this);
    expandChildren(*this, structure, offsets, memberInfo);
    structure->onAttribute(false, attributeId, fullName, this);
}

void AttributeDefinitionBase::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxULong(getUniqueId());
    stream.writePyxUWord(m_id);
    stream.writePyxString(m_name);
}

void AttributeDefinitionBase::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    setUniqueId(stream.readPyxULong());
    m_id = stream.readPyxUWord();
    stream.readPyxString(m_name);
}

void AttributeDefinitionBase::serializeDefinition(PyxStream& stream, const AttributeDefinitionBase& definition)
{
    serializeTyped(stream, definition);
}

AttributeDefinitionBase* AttributeDefinitionBase::deserializeDefinition(PyxStream& stream)
{
    return deserializeTyped<AttributeDefinitionBase>(
        stream, [](const PyxTypeFactoryBase& factory) { return factory.createAttributeDefinition(); });
}

template <class T>
AttributeBase* AttributeDefinition<T>::createAttribute(uint16_t attributeId, const PyxString& name) const
{
    return new Attribute<T>(attributeId, name, m_min, m_max, m_default, this);
}

template <class T> PyxDataType AttributeDefinition<T>::getPyxDataType() const { return PyxTypeCode<T>::value; }

template <class T> void AttributeDefinition<T>::serialize(PyxStream& stream) const
{
    AttributeDefinitionBase::serialize(stream);
    writeItem(stream, m_min);
    writeItem(stream, m_max);
    writeItem(stream, m_default);
}

template <class T> void AttributeDefinition<T>::deserialize(PyxStream& stream)
{
    AttributeDefinitionBase::deserialize(stream);
    readItem(stream, m_min);
    readItem(stream, m_max);
    readItem(stream, m_default);
}

template class AttributeDefinition<int8_t>;
template class AttributeDefinition<uint8_t>;
template class AttributeDefinition<int16_t>;
template class AttributeDefinition<uint16_t>;
template class AttributeDefinition<int32_t>;
template class AttributeDefinition<uint32_t>;
template class AttributeDefinition<float>;
template class AttributeDefinition<double>;
template class AttributeDefinition<PyxBlock>;
template class AttributeDefinition<PyxString>;
template class AttributeDefinition<int64_t>;
template class AttributeDefinition<uint64_t>;
template class AttributeDefinition<PyxBigBlock>;
template class AttributeDefinition<PyxUnits>;
template class AttributeDefinition<PyxPercent>;
template class AttributeDefinition<PyxError>;

} // namespace OV2
