#ifndef OV2TOLVANE_DATOLVANEXOVERELEMENT_H
#define OV2TOLVANE_DATOLVANEXOVERELEMENT_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// One crossover filter element of the DSP: frequency, slope and bypass, each
// a single DSP value, so every element of a parameter goes to DSP (0, 0).
class DATolvaneXOverElement : public DATolvane {
public:
    static constexpr uint32_t kClassId = 116;

    DATolvaneXOverElement(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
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
