#ifndef MODEL_PEQ_H
#define MODEL_PEQ_H

#include <cstdint>
#include <memory>

#include "objects/PyxObject.h"
#include "statevars/Scene.h"

namespace OV2 {
class Console;
class PyxObjectSettings;
class PyxObjectStructureBase;
} // namespace OV2

// The parametric equaliser: its band SVs reach the DSP through the bindings of
// its class file; the class adds the flatten switch (SV 1). Any entry other
// than "Restore" remembers the band gains in the restore scene and sets them
// to 0 dB; "Restore" brings the remembered gains back. A gain edited while
// flattened makes the flat curve with that edit the new curve and returns the
// switch to "Restore".
//
// Band b (1 .. NumBands) owns SVs 10 b - 5 .. 10 b - 1: frequency, gain, Q,
// slope, type.
class PEQ : public OV2::PyxObject {
public:
    static constexpr uint16_t CLASS_ID = 1705;
    static constexpr const char* CLASS_NAME = "Peq";
    static constexpr uint16_t SV_ID_FLATTEN = 1;
    static constexpr uint8_t FLATTEN_RESTORE = 0;
    static constexpr uint8_t FLATTEN_FLAT = 1;

    static uint16_t gainSvId(unsigned band) { return static_cast<uint16_t>(10 * band - 4); }

    explicit PEQ(uint16_t classId);
    PEQ(uint32_t objectId, uint16_t classId, const OV2::PyxString& name, const OV2::PyxObjectStructureBase& structure);
    ~PEQ() override;

    // Builds the object, then remembers the gains current now.
    void init(const OV2::PyxObjectSettings& settings) override;
    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;

    // Enables the slope and disables the Q of the band whose type SV is given
    // when the type is a shelf, the reverse otherwise.
    void handleFilterType(uint16_t typeSvId);

    const OV2::Scene& getRestoreScene() const { return m_restore; }

private:
    unsigned bandCount();
    void onGainEdit(OV2::SVBase& gain);
    void onFlattenChange();

    OV2::Scene m_restore;
    std::unique_ptr<OV2::Console> m_console;
};

// The number of bands an equaliser object has: its attribute "NumBands".
unsigned eqBandCount(OV2::PyxObject& object);

// The band type rule shared by the equalisers: for the type SV t, the slope
// (t - 1) is enabled and the Q (t - 2) disabled for a shelf, and the reverse
// for any other type.
void applyFilterTypeRule(OV2::PyxObject& object, uint16_t typeSvId);

#endif
