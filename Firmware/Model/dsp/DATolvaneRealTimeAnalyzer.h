#ifndef OV2TOLVANE_DATOLVANEREALTIMEANALYZER_H
#define OV2TOLVANE_DATOLVANEREALTIMEANALYZER_H

#include "dsp/DATolvaneMeterBlock.h"

namespace OV2Tolvane {

// The DSP's real-time analyser: parameter 3 sets its averaging time, sensor
// 2 holds one level per band, band b at column b.
class DATolvaneRealTimeAnalyzer : public DATolvaneMeterBlock {
public:
    static constexpr uint32_t kClassId = 110;

    DATolvaneRealTimeAnalyzer(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                              OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
};

} // namespace OV2Tolvane

#endif
