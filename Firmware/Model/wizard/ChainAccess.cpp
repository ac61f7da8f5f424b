#include "wizard/ChainAccess.h"

#include "addresses/InternalAddress.h"
#include "devices/DAParameterBase.h"
#include "dsp/DATolvane.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "statevars/SVBase.h"
#include "values/DAParameterIndex.h"
#include "values/ValueHelpers.h"

namespace OV2 {
namespace wizardchain {

VD* chainVD(PyxObject& self)
{
    Device* device = self.getDevice();
    Node* node = device == nullptr ? nullptr : device->getNode();
    if (node == nullptr || !node->hasVD(1, Admin))
        return nullptr;
    return node->findVD(1, Admin);
}

PyxObject* chainObject(VD* vd, const PyxString& name)
{
    if (vd == nullptr || !vd->hasProcessingObject(name, Admin, true))
        return nullptr;
    return vd->findChildObject(name, Admin, true);
}

DeviceAbstraction* blockOf(PyxObject* object, const PyxString& daName)
{
    if (object == nullptr || !object->hasDeviceAbstraction(daName))
        return nullptr;
    return object->findDeviceAbstraction(daName);
}

void writeParameter(DeviceAbstraction& block, const PyxString& parameter, double value, uint32_t column)
{
    block.setParameterFromDouble(block.findParameter(parameter), value, DAParameterIndex(column, 0));
}

double readParameter(DeviceAbstraction& block, const PyxString& parameter, uint32_t column)
{
    // Refreshed once from the DSP (results and curves as well as meters),
    // then taken as it is now held.
    const uint32_t id = block.findParameter(parameter);
    const DAParameterIndex element(column, 0);
    if (auto* dspBlock = dynamic_cast<OV2Tolvane::DATolvane*>(&block)) {
        dspBlock->readSensor(id, element);
        return block.getParameterBase(id)->getValueAsDouble(element);
    }
    return block.getParameterAsDouble(id, element);
}

int32_t readBlockState(DeviceAbstraction& block) { return truncateToInt32(readParameter(block, "p_CurrentState")); }

SVBase& svOf(PyxObject& object, const PyxString& svName)
{
    return *object.findSV(object.findSV(svName, Admin, true), Admin);
}

double svUnits(PyxObject& object, const PyxString& svName)
{
    return svOf(object, svName).getValueAsUnits(Admin, false);
}

void setSvUnits(PyxObject& object, const PyxString& svName, double units)
{
    svOf(object, svName).setValueFromUnits(units, Admin, true);
}

} // namespace wizardchain
} // namespace OV2
