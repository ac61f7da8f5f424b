#ifndef OV2TOLVANE_DATOLVANELEVELASSIST_H
#define OV2TOLVANE_DATOLVANELEVELASSIST_H

#include "dsp/DATolvaneMeasurement.h"

namespace OV2Tolvane {

// The DSP's level-assist block: the wizard sends its command, chirp gain and
// boundary frequencies, and reads back its state, levels and adjust amounts;
// the target curve goes both ways.
class DATolvaneLevelAssist : public DATolvaneMeasurement {
public:
    static constexpr uint32_t kClassId = 123;

    DATolvaneLevelAssist(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                         OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
};

} // namespace OV2Tolvane

#endif
