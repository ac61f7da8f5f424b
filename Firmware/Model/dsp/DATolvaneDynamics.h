#ifndef OV2TOLVANE_DATOLVANEDYNAMICS_H
#define OV2TOLVANE_DATOLVANEDYNAMICS_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// What the compressor and the limiter share: params sent at (row 0, column
// x) of an element, the property "channels", and three meters read into the
// sensors firstMeter (gain reduction, Float32), firstMeter + 1 (threshold
// meter, UByte) and firstMeter + 2 (input level, Float32).
class DATolvaneDynamics : public DATolvane {
public:
    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
    // Throws when a name is missing on the DSP or a sensor is missing or of
    // another type; what was resolved before stays.
    void connect(IModuleBrowser* browser) override;
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;
    void readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index) override;

    // The threshold meter's reading as a byte: truncated toward zero and
    // saturated, so a negative or NaN reading gives 0 and a large one 255.
    static uint8_t toByte(float reading);

protected:
    DATolvaneDynamics(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                      OV2::DeviceAbstractionDefinition* definition, uint32_t classId, const char* dspClass,
                      std::vector<BoundParam> params, uint32_t firstMeter);

private:
    static constexpr int kMeters = 3;

    const uint32_t m_classId;
    const char* const m_dspClass;
    std::vector<BoundParam> m_params;
    const uint32_t m_firstMeter;
    IModuleBrowser::MeterID m_meters[kMeters];
    OV2::DAParameter<float>* m_gainReduction = nullptr;
    OV2::DAParameter<uint8_t>* m_thresholdMeter = nullptr;
    OV2::DAParameter<float>* m_inputLevel = nullptr;
};

} // namespace OV2Tolvane

#endif
