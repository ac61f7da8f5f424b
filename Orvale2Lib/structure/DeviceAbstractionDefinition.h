#ifndef OV2_DEVICEABSTRACTIONDEFINITION_H
#define OV2_DEVICEABSTRACTIONDEFINITION_H

#include <cstdint>

#include "structure/DefinitionBase.h"

namespace OV2 {

class PyxStream;

// Design member: every object built from the structure gets a device
// abstraction of this type (by number, or by name when the number is 0)
// under this id and name. Its children (scripted property instances) are
// expanded inside the device abstraction's bracket. Scripts see the one
// variable "id", the definition's own id.
class DeviceAbstractionDefinition : public DefinitionBase {
public:
    static const PyxString idString;

    DeviceAbstractionDefinition() = default;
    DeviceAbstractionDefinition(uint32_t id, uint32_t type, const PyxString& name)
        : m_id(id), m_type(type), m_name(name)
    {
    }
    DeviceAbstractionDefinition(uint32_t id, const PyxString& typeName, const PyxString& name)
        : m_id(id), m_name(name), m_typeName(typeName)
    {
    }

    PyxValue getVariable(const PyxString& name) override;
    bool hasVariable(const PyxString& name) override;
    uint32_t getMemberType() const override { return 4; }

    uint32_t getId() const { return m_id; }
    uint32_t getType() const { return m_type; }
    const PyxString& getName() const { return m_name; }
    const PyxString& getTypeName() const { return m_typeName; }

private:
    uint32_t m_id = 0;
    uint32_t m_type = 0;
    PyxString m_name;
    PyxString m_typeName;
};

} // namespace OV2

#endif
