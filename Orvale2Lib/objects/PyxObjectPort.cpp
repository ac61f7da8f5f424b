#include "objects/PyxObjectPort.h"

#include "exceptions/Exceptions.h"
#include "objects/PyxObjectStructureBase.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"
#include "structure/DefinitionBase.h"

namespace OV2 {

PyxObjectPort::PyxObjectPort(DefinitionBase* definition) : m_definition(definition) {}

PyxObjectPort::PyxObjectPort(const PyxString& name, uint32_t supportedTypes, DefinitionBase* definition)
    : m_name(name), m_displayName(name), m_supportedTypes(supportedTypes), m_definition(definition)
{
}

void PyxObjectPort::setInstanceProperty(const PyxString& name, const PyxValue& value) { m_properties[name] = value; }

void PyxObjectPort::addInstanceProperties(const PropertyMap& properties)
{
    for (const auto& [name, value] : properties)
        m_properties[name] = value;
}

PyxValue PyxObjectPort::getProperty(const PyxString& name, const PyxValue& defaultValue) const
{
    const auto it = m_properties.find(name);
    if (it != m_properties.end())
        return it->second;
    if (m_definition != nullptr)
        return m_definition->getProperty(name, defaultValue);
    return defaultValue;
}

void PyxObjectPort::getProperties(PropertyMap& out) const
{
    if (m_definition == nullptr) {
        out = m_properties;
        return;
    }
    m_definition->getProperties(out);
    for (const auto& entry : m_properties)
        out.insert(entry);
}

void PyxObjectPort::addSV(uint16_t svId, uint16_t svClassId)
{
    for (const auto& entry : m_svs) {
        if (entry.second == svClassId)
            throw DuplicateSVException(svId);
    }
    m_svs.emplace_back(svId, svClassId);
}

uint16_t PyxObjectPort::findSV(uint16_t svClassId) const
{
    for (const auto& entry : m_svs) {
        if (entry.second == svClassId)
            return entry.first;
    }
    throw BadSVException(svClassId);
}

void PyxObjectPort::serialize(PyxStream& stream) const
{
    stream.writePyxString(m_name);
    stream.writePyxString(m_displayName);
    stream.writePyxULong(m_supportedTypes);
    stream.writePyxByte(m_definition != nullptr ? 1 : 0);
    if (m_definition != nullptr)
        stream.writePyxULong(m_definition->getUniqueId());
    containers::writeCount(stream, m_svs.size());
    for (const auto& entry : m_svs) {
        stream.writePyxUWord(entry.first);
        stream.writePyxUWord(entry.second);
    }
    serializeMap(stream, m_properties);
}

void PyxObjectPort::deserialize(PyxStream& stream, PyxObjectStructureBase& structure)
{
    deserialize(stream, &structure);
}

void PyxObjectPort::deserialize(PyxStream& stream, PyxObjectStructureBase* structure)
{
    const uint32_t version = stream.getProperty(0);
    stream.readPyxString(m_name);
    if (version > 5)
        stream.readPyxString(m_displayName);
    m_supportedTypes = stream.readPyxULong();
    m_definition = nullptr;
    if (stream.readPyxByte() != 0) {
        const uint32_t definitionId = stream.readPyxULong();
        m_definition = structure != nullptr ? structure->getDefinition(definitionId) : nullptr;
        if (m_definition == nullptr)
            throw OV2Exception("Serialization error : Port definition not found.");
    }
    if (version > 6) {
        m_svs.clear();
        const uint32_t count = stream.readPyxULong();
        containers::checkCount(stream, count, 4);
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t svId = stream.readPyxUWord();
            const uint16_t svClassId = stream.readPyxUWord();
            m_svs.emplace_back(svId, svClassId);
        }
    }
    if (version > 7)
        deserializeMap(stream, m_properties);
}

} // namespace OV2
