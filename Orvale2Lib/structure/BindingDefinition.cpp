#include "structure/BindingDefinition.h"

#include "addresses/InternalAddress.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "structure/MemberInfo.h"

namespace OV2 {

BindingDefinition::BindingDefinition(const PyxString& svName, const PyxString& daName, const PyxString& parameter,
                                     bool rawCopy, bool onChange, DAParameterIndex index, const PyxString& script)
    : m_svName(svName), m_daName(daName), m_parameter(parameter), m_rawCopy(rawCopy), m_onChange(onChange),
      m_index(index), m_script(script)
{
}

void BindingDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                               bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    PyxString svFullName;
    memberInfo.getFullName(svFullName, m_svName);
    PyxString daFullName;
    memberInfo.getFullName(daFullName, m_daName);
    PyxObject* object = structure->getParentObject();
    const uint16_t svId = object->findSV(svFullName, Admin, true);
    const uint32_t daId = object->findDeviceAbstractionId(daFullName);
    const DAParameterIndex element(m_index.column + offsets.columnOffset, m_index.row + offsets.rowOffset);
    structure->onBinding(svId, daId, element, this);
}

void BindingDefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_svName);
    stream.writePyxString(m_daName);
    stream.writePyxString(m_parameter);
    stream.writePyxUByte(m_rawCopy ? 1 : 0);
    stream.writePyxUByte(m_onChange ? 1 : 0);
    m_index.serialize(stream);
    stream.writePyxString(m_script);
}

void BindingDefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_svName);
    stream.readPyxString(m_daName);
    stream.readPyxString(m_parameter);
    m_rawCopy = stream.readPyxUByte() != 0;
    m_onChange = stream.readPyxUByte() != 0;
    m_index.deserialize(stream);
    stream.readPyxString(m_script);
}

} // namespace OV2
