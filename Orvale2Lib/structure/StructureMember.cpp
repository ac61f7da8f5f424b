#include "structure/StructureMember.h"

#include <memory>

#include "exceptions/Exceptions.h"
#include "scripting/ScriptManager.h"
#include "statevars/SVDefinitionBase.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"
#include "structure/AttributeDefinition.h"
#include "structure/AttributeValueDefinition.h"
#include "structure/BindingDefinition.h"
#include "structure/DAParameterValueDefinition.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/EnumDefinition.h"
#include "structure/IfDefinition.h"
#include "structure/LayoutDefinition.h"
#include "structure/MemberGroup.h"
#include "structure/MemberScripts.h"
#include "structure/PortDefinition.h"
#include "structure/PropertyInstanceDefinition.h"
#include "structure/PyxObjectDefinition.h"

namespace OV2 {

namespace {

// The stream format from which members carry their debug text.
constexpr uint32_t kDebugInfoVersion = 3;
// The fewest bytes a member record takes: its member type.
constexpr uint32_t kMinimumRecordBytes = 4;
// Member types 0 to 20 name kinds of member; above, nothing follows the type.
constexpr uint32_t kLastMemberType = 20;

// A member of a kind that reads its own form after being made empty.
template <class Member> StructureMember* readMember(PyxStream& stream)
{
    auto member = std::make_unique<Member>();
    member->deserialize(stream);
    return member.release();
}

} // namespace

StructureMember::~StructureMember() = default;

ScriptVariableContext* StructureMember::getParentContext() { return m_parent; }

bool StructureMember::calculateSvInfo(uint16_t, MemberInfo&) { return false; }

bool StructureMember::decodeName(const PyxString&, uint32_t&) { return false; }

bool StructureMember::calculateSvInfoOfMembers(uint16_t svId, MemberInfo& memberInfo)
{
    for (const auto& member : m_members) {
        if (member->calculateSvInfo(svId, memberInfo))
            return true;
    }
    return false;
}

bool StructureMember::decodeNameOfMembers(const PyxString& fullName, uint32_t& id)
{
    for (const auto& member : m_members) {
        if (member->decodeName(fullName, id))
            return true;
    }
    return false;
}

void StructureMember::expand(PyxObjectStructureBase*, ExpandInfo, MemberInfo&, bool) {}

void StructureMember::initializeDefinitions(PyxObject* object, uint32_t& counter)
{
    for (const auto& member : m_members)
        member->initializeDefinitions(object, counter);
}

DefinitionBase* StructureMember::getDefinition(uint32_t uniqueId)
{
    for (const auto& member : m_members) {
        if (DefinitionBase* found = member->getDefinition(uniqueId))
            return found;
    }
    return nullptr;
}

bool StructureMember::isMemberOfGroup(uint32_t groupId) const
{
    for (const StructureMember* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
        if (ancestor->hasGroupId(groupId))
            return true;
    }
    return false;
}

bool StructureMember::hasGroupId(uint32_t) const { return false; }

void StructureMember::addMember(StructureMember* member)
{
    m_members.emplace_back(member);
    member->setParent(this);
}

void StructureMember::addProperty(const PyxString& name, const PyxValue& value) { m_properties[name] = value; }

PyxValue StructureMember::getProperty(const PyxString& name, const PyxValue& defaultValue) const
{
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? defaultValue : found->second;
}

void StructureMember::serialize(PyxStream& stream) const
{
    serializeMap(stream, m_properties);
    stream.writePyxString(m_condition);
    stream.writePyxString(m_debugInfo);
    containers::writeCount(stream, m_members.size());
    for (const auto& member : m_members)
        serializeMember(stream, *member);
}

void StructureMember::deserialize(PyxStream& stream)
{
    deserializeMap(stream, m_properties);
    stream.readPyxString(m_condition);
    if (stream.getProperty(PROPERTY_VERSION_ID) >= kDebugInfoVersion)
        stream.readPyxString(m_debugInfo);
    const uint32_t count = stream.readPyxULong();
    containers::checkCount(stream, count, kMinimumRecordBytes);
    for (uint32_t i = 0; i < count; ++i)
        addMember(deserializeMember(stream));
}

void StructureMember::serializeMember(PyxStream& stream, const StructureMember& member)
{
    const uint32_t type = member.getMemberType();
    stream.writePyxULong(type);
    switch (type) {
    case SVDefinitionBase::MEMBER_TYPE:
        SVDefinitionBase::serializeDefinition(stream, static_cast<const SVDefinitionBase&>(member));
        return;
    case AttributeDefinitionBase::MEMBER_TYPE:
        AttributeDefinitionBase::serializeDefinition(stream, static_cast<const AttributeDefinitionBase&>(member));
        return;
    case PropertyInstanceDefinitionBase::MEMBER_TYPE:
        PropertyInstanceDefinitionBase::serializeDefinition(stream,
                                                            static_cast<const PropertyInstanceDefinitionBase&>(member));
        return;
    case DAParameterValueDefinitionBase::MEMBER_TYPE:
        DAParameterValueDefinitionBase::serializeDefinition(stream,
                                                            static_cast<const DAParameterValueDefinitionBase&>(member));
        return;
    default:
        if (type <= kLastMemberType)
            member.serialize(stream);
        return;
    }
}

StructureMember* StructureMember::deserializeMember(PyxStream& stream)
{
    switch (stream.readPyxULong()) {
    case MemberGroup::MEMBER_TYPE: return readMember<MemberGroup>(stream);
    case IfDefinition::MEMBER_TYPE: return readMember<IfDefinition>(stream);
    case LayoutDefinition::MEMBER_TYPE: return readMember<LayoutDefinition>(stream);
    case FromInputDefinition::MEMBER_TYPE: return readMember<FromInputDefinition>(stream);
    case ToOutputDefinition::MEMBER_TYPE: return readMember<ToOutputDefinition>(stream);
    case LayoutDADefinition::MEMBER_TYPE: return readMember<LayoutDADefinition>(stream);
    case ToDADefinition::MEMBER_TYPE: return readMember<ToDADefinition>(stream);
    case FromDADefinition::MEMBER_TYPE: return readMember<FromDADefinition>(stream);
    case SVDefinitionBase::MEMBER_TYPE: return SVDefinitionBase::deserializeDefinition(stream);
    case AttributeDefinitionBase::MEMBER_TYPE: return AttributeDefinitionBase::deserializeDefinition(stream);
    case PropertyInstanceDefinitionBase::MEMBER_TYPE:
        return PropertyInstanceDefinitionBase::deserializeDefinition(stream);
    case AttributeValueDefinition::MEMBER_TYPE: return readMember<AttributeValueDefinition>(stream);
    case DAParameterValueDefinitionBase::MEMBER_TYPE:
        return DAParameterValueDefinitionBase::deserializeDefinition(stream);
    case DeviceAbstractionDefinition::MEMBER_TYPE: return readMember<DeviceAbstractionDefinition>(stream);
    case DAReferenceDefinition::MEMBER_TYPE: return readMember<DAReferenceDefinition>(stream);
    case PyxObjectDefinition::MEMBER_TYPE: return readMember<PyxObjectDefinition>(stream);
    case InputDefinition::MEMBER_TYPE: return readMember<InputDefinition>(stream);
    case OutputDefinition::MEMBER_TYPE: return readMember<OutputDefinition>(stream);
    case BindingDefinition::MEMBER_TYPE: return readMember<BindingDefinition>(stream);
    case EnumDefinition::MEMBER_TYPE: return readMember<EnumDefinition>(stream);
    default: throw PyxStreamReadException();
    }
}

bool StructureMember::evaluateCondition(bool evaluate)
{
    if (!evaluate)
        return m_conditionResult;
    m_conditionResult = true;
    if (m_condition.empty())
        return true;
    EvaluationStatus status;
    const double result = ScriptManager::getScriptManager()->evaluate(m_condition, this, 1.0, status);
    if (status.failed)
        ScriptManager::reportFailure(m_condition, status, m_debugInfo);
    m_conditionResult = result != 0.0;
    return m_conditionResult;
}

} // namespace OV2
