#ifndef OV2TOLVANE_DATOLVANEGAIN_H
#define OV2TOLVANE_DATOLVANEGAIN_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// A DSP gain stage with polarity and mute, one column per channel: element
// (x, y) goes to DSP row 0, column x.
class DATolvaneGain : public DATolvane {
public:
    static constexpr uint32_t kClassId = 107;

    DATolvaneGain(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                  OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
    void connect(IModuleBrowser* browser) override;
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;

private:
    std::vector<BoundParam> m_params;
};

} // namespace OV2Tolvane

#endif
