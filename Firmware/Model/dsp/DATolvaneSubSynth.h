#ifndef OV2TOLVANE_DATOLVANESUBSYNTH_H
#define OV2TOLVANE_DATOLVANESUBSYNTH_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// The DSP's sub-harmonic synthesiser: a bypass for the block, three settings
// per channel (DSP (0, x) for element (x, y)), and three band levels read
// back per channel into the sensors 5 to 7.
class DATolvaneSubSynth : public DATolvane {
public:
    static constexpr uint32_t kClassId = 118;

    DATolvaneSubSynth(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                      OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
    void connect(IModuleBrowser* browser) override;
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;
    // Stores the meter's reading through the sensor's own conversion; a
    // failed read throws SensorReadException and changes nothing.
    void readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index) override;

private:
    static constexpr uint32_t kFirstMeter = 5;
    static constexpr int kMeters = 3;

    std::vector<BoundParam> m_params;
    IModuleBrowser::MeterID m_meters[kMeters];
};

} // namespace OV2Tolvane

#endif
