#include "structure/PyxObjectStructure.h"

#include <functional>
#include <memory>
#include <utility>

#include "addresses/InternalAddress.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "attributes/AttributeBase.h"
#include "attributes/IAttributeDefinition.h"
#include "exceptions/Exceptions.h"
#include "objects/PyxObject.h"
#include "statevars/ISVDefinition.h"
#include "statevars/SVBase.h"
#include "statevars/SVDefinitionBase.h"
#include "streams/PyxMemoryStream.h"
#include "streams/PyxStream.h"
#include "structure/AttributeDefinition.h"
#include "structure/MemberExpansion.h"
#include "structure/MemberInfo.h"

namespace OV2 {

namespace {

// The room a copy's stream starts with.
constexpr uint32_t kCloneReserve = 100;
// The stream format from which attribute records carry their attribute id.
constexpr uint32_t kAttributeIdVersion = 9;

// Clears the settings of an init however it ends.
class SettingsScope {
public:
    explicit SettingsScope(std::function<void()> clear) : m_clear(std::move(clear)) {}
    ~SettingsScope() { m_clear(); }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    std::function<void()> m_clear;
};

} // namespace

ScriptVariableContext* PyxObjectStructure::getParentContext() { return peekParentObject(); }

bool PyxObjectStructure::calculateSvInfo(uint16_t svId, MemberInfo& memberInfo)
{
    PyxObject* object = peekParentObject();
    if (object == nullptr || !object->hasSV(svId, Admin))
        return false;
    return calculateSvInfoOfMembers(svId, memberInfo);
}

bool PyxObjectStructure::decodeName(const PyxString& fullName, uint32_t& id)
{
    return decodeNameOfMembers(fullName, id);
}

void PyxObjectStructure::expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool)
{
    expandChildren(*this, structure, offsets, memberInfo);
}

void PyxObjectStructure::serialize(PyxStream& stream) const
{
    StructureMember::serialize(stream);
    stream.writePyxUByte(m_dynamicSvNames ? 1 : 0);
}

void PyxObjectStructure::deserialize(PyxStream& stream)
{
    StructureMember::deserialize(stream);
    m_dynamicSvNames = stream.readPyxUByte() != 0;
}

PyxObjectStructure* PyxObjectStructure::clone() const
{
    PyxMemoryStream stream(kCloneReserve);
    serialize(stream);
    auto copy = std::make_unique<PyxObjectStructure>();
    copy->deserialize(stream);
    return copy.release();
}

PyxObjectStructureBase* PyxObjectStructure::cloneStructure() const { return clone(); }

void PyxObjectStructure::init(PyxObject* object, DeviceAbstractionFactory* factory, const LocalObjectAddress&,
                              const PyxObjectSettings& settings, const DeviceAbstractionMap& deviceAbstractions)
{
    m_factory = factory;
    setParentObject(object);
    uint32_t counter = 1;
    initializeDefinitions(object, counter);
    setSettings(&settings);
    setDeviceAbstractionSources(factory, &deviceAbstractions);
    beginExpansion();
    const SettingsScope scope([this] { setSettings(nullptr); });
    try {
        MemberInfo memberInfo;
        expand(this, ExpandInfo(), memberInfo, true);
    } catch (OV2Exception& e) {
        e.addInfo(getDebugInfo());
        throw;
    }
}

void PyxObjectStructure::generateSVName(uint16_t svId, PyxString& name)
{
    if (!m_dynamicSvNames)
        return;
    MemberInfo memberInfo;
    calculateSvInfo(svId, memberInfo);
    memberInfo.getFullName(name);
}

uint16_t PyxObjectStructure::findSV(const PyxString& name)
{
    uint32_t id = 0;
    PyxObject* object = peekParentObject();
    if (m_dynamicSvNames && decodeName(name, id) && id <= UINT16_MAX && object != nullptr &&
        object->hasSV(static_cast<uint16_t>(id), Admin))
        return static_cast<uint16_t>(id);
    throw BadSVException(name);
}

bool PyxObjectStructure::hasSV(const PyxString& name)
{
    uint32_t id = 0;
    return m_dynamicSvNames && decodeName(name, id);
}

void PyxObjectStructure::serializeSV(PyxStream& stream, const SVBase& sv)
{
    const ISVDefinitionBase* definition = sv.getDefinition();
    if (definition == nullptr)
        throw PyxStreamWriteException();
    stream.writePyxULong(definition->getUniqueId());
    stream.writePyxUWord(sv.getId());
    sv.serialize(stream);
}

SVBase* PyxObjectStructure::deserializeSV(PyxStream& stream)
{
    const uint32_t uniqueId = stream.readPyxULong();
    const uint16_t svId = stream.readPyxUWord();
    auto* definition = dynamic_cast<SVDefinitionBase*>(getDefinition(uniqueId));
    if (definition == nullptr)
        throw OV2Exception("Serialization error : SV definition not found.");
    std::unique_ptr<SVBase> sv(definition->createSV(svId));
    sv->deserialize(stream);
    return sv.release();
}

void PyxObjectStructure::serializeAttribute(PyxStream& stream, const AttributeBase& attribute)
{
    const IAttributeDefinition* definition = attribute.getDefinition();
    if (definition == nullptr) {
        stream.writePyxByte(0);
        AttributeBase::serializeAttribute(stream, attribute);
        return;
    }
    stream.writePyxByte(1);
    stream.writePyxULong(definition->getUniqueId());
    stream.writePyxUWord(attribute.getId());
    attribute.serialize(stream);
}

AttributeBase* PyxObjectStructure::deserializeAttribute(PyxStream& stream)
{
    if (stream.readPyxByte() == 0)
        return AttributeBase::deserializeAttribute(stream);
    const uint32_t uniqueId = stream.readPyxULong();
    auto* definition = dynamic_cast<AttributeDefinitionBase*>(getDefinition(uniqueId));
    if (definition == nullptr)
        throw OV2Exception("Serialization error : Attribute definition not found.");
    const uint16_t attributeId =
        stream.getProperty(PROPERTY_VERSION_ID) >= kAttributeIdVersion ? stream.readPyxUWord() : definition->getId();
    std::unique_ptr<AttributeBase> attribute(definition->createAttribute(attributeId, PyxString()));
    attribute->deserialize(stream);
    return attribute.release();
}

void PyxObjectStructure::serializeStructure(PyxStream& stream) { serialize(stream); }

void PyxObjectStructure::deserializeStructure(PyxStream& stream, PyxObject* object)
{
    deserialize(stream);
    setParentObject(object);
    uint32_t counter = 1;
    initializeDefinitions(object, counter);
    setSettings(nullptr);
}

} // namespace OV2
