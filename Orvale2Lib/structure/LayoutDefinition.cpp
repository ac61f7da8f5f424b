#include "structure/LayoutDefinition.h"

#include <string>

#include "objects/PyxObjectStructureBase.h"
#include "streams/PyxStream.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"

namespace OV2 {

namespace {

PyxString expandedName(const MemberInfo& memberInfo, const PyxString& name)
{
    PyxString full;
    memberInfo.getFullName(full, name);
    return full;
}

DAParameterIndex expandedIndex(const ExpandInfo& offsets)
{
    return DAParameterIndex(offsets.columnOffset, offsets.rowOffset);
}

std::string portElement(const PyxString& port, const DAParameterIndex& index, const char* separator)
{
    return port + "[" + std::to_string(index.column) + separator + std::to_string(index.row) + "]";
}

} // namespace

const PyxString LayoutDefinition::singlePathString("Single Path");
const PyxString LayoutDefinition::autoString("Auto");
const PyxString LayoutDefinition::unknownString("Unknown");

PyxString LayoutDefinition::getTypeName(LayoutType type)
{
    switch (type) {
    case LayoutSinglePath: return singlePathString;
    case LayoutAuto: return autoString;
    default: return unknownString;
    }
}

void LayoutDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                              bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    structure->onLayout(true, this);
    MemberInfo local(memberInfo);
    expandChildren(*this, structure, offsets, local);
    structure->onLayout(false, this);
}

void LayoutDefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxULong(m_type);
}

void LayoutDefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    m_type = static_cast<LayoutType>(stream.readPyxULong());
}

PyxString FromInputDefinition::toString(const PyxString& name, const DAParameterIndex&) const
{
    return "From input : " + name + " Type : " + std::to_string(m_portType);
}

void FromInputDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo, MemberInfo& memberInfo, bool evaluate)
{
    if (evaluateCondition(evaluate))
        structure->onFromInput(expandedName(memberInfo, m_name), this);
}

void FromInputDefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_name);
    stream.writePyxULong(m_portType);
}

void FromInputDefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_name);
    m_portType = stream.readPyxULong();
}

PyxString ToOutputDefinition::toString(const PyxString& name, const DAParameterIndex&) const
{
    return "To output : " + name + " Type : " + std::to_string(m_portType);
}

void ToOutputDefinition::expand(PyxObjectStructureBase* structure, ExpandInfo, MemberInfo& memberInfo, bool evaluate)
{
    if (evaluateCondition(evaluate))
        structure->onToOutput(expandedName(memberInfo, m_name), this);
}

void ToOutputDefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_name);
    stream.writePyxULong(m_portType);
}

void ToOutputDefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_name);
    m_portType = stream.readPyxULong();
}

PyxString LayoutDADefinition::toString(const PyxString& name, const DAParameterIndex& index) const
{
    return "Via DA : " + name + "(" + portElement(m_inPortName, index, ", ") + portElement(m_outPortName, index, ", ") +
           ")";
}

void LayoutDADefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                                bool evaluate)
{
    if (evaluateCondition(evaluate))
        structure->onLayoutDA(expandedName(memberInfo, m_name), this, expandedIndex(offsets));
}

void LayoutDADefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_name);
    stream.writePyxString(m_inPortName);
    stream.writePyxString(m_outPortName);
    stream.writePyxULong(m_inPortOffset);
    stream.writePyxULong(m_outPortOffset);
}

void LayoutDADefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_name);
    stream.readPyxString(m_inPortName);
    stream.readPyxString(m_outPortName);
    m_inPortOffset = stream.readPyxULong();
    m_outPortOffset = stream.readPyxULong();
}

PyxString ToDADefinition::toString(const PyxString& name, const DAParameterIndex& index) const
{
    return "To DA : " + name + "(" + portElement(m_inPortName, index, ", ") + ")";
}

void ToDADefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                            bool evaluate)
{
    if (evaluateCondition(evaluate))
        structure->onToDA(expandedName(memberInfo, m_name), this, expandedIndex(offsets));
}

void ToDADefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_name);
    stream.writePyxString(m_inPortName);
    stream.writePyxULong(m_inPortOffset);
}

void ToDADefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_name);
    stream.readPyxString(m_inPortName);
    m_inPortOffset = stream.readPyxULong();
}

PyxString FromDADefinition::toString(const PyxString& name, const DAParameterIndex& index) const
{
    // Column and row are separated by a bare comma here, unlike the other kinds.
    return "From DA : " + name + "(" + portElement(m_outPortName, index, ",") + ")";
}

void FromDADefinition::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                              bool evaluate)
{
    if (evaluateCondition(evaluate))
        structure->onFromDA(expandedName(memberInfo, m_name), this, expandedIndex(offsets));
}

void FromDADefinition::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxString(m_name);
    stream.writePyxString(m_outPortName);
    stream.writePyxULong(m_outPortOffset);
}

void FromDADefinition::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    stream.readPyxString(m_name);
    stream.readPyxString(m_outPortName);
    m_outPortOffset = stream.readPyxULong();
}

} // namespace OV2
