#ifndef MODEL_OBJECTS_GEQ_H
#define MODEL_OBJECTS_GEQ_H

#include <memory>
#include <string>

#include "objects/PyxObject.h"
#include "statevars/Scene.h"

namespace OV2 {
class Console;
} // namespace OV2

// The 31-band graphic equaliser object. Its bands reach the DSP through the
// bindings of its class file; the class adds the quick-curve selector (SV 1):
// a named curve runs the console lines of the object property of that name
// on the object's own console, "Manual" brings back the user's curve, kept
// in the "restore" scene, and editing a band while a curve is shown makes
// the shown curve the user's and switches the selector back to "Manual".
class GEQ : public OV2::PyxObject {
public:
    static constexpr uint16_t kClassId = 1700;
    static constexpr uint16_t kSelectorSV = 1;
    static constexpr uint16_t kFirstBandSV = 2;
    static constexpr uint16_t kLastBandSV = 32;

    explicit GEQ(uint16_t classId);
    GEQ(uint32_t objectId, uint16_t classId, const OV2::PyxString& name, const OV2::PyxObjectStructureBase& structure);
    ~GEQ() override;

    // Keeps the bands' values as the user's curve and makes the console.
    void init(const OV2::PyxObjectSettings& settings) override;
    void onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester) override;

    const OV2::Scene& getRestoreScene() const { return m_restore; }

private:
    void onBandEdit(OV2::SVBase& band);
    void onSelectorChange(OV2::SVBase& selector);
    // Runs the curve's lines from the object's SV folder; a line the console
    // refuses is reported on the object's diagnostic output and the next
    // one still runs. Nothing of it reaches the writer of the selector.
    void runQuickCurve(const OV2::PyxString& curve);
    void runCurveLines(const std::string& text);

    OV2::Scene m_restore;
    std::unique_ptr<OV2::Console> m_console;
};

#endif
