#include "structure/DeviceAbstractionDefinition.h"

namespace OV2 {

const PyxString DeviceAbstractionDefinition::idString("id");

PyxValue DeviceAbstractionDefinition::getVariable(const PyxString&) { return PyxValue(m_id); }

bool DeviceAbstractionDefinition::hasVariable(const PyxString& name) { return name == idString; }

} // namespace OV2
