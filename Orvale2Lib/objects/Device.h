#ifndef OV2_DEVICE_H
#define OV2_DEVICE_H

#include <cstdint>
#include <map>

#include "objects/DeviceAbstractionFactory.h"
#include "text/PyxString.h"

namespace OV2 {

class AttributeBase;
class DAParameterBase;
class DAParameterIndex;
class DeviceAbstraction;
class GlobalAddress;
class LocalDeviceAbstractionAddress;
class Node;
class PyxInterface;
class PyxObject;
class PyxObjectPort;
class SecurityManager;
class SVBase;
class VD;

// The root of the model's object tree. Owns the node, the facade and the
// device abstractions of its map. The map holds only device abstractions that
// no object owns (an object that takes ownership takes the DA out of it), so
// every DA has exactly one owner.
class Device {
public:
    using DeviceAbstractionMap = std::map<LocalDeviceAbstractionAddress, DeviceAbstraction*>;

    // Uses no process-wide registry: can be built before OV2::startup.
    Device(uint32_t deviceId, uint16_t nodeAddress, uint16_t nodeVDClassId, const PyxString& name);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    virtual ~Device();

    // Hooks on which the node reports every change of its objects.
    virtual void onSvChange(VD& vd, PyxObject& object, SVBase& sv, bool changed, const GlobalAddress& requester);
    virtual void onAttributeChange(VD& vd, PyxObject& object, uint16_t attributeId, AttributeBase& attribute,
                                   const GlobalAddress& requester);
    virtual void onSvAttributeChange(VD& vd, PyxObject& object, SVBase& sv, uint16_t attributeId,
                                     const GlobalAddress& requester);
    virtual void onParameterChange(VD& vd, PyxObject& object, uint32_t daId, uint32_t parameterId,
                                   const DAParameterIndex& index, DAParameterBase& parameter);
    virtual void onPortChange(VD& vd, PyxObject& object, PyxObjectPort& port, const GlobalAddress& requester);
    virtual void onVenueTableChange();
    virtual PyxObject* createProcessingObject(uint16_t classId);
    virtual VD* createVD(uint16_t classId);

    Node* getNode() const { return m_node; }
    PyxInterface* getPyxInterface() const { return m_pyxInterface; }
    uint32_t getDeviceId() const { return m_deviceId; }
    const PyxString& getName() const { return m_name; }
    DeviceAbstractionMap& getDeviceAbstractions() { return m_deviceAbstractions; }
    void setDeviceAbstractionFactory(DeviceAbstractionFactory* factory) { m_deviceAbstractionFactory = factory; }
    // NoDAFactoryException when none is set.
    DeviceAbstractionFactory* getDeviceAbstractionFactory() const;
    void setDeviceAbstractions(const DeviceAbstractionMap& map, DeviceAbstractionFactory* factory);
    // The device takes no ownership of the manager.
    void setSecurityManager(SecurityManager* manager) { m_securityManager = manager; }
    // The installed manager, else one process-wide default manager.
    SecurityManager* getSecurityManager() const;
    void setUseDumbPOs(bool useDumbPOs) { m_useDumbPOs = useDumbPOs; }
    void timerTick(uint32_t elapsedMs);

    // Erases every map entry that points at the DA (its ownership went to an
    // object, or it is being deleted).
    void releaseDeviceAbstraction(const DeviceAbstraction* da);

private:
    uint32_t m_deviceId;
    PyxString m_name;
    Node* m_node = nullptr;
    PyxInterface* m_pyxInterface = nullptr;
    SecurityManager* m_securityManager = nullptr;
    DeviceAbstractionMap m_deviceAbstractions;
    DeviceAbstractionFactory* m_deviceAbstractionFactory;
    DeviceAbstractionFactory m_ownFactory;
    bool m_useDumbPOs = false;
};

} // namespace OV2

#endif
