#include "dsp/DATolvaneDelay.h"

namespace OV2Tolvane {
namespace {
constexpr uint32_t kBypass = 1;
constexpr double kMillisecondsPerSecond = 1000.0;
} // namespace

DATolvaneDelay::DATolvaneDelay(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                               OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition), m_params{{kBypass, "Bypass", {}}, {2, "Delay Time", {}}}
{
}

void DATolvaneDelay::compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath)
{
    className = "CDelay";
    addLongProperty(properties, "channels", 1);
    addFloatProperty(properties, "maxDelayTimeMs", 1.0);
    setModulePath(modulePath);
}

void DATolvaneDelay::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
}

void DATolvaneDelay::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                         bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, kClassId, parameter, changed)) {
        if (bound->number == kBypass) {
            sendValue(bound->id, parameter.getValueAsDouble(OV2::DAParameterIndex(0, 0)), Coordinate(0, 0));
        } else {
            sendValue(bound->id, parameter.getValueAsDouble(index) * kMillisecondsPerSecond, atColumn(index));
        }
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

} // namespace OV2Tolvane
