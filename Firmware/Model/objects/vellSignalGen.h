#ifndef MODEL_VELLSIGNALGEN_H
#define MODEL_VELLSIGNALGEN_H

#include <cstdint>

#include "objects/PyxObject.h"

// The test-signal generator. Its amplitude reaches the DSP block through the
// class file's binding; the class maps the selector SV "Signal Generator"
// (entries "Off", "Pink", "White") onto the generator DA's mode and noise
// colour parameters.
class vellSignalGen : public OV2::PyxObject {
public:
    static constexpr uint16_t CLASS_ID = 1725;

    static constexpr const char* SV_NAME_SELECTOR = "Signal Generator";
    static constexpr const char* DA_NAME = "da_SignalGen";
    static constexpr const char* PARAMETER_MODE = "p_SignalGen";
    static constexpr const char* PARAMETER_NOISE_TYPE = "p_NoiseType";
    static constexpr double MODE_OFF = 0.0;
    static constexpr double MODE_NOISE = 2.0;
    static constexpr double NOISE_WHITE = 0.0;
    static constexpr double NOISE_PINK = 1.0;

    explicit vellSignalGen(uint16_t classId);
    vellSignalGen(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                  const OV2::PyxObjectStructureBase& structure);
    ~vellSignalGen() override;

    void init(const OV2::PyxObjectSettings& settings) override;
    // A changed selector writes the generator DA; an entry other than the
    // three known ones writes nothing.
    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;
};

#endif
