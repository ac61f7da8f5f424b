/*
 * Holds what state-variable definitions share regardless of value type: matching by id or name,
 * adding the SV to an object structure, and moving the fields to and from a stream. The control
 * law itself is not streamed. It is found from m_classId, by the constructor or, after a read, by
 * SVDefinition<T>::deserialize. A null m_controlLaw is a valid state, which SVDefinition<T>
 * answers with the type's default law.
 */
#include "statevars/SVDefinitionBase.h"

#include "exceptions/Exceptions.h"
#include "laws/ControlLawFactory.h"
#include "objects/PyxObjectStructureBase.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"
#include "values/PyxValue.h"

namespace OV2 {

namespace {

// The stream format from which definitions carry their default instance flags.
constexpr uint32_t kInstanceFlagsVersion = 5;

} // namespace

const PyxString SVDefinitionBase::idString("id");

SVDefinitionBase::SVDefinitionBase() = default;

SVDefinitionBase::SVDefinitionBase(uint16_t id, uint16_t classId, const PyxString& name, const PyxString& alias,
                                   uint32_t flags, uint16_t defaultInstanceFlags)
    : m_id(id), m_classId(classId), m_name(name), m_alias(alias), m_flags(flags),
      m_defaultInstanceFlags(defaultInstanceFlags)
{
    lookUpControlLaw();
}

void SVDefinitionBase::lookUpControlLaw()
{
    // Cleared before the lookup, so that an exception other than the one caught below cannot leave
    // the law of an earlier class id in place.
    m_controlLaw = nullptr;
    try {
        m_controlLaw = ControlLawFactory::getControlLaw(m_classId);
    } catch (const BadSVTypeException&) {
        m_controlLaw = nullptr;
    }
}

SVDefinitionBase::~SVDefinitionBase() = default;

bool SVDefinitionBase::hasVariable(const PyxString& name) { return name == idString; }

PyxValue SVDefinitionBase::getVariable(const PyxString& name)
{
    if (name == idString)
        return PyxValue(m_id);
    return DefinitionBase::getVariable(name);
}

bool SVDefinitionBase::decodeName(const PyxString& fullName, uint32_t& id)
{
    // With m_name "Gain" and m_id 4, "Ch1.Gain" gives 4 and so does "GainTrim"; "Gai" gives false
    // and leaves id untouched.
    if (m_name.empty() || (fullName.size() >= m_name.size() && fullName.find(m_name) != PyxString::npos)) {
        id = m_id;
        return true;
    }
    return false;
}

bool SVDefinitionBase::calculateSvInfo(uint16_t svId, MemberInfo& memberInfo)
{
    if (svId != m_id)
        return false;
    memberInfo.setName(GroupId, m_name);
    memberInfo.setValue(GroupId, m_id, 1);
    return true;
}

void SVDefinitionBase::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo,
                              bool evaluate)
{
    if (!evaluateCondition(evaluate))
        return;
    // Group offset 100 and m_id 5 give SV 105. The sum has to stay within 65535, as the cast keeps
    // the low 16 bits: 65530 + 10 would become 4.
    const auto svId = static_cast<uint16_t>(offsets.idOffset + m_id);
    PyxString fullName;
    // One name slot serves both texts, so the full name must be taken before the alias goes in.
    memberInfo.setName(GroupId, m_name);
    memberInfo.getFullName(fullName);
    PyxString fullAlias;
    memberInfo.setName(GroupId, m_alias);
    // Without an alias of its own the SV gets an empty full alias, not one made of the group parts
    // alone.
    if (!m_alias.empty())
        memberInfo.getFullName(fullAlias);
    structure->onSV(true, svId, fullName, fullAlias, this, memberInfo);
    // The children work on a copy, so what they set does not show in the closing onSV call.
    MemberInfo local(memberInfo);
    expandChildren(*this, structure, offsets, local);
    structure->onSV(false, svId, fullName, fullAlias, this, memberInfo);
}

void SVDefinitionBase::serializeDefinition(PyxStream& stream, const SVDefinitionBase& definition)
{
    serializeTyped(stream, definition);
}

SVDefinitionBase* SVDefinitionBase::deserializeDefinition(PyxStream& stream)
{
    return deserializeTyped<SVDefinitionBase>(
        stream, [](const PyxTypeFactoryBase& factory) { return factory.createSVDefinition(); });
}

void SVDefinitionBase::serializeFields(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxULong(getUniqueId());
    stream.writePyxUWord(m_id);
    stream.writePyxUWord(m_classId);
    stream.writePyxString(m_name);
    stream.writePyxString(m_alias);
    stream.writePyxULong(m_flags);
    if (stream.getProperty(PROPERTY_VERSION_ID) >= kInstanceFlagsVersion)
        stream.writePyxUWord(m_defaultInstanceFlags);
    stream.writePyxUByte(m_enumsSet ? 1 : 0);
    serializeVector(stream, m_enums);
}

// Must read in the exact order serializeFields writes. Streams before version 5 leave
// m_defaultInstanceFlags as it was, 7 on a fresh definition. The caller still has to look up the
// control law for the class id read here.
void SVDefinitionBase::deserializeFields(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    setUniqueId(stream.readPyxULong());
    m_id = stream.readPyxUWord();
    m_classId = stream.readPyxUWord();
    stream.readPyxString(m_name);
    stream.readPyxString(m_alias);
    m_flags = stream.readPyxULong();
    if (stream.getProperty(PROPERTY_VERSION_ID) >= kInstanceFlagsVersion)
        m_defaultInstanceFlags = stream.readPyxUWord();
    m_enumsSet = stream.readPyxUByte() != 0;
    m_enums.clear();
    deserializeVector(stream, m_enums);
}

void SVDefinitionBase::setEnums(const std::vector<PyxString>& enums)
{
    m_enums = enums;
    m_enumsSet = true;
}

} // namespace OV2
