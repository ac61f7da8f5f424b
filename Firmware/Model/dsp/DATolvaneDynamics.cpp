#include "dsp/DATolvaneDynamics.h"

#include <cmath>
#include <utility>

#include "properties/PropertyCollection.h"

namespace OV2Tolvane {
namespace {
const char* const kMeterNames[] = {"Gain Reduction", "Threshold Meter", "Input Level"};
} // namespace

DATolvaneDynamics::DATolvaneDynamics(uint32_t id, const OV2::PyxString& name,
                                     const OV2::DeviceAbstractionInterface& type,
                                     OV2::DeviceAbstractionDefinition* definition, uint32_t classId,
                                     const char* dspClass, std::vector<BoundParam> params, uint32_t firstMeter)
    : DATolvane(id, name, type, definition), m_classId(classId), m_dspClass(dspClass), m_params(std::move(params)),
      m_firstMeter(firstMeter)
{
}

void DATolvaneDynamics::compile(Tolvane::String& className, CPropertyCollection& properties,
                                Tolvane::String& modulePath)
{
    className = m_dspClass;
    addLongProperty(properties, "channels", 1);
    setModulePath(modulePath);
}

void DATolvaneDynamics::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
    for (int i = 0; i < kMeters; ++i) {
        connectMeter(kMeterNames[i], m_meters[i]);
    }
    const uint32_t first = parameterId(m_classId, m_firstMeter);
    m_gainReduction = static_cast<OV2::DAParameter<float>*>(sensorOfType(first, OV2::PyxFloat32));
    m_thresholdMeter = static_cast<OV2::DAParameter<uint8_t>*>(sensorOfType(first + 1, OV2::PyxUByte));
    m_inputLevel = &getParameter<float>(first + 2);
}

void DATolvaneDynamics::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                            bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, m_classId, parameter, changed)) {
        sendElement(bound->id, parameter, index, Coordinate(0, static_cast<int32_t>(index.column)));
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

void DATolvaneDynamics::readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index)
{
    if (getBrowser() == nullptr) {
        return;
    }
    const uint32_t first = DATolvane::parameterId(m_classId, m_firstMeter);
    if (parameterId < first || parameterId >= first + kMeters) {
        return;
    }
    const int meter = static_cast<int>(parameterId - first);
    OV2::DAParameterBase* const sensors[kMeters] = {m_gainReduction, m_thresholdMeter, m_inputLevel};
    if (sensors[meter] == nullptr) {
        return; // a connect that failed before it reached the sensors
    }
    const float reading =
        readMeter(m_meters[meter], Coordinate(0, static_cast<int32_t>(index.column)), kMeterNames[meter]);
    const bool changed = meter == 1 ? m_thresholdMeter->setValue(toByte(reading), index)
                                    : static_cast<OV2::DAParameter<float>*>(sensors[meter])->setValue(reading, index);
    parameterHasBeenSet(*sensors[meter], index, changed);
}

uint8_t DATolvaneDynamics::toByte(float reading)
{
    // Converting a negative, NaN or too large float to an unsigned type is
    // undefined, and keeping the low bits would turn 256 dB into 0.
    if (!(reading > 0.0f)) {
        return 0;
    }
    if (reading >= 255.0f) {
        return 255;
    }
    return static_cast<uint8_t>(reading);
}

} // namespace OV2Tolvane
