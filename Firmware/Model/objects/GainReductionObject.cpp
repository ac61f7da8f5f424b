/*
 * Shows a DSP gain-reduction reading in an SV with its sign flipped. init resolves the block DA
 * and the meter parameter and keeps both pointers, which the two handlers then use, so it has to
 * succeed before they run. A read of the SV starts a DSP read, and the report that follows arrives
 * in onParameterChange.
 */
#include "objects/GainReductionObject.h"

#include "addresses/InternalAddress.h"
#include "exceptions/Exceptions.h"
#include "objects/DeviceAbstraction.h"
#include "statevars/SVBase.h"

GainReductionObject::GainReductionObject(uint16_t classId, const Meter& meter) : PyxObject(classId), m_meter(meter) {}

GainReductionObject::GainReductionObject(uint32_t objectId, uint16_t classId, const OV2::PyxString& name,
                                         const OV2::PyxObjectStructureBase& structure, const Meter& meter)
    : PyxObject(objectId, classId, name, structure), m_meter(meter)
{
}

void GainReductionObject::init(const OV2::PyxObjectSettings& settings)
{
    PyxObject::init(settings);
    m_blockDA = findDeviceAbstraction(m_meter.daId);
    OV2::DAParameterBase* parameter = m_blockDA->getParameterBase(m_meter.parameterId);
    // The static_cast below relies on this test: treating a parameter of another type as
    // DAParameter<float> would be undefined behaviour.
    if (parameter->getPyxDataType() != OV2::PyxFloat32)
        throw OV2::BadDAParameterTypeException(m_meter.parameterId);
    m_gainReduction = static_cast<OV2::DAParameter<float>*>(parameter);
}

void GainReductionObject::startSensorRead(OV2::SVBase& sv)
{
    PyxObject::startSensorRead(sv);
    if (sv.getId() == m_meter.svId)
        m_blockDA->startSensorRead(*m_gainReduction, OV2::DAParameterIndex(0, 0));
}

void GainReductionObject::onParameterChange(uint32_t daId, uint32_t parameterId, const OV2::DAParameterIndex& index,
                                            OV2::DAParameterBase& parameter)
{
    PyxObject::onParameterChange(daId, parameterId, index, parameter);
    if (daId != m_meter.daId || parameterId != m_meter.parameterId)
        return;
    // A reading of 6.0 is shown as -6.0.
    const float reading = m_gainReduction->getValue(index);
    setSvValue<float>(m_meter.svId, -reading, OV2::Admin);
}
