#include "objects/Device.h"

#include "addresses/LocalDeviceAbstractionAddress.h"
#include "exceptions/Exceptions.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/PyxInterface.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VDFactory.h"
#include "security/SecurityManager.h"

namespace OV2 {

Device::Device(uint32_t deviceId, uint16_t nodeAddress, uint16_t nodeVDClassId, const PyxString& name)
    : m_deviceId(deviceId), m_name(name), m_deviceAbstractionFactory(&m_ownFactory)
{
    m_node = new Node(nodeAddress, nodeVDClassId);
    m_node->setDevice(this);
    m_pyxInterface = new PyxInterface(this);
}

Device::~Device()
{
    delete m_pyxInterface;
    m_pyxInterface = nullptr;
    delete m_node;
    m_node = nullptr;
    for (auto& entry : m_deviceAbstractions)
        delete entry.second;
    m_deviceAbstractions.clear();
}

void Device::onSvChange(VD&, PyxObject&, SVBase&, bool, const GlobalAddress&) {}

void Device::onAttributeChange(VD&, PyxObject&, uint16_t, AttributeBase&, const GlobalAddress&) {}

void Device::onSvAttributeChange(VD&, PyxObject&, SVBase&, uint16_t, const GlobalAddress&) {}

void Device::onParameterChange(VD&, PyxObject&, uint32_t, uint32_t, const DAParameterIndex&, DAParameterBase&) {}

void Device::onPortChange(VD&, PyxObject&, PyxObjectPort&, const GlobalAddress&) {}

void Device::onVenueTableChange() {}

PyxObject* Device::createProcessingObject(uint16_t classId)
{
    return PyxObjectFactory::createProcessingObject(m_useDumbPOs ? 0 : classId);
}

VD* Device::createVD(uint16_t classId) { return VDFactory::createVD(m_useDumbPOs ? 0 : classId); }

DeviceAbstractionFactory* Device::getDeviceAbstractionFactory() const
{
    if (m_deviceAbstractionFactory == nullptr)
        throw NoDAFactoryException();
    return m_deviceAbstractionFactory;
}

void Device::setDeviceAbstractions(const DeviceAbstractionMap& map, DeviceAbstractionFactory* factory)
{
    if (&map != &m_deviceAbstractions)
        m_deviceAbstractions = map;
    m_deviceAbstractionFactory = factory;
}

SecurityManager* Device::getSecurityManager() const
{
    if (m_securityManager != nullptr)
        return m_securityManager;
    static SecurityManager defaultManager;
    return &defaultManager;
}

void Device::timerTick(uint32_t elapsedMs) { m_node->timerTick(elapsedMs); }

void Device::releaseDeviceAbstraction(const DeviceAbstraction* da)
{
    for (auto it = m_deviceAbstractions.begin(); it != m_deviceAbstractions.end();) {
        if (it->second == da)
            it = m_deviceAbstractions.erase(it);
        else
            ++it;
    }
}

} // namespace OV2
