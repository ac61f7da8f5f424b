#ifndef MODEL_VELLTUNORAPEQ_H
#define MODEL_VELLTUNORAPEQ_H

#include <cstdint>
#include <memory>

#include "objects/PyxObject.h"
#include "statevars/Scene.h"

namespace OV2 {
class Console;
class PyxObjectSettings;
class PyxObjectStructureBase;
} // namespace OV2

// The room equaliser that the Tunora measurement fills in: a parametric EQ
// with a curve selector (SV 1). "Manual" shows the user's curve, kept in the
// restore scene (all five values of every band); "Tunora" copies the measured
// curve (SVs 10 b + 995 .. 10 b + 999) into the live bands; any other entry
// sets every gain to 0 dB. A band edited while the measured or the flat curve
// is shown makes the displayed curve, with the edit, the user's curve and
// selects "Manual".
class vellTunoraPEQ : public OV2::PyxObject {
public:
    static constexpr uint16_t CLASS_ID = 1712;
    static constexpr const char* CLASS_NAME = "TarvoxPelkoTunoraPEQ";
    static constexpr uint16_t SV_ID_ENABLE = 0;
    static constexpr uint16_t SV_ID_FLATTEN = 1;
    static constexpr uint16_t SV_ID_ROOM_RESPONSE = 2;
    static constexpr uint16_t SV_ID_TARGET_CURVE = 3;
    static constexpr uint8_t FLATTEN_MANUAL = 1;
    static constexpr uint8_t FLATTEN_TUNORA = 2;
    static constexpr unsigned VALUES_PER_BAND = 5; // frequency, gain, Q, slope, type

    // Value k (0 .. 4) of band b (1 ..), live and measured.
    static uint16_t liveSvId(unsigned band, unsigned k) { return static_cast<uint16_t>(10 * band - 5 + k); }
    static uint16_t measuredSvId(unsigned band, unsigned k) { return static_cast<uint16_t>(10 * band + 995 + k); }

    explicit vellTunoraPEQ(uint16_t classId);
    vellTunoraPEQ(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                  const OV2::PyxObjectStructureBase& structure);
    ~vellTunoraPEQ() override;

    // Builds the object, then remembers the live bands as the user's curve.
    void init(const OV2::PyxObjectSettings& settings) override;
    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;

    // The band type rule of the parametric EQ.
    void handleFilterType(uint16_t typeSvId);

    const OV2::Scene& getRestoreScene() const { return m_restore; }

private:
    void onBandEdit(OV2::SVBase& value);
    void onSelectorChange();
    void copyMeasuredCurve();
    void flattenGains();

    OV2::Scene m_restore;
    std::unique_ptr<OV2::Console> m_console;
};

#endif
