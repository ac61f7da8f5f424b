#ifndef OV2TOLVANE_DATOLVANEMIXER_H
#define OV2TOLVANE_DATOLVANEMIXER_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// The gain and mute matrix of a DSP mixer: element (x, y) goes to DSP row x,
// column y.
class DATolvaneMixer : public DATolvane {
public:
    static constexpr uint32_t kClassId = 113;

    DATolvaneMixer(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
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
