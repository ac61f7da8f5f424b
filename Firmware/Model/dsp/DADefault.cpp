#include "dsp/DADefault.h"

#include <iostream>

DADefault::DADefault(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                     OV2::DeviceAbstractionDefinition* definition, IModuleBrowser& browser)
    : DeviceAbstraction(id, name, type, definition), m_browser(browser)
{
}

DADefault::~DADefault() = default;

void DADefault::init()
{
    PropertyMap properties;
    getProperties(properties);
    for (const auto& property : properties) {
        if (property.first.compare(0, 2, "p_") != 0) {
            continue;
        }
        const uint32_t id = findParameter(property.first);
        const Tolvane::String path("Pelko Root/", property.second.toString().c_str());
        IModuleBrowser::RC rc = IModuleBrowser::kSuccess;
        // The id is kept also when the look-up fails: transfers then go to
        // the empty id, which designates nothing.
        if (getParameterBase(id)->isSensor()) {
            rc = m_browser.GetMeterID(path, &m_meterIds[id]);
        } else {
            rc = m_browser.GetParamID(path, &m_paramIds[id]);
        }
        if (rc != IModuleBrowser::kSuccess) {
            std::cerr << getName() << ": cannot locate " << path << " for " << property.first << " (result " << rc
                      << ")" << std::endl;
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
    const uint32_t id = parameter.getId();
    const Coordinate element(static_cast<int32_t>(index.row), static_cast<int32_t>(index.column));
    if (parameter.isSensor()) {
        const auto meter = m_meterIds.find(id);
        if (meter == m_meterIds.end()) {
            return;
        }
        float value = 0.0f;
        const IModuleBrowser::RC rc = m_browser.GetValue(meter->second, element, &value);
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
        m_browser.SetValue(param->second, static_cast<float>(parameter.getValueAsDouble(index)), element, false,
                           &accepted);
    }
}
