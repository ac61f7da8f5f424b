#ifndef MODEL_OBJECTS_LIMITER_H
#define MODEL_OBJECTS_LIMITER_H

#include "objects/GainReductionObject.h"

// The processing object of an output limiter: DA 100 is the DSP block (DA class
// 100), whose meter parameter 10 feeds the gain-reduction SV 4.
class Limiter : public GainReductionObject {
public:
    static constexpr uint16_t kClassId = 1702;

    explicit Limiter(uint16_t classId);
    Limiter(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
            const OV2::PyxObjectStructureBase& structure);
};

#endif
