#include "objects/PyxObject.h"

#include "addresses/InternalAddress.h"
#include "attributes/AttributeBase.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/PyxObjectSettings.h"
#include "objects/PyxObjectStructureBase.h"
#include "security/SecurityManager.h"
#include "statevars/SVBase.h"

// Settings, properties, rights and device-abstraction references of the
// processing object.

namespace OV2 {

// --- Settings and properties ---------------------------------------------------------

void PyxObject::getObjectSettings(PyxObjectSettings& settings)
{
    for (const auto& entry : m_svsById)
        settings.addSVValue(entry.first, readSVAsAdmin(*entry.second));
    for (const auto& entry : m_attributesById)
        settings.addAttributeValue(entry.first, entry.second->getValueAsPyxValue());
}

PyxValue PyxObject::getProperty(const PyxString& name, const PyxValue& defaultValue)
{
    const auto it = m_instanceProperties.find(name);
    if (it != m_instanceProperties.end())
        return it->second;
    return m_structure != nullptr ? m_structure->getClassProperty(name, defaultValue) : defaultValue;
}

void PyxObject::getProperties(PropertyMap& properties)
{
    properties.clear();
    if (m_structure != nullptr)
        m_structure->getClassProperties(properties);
    // A class property keeps its value here; getProperty answers the instance's.
    properties.insert(m_instanceProperties.begin(), m_instanceProperties.end());
}

void PyxObject::setInstanceProperty(const PyxString& name, const PyxValue& value)
{
    m_instanceProperties[name] = value;
}

void PyxObject::addInstancePermissions(const std::map<PyxString, ObjectSecurityUserInstance>& permissions)
{
    // A name that cannot be resolved grants nothing; it is reported, since a
    // design whose rights silently do not apply is hard to diagnose.
    for (const auto& user : permissions) {
        uint16_t userId = 0;
        try {
            userId = getDevice()->getSecurityManager()->findUser(user.first);
        } catch (const OV2Exception& e) {
            m_objectOutput << "Permissions of user " << user.first << " not applied: " << e.what() << std::endl;
            continue;
        }
        m_security.setUserPermissions(userId, user.second.objectMask);
        for (const auto& sv : user.second.svMasks) {
            try {
                const uint16_t svId = sv.first.isName() ? findSV(sv.first.getName(), Admin, true) : sv.first.getId();
                m_security.setSVUserPermissions(userId, svId, sv.second);
            } catch (const OV2Exception& e) {
                m_objectOutput << "SV permissions of user " << user.first << " not applied: " << e.what() << std::endl;
            }
        }
    }
}

// --- Rights --------------------------------------------------------------------------------

bool PyxObject::isPrivileged(const GlobalAddress& requester) const
{
    // The framework's own requester, recognised by kind and session together,
    // and the object acting on itself through its own address object. No
    // address read from a stream or built from a peer's data is either.
    return isAdmin(requester) || &requester == &m_myAddress;
}

uint32_t PyxObject::getPermissions(const GlobalAddress& requester) const
{
    if (isPrivileged(requester))
        return 0xFFFFFFFFu;
    return m_security.getUserPermissions(requester.getSessionNumber(), 0xFFFFFFFFu);
}

bool PyxObject::checkPermissions(const GlobalAddress& requester, uint32_t rights) const
{
    if (isPrivileged(requester))
        return true;
    return m_security.getUserPermissions(requester.getSessionNumber(), rights) == rights;
}

uint32_t PyxObject::getSVPermissions(const GlobalAddress& requester, uint16_t svId) const
{
    if (isPrivileged(requester))
        return 0xFFFFFFFFu;
    return m_security.getSVUserPermissions(requester.getSessionNumber(), svId, RIGHT_READ_SV | RIGHT_SET_SV);
}

bool PyxObject::checkSVPermissions(const GlobalAddress& requester, uint16_t svId, uint32_t rights) const
{
    if (isPrivileged(requester))
        return true;
    return m_security.getSVUserPermissions(requester.getSessionNumber(), svId, rights) == rights;
}

bool PyxObject::canReadSVValue(const GlobalAddress& requester, uint16_t svId) const
{
    if (!checkSVPermissions(requester, svId, RIGHT_READ_SV))
        return false;
    return !isSVWriteOnly(svId) || isPrivileged(requester);
}

bool PyxObject::isSVWriteOnly(uint16_t) const { return false; }

// --- Device abstractions -----------------------------------------------------------------

void PyxObject::addDeviceAbstractionReference(uint32_t daId, DeviceAbstraction* da, bool owned)
{
    if (m_daById.count(daId) != 0)
        throw DuplicateDeviceAbstractionException(daId);
    if (owned) {
        // One owner per DA: an object that takes a DA takes it out of the
        // device's map, which holds only DAs that no object owns.
        if (m_parent != nullptr)
            getDevice()->releaseDeviceAbstraction(da);
        m_ownedDAs.push_back(da);
    } else if (da->hasParent() && da->getParentObject() == this) {
        m_adoptedDAs.push_back(da);
    }
    m_daById[daId] = da;
    m_daIdsByName[da->getName()] = daId;
}

bool PyxObject::hasDeviceAbstraction(uint32_t daId) const { return m_daById.count(daId) != 0; }

bool PyxObject::hasDeviceAbstraction(const PyxString& name) const { return m_daIdsByName.count(name) != 0; }

uint32_t PyxObject::findDeviceAbstractionId(const PyxString& name) const
{
    const auto it = m_daIdsByName.find(name);
    if (it == m_daIdsByName.end())
        throw BadDeviceAbstractionException(0, 0, 0);
    return it->second;
}

DeviceAbstraction* PyxObject::findDeviceAbstraction(uint32_t daId) const
{
    const auto it = m_daById.find(daId);
    if (it == m_daById.end())
        throw BadDeviceAbstractionException(daId, 0, 0);
    return it->second;
}

DeviceAbstraction* PyxObject::findDeviceAbstraction(const PyxString& name) const
{
    return findDeviceAbstraction(findDeviceAbstractionId(name));
}

DeviceAbstraction* PyxObject::findDeviceAbstraction(uint32_t daId, uint32_t requiredType) const
{
    DeviceAbstraction* da = findDeviceAbstraction(daId);
    if (da->getType() != requiredType)
        throw BadDeviceAbstractionException(daId, requiredType, da->getType());
    return da;
}

void PyxObject::getDeviceAbstractionIds(std::vector<uint32_t>& ids) const
{
    ids.clear();
    for (const auto& entry : m_daById)
        ids.push_back(entry.first);
}

void PyxObject::initDeviceAbstractions(bool recursive)
{
    for (const auto& entry : m_daById) {
        DeviceAbstraction* da = entry.second;
        if (da->hasParent() && da->getParentObject() == this)
            da->init();
    }
    if (!recursive)
        return;
    for (PyxObject* child : getChildObjects())
        child->initDeviceAbstractions(true);
}

} // namespace OV2
