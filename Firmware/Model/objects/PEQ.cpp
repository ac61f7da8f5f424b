/*
 * Keeps the user's gain curve beside the live one, so that the bands can be zeroed and brought
 * back. The scene m_restore holds the band gains: init fills it, gain edits renew it, and the
 * flatten switch stores into it or recalls from it. onSVChange sorts the changes to the two
 * handlers and drops those written under the object's own address, so flattening is not taken for
 * a user edit.
 */
#include "objects/PEQ.h"

#include "addresses/InternalAddress.h"
#include "console/Console.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "statevars/ISVDefinition.h"
#include "statevars/SVBase.h"

using OV2::Admin;

unsigned eqBandCount(OV2::PyxObject& object)
{
    return object.getAttributeValue<uint8_t>(object.findAttribute(OV2::PyxString("NumBands")));
}

void applyFilterTypeRule(OV2::PyxObject& object, uint16_t typeSvId)
{
    // For band 1 the type is SV 9, which makes the slope SV 8 and the Q SV 7.
    OV2::SVBase* type = object.findSV(typeSvId, Admin);
    OV2::SVBase* slope = object.findSV(static_cast<uint16_t>(typeSvId - 1), Admin);
    OV2::SVBase* q = object.findSV(static_cast<uint16_t>(typeSvId - 2), Admin);
    const OV2::PyxString text = type->getValueAsString(Admin, OV2::ControlLawStringFormat(), true);
    const bool shelf = text == "Low Shelf" || text == "High Shelf";
    slope->setEnabled(shelf, Admin);
    q->setEnabled(!shelf, Admin);
}

PEQ::PEQ(uint16_t classId) : OV2::PyxObject(classId), m_restore("restore", 0) {}

PEQ::PEQ(uint32_t objectId, uint16_t classId, const OV2::PyxString& name, const OV2::PyxObjectStructureBase& structure)
    : OV2::PyxObject(objectId, classId, name, structure), m_restore("restore", 0)
{
}

PEQ::~PEQ() = default;

unsigned PEQ::bandCount() { return eqBandCount(*this); }

void PEQ::init(const OV2::PyxObjectSettings& settings)
{
    OV2::PyxObject::init(settings);
    const unsigned bands = bandCount();
    for (unsigned band = 1; band <= bands; ++band) {
        // Band 1 gives SV 6, band 2 gives SV 16.
        const uint16_t id = gainSvId(band);
        m_restore[OV2::LocalSVAddress(getLocalAddress(), id)] = OV2::PyxValue(getSvValue<float>(id));
    }
    m_console = std::make_unique<OV2::Console>(getDevice()->getPyxInterface(), false);
}

void PEQ::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    OV2::PyxObject::onSVChange(sv, changed, requester);
    // The class's own gain resets, and every change made while validation is
    // off (any scene or preset recall), leave the scene and the switch alone.
    if (requester.equals(getMyAddress()) || !isValidationEnabled() || !changed)
        return;
    if (sv.getDefinition() != nullptr && sv.getDefinition()->getName() == "Gain")
        onGainEdit(sv);
    if (sv.getId() == SV_ID_FLATTEN)
        onFlattenChange();
}

void PEQ::onGainEdit(OV2::SVBase& gain)
{
    const uint8_t flatten = getSvValue<uint8_t>(SV_ID_FLATTEN);
    if (flatten == FLATTEN_RESTORE) {
        m_restore.addSV(gain);
        return;
    }
    // Flattened: the displayed curve (flat but for this edit) becomes the
    // curve to restore; returning the switch recalls exactly that curve.
    if (flatten == FLATTEN_FLAT)
        getDevice()->getNode()->storeScene(m_restore);
    // Written as Admin so that the requester test in onSVChange lets it through to the recall. The
    // store has to come first, or the recall would bring back the old curve and lose the edit.
    setSvValue<uint8_t>(SV_ID_FLATTEN, FLATTEN_RESTORE, Admin);
}

void PEQ::onFlattenChange()
{
    const OV2::PyxString text =
        findSV(SV_ID_FLATTEN, Admin)->getValueAsString(Admin, OV2::ControlLawStringFormat(), true);
    OV2::Node& node = *getDevice()->getNode();
    if (text == "Restore") {
        node.recallScene(m_restore, Admin);
        return;
    }
    // Store before zeroing: in the other order the scene would remember 0 dB for the bands and the
    // user's curve would be gone.
    node.storeScene(m_restore);
    const unsigned bands = bandCount();
    for (unsigned band = 1; band <= bands; ++band)
        findSV(gainSvId(band), Admin)->setValueFromUnits(0.0, getMyAddress(), true);
}

void PEQ::handleFilterType(uint16_t typeSvId) { applyFilterTypeRule(*this, typeSvId); }
