#ifndef OV2_VD_H
#define OV2_VD_H

#include <cstdint>
#include <map>

#include "objects/PyxObject.h"

namespace OV2 {

class Node;

// A virtual device: the top processing object of one branch of the tree. It
// has object id 0, is its own parent and its own child, indexes every object
// of its branch by object id, and ends the branch's event chains (its own
// observers, then the node and the device).
class VD : public PyxObject {
public:
    VD(uint8_t vdId, uint16_t classId, const PyxString& name, const PyxObjectStructureBase& structure);
    // A VD of a class without a class structure of its own.
    VD(uint8_t vdId, uint16_t classId, const PyxString& name);
    // An empty VD of a class, for stream reading.
    explicit VD(uint16_t classId);
    ~VD() override;

    uint8_t getVDId() const { return m_vdId; }
    void setParentNode(Node* node) { m_parentNode = node; }
    // ParentNodeNotSetException without one.
    Node* getParentNode() const;

    // Ends the chain of script contexts (a VD is its own parent).
    ScriptVariableContext* getParentContext() override;
    Device* getDevice() override;
    void getNetAddress(NetObjectAddress& address) override;
    void addPath(PyxStringOStream& out) override;
    void reinit() override;

    // UByte VD id, then the object's stream form.
    void serialize(PyxStream& stream) const override;
    // The parent node must be set: the device is found through it.
    void deserialize(PyxStream& stream) override;

    PyxObject* findChildObject(uint32_t objectId, const GlobalAddress& requester) override;
    PyxObject* findChildObject(const PyxString& name, const GlobalAddress& requester, bool caseSensitive) override;
    bool hasProcessingObject(uint32_t objectId, const GlobalAddress& requester) override;
    bool hasProcessingObject(const PyxString& name, const GlobalAddress& requester, bool caseSensitive) override;

    void onChildObjectIdChanged(uint32_t oldId, uint32_t newId) override;
    void onChildObjectNameChanged(const PyxString& oldName, const PyxString& newName) override;
    void onChildObjectCreated(PyxObject* child) override;
    void onChildObjectDestroyed(PyxObject* child) override;

    void onChildPoSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed,
                             const GlobalAddress& requester) override;
    void onChildPoSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester) override;
    void onChildPoSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId,
                                    const GlobalAddress& requester) override;
    void onChildPoAttributeChange(PyxObject& origin, uint16_t attributeId, AttributeBase& attribute,
                                  const GlobalAddress& requester) override;
    void onChildPoPortChange(PyxObject& origin, PyxObjectPort& port, const GlobalAddress& requester) override;
    bool onChildPoIsSVLocked(PyxObject& origin, SVBase& sv, const GlobalAddress& requester) override;
    void onChildPoParameterChange(PyxObject& origin, uint32_t daId, uint32_t parameterId, const DAParameterIndex& index,
                                  DAParameterBase& parameter) override;

private:
    PyxObject* lookUp(uint32_t objectId);

    uint8_t m_vdId = 0;
    Node* m_parentNode = nullptr;
    std::map<uint32_t, PyxObject*> m_objectsById;
    std::map<uint32_t, PyxObject*>::iterator m_lastFound;
};

} // namespace OV2

#endif
