#include "objects/Node.h"

#include <memory>

#include "addresses/InternalAddress.h"
#include "addresses/LocalAttributeAddress.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "addresses/LocalSVAddress.h"
#include "addresses/NetObjectAddress.h"
#include "attributes/Attribute.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "statevars/ISVDefinition.h"
#include "statevars/SVBase.h"
#include "statevars/Scene.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"

namespace OV2 {

Node::Node(uint16_t nodeAddress, uint16_t nodeManagerClassId)
    : m_nodeAddress(nodeAddress), m_nodeManagerClassId(nodeManagerClassId)
{
    m_venueTable.setParentNode(this);
}

Node::Node() = default;

Node::~Node() { deleteVDs(); }

void Node::deleteVDs()
{
    for (auto& entry : m_vdsById)
        delete entry.second;
    m_vdsById.clear();
    m_vdsByName.clear();
    m_vdTable.fill(nullptr);
}

void Node::serialize(PyxStream& stream) const
{
    stream.writePyxUWord(m_nodeAddress);
    stream.writePyxUWord(m_nodeManagerClassId);
    m_venueTable.serialize(stream);
    containers::writeCount(stream, m_vdsById.size());
    for (const auto& entry : m_vdsById) {
        stream.writePyxUWord(entry.second->getClassId());
        entry.second->serialize(stream);
    }
}

void Node::deserialize(PyxStream& stream)
{
    deleteVDs();
    m_nodeAddress = stream.readPyxUWord();
    m_nodeManagerClassId = stream.readPyxUWord();
    m_venueTable.deserialize(stream);
    const uint32_t count = stream.readPyxULong();
    // A VD is at least its class id, its own id and an object's header.
    containers::checkCount(stream, count, 2 + 1 + 2 + 4 + 4);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<VD> vd(VDFactory::createVD(stream.readPyxUWord()));
        vd->setParentNode(this);
        vd->deserialize(stream);
        VD* replaced = m_vdTable[vd->getVDId()];
        if (replaced != nullptr) {
            m_vdsById.erase(replaced->getVDId());
            for (auto it = m_vdsByName.begin(); it != m_vdsByName.end();)
                it = it->second == replaced ? m_vdsByName.erase(it) : std::next(it);
            delete replaced;
        }
        enter(vd.release());
    }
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
    enter(vd);
    vd->setParentNode(this);
}

void Node::enter(VD* vd)
{
    m_vdsById[vd->getVDId()] = vd;
    m_vdsByName[vd->getName()] = vd;
    m_vdTable[vd->getVDId()] = vd;
}

void Node::onVDNameChanged(VD& vd, const PyxString& oldName, const PyxString& newName)
{
    const auto it = m_vdsByName.find(oldName);
    if (it != m_vdsByName.end() && it->second == &vd)
        m_vdsByName.erase(it);
    m_vdsByName[newName] = &vd;
}

void Node::init(const PyxObjectSettings& settings)
{
    if (m_vdTable[0] == nullptr) {
        std::unique_ptr<VD> created(VDFactory::createVD(0, m_nodeManagerClassId, "Node"));
        addVD(created.get());
        created.release();
    }
    addDefaultNodeAttributes(settings);
}

VD* Node::getNodeManagerVD()
{
    if (m_vdTable[0] == nullptr)
        throw BadVDException(uint8_t(0));
    return findVD(0, Admin);
}

void Node::addDefaultNodeAttributes(const PyxObjectSettings& settings)
{
    VD* vd = getNodeManagerVD();
    const auto add = [&](AttributeBase* attribute) {
        std::unique_ptr<AttributeBase> refused(attribute);
        vd->addAttribute(attribute, settings);
        refused.release();
    };
    const auto text = [&](uint16_t id, const char* name, const char* value) {
        add(new Attribute<PyxString>(id, name, "", "", value));
    };
    const auto block = [&](uint16_t id, const char* name, const PyxBlock& value) {
        add(new Attribute<PyxBlock>(id, name, PyxBlock(), PyxBlock(), value));
    };
    const auto ulong = [&](uint16_t id, const char* name, uint32_t value) {
        add(new Attribute<uint32_t>(id, name, 0, 0xFFFFFFFF, value));
    };
    block(3, "Serial_Number", PyxBlock::fromString("UNKNOWN_SERIAL_NUMBER"));
    text(4, "Software_Version", "UNKNOWN");
    add(new Attribute<uint16_t>(5, "Access_Rights", 0, 65535, 0));
    add(new Attribute<uint8_t>(6, "Hop_Count", 0, 255, 8));
    add(new Attribute<uint16_t>(7, "Venue_Table_Size", 0, 65535, 64));
    text(8, "User_Name_A", "A");
    text(9, "User_Name_B", "B");
    text(10, "User_Name_C", "C");
    text(11, "User_Name_D", "D");
    block(12, "User_Password_A", PyxBlock());
    block(13, "User_Password_B", PyxBlock());
    block(14, "User_Password_C", PyxBlock());
    block(15, "User_Password_D", PyxBlock());
    add(new Attribute<uint8_t>(16, "Address_Mode", 0, 255, 1));
    block(17, "Admin_Password", PyxBlock());
    ulong(18, "User_Function_Permissions A", 0xFFFFFFFF);
    ulong(19, "User_Function_Permissions B", 0xFFFFFFFF);
    ulong(20, "User_Function_Permissions C", 0xFFFFFFFF);
    ulong(21, "User_Function_Permissions D", 0xFFFFFFFF);
    block(22, "Configuration_State", PyxBlock());
    ulong(23, "Node_State", 0);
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

AttributeBase* Node::findAttribute(const LocalAttributeAddress& address, const GlobalAddress& requester)
{
    return findObject(address.getObjectAddress(), requester)->findAttribute(address.getAttributeId());
}

DeviceAbstraction* Node::findDA(const LocalDeviceAbstractionAddress& address)
{
    return findObject(address.getObjectAddress(), Admin)->findDeviceAbstraction(address.getDeviceAbstractionId());
}

bool Node::attributeExists(const LocalAttributeAddress& address)
{
    return poExists(address.getObjectAddress(), Admin) &&
           findObject(address.getObjectAddress(), Admin)->hasAttribute(address.getAttributeId());
}

bool Node::daExists(const LocalDeviceAbstractionAddress& address)
{
    return poExists(address.getObjectAddress(), Admin) &&
           findObject(address.getObjectAddress(), Admin)->hasDeviceAbstraction(address.getDeviceAbstractionId());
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

void Node::addToScene(Scene& scene)
{
    for (const auto& entry : m_vdsById)
        entry.second->addToScene(scene);
}

void Node::storeScene(Scene& scene)
{
    for (auto& entry : scene)
        entry.second = findSV(entry.first, Admin)->getValueAsPyxValue(Admin, true);
}

void Node::recallScene(const Scene& scene, const GlobalAddress& requester)
{
    // Validation comes back on however the recall ends.
    struct ValidationOff {
        explicit ValidationOff(Node& node) : m_node(node) { m_node.enableValidation(false); }
        ~ValidationOff() { m_node.enableValidation(true); }
        ValidationOff(const ValidationOff&) = delete;
        ValidationOff& operator=(const ValidationOff&) = delete;
        Node& m_node;
    } off(*this);
    for (const auto& [address, value] : scene) {
        SVBase* sv = findSV(address, requester);
        // What the class declares decides, not the instance's overrides: a
        // scene cannot set an SV that its kind of recall never holds.
        const ISVDefinitionBase* definition = sv->getDefinition();
        if (definition == nullptr || !scene.passesFilter(definition->getFlags()))
            continue;
        sv->setValueFromPyxValue(value, requester, true);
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
