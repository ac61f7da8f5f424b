#ifndef OV2_DEVICEABSTRACTIONFACTORY_H
#define OV2_DEVICEABSTRACTIONFACTORY_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"

namespace OV2 {

class DeviceAbstraction;
class DeviceAbstractionDefinition;
class DeviceAbstractionInterface;

// The registry of device-abstraction types; creates DAs of a type. A type id
// without a registered type yields an empty type named "unknown".
class DeviceAbstractionFactory {
public:
    DeviceAbstractionFactory() = default;
    DeviceAbstractionFactory(const DeviceAbstractionFactory&) = delete;
    DeviceAbstractionFactory& operator=(const DeviceAbstractionFactory&) = delete;
    virtual ~DeviceAbstractionFactory();

    virtual void startup();
    virtual DeviceAbstractionInterface* getInterface(uint32_t type);
    // BadDeviceAbstractionTypeException for an unknown name.
    virtual DeviceAbstractionInterface* getInterface(const PyxString& typeName);
    // Takes the type unless its id is taken: then the registered type stays,
    // the name is still filed under the id, and the answer is false so that
    // the caller, which keeps the refused type, can dispose of it.
    virtual bool addInterface(DeviceAbstractionInterface* type);
    // New DAs owned by the caller.
    virtual DeviceAbstraction* CreateDeviceAbstraction(uint32_t type, uint32_t daId, PyxString name,
                                                       DeviceAbstractionDefinition* definition);
    virtual DeviceAbstraction* CreateDeviceAbstraction(const PyxString& typeName, uint32_t daId, PyxString name,
                                                       DeviceAbstractionDefinition* definition);
    // Deletes every registered type; the names stay.
    void shutdown();

private:
    std::map<uint32_t, DeviceAbstractionInterface*> m_interfaces;
    std::map<PyxString, uint32_t> m_typeIds;
};

} // namespace OV2

#endif
