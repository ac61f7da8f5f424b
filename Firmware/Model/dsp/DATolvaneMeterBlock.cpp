/*
 * Sends a meter block's set-up values and reads its level back into one sensor parameter. connect
 * must come first: it resolves the addresses and sets m_sensor, without which readSensor returns
 * early. A reading passes from the DSP through the sensor's setValue into parameterHasBeenSet, the
 * entry that set-up changes use as well.
 */
#include "dsp/DATolvaneMeterBlock.h"

#include <utility>

namespace OV2Tolvane {
namespace {
const char* const kLevel = "Level";
} // namespace

DATolvaneMeterBlock::DATolvaneMeterBlock(uint32_t id, const OV2::PyxString& name,
                                         const OV2::DeviceAbstractionInterface& type,
                                         OV2::DeviceAbstractionDefinition* definition, uint32_t classId,
                                         std::vector<BoundParam> params, uint32_t sensorNumber)
    : DATolvane(id, name, type, definition), m_classId(classId), m_params(std::move(params)),
      m_sensorId(parameterId(classId, sensorNumber))
{
}

void DATolvaneMeterBlock::connect(IModuleBrowser* browser)
{
    DATolvane::connect(browser);
    connectParams(m_params);
    connectMeter(kLevel, m_level);
    // Keeping the pointer spares readSensor a lookup and type check on each reading.
    m_sensor = &getParameter<float>(m_sensorId);
}

void DATolvaneMeterBlock::parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                                              bool changed)
{
    if (const BoundParam* bound = forwarded(m_params, m_classId, parameter, changed)) {
        sendElement(bound->id, parameter, index, Coordinate(0, 0));
    }
    DeviceAbstraction::parameterHasBeenSet(parameter, index, changed);
}

void DATolvaneMeterBlock::readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index)
{
    if (getBrowser() == nullptr || parameterId != m_sensorId || m_sensor == nullptr) {
        return;
    }
    const float reading = readMeter(m_level, atColumn(index), kLevel);
    const bool changed = m_sensor->setValue(reading, index);
    // The sensor's number must stay out of m_params: then forwarded finds no row for it, and the
    // reading goes to the base class without being sent back to the DSP.
    parameterHasBeenSet(*m_sensor, index, changed);
}

} // namespace OV2Tolvane
