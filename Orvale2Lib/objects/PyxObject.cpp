#include "objects/PyxObject.h"

#include <memory>

#include "addresses/InternalAddress.h"
#include "attributes/Attribute.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObjectFactory.h"
#include "objects/PyxObjectSettings.h"
#include "objects/PyxObjectStructureBase.h"
#include "scripting/ScriptManager.h"
#include "statevars/SVBase.h"
#include "text/PyxStringStreams.h"

// Identity, tree, addresses, paths and lifecycle of the processing object.

namespace OV2 {

PyxObject::PyxObject(uint16_t classId)
    : m_classId(classId), m_objectOutput(ObjectOutputType::Object, 0),
      m_objectCallbackRange(m_callbacks.end(), m_callbacks.end()),
      m_svCallbackRange(m_callbacks.end(), m_callbacks.end()), m_lastSvFound(m_svsById.end())
{
}

PyxObject::PyxObject(uint32_t objectId, uint16_t classId, const PyxString& name,
                     const PyxObjectStructureBase& structure)
    : m_objectId(objectId), m_classId(classId), m_name(name), m_objectOutput(ObjectOutputType::Object, objectId),
      m_structure(structure.cloneStructure()), m_objectCallbackRange(m_callbacks.end(), m_callbacks.end()),
      m_svCallbackRange(m_callbacks.end(), m_callbacks.end()), m_lastSvFound(m_svsById.end())
{
}

PyxObject::~PyxObject()
{
    ScriptManager::getScriptManager()->objectDestroyed(this);
    // Bindings first: they still reach their SVs and parameters when they go.
    removeBindings(false);
    resetSVCache();
    for (auto& entry : m_svsById)
        delete entry.second;
    m_svsById.clear();
    for (auto& entry : m_childrenById) {
        if (entry.second != this)
            delete entry.second;
    }
    m_childrenById.clear();
    m_childrenByName.clear();
    for (auto& entry : m_attributesById)
        delete entry.second;
    m_attributesById.clear();
    // No device look-up here: during destruction the parent chain is no longer
    // whole. Owned DAs are never in the device's map (taking ownership takes a
    // DA out of it), so deleting them leaves nothing dangling.
    // A DA the device keeps for this object's address outlives the object:
    // it must not keep pointing at it.
    for (DeviceAbstraction* da : m_adoptedDAs) {
        if (da->hasParent() && da->getParentObject() == this)
            da->setParentPO(nullptr);
    }
    m_adoptedDAs.clear();
    m_daById.clear();
    releaseOwnedDAs(nullptr);
    delete m_structure;
    m_structure = nullptr;

    // Every remaining observer is detached, so none keeps a pointer to this
    // object; those that have an owner are handed to it.
    const std::vector<ObjectCallback*> remaining(m_callbacks.begin(), m_callbacks.end());
    m_callbacks.clear();
    for (ObjectCallback* callback : remaining)
        callback->m_object = nullptr;
    for (ObjectCallback* callback : remaining) {
        if (ObjectCallbackOwner* owner = callback->getOwner())
            owner->destroyCallback(callback);
    }
}

// --- Script variable context ---------------------------------------------------

PyxValue PyxObject::getVariable(const PyxString& name)
{
    if (hasAttribute(name))
        return findAttribute(findAttribute(name))->getValueAsPyxValue();
    if (hasSV(name, Admin, true))
        return readSVAsAdmin(*findSV(findSV(name, Admin, true), Admin));
    return ScriptVariableContext::getVariable(name);
}

bool PyxObject::hasVariable(const PyxString& name) { return hasAttribute(name) || hasSV(name, Admin, true); }

ScriptVariableContext* PyxObject::getParentContext() { return getParentObject(); }

// --- Identity --------------------------------------------------------------------

const GlobalAddress& PyxObject::getMyAddress() const { return m_myAddress; }

void PyxObject::setObjectName(const PyxString& newName)
{
    // A copy: the rename overwrites m_name before the old name is reported.
    const PyxString oldName = m_name;
    getParentObject()->changeObjectName(oldName, newName);
}

void PyxObject::setObjectId(uint32_t newId) { getParentObject()->changeObjectId(m_objectId, newId); }

// --- Tree --------------------------------------------------------------------------

void PyxObject::addChildPO(PyxObject* child)
{
    if (child != this) {
        if (hasProcessingObject(child->getObjectId(), Admin))
            throw BadObjectException(child->getObjectId());
        if (hasProcessingObject(child->getName(), Admin, true))
            throw BadObjectException(child->getName());
    }
    if (child->m_parent != nullptr)
        throw ParentPoAlreadySetException();
    m_childrenById[child->getObjectId()] = child;
    m_childrenByName[child->getName()] = child;
    child->setParentPO(this);
    onChildObjectCreated(child);
}

void PyxObject::removeChildPO(uint32_t objectId)
{
    if (!hasProcessingObject(objectId, Admin))
        throw BadObjectException(objectId);
    PyxObject* child = findChildObject(objectId, Admin);
    // A virtual device finds itself and every object of its branch by id. It
    // never removes itself, and a deeper object leaves through its own
    // parent, so no child map keeps a deleted object.
    if (child == this)
        throw BadObjectException(objectId);
    if (child->m_parent != this) {
        child->m_parent->removeChildPO(objectId);
        return;
    }
    // The child's subtree is reported first, so the virtual device's index
    // keeps no entry for a descendant that goes with the child.
    child->removeChildren();
    m_childrenById.erase(child->getObjectId());
    const auto byName = m_childrenByName.find(child->getName());
    if (byName != m_childrenByName.end() && byName->second == child)
        m_childrenByName.erase(byName);
    onChildObjectDestroyed(child);
    delete child;
}

void PyxObject::setParentPO(PyxObject* parent)
{
    if (m_parent != nullptr)
        throw ParentPoAlreadySetException();
    m_parent = parent;
}

PyxObject* PyxObject::getParentObject() const
{
    if (m_parent == nullptr)
        throw ParentPoNotSetException();
    return m_parent;
}

bool PyxObject::isVisible(PyxObject* child, const GlobalAddress& requester) const
{
    return child->checkPermissions(requester, RIGHT_SEE_OBJECT);
}

PyxObject* PyxObject::findChildObject(uint32_t objectId, const GlobalAddress& requester)
{
    if (!checkPermissions(requester, RIGHT_SEE_OBJECT))
        throw BadObjectException(objectId);
    const auto it = m_childrenById.find(objectId);
    if (it == m_childrenById.end() || !isVisible(it->second, requester))
        throw BadObjectException(objectId);
    return it->second;
}

PyxObject* PyxObject::findChildByName(const PyxString& name, bool caseSensitive)
{
    if (caseSensitive) {
        const auto it = m_childrenByName.find(name);
        return it == m_childrenByName.end() ? nullptr : it->second;
    }
    PyxString wanted(name);
    wanted.toLower();
    for (const auto& entry : m_childrenByName) {
        PyxString candidate(entry.first);
        candidate.toLower();
        if (candidate == wanted)
            return entry.second;
    }
    return nullptr;
}

PyxObject* PyxObject::findChildObject(const PyxString& name, const GlobalAddress& requester, bool caseSensitive)
{
    if (!checkPermissions(requester, RIGHT_SEE_OBJECT))
        throw BadObjectException(name);
    PyxObject* child = findChildByName(name, caseSensitive);
    if (child == nullptr || !isVisible(child, requester))
        throw BadObjectException(name);
    return child;
}

bool PyxObject::hasProcessingObject(uint32_t objectId, const GlobalAddress& requester)
{
    if (!checkPermissions(requester, RIGHT_SEE_OBJECT))
        return false;
    const auto it = m_childrenById.find(objectId);
    return it != m_childrenById.end() && isVisible(it->second, requester);
}

bool PyxObject::hasProcessingObject(const PyxString& name, const GlobalAddress& requester, bool caseSensitive)
{
    if (!checkPermissions(requester, RIGHT_SEE_OBJECT))
        return false;
    PyxObject* child = findChildByName(name, caseSensitive);
    // The exact form does not count an object's own entry (a virtual device).
    if (child == nullptr || (caseSensitive && child == this))
        return false;
    return isVisible(child, requester);
}

void PyxObject::getObjectIds(std::vector<uint32_t>& ids, const GlobalAddress& requester)
{
    ids.clear();
    for (const auto& entry : m_childrenById) {
        if (isVisible(entry.second, requester))
            ids.push_back(entry.first);
    }
}

std::vector<PyxObject*> PyxObject::getChildObjects() const
{
    std::vector<PyxObject*> children;
    children.reserve(m_childrenById.size());
    for (const auto& entry : m_childrenById) {
        if (entry.second != this)
            children.push_back(entry.second);
    }
    return children;
}

void PyxObject::changeObjectName(const PyxString& oldName, const PyxString& newName)
{
    PyxObject* child = findChildObject(oldName, Admin, true);
    if (hasProcessingObject(newName, Admin, true))
        throw BadObjectException(newName);
    m_childrenByName.erase(oldName);
    m_childrenByName[newName] = child;
    child->m_name = newName;
    onChildObjectNameChanged(oldName, newName);
}

void PyxObject::changeObjectId(uint32_t oldId, uint32_t newId)
{
    PyxObject* child = findChildObject(oldId, Admin);
    // As in removeChildPO: a virtual device keeps its id 0, and a deeper
    // object is re-numbered by its own parent.
    if (child == this)
        throw BadObjectException(oldId);
    if (child->m_parent != this) {
        child->m_parent->changeObjectId(oldId, newId);
        return;
    }
    if (hasProcessingObject(newId, Admin))
        throw BadObjectException(newId);
    m_childrenById.erase(oldId);
    m_childrenById[newId] = child;
    child->m_objectId = newId;
    try {
        onChildObjectIdChanged(oldId, newId);
    } catch (...) {
        // An ancestor refused the id (the virtual device knows every id of
        // its branch, this object only its children): undo the move, so no
        // map disagrees with the child's id.
        m_childrenById.erase(newId);
        m_childrenById[oldId] = child;
        child->m_objectId = oldId;
        throw;
    }
}

void PyxObject::onChildObjectIdChanged(uint32_t oldId, uint32_t newId)
{
    getParentObject()->onChildObjectIdChanged(oldId, newId);
}

void PyxObject::onChildObjectNameChanged(const PyxString& oldName, const PyxString& newName)
{
    getParentObject()->onChildObjectNameChanged(oldName, newName);
}

void PyxObject::onChildObjectCreated(PyxObject* child) { getParentObject()->onChildObjectCreated(child); }

void PyxObject::onChildObjectDestroyed(PyxObject* child) { getParentObject()->onChildObjectDestroyed(child); }

void PyxObject::removeChildren()
{
    // Children are taken one at a time from the front, so a hook that looks
    // the tree up never meets a child that is already deleted.
    for (PyxObject* child : getChildObjects()) {
        child->removeChildren();
        onChildObjectDestroyed(child);
        m_childrenById.erase(child->getObjectId());
        delete child;
    }
    m_childrenById.clear();
    m_childrenByName.clear();
}

void PyxObject::initChildren()
{
    for (PyxObject* child : getChildObjects()) {
        PyxObjectSettings settings;
        child->init(settings);
        child->initChildren();
    }
}

// --- Addresses and paths ---------------------------------------------------------

Device* PyxObject::getDevice() { return getParentObject()->getDevice(); }

void PyxObject::getNetAddress(NetObjectAddress& address)
{
    getParentObject()->getNetAddress(address);
    const uint16_t session = address.getSessionNumber();
    address = NetObjectAddress(address.getDevice(), address.getLocalObjectAddress().getVirtualDevice(), m_objectId);
    address.setSessionNumber(session);
}

LocalObjectAddress PyxObject::getLocalAddress() { return m_myAddress.getLocalObjectAddress(); }

void PyxObject::updateMyAddress()
{
    if (m_parent == nullptr)
        return;
    getNetAddress(m_myAddress);
    for (PyxObject* child : getChildObjects())
        child->updateMyAddress();
}

PyxString PyxObject::getTypeName()
{
    for (const auto& entry : PyxObjectFactory::getNameMap()) {
        if (entry.second == m_classId)
            return entry.first;
    }
    return PyxString("Unknown");
}

void PyxObject::addPath(PyxStringOStream& out)
{
    getParentObject()->addPath(out);
    out << '\\' << m_name;
}

PyxString PyxObject::getPath()
{
    PyxStringOStream out;
    addPath(out);
    return PyxString(out.str());
}

PyxString PyxObject::getSVPath(uint16_t svId)
{
    PyxStringOStream out;
    addPath(out);
    out << "\\SV\\" << findSV(svId, Admin)->getName();
    return PyxString(out.str());
}

PyxString PyxObject::getAttributePath(uint16_t attributeId)
{
    PyxStringOStream out;
    addPath(out);
    out << "\\AT\\" << findAttribute(attributeId)->getName();
    return PyxString(out.str());
}

// --- Lifecycle -----------------------------------------------------------------------

void PyxObject::init(const PyxObjectSettings& settings)
{
    updateMyAddress();
    Device* device = getDevice();

    addDefaultAttribute(new Attribute<PyxString>(0, "Class_Name", "", "", getTypeName()), settings);
    addDefaultAttribute(new Attribute<PyxString>(1, "Instance_Name", "", "", m_name), settings);
    addDefaultAttribute(new Attribute<uint16_t>(2, "Flags", 0, 65535, 0), settings);

    if (m_structure != nullptr)
        m_structure->init(this, device->getDeviceAbstractionFactory(), getLocalAddress(), settings,
                          device->getDeviceAbstractions());

    m_instanceProperties.insert(settings.getProperties().begin(), settings.getProperties().end());
    addInstancePermissions(settings.getUserPermissions());
}

void PyxObject::deleteSVs(PyxObjectSettings* saved)
{
    resetSVCache();
    for (auto& entry : m_svsById) {
        if (saved != nullptr)
            saved->addSVValue(entry.first, readSVAsAdmin(*entry.second));
    }
    for (auto& entry : m_svsById)
        delete entry.second;
    m_svsById.clear();
    m_svIdsByName.clear();
    resetSVCache();
}

void PyxObject::deleteAttributes(PyxObjectSettings* saved)
{
    for (auto& entry : m_attributesById) {
        if (saved != nullptr)
            saved->addAttributeValue(entry.first, entry.second->getValueAsPyxValue());
        m_objectOutput << "Deleting attribute" << std::endl;
        delete entry.second;
    }
    m_attributesById.clear();
    m_attributeIdsByName.clear();
}

void PyxObject::releaseOwnedDAs(Device* device)
{
    for (DeviceAbstraction* da : m_ownedDAs) {
        if (da == nullptr)
            continue;
        if (device != nullptr)
            device->releaseDeviceAbstraction(da);
        delete da;
    }
    m_ownedDAs.clear();
}

void PyxObject::reinit()
{
    updateMyAddress();
    // The structure adds the ports and layouts again, so the old ones go (one
    // kept would stand twice); the wires come from the design and stay. Child
    // objects stay too: the structure keeps each one it finds under its name
    // and the loop below reinitialises them. The bindings of the descendants
    // go: they may reach parameters of DAs this object is about to delete;
    // each descendant's own reinit binds again.
    removeBindings(true);
    m_inputs.clear();
    m_outputs.clear();
    m_layouts.clear();
    PyxObjectSettings saved;
    deleteSVs(&saved);
    deleteAttributes(&saved);
    m_daById.clear();
    m_adoptedDAs.clear();
    const size_t ownedCount = m_ownedDAs.size();
    // A deleted DA must not stay reachable through the device's map.
    releaseOwnedDAs(ownedCount != 0 ? getDevice() : nullptr);
    for (size_t i = 0; i < ownedCount; ++i)
        m_objectOutput << "Deleting da" << std::endl;

    init(saved);
    initDeviceAbstractions(false);
    for (PyxObject* child : getChildObjects())
        child->reinit();
}

void PyxObject::timerTick(uint32_t intervalMs)
{
    for (PyxObject* child : getChildObjects())
        child->timerTick(intervalMs);
}

} // namespace OV2
