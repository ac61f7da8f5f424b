#ifndef OV2TOLVANE_DATOLVANESIGNALGEN_H
#define OV2TOLVANE_DATOLVANESIGNALGEN_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// The DSP signal generator: signal type and amplitude in its own module, the
// sine source's level and frequency in its sub-module "Sine", the noise
// source's level and type in "Noise". Every parameter is one DSP value:
// whichever element changed, element (0, 0) goes to DSP (0, 0).
class DATolvaneSignalGen : public DATolvane {
public:
    static constexpr uint32_t kClassId = 111;

    DATolvaneSignalGen(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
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
