#ifndef MODEL_OBJECTS_VELLMIXER_H
#define MODEL_OBJECTS_VELLMIXER_H

#include "objects/PyxObject.h"

// The input mixer: its gains and mutes reach the DSP mixer block (DA class 113)
// through the bindings of its class file; the class adds nothing to the
// plain object but its own class id.
class vellMixer : public OV2::PyxObject {
public:
    static constexpr uint16_t kClassId = 1707;

    explicit vellMixer(uint16_t classId);
    vellMixer(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
              const OV2::PyxObjectStructureBase& structure);
};

#endif
