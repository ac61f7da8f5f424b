#ifndef OV2TOLVANE_DATOLVANEPARAMETRIC_H
#define OV2TOLVANE_DATOLVANEPARAMETRIC_H

#include "dsp/DATolvane.h"

namespace OV2Tolvane {

// What the multi-band and the single-band parametric equaliser share: the
// DSP params "Bypass" (parameter 1), "Frequency" (2), "Gain" (3, Float32),
// "Q" and "Filter Type" (6, UByte). "Q" hears parameter 4 for the filter
// types 0, 1, 20 and 21 and parameter 5 for every other type; a new filter
// type resends gain, frequency and Q.
class DATolvaneParametric : public DATolvane {
public:
    void compile(Tolvane::String& className, CPropertyCollection& properties, Tolvane::String& modulePath) override;
    // The single band first checks that parameter 3 holds floats.
    void connect(IModuleBrowser* browser) override;
    // Parameter 6 missing or not UByte is an error when 4, 5 or 6 is set;
    // for the single band, so is parameter 3 not Float32, on any set.
    void parameterHasBeenSet(OV2::DAParameterBase& parameter, const OV2::DAParameterIndex& index,
                             bool changed) override;

    // Whether "Q" takes parameter 4 (else parameter 5) for a filter type.
    static bool qFromParameter4(uint8_t filterType);

protected:
    // The multi-band form sends element (c, r) to DSP (0, c) and has the
    // property "bands"; the single band sends every element to (0, 0).
    DATolvaneParametric(uint32_t id, const OV2::PyxString& name, const OV2::DeviceAbstractionInterface& type,
                        OV2::DeviceAbstractionDefinition* definition, uint32_t classId, const char* dspClass,
                        bool singleBand);

private:
    void requireFloatGain() const;
    void send(uint32_t number, const IModuleBrowser::ParamID& id, const OV2::DAParameterIndex& index);

    const uint32_t m_classId;
    const char* const m_dspClass;
    const bool m_singleBand;
    IModuleBrowser::ParamID m_bypass, m_gain, m_frequency, m_q, m_filterType;
};

} // namespace OV2Tolvane

#endif
