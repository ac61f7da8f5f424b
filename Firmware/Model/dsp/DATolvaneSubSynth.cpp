/*
 * Links the sub-harmonic synthesiser's settings and level meters to the DSP. compile names the
 * module, then connect looks up the params and meters. After that, settings go out through
 * parameterHasBeenSet, while levels come back when readSensor is called for a sensor.
 */
#include "dsp/DATolvaneSubSynth.h"

namespace OV2Tolvane {
namespace {
constexpr uint32_t kBypass = 1;
// The position is the meter's number: entry i belongs to sensor kFirstMeter + i, so the order and
// the length must agree with kFirstMeter and kMeters.
const char* const kMeterNames[] = {"Subsynth Level", "Lower Band Level", "Upper Band Level"};
} // namespace

DATolvaneSubSynth::DATolvaneSubSynth(uint32_t id, const OV2::PyxString& name,
                                     const OV2::DeviceAbstractionInterface& type,
                                     OV2::DeviceAbstractionDefinition* definition)
    : DATolvane(id, name, type, definition), m_params{{kBypass, "Bypass", {}},
                                                      {2, "Subharmonics", {}},
                                                      {3, "Synthesis Level 24-36Hz", {}},
                                                      {4, "Synthesis Level 36-56Hz", {}}}
{
}

void DATolvaneSubSynth::compile(Tolvane::String& className, CPropertyCollection& properties,
                                Tolvane::String& modulePath)
{
    className = "CSubSynth";
    addLongProperty(properties, "channels", 1);
    setModulePath(modulePath);
}

void DATolvaneSubSynth::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
    for (int i = 0; i < kMeters; ++i) {
        connectMeter(kMeterNames[i], m_meters[i]);
    }
}

void DATolvaneSubSynth::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                            bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, kClassId, parameter, changed)) {
        // Bypass is one value for the block, read from element (0, 0) whichever changed. The
        // others keep their channel: element (2, 0) goes to DSP (0, 2).
        if (bound->number == kBypass) {
            sendValue(bound->id, parameter.getValueAsDouble(OV2::DAParameterIndex(0, 0)), Coordinate(0, 0));
        } else {
            sendValue(bound->id, parameter.getValueAsDouble(index), atColumn(index));
        }
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

void DATolvaneSubSynth::readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index)
{
    // The qualified call is needed because the argument parameterId hides the method of that name.
    const uint32_t first = DATolvane::parameterId(kClassId, kFirstMeter);
    // Another parameter's id, or no browser, is no error: the sensor keeps its value.
    if (getBrowser() == nullptr || parameterId < first || parameterId >= first + kMeters) {
        return;
    }
    // Sensor 6 gives 1, the "Lower Band Level".
    const uint32_t meter = parameterId - first;
    const float reading = readMeter(m_meters[meter], atColumn(index), kMeterNames[meter]);
    setParameterFromDouble(parameterId, reading, index);
}

} // namespace OV2Tolvane
