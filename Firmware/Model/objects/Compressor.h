#ifndef MODEL_OBJECTS_COMPRESSOR_H
#define MODEL_OBJECTS_COMPRESSOR_H

#include "objects/GainReductionObject.h"

// The processing object of the compressor: DA 1 is the DSP block (DA class
// 103), whose meter parameter 6 feeds the gain-reduction SV 7.
class Compressor : public GainReductionObject {
public:
    static constexpr uint16_t kClassId = 1701;

    explicit Compressor(uint16_t classId);
    Compressor(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
               const OV2::PyxObjectStructureBase& structure);
};

#endif
