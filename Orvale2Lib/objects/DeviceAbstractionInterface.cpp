#include "objects/DeviceAbstractionInterface.h"

#include <memory>

#include "devices/DAParameterDefinition.h"
#include "exceptions/Exceptions.h"
#include "objects/DeviceAbstraction.h"

namespace OV2 {

DeviceAbstractionInterface::~DeviceAbstractionInterface()
{
    for (auto& entry : m_definitions)
        delete entry.second;
}

void DeviceAbstractionInterface::addParameterDefinition(DAParameterDefinitionBase* definition)
{
    if (!m_definitions.emplace(definition->getId(), definition).second)
        throw DuplicateDAParameterException(definition->getId());
}

void DeviceAbstractionInterface::addParameters(DeviceAbstraction& da) const
{
    for (const auto& entry : m_definitions) {
        std::unique_ptr<DAParameterBase> parameter(entry.second->createParameter());
        da.addParameter(parameter.get());
        parameter.release();
    }
}

} // namespace OV2
