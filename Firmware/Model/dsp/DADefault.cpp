#include "dsp/DADefault.h"

#include <iostream>

#include "driver/DSPDriver.h"

DADefault::DADefault(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                     OV2::DeviceAbstractionDefinition* definition)
    : DeviceAbstraction(id, name, type, definition)
{
}

DADefault::DADefault(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                     OV2::DeviceAbstractionDefinition* definition, DSPDriver& driver)
    : DeviceAbstraction(id, name, type, definition), m_driver(&driver)
{
}

DADefault::~DADefault() = default;

// The driver's helpers need its browser, which exists only while it runs.
bool DADefault::linkUp() const { return m_driver != nullptr && m_driver->IsStarted(); }

void DADefault::init()
{
    if (m_driver == nullptr) {
        m_driver = DSPDriver::GetInstance();
    }
    PropertyMap properties;
    getProperties(properties);
    for (const auto& property : properties) {
        if (property.first.compare(0, 2, "p_") != 0) {
            continue;
        }
        const uint32_t id = findParameter(property.first);
        const Tolvane::String path("Pelko Root/", property.second.toString().c_str());
        // The id is kept also when the look-up fails: transfers then go to
        // the empty id, which designates nothing.
        if (getParameterBase(id)->isSensor()) {
            IModuleBrowser::MeterID& meter = m_meterIds[id];
            if (linkUp()) {
                m_driver->GetMeterID(path, &meter);
            }
        } else {
            IModuleBrowser::ParamID& param = m_paramIds[id];
            if (linkUp()) {
                m_driver->GetParamID(path, &param);
            }
        }
        if (!linkUp()) {
            std::cerr << getName() << ": DSP link down, " << path << " not bound" << std::endl;
        }
    }
    DeviceAbstraction::init();
}

void DADefault::updateHardware()
{
    for (auto& entry : getParameterMap()) {
        OV2::DAParameterBase& parameter = *entry.second;
        for (uint32_t column = 0; column < parameter.getWidth(); ++column) {
            for (uint32_t row = 0; row < parameter.getHeight(); ++row) {
                const OV2::DAParameterIndex index(column, row);
                if (parameter.isDirty(index, true)) {
                    transfer(parameter, index);
                }
            }
        }
    }
}

void DADefault::transfer(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index)
{
    if (!linkUp()) {
        return;
    }
    const uint32_t id = parameter.getId();
    const Coordinate element(static_cast<int32_t>(index.row), static_cast<int32_t>(index.column));
    if (parameter.isSensor()) {
        const auto meter = m_meterIds.find(id);
        if (meter == m_meterIds.end()) {
            return;
        }
        float value = 0.0f;
        const IModuleBrowser::RC rc = m_driver->GetValue(meter->second, element, &value);
        if (rc != IModuleBrowser::kSuccess) {
            // No reading is no reading: the element keeps its last value.
            std::cerr << getName() << ": cannot read " << parameter.getName() << " (" << element.row << ", "
                      << element.column << "), result " << rc << std::endl;
            return;
        }
        setParameterFromDouble(id, value, index);
        return;
    }
    const auto param = m_paramIds.find(id);
    if (param != m_paramIds.end()) {
        bool accepted = false;
        m_driver->SetValue(param->second, static_cast<float>(parameter.getValueAsDouble(index)), element, false,
                           &accepted);
    }
}
