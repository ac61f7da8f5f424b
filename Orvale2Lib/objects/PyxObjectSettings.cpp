#include "objects/PyxObjectSettings.h"

namespace OV2 {

void PyxObjectSettings::addSVValue(uint16_t svId, const PyxValue& value) { m_svValues[PyxValueKey(svId)] = value; }

void PyxObjectSettings::addSVValue(const PyxString& svName, const PyxValue& value)
{
    m_svValues[PyxValueKey(svName)] = value;
}

void PyxObjectSettings::addAttributeValue(uint16_t attributeId, const PyxValue& value)
{
    m_attributeValues[PyxValueKey(attributeId)] = value;
}

void PyxObjectSettings::addAttributeValue(const PyxString& attributeName, const PyxValue& value)
{
    m_attributeValues[PyxValueKey(attributeName)] = value;
}

bool PyxObjectSettings::find(const std::map<PyxValueKey, PyxValue>& map, const PyxValueKey& key, PyxValue& out)
{
    const auto it = map.find(key);
    if (it == map.end())
        return false;
    out = it->second;
    return true;
}

bool PyxObjectSettings::findSVValue(uint16_t svId, PyxValue& out) const
{
    return find(m_svValues, PyxValueKey(svId), out);
}

bool PyxObjectSettings::findSVValue(const PyxString& svName, PyxValue& out) const
{
    return find(m_svValues, PyxValueKey(svName), out);
}

bool PyxObjectSettings::findAttributeValue(uint16_t attributeId, PyxValue& out) const
{
    return find(m_attributeValues, PyxValueKey(attributeId), out);
}

bool PyxObjectSettings::findAttributeValue(const PyxString& attributeName, PyxValue& out) const
{
    return find(m_attributeValues, PyxValueKey(attributeName), out);
}

void PyxObjectSettings::addProperty(const PyxString& name, const PyxValue& value) { m_properties[name] = value; }

void PyxObjectSettings::addProperties(const PropertyMap& properties)
{
    m_properties.insert(properties.begin(), properties.end());
}

void PyxObjectSettings::addDAProperties(const PyxString& daName, const PropertyMap& properties)
{
    m_daProperties[PyxValueKey(daName)].properties = properties;
}

const PyxObjectSettings::PropertyMap& PyxObjectSettings::getDAProperties(const PyxString& daName) const
{
    static const PropertyMap empty;
    const auto it = m_daProperties.find(PyxValueKey(daName));
    return it == m_daProperties.end() ? empty : it->second.properties;
}

void PyxObjectSettings::addUserPermissions(const PyxString& userName, uint32_t mask)
{
    m_userPermissions[userName].objectMask = mask;
}

void PyxObjectSettings::addSVUserPermissions(const PyxString& userName, uint16_t svId, uint32_t mask)
{
    m_userPermissions[userName].svMasks[PyxValueKey(svId)] = mask;
}

void PyxObjectSettings::addSVUserPermissions(const PyxString& userName, const PyxString& svName, uint32_t mask)
{
    m_userPermissions[userName].svMasks[PyxValueKey(svName)] = mask;
}

} // namespace OV2
