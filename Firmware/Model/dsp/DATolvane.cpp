#include "dsp/DATolvane.h"
#include "dsp/OATolvaneClient.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "properties/PropertyCollection.h"

namespace OV2Tolvane {
namespace {

// The nearest float; beyond the float range (where the conversion is
// undefined) the largest float of the value's sign.
float toFloat(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::isfinite(value) && std::fabs(value) > largest) {
        return static_cast<float>(std::copysign(largest, value));
    }
    return static_cast<float>(value);
}

} // namespace

DATolvane::DATolvane(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                     OV2::DeviceAbstractionDefinition* definition)
    : DeviceAbstraction(id, name, type, definition)
{
}

DATolvane::~DATolvane()
{
    if (m_client != nullptr)
        m_client->forgetBlock(this);
}

void DATolvane::connect(IModuleBrowser* browser) { m_browser = browser; }

void DATolvane::disconnect() { m_browser = nullptr; }

void DATolvane::readSensor(uint32_t, const OV2::DAParameterIndex&) {}

const std::vector<OV2::DAParameterBase*>& DATolvane::sensors()
{
    const auto& parameters = getParameterMap();
    if (parameters.size() != m_sensorsAmong) {
        m_sensors.clear();
        for (const auto& entry : parameters) {
            if (entry.second->isSensor()) {
                m_sensors.push_back(entry.second);
            }
        }
        m_sensorsAmong = parameters.size();
    }
    return m_sensors;
}

void DATolvane::removeParameters()
{
    m_sensors.clear();
    m_sensorsAmong = 0;
    OV2::DeviceAbstraction::removeParameters();
}

void DATolvane::timerTick(unsigned int)
{
    for (OV2::DAParameterBase* sensor : sensors()) {
        OV2::DAParameterBase& parameter = *sensor;
        for (uint32_t row = 0; row < parameter.getHeight(); ++row) {
            for (uint32_t column = 0; column < parameter.getWidth(); ++column) {
                const OV2::DAParameterIndex index(column, row);
                if (parameter.isDirty(index, true) && !pollSensor(parameter.getId(), index)) {
                    return;
                }
            }
        }
    }
}

bool DATolvane::pollSensor(uint32_t parameterId, const OV2::DAParameterIndex& index)
{
    try {
        readSensor(parameterId, index);
        return true;
    } catch (const SensorReadException& e) {
        // One silent DSP must not stop the model: the reading is skipped
        // and the other blocks still tick.
        std::cerr << getName() << ": " << e.what() << std::endl;
        return false;
    }
}

Tolvane::String DATolvane::path(const char* name) const { return Tolvane::String(m_modulePath, "/", name); }

void DATolvane::connectParam(const char* name, IModuleBrowser::ParamID& id)
{
    const Tolvane::String full = path(name);
    // A look-up that timed out or was refused leaves no usable id either: the
    // block must not go on with an empty or stale one.
    if (m_browser->GetParamID(full, &id) != IModuleBrowser::kSuccess) {
        throw OV2::OV2Exception(std::string("Cannot locate tolvane parameter : ") + full.c_str());
    }
}

void DATolvane::connectMeter(const char* name, IModuleBrowser::MeterID& id)
{
    const Tolvane::String full = path(name);
    if (m_browser->GetMeterID(full, &id) != IModuleBrowser::kSuccess) {
        throw OV2::OV2Exception(std::string("Cannot locate tolvane parameter : ") + full.c_str());
    }
}

void DATolvane::connectParams(std::vector<BoundParam>& params)
{
    for (BoundParam& param : params) {
        connectParam(param.name, param.id);
    }
}

const DATolvane::BoundParam* DATolvane::forwarded(const std::vector<BoundParam>& params, uint32_t classId,
                                                  const OV2::DAParameterBase& parameter, bool changed) const
{
    if (m_browser == nullptr || !changed) {
        return nullptr;
    }
    for (const BoundParam& param : params) {
        if (parameter.getId() == parameterId(classId, param.number)) {
            return &param;
        }
    }
    return nullptr;
}

void DATolvane::sendElement(const IModuleBrowser::ParamID& id, const OV2::DAParameterBase& parameter,
                            const OV2::DAParameterIndex& index, Coordinate element)
{
    sendValue(id, getParameterAsDouble(parameter.getId(), index), element);
}

void DATolvane::sendValue(const IModuleBrowser::ParamID& id, double value, Coordinate element)
{
    bool accepted = false;
    // A refused set is not reported: the DA keeps the value it was given.
    m_browser->SetValue(id, toFloat(value), element, false, &accepted);
}

template <class Id>
float DATolvane::readValue(const Id& id, Coordinate element, const char* what, const char* name) const
{
    float value = 0.0f;
    const IModuleBrowser::RC rc = m_browser->GetValue(id, element, &value);
    if (rc != IModuleBrowser::kSuccess) {
        throw SensorReadException(std::string("Cannot read tolvane ") + what + " : " + path(name).c_str() + " (" +
                                  std::to_string(element.row) + ", " + std::to_string(element.column) + "), result " +
                                  std::to_string(rc));
    }
    return value;
}

float DATolvane::readMeter(const IModuleBrowser::MeterID& id, Coordinate element, const char* name) const
{
    return readValue(id, element, "meter", name);
}

float DATolvane::readParam(const IModuleBrowser::ParamID& id, Coordinate element, const char* name) const
{
    return readValue(id, element, "parameter", name);
}

long DATolvane::longProperty(const char* name, long defaultValue) const
{
    const double value = getProperty(name, OV2::PyxValue(static_cast<int32_t>(defaultValue))).toDouble();
    // Truncation toward zero; what no 32-bit integer holds saturates.
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

void DATolvane::addLongProperty(CPropertyCollection& properties, const char* name, long defaultValue) const
{
    properties.Add(TProperty<long>(name, longProperty(name, defaultValue)));
}

void DATolvane::addFloatProperty(CPropertyCollection& properties, const char* name, double defaultValue) const
{
    properties.Add(TProperty<float>(name, toFloat(getProperty(name, OV2::PyxValue(defaultValue)).toDouble())));
}

OV2::DAParameterBase* DATolvane::sensorOfType(uint32_t id, OV2::PyxDataType type) const
{
    OV2::DAParameterBase* parameter = getParameterBase(id);
    if (parameter->getPyxDataType() != type) {
        throw OV2::BadDAParameterTypeException(id);
    }
    return parameter;
}

} // namespace OV2Tolvane
