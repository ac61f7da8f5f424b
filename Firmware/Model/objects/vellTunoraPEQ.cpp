/*
 * Switches the live bands between the user's curve, a measured curve and flat gains. The scene
 * m_restore holds the user's curve: init fills it from the live values, band edits renew it and
 * "Manual" recalls it. Copies and resets are written under the object's own address, which
 * onSVChange filters out, so showing another curve leaves the user's untouched.
 */
#include "objects/vellTunoraPEQ.h"

#include "addresses/InternalAddress.h"
#include "console/Console.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/PEQ.h"
#include "statevars/ISVDefinition.h"
#include "statevars/SVBase.h"

using OV2::Admin;

namespace {

// An edit of any of these values changes the curve, whereas PEQ reacts to "Gain" alone.
bool isBandValueName(const OV2::PyxString& name)
{
    return name == "Frequency" || name == "Gain" || name == "Type" || name == "Q" || name == "Slope";
}

} // namespace

vellTunoraPEQ::vellTunoraPEQ(uint16_t classId) : OV2::PyxObject(classId), m_restore("restore", 0) {}

vellTunoraPEQ::vellTunoraPEQ(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                             const OV2::PyxObjectStructureBase& structure)
    : OV2::PyxObject(objectId, classId, name, structure), m_restore("restore", 0)
{
}

vellTunoraPEQ::~vellTunoraPEQ() = default;

void vellTunoraPEQ::init(const OV2::PyxObjectSettings& settings)
{
    OV2::PyxObject::init(settings);
    const unsigned bands = eqBandCount(*this);
    for (unsigned band = 1; band <= bands; ++band)
        for (unsigned k = 0; k < VALUES_PER_BAND; ++k) {
            const uint16_t id = liveSvId(band, k);
            // Each value of the band is kept, not just the gain, because copyMeasuredCurve
            // overwrites them all.
            m_restore[OV2::LocalSVAddress(getLocalAddress(), id)] = OV2::PyxValue(getSvValue<float>(id));
        }
    m_console = std::make_unique<OV2::Console>(getDevice()->getPyxInterface(), false);
}

void vellTunoraPEQ::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    OV2::PyxObject::onSVChange(sv, changed, requester);
    // The class's own copies and resets, and every change made while
    // validation is off (any scene or preset recall), leave the scene and the
    // selector alone.
    if (requester.equals(getMyAddress()) || !isValidationEnabled() || !changed)
        return;
    if (sv.getDefinition() != nullptr && isBandValueName(sv.getDefinition()->getName()))
        onBandEdit(sv);
    if (sv.getId() == SV_ID_FLATTEN)
        onSelectorChange();
}

void vellTunoraPEQ::onBandEdit(OV2::SVBase& value)
{
    if (getSvValue<uint8_t>(SV_ID_FLATTEN) == FLATTEN_MANUAL) {
        m_restore.addSV(value);
        return;
    }
    // The displayed curve, with this edit, becomes the user's curve; selecting
    // "Manual" recalls exactly that.
    getDevice()->getNode()->storeScene(m_restore);
    // Admin as requester passes the filter in onSVChange, so the selector change leads to the
    // recall. Were it written before the store, the old curve would come back over the edit.
    setSvValue<uint8_t>(SV_ID_FLATTEN, FLATTEN_MANUAL, Admin);
}

void vellTunoraPEQ::onSelectorChange()
{
    // Leaving "Manual" stores nothing: every effective edit under "Manual"
    // is in the scene already.
    const OV2::PyxString text =
        findSV(SV_ID_FLATTEN, Admin)->getValueAsString(Admin, OV2::ControlLawStringFormat(), true);
    // Any text other than "Manual" and "Tunora" flattens the gains.
    if (text == "Manual")
        getDevice()->getNode()->recallScene(m_restore, Admin);
    else if (text == "Tunora")
        copyMeasuredCurve();
    else
        flattenGains();
}

void vellTunoraPEQ::copyMeasuredCurve()
{
    const unsigned bands = eqBandCount(*this);
    for (unsigned band = 1; band <= bands; ++band)
        for (unsigned k = 0; k < VALUES_PER_BAND; ++k)
            setSvValue<float>(liveSvId(band, k), getSvValue<float>(measuredSvId(band, k)), getMyAddress());
}

// Resets only value 1 of each band, the gain. The other values stay as shown: after "Tunora" the
// bands keep the measured frequencies with their gains at 0.
void vellTunoraPEQ::flattenGains()
{
    const unsigned bands = eqBandCount(*this);
    for (unsigned band = 1; band <= bands; ++band)
        findSV(liveSvId(band, 1), Admin)->setValueFromUnits(0.0, getMyAddress(), true);
}

// The shared rule finds the slope and the Q one and two ids below the type, so the live bands must
// keep that order.
void vellTunoraPEQ::handleFilterType(uint16_t typeSvId) { applyFilterTypeRule(*this, typeSvId); }
