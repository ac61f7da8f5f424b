#ifndef OV2TOLVANE_DATOLVANEGEQ_H
#define OV2TOLVANE_DATOLVANEGEQ_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// A DSP graphic equaliser: the DA's columns are the DSP's rows (channels),
// its rows the DSP's columns (bands). Bypass element (c, r) goes to DSP
// (c, 0), gain element (c, r) to DSP (c, r).
class DATolvaneGEQ : public DATolvane {
public:
    static constexpr uint32_t kClassId = 102;

    DATolvaneGEQ(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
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
