#include "objects/DeviceAbstractionFactory.h"

#include "exceptions/Exceptions.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionInterface.h"

namespace OV2 {

DeviceAbstractionFactory::~DeviceAbstractionFactory() { shutdown(); }

void DeviceAbstractionFactory::startup() {}

DeviceAbstractionInterface* DeviceAbstractionFactory::getInterface(uint32_t type)
{
    DeviceAbstractionInterface*& entry = m_interfaces[type];
    if (entry == nullptr)
        entry = new DeviceAbstractionInterface(type, "unknown");
    return entry;
}

DeviceAbstractionInterface* DeviceAbstractionFactory::getInterface(const PyxString& typeName)
{
    const auto it = m_typeIds.find(typeName);
    if (it == m_typeIds.end())
        throw BadDeviceAbstractionTypeException(typeName);
    return getInterface(it->second);
}

bool DeviceAbstractionFactory::addInterface(DeviceAbstractionInterface* type)
{
    const bool taken = m_interfaces.emplace(type->getType(), type).second;
    m_typeIds[type->getName()] = type->getType();
    return taken;
}

DeviceAbstraction* DeviceAbstractionFactory::CreateDeviceAbstraction(uint32_t type, uint32_t daId, PyxString name,
                                                                     DeviceAbstractionDefinition* definition)
{
    return new DeviceAbstraction(daId, std::move(name), *getInterface(type), definition);
}

DeviceAbstraction* DeviceAbstractionFactory::CreateDeviceAbstraction(const PyxString& typeName, uint32_t daId,
                                                                     PyxString name,
                                                                     DeviceAbstractionDefinition* definition)
{
    return CreateDeviceAbstraction(getInterface(typeName)->getType(), daId, std::move(name), definition);
}

void DeviceAbstractionFactory::shutdown()
{
    for (auto& entry : m_interfaces)
        delete entry.second;
    m_interfaces.clear();
}

} // namespace OV2
