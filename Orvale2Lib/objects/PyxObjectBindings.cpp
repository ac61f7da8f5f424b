// The bindings of a processing object: SVs tied to device-abstraction
// parameter elements, and the sensor reads they carry.

#include <memory>

#include "addresses/InternalAddress.h"
#include "objects/BindingCallback.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObject.h"
#include "statevars/SVBase.h"

namespace OV2 {

void PyxObject::addRequiredDeviceAbstraction(const DAReferenceDefinition&) {}

void PyxObject::bind(uint16_t svId, uint32_t daId, uint32_t parameterId, const PyxString& expression, bool rawCopy,
                     bool onChange, DAParameterIndex element)
{
    SVBase& sv = *findSV(svId, Admin);
    DeviceAbstraction& da = *findDeviceAbstraction(daId, parameterId >> 16);
    const SVBindingInfo info(svId, daId, parameterId, expression, rawCopy, onChange, element);
    auto callback = std::make_unique<BindingCallback>(this, sv, da, info);
    m_bindings.push_back(callback.get());
    BindingCallback* binding = callback.release();
    if (sv.isSensor())
        sv.setSensorBinding(&binding->getBinding());
    else
        addCallback(binding);
}

void PyxObject::bind(const PyxString& svName, const PyxString& daName, const PyxString& parameterName,
                     const PyxString& expression, bool rawCopy, bool onChange, DAParameterIndex element)
{
    const uint32_t daId = findDeviceAbstractionId(daName);
    DeviceAbstraction& da = *findDeviceAbstraction(daId);
    const uint16_t svId = findSV(svName, Admin, true);
    bind(svId, daId, da.findParameter(parameterName), expression, rawCopy, onChange, element);
}

void PyxObject::bind(uint16_t svId, uint32_t daId, const PyxString& parameterName, const PyxString& expression,
                     bool rawCopy, bool onChange, DAParameterIndex element)
{
    const uint32_t parameterId = findDeviceAbstraction(daId)->findParameter(parameterName);
    bind(svId, daId, parameterId, expression, rawCopy, onChange, element);
}

void PyxObject::removeBindings(bool recursive)
{
    const std::list<BindingCallback*> bindings(std::move(m_bindings));
    m_bindings.clear();
    for (BindingCallback* binding : bindings) {
        SVBase& sv = binding->getBinding().getSV();
        if (sv.getSensorBinding() == &binding->getBinding())
            sv.setSensorBinding(nullptr);
        delete binding;
    }
    if (!recursive)
        return;
    for (PyxObject* child : getChildObjects())
        child->removeBindings(true);
}

void PyxObject::startSensorRead(SVBase& sv)
{
    if (sv.isSensor() && sv.getSensorBinding() != nullptr)
        sv.getSensorBinding()->startSensorRead();
}

void PyxObject::startSensorRead(uint32_t daId, uint32_t parameterId, const DAParameterIndex& element)
{
    findDeviceAbstraction(daId)->startSensorRead(parameterId, element);
}

void PyxObject::startSensorRead(const PyxString& daName, const PyxString& parameterName,
                                const DAParameterIndex& element)
{
    const uint32_t daId = findDeviceAbstractionId(daName);
    startSensorRead(daId, findDeviceAbstraction(daId)->findParameter(parameterName), element);
}

} // namespace OV2
