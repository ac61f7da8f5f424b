#ifndef OV2TOLVANE_DATOLVANEPEQBAND_H
#define OV2TOLVANE_DATOLVANEPEQBAND_H

#include "dsp/DATolvaneParametric.h"

namespace OV2Tolvane {

// A DSP single-band parametric equaliser: every element goes to DSP (0, 0).
class DATolvanePeqBand : public DATolvaneParametric {
public:
    static constexpr uint32_t kClassId = 105;

    DATolvanePeqBand(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                     OV2::DeviceAbstractionDefinition* definition);
};

} // namespace OV2Tolvane

#endif
