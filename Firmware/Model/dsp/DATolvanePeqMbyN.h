#ifndef OV2TOLVANE_DATOLVANEPEQMBYN_H
#define OV2TOLVANE_DATOLVANEPEQMBYN_H

#include <vector>

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// A DSP matrix of parametric bands, one sub-module "Channel i Band j" per
// element (column i, row j) of parameter 3 (Float32), each with "Bypass"
// (parameter 1), "Frequency" (2), "Gain" (3), "Q" and "Filter Type" (6,
// UByte), all sent at (0, 0). "Q" hears parameters 4 and 5 as they are set;
// a new filter type resends gain, frequency and the Q that filter type 1
// takes from parameter 4 and every other type from parameter 5.
class DATolvanePeqMbyN : public DATolvane {
public:
    static constexpr uint32_t kClassId = 106;

    DATolvanePeqMbyN(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                     OV2::DeviceAbstractionDefinition* definition);

    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
    // Looks up the five params of every element of parameter 3 as it is now.
    void connect(IModuleBrowser* browser) override;
    // An element outside the shape connected, or a parameter 3 reshaped
    // since, is a BadDAParameterIndexException: nothing is sent.
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;

    uint32_t getConnectedWidth() const { return m_width; }
    uint32_t getConnectedHeight() const { return m_height; }

private:
    enum Param { kBypass, kGain, kFrequency, kQ, kFilterType, kParams };

    void send(uint32_t number, Param param, std::size_t element, const OV2::DAParameterIndex& index);

    std::vector<IModuleBrowser::ParamID> m_ids[kParams];
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

} // namespace OV2Tolvane

#endif
