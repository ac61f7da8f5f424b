#ifndef OV2TOLVANE_DATOLVANEFENRIX_H
#define OV2TOLVANE_DATOLVANEFENRIX_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// The DSP's feedback suppressor. Parameters 1 to 16 are single DSP values,
// every element sent at (0, 0). Sensors 20 (the number of filters, from
// "NumFilters") and 21 to 24 (magnitude, frequency, Q and mode of filter c
// in column c, from "Magnitude", "Frequency", "FilterQ" and the meter
// "FilterMode" at (0, c)) are polled on the block's own schedule: each tick
// reads the count and one filter, so a tick costs at most five reads.
class DATolvaneFenrix : public DATolvane {
public:
    static constexpr uint32_t kClassId = 119;
    static constexpr uint32_t kFilterCount = 20;
    static constexpr uint32_t kFirstFilterSensor = 21;
    static constexpr uint32_t kLastFilterSensor = 24;

    DATolvaneFenrix(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                    OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
    void connect(IModuleBrowser* browser) override;
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;
    // Reads one sensor element; an element outside the sensor's table is
    // ignored. A failed read throws SensorReadException.
    void readSensor(uint32_t parameterId, const OV2::DAParameterIndex& index) override;
    // Reads the count and filter `cursor` of each per-filter sensor that
    // holds it, then moves the cursor on, back to 0 past the widest sensor.
    // A failed read is reported and ends this tick's reads; the cursor moves
    // on all the same. A sensor missing from the type throws.
    void timerTick(unsigned int elapsedMilliseconds) override;

    uint32_t getCursor() const { return m_cursor; }

private:
    std::vector<BoundParam> m_params;
    IModuleBrowser::MeterID m_meters[kLastFilterSensor - kFilterCount + 1];
    uint32_t m_cursor = 0;
};

} // namespace OV2Tolvane

#endif
