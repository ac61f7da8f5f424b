/*
 * Limits each high-pass and low-pass pair through four callbacks, one per band, registered on the
 * object for its whole life. The clamping is done by the callbacks, and onSVChange only forwards
 * to the base.
 */
#include "objects/vellCrossover.h"

vellCrossover::vellCrossover(uint16_t classId)
    : PyxObject(classId), m_band1(SV_ID_BAND_1_HP, SV_ID_BAND_1_LP), m_band2(SV_ID_BAND_2_HP, SV_ID_BAND_2_LP),
      m_band3(SV_ID_BAND_3_HP, SV_ID_BAND_3_LP), m_monoSub(SV_ID_MONO_SUB_HP, SV_ID_MONO_SUB_LP)
{
    // Members are constructed before this body runs, so the callbacks exist when their addresses
    // are handed over.
    addCallbacks();
}

vellCrossover::vellCrossover(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                             const OV2::PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure), m_band1(SV_ID_BAND_1_HP, SV_ID_BAND_1_LP),
      m_band2(SV_ID_BAND_2_HP, SV_ID_BAND_2_LP), m_band3(SV_ID_BAND_3_HP, SV_ID_BAND_3_LP),
      m_monoSub(SV_ID_MONO_SUB_HP, SV_ID_MONO_SUB_LP)
{
    addCallbacks();
}

vellCrossover::~vellCrossover()
{
    // The callbacks are members: take them off the object before they go.
    removeCallback(&m_monoSub);
    // Each callback added in addCallbacks needs its removal here, because members are destroyed
    // before the base class.
    removeCallback(&m_band3);
    removeCallback(&m_band2);
    removeCallback(&m_band1);
}

void vellCrossover::addCallbacks()
{
    addCallback(&m_band1);
    addCallback(&m_band2);
    addCallback(&m_band3);
    addCallback(&m_monoSub);
}

void vellCrossover::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    PyxObject::onSVChange(sv, changed, requester);
}
