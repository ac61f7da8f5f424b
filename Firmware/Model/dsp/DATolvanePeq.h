#ifndef OV2TOLVANE_DATOLVANEPEQ_H
#define OV2TOLVANE_DATOLVANEPEQ_H

#include "dsp/DATolvaneParametric.h"

namespace OV2Tolvane {

// A DSP multi-band parametric equaliser: element (c, r) of every parameter goes to DSP (0, c), the row unused.
class DATolvanePeq : public DATolvaneParametric {
public:
    static constexpr uint32_t kClassId = 121;

    DATolvanePeq(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                 OV2::DeviceAbstractionDefinition* definition);
};

} // namespace OV2Tolvane

#endif
