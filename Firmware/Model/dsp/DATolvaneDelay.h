#ifndef OV2TOLVANE_DATOLVANEDELAY_H
#define OV2TOLVANE_DATOLVANEDELAY_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// A DSP delay line: one bypass for the block and a delay time per channel.
// The DA holds delay times in seconds; the DSP takes milliseconds.
class DATolvaneDelay : public DATolvane {
public:
    static constexpr uint32_t kClassId = 120;

    DATolvaneDelay(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                   OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
    void connect(IModuleBrowser* browser) override;
    // Bypass sends its element (0, 0) whichever element changed; element
    // (x, y) of the delay time goes, times 1000, to DSP (0, x).
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;

private:
    std::vector<BoundParam> m_params;
};

} // namespace OV2Tolvane

#endif
