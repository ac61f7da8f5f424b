#ifndef MODEL_VELLCROSSOVER_H
#define MODEL_VELLCROSSOVER_H

#include <cstdint>

#include "objects/PyxObject.h"
#include "objects/SVNoCrossingCallback.h"

// The crossover that splits the signal into the output bands. Its filter SVs
// reach the DSP through the bindings of its class file; the class only keeps
// each band's high-pass frequency from rising above the band's low-pass
// frequency (and the low-pass from falling below the high-pass). A crossing
// value is clamped to the partner's value, never refused; bands are
// independent of each other.
class vellCrossover : public OV2::PyxObject {
public:
    static constexpr uint16_t CLASS_ID = 1706;

    // The high-pass (lower) and low-pass (upper) frequency SV of each band.
    static constexpr uint16_t SV_ID_BAND_1_HP = 0;
    static constexpr uint16_t SV_ID_BAND_1_LP = 3;
    static constexpr uint16_t SV_ID_BAND_2_HP = 100;
    static constexpr uint16_t SV_ID_BAND_2_LP = 103;
    static constexpr uint16_t SV_ID_BAND_3_HP = 200;
    static constexpr uint16_t SV_ID_BAND_3_LP = 203;
    static constexpr uint16_t SV_ID_MONO_SUB_HP = 10000;
    static constexpr uint16_t SV_ID_MONO_SUB_LP = 10003;

    explicit vellCrossover(uint16_t classId);
    vellCrossover(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                  const OV2::PyxObjectStructureBase& structure);
    ~vellCrossover() override;

    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;

private:
    void addCallbacks();

    OV2::SVNoCrossingCallback<float> m_band1;
    OV2::SVNoCrossingCallback<float> m_band2;
    OV2::SVNoCrossingCallback<float> m_band3;
    OV2::SVNoCrossingCallback<float> m_monoSub;
};

#endif
