#ifndef OV2_DEVICEABSTRACTIONINTERFACE_H
#define OV2_DEVICEABSTRACTIONINTERFACE_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

class DAParameterDefinitionBase;
class DeviceAbstraction;

// One device-abstraction type: its id, its name, the definitions of its
// parameters (owned, in id order) and the default properties every device
// abstraction of the type starts with.
class DeviceAbstractionInterface {
public:
    using PropertyMap = std::map<PyxString, PyxValue>;
    using DefinitionMap = std::map<uint32_t, DAParameterDefinitionBase*>;

    DeviceAbstractionInterface(uint32_t type, const PyxString& name) : m_type(type), m_name(name) {}
    DeviceAbstractionInterface(const DeviceAbstractionInterface&) = delete;
    DeviceAbstractionInterface& operator=(const DeviceAbstractionInterface&) = delete;
    virtual ~DeviceAbstractionInterface();

    uint32_t getType() const { return m_type; }
    PyxString getName() const { return m_name; }
    bool implementsType(uint32_t type) const { return type == m_type; }
    PropertyMap& getTypeProperties() { return m_typeProperties; }
    const PropertyMap& getTypeProperties() const { return m_typeProperties; }
    const DefinitionMap& getParameterDefinitions() const { return m_definitions; }

    // Takes the definition; DuplicateDAParameterException for a taken id (the
    // caller then keeps it).
    void addParameterDefinition(DAParameterDefinitionBase* definition);
    // Gives the device abstraction one new parameter per definition, in id order.
    void addParameters(DeviceAbstraction& da) const;

private:
    uint32_t m_type;
    PyxString m_name;
    DefinitionMap m_definitions;
    PropertyMap m_typeProperties;
};

} // namespace OV2

#endif
