#ifndef OV2TOLVANE_DATOLVANEMETERBLOCK_H
#define OV2TOLVANE_DATOLVANEMETERBLOCK_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// What the level meter and the analyser share: set-up params that are one
// DSP value each (any element goes to DSP (0, 0)), and one Float32 sensor
// whose element (x, y) is read from DSP (0, x) of the meter "Level".
class DATolvaneMeterBlock : public DATolvane {
public:
    // Looks up the params, then "Level", then takes the sensor, which must be
    // a Float32 parameter.
    void connect(IModuleBrowser* browser) override;
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;
    // Stores the reading, clamped to the sensor's range, and tells the object
    // even when it did not change. A failed read throws SensorReadException
    // and changes nothing.
    void readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index) override;

protected:
    DATolvaneMeterBlock(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                        OV2::DeviceAbstractionDefinition* definition, uint32_t classId, std::vector<BoundParam> params,
                        uint32_t sensorNumber);

private:
    const uint32_t m_classId;
    std::vector<BoundParam> m_params;
    const uint32_t m_sensorId;
    IModuleBrowser::MeterID m_level;
    OV2::DAParameter<float>* m_sensor = nullptr;
};

} // namespace OV2Tolvane

#endif
