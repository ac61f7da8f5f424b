#ifndef OV2_DEVICEABSTRACTION_H
#define OV2_DEVICEABSTRACTION_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

class DeviceAbstractionDefinition;
class DeviceAbstractionInterface;
class LocalDeviceAbstractionAddress;
class PyxObject;

// The model-side image of one hardware block, made from a type and owned
// either by the object that created it or by the device. (Its parameters,
// locking, hardware update and stream form join with the device-abstraction
// parameters; the object model needs identity, parent and properties.)
class DeviceAbstraction {
public:
    using PropertyMap = std::map<PyxString, PyxValue>;

    DeviceAbstraction(uint32_t id, PyxString name, const DeviceAbstractionInterface& type,
                      DeviceAbstractionDefinition* definition);
    // An empty device abstraction for stream reading.
    explicit DeviceAbstraction(DeviceAbstractionDefinition* definition);
    DeviceAbstraction(const DeviceAbstraction&) = delete;
    DeviceAbstraction& operator=(const DeviceAbstraction&) = delete;
    virtual ~DeviceAbstraction() = default;

    // Called once by the owning object when it initialises its DAs.
    virtual void init();
    virtual uint32_t getType() const { return m_type; }
    virtual DeviceAbstractionDefinition* getDefinition() const { return m_definition; }

    uint32_t getId() const { return m_id; }
    const PyxString& getName() const { return m_name; }
    void setParentPO(PyxObject* parent) { m_parent = parent; }
    // ParentPoNotSetException without a parent.
    PyxObject* getParentObject() const;
    bool hasParent() const { return m_parent != nullptr; }
    // The parent's local address with this DA's id (VD 0, object 0 without one).
    LocalDeviceAbstractionAddress getAddress() const;

    PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const;
    void setInstanceProperty(const PyxString& name, const PyxValue& value);
    void addInstanceProperties(const PropertyMap& properties);
    void setInstanceProperties(const PropertyMap& properties);

private:
    uint32_t m_id = 0;
    PyxString m_name;
    uint32_t m_type = 0;
    PyxObject* m_parent = nullptr;
    PropertyMap m_properties;
    DeviceAbstractionDefinition* m_definition = nullptr;
};

} // namespace OV2

#endif
