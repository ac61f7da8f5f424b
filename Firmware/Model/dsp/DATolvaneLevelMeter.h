#ifndef OV2TOLVANE_DATOLVANELEVELMETER_H
#define OV2TOLVANE_DATOLVANELEVELMETER_H

#include "dsp/DATolvaneMeterBlock.h"

namespace OV2Tolvane {

// One DSP level meter, whose reading falls back at a set rate and holds its
// peaks for a set time: parameters 1 and 2 set those, sensor 3 is the level.
class DATolvaneLevelMeter : public DATolvaneMeterBlock {
public:
    static constexpr uint32_t kClassId = 115;

    DATolvaneLevelMeter(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                        OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
};

} // namespace OV2Tolvane

#endif
