/*
 * Derives a clip flag for each input channel from its level meter. init caches both meter DAs and
 * their level parameters, which the later calls use without another lookup. A read of a flag SV
 * starts a DSP read of that channel's level, and the report comes back through onParameterChange,
 * which compares the level and writes the flag.
 */
#include "objects/vellPelkoInputMeters.h"

#include "addresses/InternalAddress.h"
#include "objects/DeviceAbstraction.h"
#include "statevars/SVBase.h"
#include "values/DAParameterIndex.h"

namespace {
// The reads and the clip comparison share this index, so the element tested is the one asked for.
const OV2::DAParameterIndex FIRST_ELEMENT(0, 0);
}

vellPelkoInputMeters::vellPelkoInputMeters(uint16_t classId) : PyxObject(classId) {}

vellPelkoInputMeters::vellPelkoInputMeters(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                                           const OV2::PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure)
{
}

vellPelkoInputMeters::~vellPelkoInputMeters() = default;

void vellPelkoInputMeters::init(const OV2::PyxObjectSettings& settings)
{
    PyxObject::init(settings);
    m_leftMeter = findDeviceAbstraction(DA_ID_LEFT);
    m_rightMeter = findDeviceAbstraction(DA_ID_RIGHT);
    m_leftLevel = &m_leftMeter->getParameter<float>(LEVEL_PARAMETER_ID);
    m_rightLevel = &m_rightMeter->getParameter<float>(LEVEL_PARAMETER_ID);
}

void vellPelkoInputMeters::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    PyxObject::onSVChange(sv, changed, requester);
}

void vellPelkoInputMeters::startSensorRead(OV2::SVBase& sv)
{
    PyxObject::startSensorRead(sv);
    if (sv.getId() == SV_ID_LEFT_CLIP)
        m_leftMeter->startSensorRead(*m_leftLevel, FIRST_ELEMENT);
    else if (sv.getId() == SV_ID_RIGHT_CLIP)
        m_rightMeter->startSensorRead(*m_rightLevel, FIRST_ELEMENT);
}

void vellPelkoInputMeters::onParameterChange(uint32_t daId, uint32_t parameterId, const OV2::DAParameterIndex& index,
                                             OV2::DAParameterBase& parameter)
{
    PyxObject::onParameterChange(daId, parameterId, index, parameter);
    // Both meters use the same parameter id, so the DA id below decides which channel's flag is
    // set.
    if (parameterId != LEVEL_PARAMETER_ID)
        return;
    if (daId == DA_ID_LEFT)
        setClipFlag(SV_ID_LEFT_CLIP, *m_leftLevel);
    else if (daId == DA_ID_RIGHT)
        setClipFlag(SV_ID_RIGHT_CLIP, *m_rightLevel);
}

// The comparison is strict: a level of -0.5 gives 1, while exactly -1.0 gives 0.
void vellPelkoInputMeters::setClipFlag(uint16_t svId, const OV2::DAParameter<float>& level)
{
    // Always the meter's first element, whatever element was reported.
    const int8_t clipped = level.getValue(FIRST_ELEMENT) > CLIP_LEVEL ? 1 : 0;
    setSvValue<int8_t>(svId, clipped, OV2::Admin);
}
