#ifndef OV2_DEVICEABSTRACTIONINTERFACE_H
#define OV2_DEVICEABSTRACTIONINTERFACE_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

// One device-abstraction type: its id, its name and the default properties
// every device abstraction of the type starts with. (Parameter definitions
// join with the device-abstraction parameters.)
class DeviceAbstractionInterface {
public:
    using PropertyMap = std::map<PyxString, PyxValue>;

    DeviceAbstractionInterface(uint32_t type, const PyxString& name) : m_type(type), m_name(name) {}
    DeviceAbstractionInterface(const DeviceAbstractionInterface&) = delete;
    DeviceAbstractionInterface& operator=(const DeviceAbstractionInterface&) = delete;
    virtual ~DeviceAbstractionInterface() = default;

    uint32_t getType() const { return m_type; }
    PyxString getName() const { return m_name; }
    bool implementsType(uint32_t type) const { return type == m_type; }
    PropertyMap& getTypeProperties() { return m_typeProperties; }
    const PropertyMap& getTypeProperties() const { return m_typeProperties; }

private:
    uint32_t m_type;
    PyxString m_name;
    PropertyMap m_typeProperties;
};

} // namespace OV2

#endif
