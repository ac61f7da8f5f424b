#ifndef OV2TOLVANE_DATOLVANESOURCEMATRIX_H
#define OV2TOLVANE_DATOLVANESOURCEMATRIX_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// A DSP mixer driven as a source choice per output: element (x, 0) of the
// ULong parameter 1 names the input that output x hears; row x of the DSP's
// gain matrix then gets 0 dB at that input and -1000 dB at every other.
class DATolvaneSourceMatrix : public DATolvane {
public:
    static constexpr uint32_t kClassId = 114;

    DATolvaneSourceMatrix(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                          OV2::DeviceAbstractionDefinition* definition);

    // PyxValueTypeException, with nothing added, when "inputs" is no UByte.
    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
    void connect(IModuleBrowser* browser) override;
    // A source parameter that is missing or no ULong throws, after the
    // owning object was told of the change.
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;

    unsigned int getInputs() const { return m_inputs; }

private:
    void sendRow(const OV2::DAParameterIndex& index);

    std::vector<BoundParam> m_params;
    unsigned int m_inputs = 0;
};

} // namespace OV2Tolvane

#endif
