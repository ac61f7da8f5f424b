#ifndef OV2TOLVANE_DATOLVANETUNORA_H
#define OV2TOLVANE_DATOLVANETUNORA_H

#include "dsp/DATolvaneMeasurement.h"

namespace OV2Tolvane {

// The DSP's room-equalisation block: the wizard sends its command, chirp
// gain and frequency span, polls its state and levels, and reads back the
// measured room response and the computed filters (one column per point or
// filter); the target and microphone curves go both ways.
class DATolvaneTunora : public DATolvaneMeasurement {
public:
    static constexpr uint32_t kClassId = 122;

    DATolvaneTunora(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                    OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
};

} // namespace OV2Tolvane

#endif
