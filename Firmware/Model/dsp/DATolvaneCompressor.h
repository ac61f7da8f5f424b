#ifndef OV2TOLVANE_DATOLVANECOMPRESSOR_H
#define OV2TOLVANE_DATOLVANECOMPRESSOR_H

#include "dsp/DATolvaneDynamics.h"

namespace OV2Tolvane {

class DATolvaneCompressor : public DATolvaneDynamics {
public:
    static constexpr uint32_t kClassId = 103;

    DATolvaneCompressor(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                        OV2::DeviceAbstractionDefinition* definition);
};

} // namespace OV2Tolvane

#endif
