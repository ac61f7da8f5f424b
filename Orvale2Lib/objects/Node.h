#ifndef OV2_NODE_H
#define OV2_NODE_H

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "objects/VenueTable.h"
#include "text/PyxString.h"

namespace OV2 {

class AttributeBase;
class DeviceAbstraction;
class LocalAttributeAddress;
class LocalDeviceAbstractionAddress;
class PyxObjectSettings;
class PyxStream;
class Scene;
class DAParameterBase;
class DAParameterIndex;
class Device;
class GlobalAddress;
class LocalObjectAddress;
class LocalSVAddress;
class NetObjectAddress;
class PyxObject;
class PyxObjectPort;
class SVBase;
class VD;

// The single container below the device: owns the virtual devices, finds them
// by id and by name under the requester's rights, fans whole-tree operations
// out to them and passes every event of their objects on to the device.
// It also holds the venue table, carries the node attributes on VD 0, stores
// and recalls scenes and writes the whole tree as one stream.
class Node {
public:
    Node(uint16_t nodeAddress, uint16_t nodeManagerClassId);
    // An empty node to be read from a stream; its venue table reports to nobody.
    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    void setDevice(Device* device) { m_device = device; }
    // ParentDeviceNotSetException without one.
    virtual Device* getDevice();
    uint16_t getNodeAddress() const { return m_nodeAddress; }
    void setNodeAddress(uint16_t address) { m_nodeAddress = address; }
    uint16_t getNodeManagerClassId() const { return m_nodeManagerClassId; }
    // Device part = node address, VD 0, object 0.
    virtual void getNetAddress(NetObjectAddress& address);
    virtual PyxString getTypeName();
    virtual VenueTable& getVenueTable() { return m_venueTable; }

    // Creates VD 0 ("Node", the node-manager class) when absent, then adds the
    // node attributes to it.
    virtual void init(const PyxObjectSettings& settings);
    // Adds the node attributes to VD 0, each taking the settings' value by
    // id, else by name, over its default.
    virtual void addDefaultNodeAttributes(const PyxObjectSettings& settings);
    // VD 0; BadVDException when it is absent.
    VD* getNodeManagerVD();
    // Keeps the name index right when a VD is renamed.
    void onVDNameChanged(VD& vd, const PyxString& oldName, const PyxString& newName);

    // Takes ownership; BadVDException when the id is taken.
    void addVD(VD* vd);
    void removeVD(uint8_t vdId);
    VD* findVD(uint8_t vdId, const GlobalAddress& requester);
    VD* findVD(const PyxString& name, const GlobalAddress& requester, bool caseSensitive);
    bool hasVD(uint8_t vdId, const GlobalAddress& requester);
    bool hasVD(const PyxString& name, const GlobalAddress& requester, bool caseSensitive);
    void getVDIds(std::vector<uint8_t>& ids, const GlobalAddress& requester);

    PyxObject* findObject(const LocalObjectAddress& address, const GlobalAddress& requester);
    SVBase* findSV(const LocalSVAddress& address, const GlobalAddress& requester);
    AttributeBase* findAttribute(const LocalAttributeAddress& address, const GlobalAddress& requester);
    // Looked up as Admin.
    DeviceAbstraction* findDA(const LocalDeviceAbstractionAddress& address);
    // The existence tests never throw for a missing VD or object.
    bool poExists(const LocalObjectAddress& address, const GlobalAddress& requester);
    bool svExists(const LocalSVAddress& address, const GlobalAddress& requester);
    bool attributeExists(const LocalAttributeAddress& address);
    bool daExists(const LocalDeviceAbstractionAddress& address);

    virtual void addToScene(Scene& scene);
    // Overwrites every entry with the SV's current value (looked up as Admin).
    virtual void storeScene(Scene& scene);
    // Sets, as the requester and with validation off for the whole node,
    // every entry whose SV's class definition passes the scene's filter;
    // validation is switched on again afterwards, also after a failure.
    virtual void recallScene(const Scene& scene, const GlobalAddress& requester);

    // Address, class id, venue table, then every VD (UWord class id and its
    // own form), ascending id.
    virtual void serialize(PyxStream& stream) const;
    // Replaces every VD with those read.
    virtual void deserialize(PyxStream& stream);

    virtual void timerTick(uint32_t elapsedMs);
    virtual void enableValidation(bool enabled);
    virtual void reinit();
    virtual void initDeviceAbstractions();
    void pushSVs();
    void initChildren();
    void destroy();

    virtual void onVdPoSvChange(VD& vd, PyxObject& object, SVBase& sv, bool changed, const GlobalAddress& requester);
    virtual void onVdPoAttributeChange(VD& vd, PyxObject& object, uint16_t attributeId, AttributeBase& attribute,
                                       const GlobalAddress& requester);
    virtual void onVdPoSvAttributeChange(VD& vd, PyxObject& object, SVBase& sv, uint16_t attributeId,
                                         const GlobalAddress& requester);
    virtual void onVdPoParameterChange(VD& vd, PyxObject& object, uint32_t daId, uint32_t parameterId,
                                       const DAParameterIndex& index, DAParameterBase& parameter);
    virtual void onVdPoPortChange(VD& vd, PyxObject& object, PyxObjectPort& port, const GlobalAddress& requester);
    virtual void onVenueTableChange();

private:
    void enter(VD* vd);
    void deleteVDs();
    bool isVisible(VD* vd, const GlobalAddress& requester) const;
    VD* matchName(const PyxString& name, const GlobalAddress& requester, bool caseSensitive, bool& matched);

    Device* m_device = nullptr;
    std::map<uint8_t, VD*> m_vdsById;
    std::map<PyxString, VD*> m_vdsByName;
    uint16_t m_nodeAddress = 0;
    uint16_t m_nodeManagerClassId = 0;
    VenueTable m_venueTable;
    std::array<VD*, 256> m_vdTable{};
};

} // namespace OV2

#endif
