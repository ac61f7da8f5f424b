#include "objects/Node.h"

#include "addresses/InternalAddress.h"
#include "addresses/LocalSVAddress.h"
#include "addresses/NetObjectAddress.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"

namespace OV2 {

Node::Node(uint16_t nodeAddress, uint16_t nodeManagerClassId)
    : m_nodeAddress(nodeAddress), m_nodeManagerClassId(nodeManagerClassId)
{
}

Node::~Node()
{
    for (auto& entry : m_vdsById)
        delete entry.second;
    m_vdsById.clear();
    m_vdsByName.clear();
    m_vdTable.fill(nullptr);
}

Device* Node::getDevice()
{
    if (m_device == nullptr)
        throw ParentDeviceNotSetException();
    return m_device;
}

void Node::getNetAddress(NetObjectAddress& address)
{
    const uint16_t session = address.getSessionNumber();
    address = NetObjectAddress(m_nodeAddress, 0, 0);
    address.setSessionNumber(session);
}

PyxString Node::getTypeName() { return PyxString("Node"); }

void Node::addVD(VD* vd)
{
    if (m_vdTable[vd->getVDId()] != nullptr)
        throw BadVDException(vd->getVDId());
    m_vdsById[vd->getVDId()] = vd;
    m_vdsByName[vd->getName()] = vd;
    m_vdTable[vd->getVDId()] = vd;
    vd->setParentNode(this);
}

void Node::removeVD(uint8_t vdId)
{
    VD* vd = m_vdTable[vdId];
    if (vd == nullptr)
        throw BadVDException(vdId);
    vd->removeChildren();
    m_vdsById.erase(vdId);
    // By pointer, not by the current name: a renamed VD is still indexed
    // under the name it was added with.
    for (auto it = m_vdsByName.begin(); it != m_vdsByName.end();) {
        if (it->second == vd)
            it = m_vdsByName.erase(it);
        else
            ++it;
    }
    m_vdTable[vdId] = nullptr;
    delete vd;
}

bool Node::isVisible(VD* vd, const GlobalAddress& requester) const
{
    return vd != nullptr && vd->checkPermissions(requester, RIGHT_SEE_OBJECT);
}

VD* Node::findVD(uint8_t vdId, const GlobalAddress& requester)
{
    VD* vd = m_vdTable[vdId];
    if (!isVisible(vd, requester))
        throw BadVDException(vdId);
    return vd;
}

bool Node::hasVD(uint8_t vdId, const GlobalAddress& requester) { return isVisible(m_vdTable[vdId], requester); }

VD* Node::matchName(const PyxString& name, const GlobalAddress& requester, bool caseSensitive, bool& matched)
{
    matched = false;
    if (caseSensitive) {
        const auto it = m_vdsByName.find(name);
        if (it == m_vdsByName.end())
            return nullptr;
        matched = true;
        return isVisible(it->second, requester) ? it->second : nullptr;
    }
    PyxString wanted(name);
    wanted.toLower();
    for (const auto& entry : m_vdsByName) {
        PyxString candidate(entry.first);
        candidate.toLower();
        if (candidate != wanted)
            continue;
        matched = true;
        if (isVisible(entry.second, requester))
            return entry.second;
    }
    return nullptr;
}

VD* Node::findVD(const PyxString& name, const GlobalAddress& requester, bool caseSensitive)
{
    bool matched = false;
    VD* vd = matchName(name, requester, caseSensitive, matched);
    if (vd == nullptr)
        throw BadVDException(name);
    return vd;
}

bool Node::hasVD(const PyxString& name, const GlobalAddress& requester, bool caseSensitive)
{
    bool matched = false;
    return matchName(name, requester, caseSensitive, matched) != nullptr;
}

void Node::getVDIds(std::vector<uint8_t>& ids, const GlobalAddress& requester)
{
    ids.clear();
    for (const auto& entry : m_vdsById) {
        if (isVisible(entry.second, requester))
            ids.push_back(entry.first);
    }
}

PyxObject* Node::findObject(const LocalObjectAddress& address, const GlobalAddress& requester)
{
    return findVD(address.getVirtualDevice(), requester)->findChildObject(address.getObjectNumber(), requester);
}

SVBase* Node::findSV(const LocalSVAddress& address, const GlobalAddress& requester)
{
    return findObject(address.getObjectAddress(), requester)->findSV(address.getSVId(), requester);
}

bool Node::poExists(const LocalObjectAddress& address, const GlobalAddress& requester)
{
    VD* vd = m_vdTable[address.getVirtualDevice()];
    return isVisible(vd, requester) && vd->hasProcessingObject(address.getObjectNumber(), requester);
}

bool Node::svExists(const LocalSVAddress& address, const GlobalAddress& requester)
{
    if (!poExists(address.getObjectAddress(), requester))
        return false;
    return findObject(address.getObjectAddress(), requester)->hasSV(address.getSVId(), requester);
}

void Node::timerTick(uint32_t elapsedMs)
{
    for (const auto& entry : m_vdsById)
        entry.second->timerTick(elapsedMs);
}

void Node::enableValidation(bool enabled)
{
    for (const auto& entry : m_vdsById)
        entry.second->enableValidation(enabled);
}

void Node::reinit()
{
    for (const auto& entry : m_vdsById)
        entry.second->reinit();
}

void Node::initDeviceAbstractions()
{
    for (const auto& entry : m_vdsById)
        entry.second->initDeviceAbstractions(true);
}

void Node::pushSVs()
{
    for (const auto& entry : m_vdsById)
        entry.second->pushSVs(true);
}

void Node::initChildren()
{
    for (const auto& entry : m_vdsById) {
        PyxObjectSettings settings;
        entry.second->init(settings);
        entry.second->initChildren();
    }
}

void Node::destroy()
{
    for (const auto& entry : m_vdsById)
        entry.second->removeChildren();
}

void Node::onVdPoSvChange(VD& vd, PyxObject& object, SVBase& sv, bool changed, const GlobalAddress& requester)
{
    if (m_device != nullptr)
        m_device->onSvChange(vd, object, sv, changed, requester);
}

void Node::onVdPoAttributeChange(VD& vd, PyxObject& object, uint16_t attributeId, AttributeBase& attribute,
                                 const GlobalAddress& requester)
{
    if (m_device != nullptr)
        m_device->onAttributeChange(vd, object, attributeId, attribute, requester);
}

void Node::onVdPoSvAttributeChange(VD& vd, PyxObject& object, SVBase& sv, uint16_t attributeId,
                                   const GlobalAddress& requester)
{
    if (m_device != nullptr)
        m_device->onSvAttributeChange(vd, object, sv, attributeId, requester);
}

void Node::onVdPoParameterChange(VD& vd, PyxObject& object, uint32_t daId, uint32_t parameterId,
                                 const DAParameterIndex& index, DAParameterBase& parameter)
{
    if (m_device != nullptr)
        m_device->onParameterChange(vd, object, daId, parameterId, index, parameter);
}

void Node::onVdPoPortChange(VD& vd, PyxObject& object, PyxObjectPort& port, const GlobalAddress& requester)
{
    if (m_device != nullptr)
        m_device->onPortChange(vd, object, port, requester);
}

void Node::onVenueTableChange()
{
    if (m_device != nullptr)
        m_device->onVenueTableChange();
}

} // namespace OV2
