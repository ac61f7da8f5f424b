#include "objects/DeviceAbstraction.h"

#include <cmath>
#include <memory>

#include "addresses/LocalDeviceAbstractionAddress.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxObject.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/MemberExpansion.h"

namespace OV2 {

DeviceAbstraction::DeviceAbstraction(uint32_t id, PyxString name, const DeviceAbstractionInterface& type,
                                     DeviceAbstractionDefinition* definition)
    : m_id(id), m_name(std::move(name)), m_type(type.getType()), m_properties(type.getTypeProperties()),
      m_definition(definition)
{
    if (definition != nullptr) {
        PropertyMap own;
        definition->getProperties(own);
        addInstanceProperties(own);
    }
    try {
        type.addParameters(*this);
        auto lockParameter = std::make_unique<DAParameter<uint32_t>>(
            PARAMETER_LOCK_DEPTH, "lock", DAParameterBase::FLAG_EVENT, 0, 1, 1, "", "", 0, 0xFFFFFFFFu, 0);
        addParameter(lockParameter.get());
        m_lockParameter = lockParameter.release();
    } catch (...) {
        removeParameters();
        throw;
    }
}

DeviceAbstraction::DeviceAbstraction(DeviceAbstractionDefinition* definition, uint32_t id)
    : m_id(id), m_definition(definition)
{
}

DeviceAbstraction::~DeviceAbstraction() { DeviceAbstraction::removeParameters(); }

void DeviceAbstraction::removeParameters()
{
    for (auto& entry : m_parameters)
        delete entry.second;
    m_parameters.clear();
    m_lockParameter = nullptr;
}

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

// --- Parameters -----------------------------------------------------------------

void DeviceAbstraction::addParameter(DAParameterBase* parameter)
{
    if (!m_parameters.emplace(parameter->getId(), parameter).second)
        throw BadDAParameterException(parameter->getId());
}

DAParameterBase* DeviceAbstraction::getParameterBase(uint32_t id) const
{
    const auto found = m_parameters.find(id);
    if (found == m_parameters.end())
        throw BadDAParameterException(id);
    return found->second;
}

uint32_t DeviceAbstraction::findParameter(const PyxString& name) const
{
    for (const auto& entry : m_parameters) {
        if (entry.second->getName() == name)
            return entry.first;
    }
    throw BadDAParameterException(0);
}

void DeviceAbstraction::setParameterFromString(uint32_t id, const PyxString& value, const DAParameterIndex& index)
{
    DAParameterBase& parameter = *getParameterBase(id);
    parameterHasBeenSet(parameter, index, parameter.setValueFromString(value, index));
}

void DeviceAbstraction::setParameterFromDouble(uint32_t id, double value, const DAParameterIndex& index)
{
    DAParameterBase& parameter = *getParameterBase(id);
    parameterHasBeenSet(parameter, index, parameter.setValueFromDouble(value, index));
}

void DeviceAbstraction::setParameterFromDouble(const PyxString& name, double value, const DAParameterIndex& index)
{
    setParameterFromDouble(findParameter(name), value, index);
}

void DeviceAbstraction::setParameterFromPyxValue(uint32_t id, const PyxValue& value, const DAParameterIndex& index)
{
    DAParameterBase& parameter = *getParameterBase(id);
    parameterHasBeenSet(parameter, index, parameter.setValueFromPyxValue(value, index));
}

DAParameterBase& DeviceAbstraction::readUp(uint32_t id, const DAParameterIndex& index)
{
    DAParameterBase& parameter = *getParameterBase(id);
    if (parameter.isSensor()) {
        // Ask for a fresh reading first (it waits while locked).
        parameter.dirty(index);
        update();
    }
    return parameter;
}

PyxString DeviceAbstraction::getParameterAsString(uint32_t id, const DAParameterIndex& index)
{
    return readUp(id, index).getValueAsString(index);
}

double DeviceAbstraction::getParameterAsDouble(uint32_t id, const DAParameterIndex& index)
{
    return readUp(id, index).getValueAsDouble(index);
}

double DeviceAbstraction::getParameterAsDouble(const PyxString& name, const DAParameterIndex& index)
{
    return getParameterAsDouble(findParameter(name), index);
}

PyxValue DeviceAbstraction::getParameterAsPyxValue(uint32_t id, const DAParameterIndex& index)
{
    return readUp(id, index).getValueAsPyxValue(index);
}

void DeviceAbstraction::clean(uint32_t id, const DAParameterIndex& index) { getParameterBase(id)->clean(index); }

bool DeviceAbstraction::isDirty(uint32_t id, const DAParameterIndex& index, bool clear)
{
    return getParameterBase(id)->isDirty(index, clear);
}

void DeviceAbstraction::startSensorRead(uint32_t parameterId, const DAParameterIndex& index)
{
    startSensorRead(*getParameterBase(parameterId), index);
}

void DeviceAbstraction::startSensorRead(DAParameterBase& parameter, const DAParameterIndex& index)
{
    if (!parameter.isSensor())
        return;
    parameter.dirty(index);
    update();
}

// --- Locking and the hardware ----------------------------------------------------

bool DeviceAbstraction::isLocked() const
{
    return m_lockParameter != nullptr && m_lockParameter->getValue(DAParameterIndex()) != 0;
}

void DeviceAbstraction::lock()
{
    if (m_lockParameter == nullptr)
        return;
    const DAParameterIndex element;
    const uint32_t depth = m_lockParameter->getValue(element);
    m_lockParameter->setValue(depth + 1, element);
    parameterHasBeenSet(*m_lockParameter, element, true);
}

void DeviceAbstraction::unlock()
{
    if (m_lockParameter == nullptr)
        return;
    const DAParameterIndex element;
    const uint32_t depth = m_lockParameter->getValue(element);
    if (depth == 0)
        return;
    m_lockParameter->setValue(depth - 1, element);
    parameterHasBeenSet(*m_lockParameter, element, true);
}

void DeviceAbstraction::update()
{
    if (isLocked()) {
        m_updatePending = true;
        return;
    }
    updateHardware();
    m_updatePending = false;
}

void DeviceAbstraction::updateHardware() {}

void DeviceAbstraction::parameterHasBeenSet(DAParameterBase& parameter, const DAParameterIndex& index, bool changed)
{
    if (m_lockParameter != nullptr && &parameter == m_lockParameter) {
        // The lock reports whatever the flag says; the deferred update runs
        // once the depth is back at 0.
        if (!isLocked() && m_updatePending) {
            updateHardware();
            m_updatePending = false;
        }
    } else if (!parameter.isSensor()) {
        if (parameter.isSilent() || (!parameter.isEvent() && !changed))
            return;
        update();
    }
    getParentObject()->onParameterChange(m_id, parameter.getId(), index, parameter);
}

void DeviceAbstraction::pushParameters()
{
    for (const auto& entry : ParameterMap(m_parameters)) {
        DAParameterBase& parameter = *entry.second;
        for (uint32_t row = 0; row < parameter.getHeight(); ++row) {
            for (uint32_t column = 0; column < parameter.getWidth(); ++column)
                parameterHasBeenSet(parameter, DAParameterIndex(column, row), true);
        }
    }
}

uint32_t DeviceAbstraction::optionSize(const DAParameterBase& parameter, const PyxString& option,
                                       uint32_t current) const
{
    const double size = getProperty(option, PyxValue(1.0)).toDouble();
    if (std::isnan(size) || size < 0.0) {
        ObjectOutput out(ObjectOutputType::DSP, m_id);
        out << "Device abstraction " << m_name.c_str() << ": option " << option.c_str() << " of control "
            << parameter.getName().c_str() << " is not a size; kept " << current << std::endl;
        return current;
    }
    return size >= double(DAParameterBase::MAX_ELEMENTS) ? DAParameterBase::MAX_ELEMENTS : uint32_t(size);
}

void DeviceAbstraction::optionsInit()
{
    for (const auto& entry : m_parameters) {
        DAParameterBase& parameter = *entry.second;
        const PyxString& widthOption = parameter.getWidthOption();
        const PyxString& heightOption = parameter.getHeightOption();
        if (widthOption.empty() && heightOption.empty())
            continue;
        const uint32_t width =
            widthOption.empty() ? parameter.getWidth() : optionSize(parameter, widthOption, parameter.getWidth());
        uint32_t height =
            heightOption.empty() ? parameter.getHeight() : optionSize(parameter, heightOption, parameter.getHeight());
        // The matrix as a whole stays within the cap too.
        const uint32_t widthAtLeastOne = width == 0 ? 1 : width;
        if (uint64_t(widthAtLeastOne) * (height == 0 ? 1 : height) > DAParameterBase::MAX_ELEMENTS)
            height = DAParameterBase::MAX_ELEMENTS / widthAtLeastOne;
        parameter.setSize(width, height);
    }
}

// --- Properties -------------------------------------------------------------------

PyxValue DeviceAbstraction::getProperty(const PyxString& name, const PyxValue& defaultValue) const
{
    const auto it = m_properties.find(name);
    return it != m_properties.end() ? it->second : defaultValue;
}

void DeviceAbstraction::getProperties(PropertyMap& properties) const
{
    if (m_definition == nullptr) {
        properties = m_properties;
        return;
    }
    m_definition->getProperties(properties);
    properties.insert(m_properties.begin(), m_properties.end());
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

// --- Stream form ----------------------------------------------------------------

void DeviceAbstraction::serialize(PyxStream& stream) const
{
    containers::writeCount(stream, m_parameters.size());
    stream.writePyxULong(m_type);
    stream.writePyxString(m_name);
    for (const auto& entry : m_parameters) {
        stream.writePyxULong(entry.first);
        stream.writePyxUByte(static_cast<uint8_t>(entry.second->getPyxDataType()));
        entry.second->serialize(stream);
    }
    serializeMap(stream, m_properties);
}

void DeviceAbstraction::deserialize(PyxStream& stream)
{
    const uint32_t count = stream.readPyxULong();
    // Id, type code and the smallest parameter form (1 x 1, empty texts).
    constexpr uint32_t kSmallestParameter = 4 + 1 + 4 * 10 + 1;
    containers::checkCount(stream, count, kSmallestParameter);
    if (count > MAX_STREAM_PARAMETERS)
        throw PyxStreamReadException();
    m_type = stream.readPyxULong();
    stream.readPyxString(m_name);
    for (uint32_t i = 0; i < count; ++i) {
        stream.readPyxULong(); // the parameter's own form carries the id
        std::unique_ptr<DAParameterBase> parameter(deserializeTyped<DAParameterBase>(
            stream, [](const PyxTypeFactoryBase& factory) { return factory.createDAParameter(); }));
        if (parameter->getId() == PARAMETER_LOCK_DEPTH && parameter->getPyxDataType() != PyxULong)
            throw PyxStreamReadException();
        addParameter(parameter.get());
        parameter.release();
    }
    const auto lockEntry = m_parameters.find(PARAMETER_LOCK_DEPTH);
    m_lockParameter =
        lockEntry == m_parameters.end() ? nullptr : static_cast<DAParameter<uint32_t>*>(lockEntry->second);
    deserializeMap(stream, m_properties);
}

} // namespace OV2
