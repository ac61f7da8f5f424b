#include "objects/DeviceAbstraction.h"

#include "addresses/LocalDeviceAbstractionAddress.h"
#include "exceptions/Exceptions.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/PyxObject.h"

namespace OV2 {

DeviceAbstraction::DeviceAbstraction(uint32_t id, PyxString name, const DeviceAbstractionInterface& type,
                                     DeviceAbstractionDefinition* definition)
    : m_id(id), m_name(std::move(name)), m_type(type.getType()), m_properties(type.getTypeProperties()),
      m_definition(definition)
{
}

DeviceAbstraction::DeviceAbstraction(DeviceAbstractionDefinition* definition) : m_definition(definition) {}

void DeviceAbstraction::init() {}

PyxObject* DeviceAbstraction::getParentObject() const
{
    if (m_parent == nullptr)
        throw ParentPoNotSetException();
    return m_parent;
}

LocalDeviceAbstractionAddress DeviceAbstraction::getAddress() const
{
    if (m_parent == nullptr)
        return LocalDeviceAbstractionAddress(0, 0, m_id);
    return LocalDeviceAbstractionAddress(m_parent->getLocalAddress(), m_id);
}

PyxValue DeviceAbstraction::getProperty(const PyxString& name, const PyxValue& defaultValue) const
{
    const auto it = m_properties.find(name);
    return it != m_properties.end() ? it->second : defaultValue;
}

void DeviceAbstraction::setInstanceProperty(const PyxString& name, const PyxValue& value)
{
    m_properties[name] = value;
}

void DeviceAbstraction::addInstanceProperties(const PropertyMap& properties)
{
    for (const auto& entry : properties)
        m_properties[entry.first] = entry.second;
}

void DeviceAbstraction::setInstanceProperties(const PropertyMap& properties) { m_properties = properties; }

} // namespace OV2
