#include "objects/VD.h"

#include "addresses/InternalAddress.h"
#include "attributes/AttributeBase.h"
#include "exceptions/Exceptions.h"
#include "objects/Node.h"
#include "objects/PyxObjectSettings.h"
#include "streams/PyxStream.h"
#include "text/PyxStringStreams.h"

namespace OV2 {

VD::VD(uint8_t vdId, uint16_t classId, const PyxString& name, const PyxObjectStructureBase& structure)
    : PyxObject(0, classId, name, structure), m_vdId(vdId), m_lastFound(m_objectsById.end())
{
    addChildPO(this);
}

VD::VD(uint8_t vdId, uint16_t classId, const PyxString& name)
    : PyxObject(classId), m_vdId(vdId), m_lastFound(m_objectsById.end())
{
    getName() = name;
    addChildPO(this);
}

VD::VD(uint16_t classId) : PyxObject(classId), m_lastFound(m_objectsById.end()) {}

VD::~VD()
{
    m_objectsById.clear();
    m_lastFound = m_objectsById.end();
}

void VD::serialize(PyxStream& stream) const
{
    stream.writePyxUByte(m_vdId);
    PyxObject::serialize(stream);
}

void VD::deserialize(PyxStream& stream)
{
    m_vdId = stream.readPyxUByte();
    PyxObject::deserialize(stream);
    addChildPO(this);
}

Node* VD::getParentNode() const
{
    if (m_parentNode == nullptr)
        throw ParentNodeNotSetException();
    return m_parentNode;
}

ScriptVariableContext* VD::getParentContext()
{
    // A VD is its own parent: answering with it would loop the look-up.
    return nullptr;
}

Device* VD::getDevice() { return getParentNode()->getDevice(); }

void VD::getNetAddress(NetObjectAddress& address)
{
    getParentNode()->getNetAddress(address);
    const uint16_t session = address.getSessionNumber();
    address = NetObjectAddress(address.getDevice(), m_vdId, address.getLocalObjectAddress().getObjectNumber());
    address.setSessionNumber(session);
}

void VD::addPath(PyxStringOStream& out) { out << "\\\\" << getName(); }

void VD::reinit()
{
    PyxObjectSettings settings;
    std::vector<uint16_t> ids;
    getAttributeIds(ids, Admin);
    for (uint16_t id : ids)
        settings.addAttributeValue(id, findAttribute(id)->getValueAsPyxValue());
    PyxObject::reinit();
    if (m_vdId == 0)
        getParentNode()->addDefaultNodeAttributes(settings);
}

PyxObject* VD::lookUp(uint32_t objectId)
{
    if (m_lastFound == m_objectsById.end() || m_lastFound->first != objectId)
        m_lastFound = m_objectsById.find(objectId);
    return m_lastFound == m_objectsById.end() ? nullptr : m_lastFound->second;
}

PyxObject* VD::findChildObject(uint32_t objectId, const GlobalAddress& requester)
{
    if (!checkPermissions(requester, RIGHT_SEE_OBJECT))
        throw BadObjectException(objectId);
    if (objectId == 0)
        return this;
    PyxObject* object = lookUp(objectId);
    if (object == nullptr || !object->checkPermissions(requester, RIGHT_SEE_OBJECT))
        throw BadObjectException(objectId);
    return object;
}

bool VD::hasProcessingObject(uint32_t objectId, const GlobalAddress& requester)
{
    if (!checkPermissions(requester, RIGHT_SEE_OBJECT))
        return false;
    if (objectId == 0)
        return true;
    PyxObject* object = lookUp(objectId);
    return object != nullptr && object->checkPermissions(requester, RIGHT_SEE_OBJECT);
}

PyxObject* VD::findChildObject(const PyxString& name, const GlobalAddress& requester, bool caseSensitive)
{
    return PyxObject::findChildObject(name, requester, caseSensitive);
}

bool VD::hasProcessingObject(const PyxString& name, const GlobalAddress& requester, bool caseSensitive)
{
    return PyxObject::hasProcessingObject(name, requester, caseSensitive);
}

void VD::onChildObjectIdChanged(uint32_t oldId, uint32_t newId)
{
    PyxObject* object = findChildObject(oldId, Admin);
    if (hasProcessingObject(newId, Admin))
        throw BadObjectException(newId);
    m_objectsById.erase(oldId);
    m_objectsById[newId] = object;
    m_lastFound = m_objectsById.end();
}

void VD::onChildObjectNameChanged(const PyxString& oldName, const PyxString& newName)
{
    // Names are not indexed branch-wide; only the VD's own name is, by its node.
    // (The exact look-up of a name does not count the VD's own entry.)
    if (m_parentNode != nullptr && getName() == newName && !PyxObject::hasProcessingObject(newName, Admin, true))
        m_parentNode->onVDNameChanged(*this, oldName, newName);
}

void VD::onChildObjectCreated(PyxObject* child)
{
    m_objectsById[child->getObjectId()] = child;
    m_lastFound = m_objectsById.end();
}

void VD::onChildObjectDestroyed(PyxObject* child)
{
    const auto it = m_objectsById.find(child->getObjectId());
    if (it != m_objectsById.end() && it->second == child)
        m_objectsById.erase(it);
    m_lastFound = m_objectsById.end();
}

void VD::onChildPoSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed, const GlobalAddress& requester)
{
    if (origin.getObjectId() != 0)
        doCallbackOnSvValidate(origin, sv, proposed, requester);
}

void VD::onChildPoSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester)
{
    if (origin.getObjectId() != 0)
        doCallbackOnSvChange(origin, sv, changed, requester);
    getParentNode()->onVdPoSvChange(*this, origin, sv, changed, requester);
}

void VD::onChildPoSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId, const GlobalAddress& requester)
{
    if (origin.getObjectId() != 0)
        doCallbackOnSvAttributeChange(origin, sv, attributeId, requester);
    getParentNode()->onVdPoSvAttributeChange(*this, origin, sv, attributeId, requester);
}

void VD::onChildPoAttributeChange(PyxObject& origin, uint16_t attributeId, AttributeBase& attribute,
                                  const GlobalAddress& requester)
{
    if (origin.getObjectId() != 0)
        doCallbackOnAttributeChange(origin, attribute, requester);
    getParentNode()->onVdPoAttributeChange(*this, origin, attributeId, attribute, requester);
}

void VD::onChildPoPortChange(PyxObject& origin, PyxObjectPort& port, const GlobalAddress& requester)
{
    if (origin.getObjectId() != 0)
        doCallbackOnPortChange(origin, port, requester);
    getParentNode()->onVdPoPortChange(*this, origin, port, requester);
}

bool VD::onChildPoIsSVLocked(PyxObject& origin, SVBase& sv, const GlobalAddress& requester)
{
    // The question goes no higher than the virtual device.
    return isLockedByObjectWideCallbacks(origin, sv, requester);
}

void VD::onChildPoParameterChange(PyxObject& origin, uint32_t daId, uint32_t parameterId, const DAParameterIndex& index,
                                  DAParameterBase& parameter)
{
    getParentNode()->onVdPoParameterChange(*this, origin, daId, parameterId, index, parameter);
}

} // namespace OV2
