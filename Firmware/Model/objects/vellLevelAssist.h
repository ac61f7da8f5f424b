#ifndef MODEL_OBJECTS_VELLLEVELASSIST_H
#define MODEL_OBJECTS_VELLLEVELASSIST_H

#include "objects/PyxObject.h"

// The level-assist measurement block: its meters come from the DSP block (DA class 123)
// through the bindings of its class file; the class adds nothing to the
// plain object but its own class id.
class vellLevelAssist : public OV2::PyxObject {
public:
    static constexpr uint16_t kClassId = 1714;

    explicit vellLevelAssist(uint16_t classId);
    vellLevelAssist(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                    const OV2::PyxObjectStructureBase& structure);
};

#endif
