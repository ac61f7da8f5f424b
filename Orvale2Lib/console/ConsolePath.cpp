#include "console/ConsolePath.h"

namespace OV2 {

ConsolePath::ConsolePath() = default;

ConsolePath::~ConsolePath() = default;

void ConsolePath::truncate(size_t count)
{
    if (count < m_path.size())
        m_path.resize(count);
}

void ConsolePath::addDevices()
{
    m_devices.init(nullptr, m_console, 0);
    m_path.push_back(&m_devices);
}

void ConsolePath::addVDs(uint32_t deviceId)
{
    m_vds.init(nullptr, m_console, deviceId);
    m_path.push_back(&m_vds);
}

void ConsolePath::addVDs(uint32_t deviceId, const PyxString& name)
{
    // A named device hangs below the devices root.
    m_vds.init(name, &m_devices, m_console, deviceId);
    m_path.push_back(&m_vds);
}

void ConsolePath::addVD(uint32_t deviceId, const LocalObjectAddress& address, const PyxString& name)
{
    // A VD keeps its number and class for as long as the design is loaded:
    // it is never checked for them.
    m_vd.init(address, name, 0, last(), m_console, deviceId);
    m_path.push_back(&m_vd);
}

void ConsolePath::addObject(uint32_t deviceId, const LocalObjectAddress& address, const PyxString& name,
                            uint16_t classId)
{
    while (m_objects.size() < m_path.size())
        m_objects.push_back(std::make_unique<ObjectPathElement>());
    ObjectPathElement& element = *m_objects[m_path.size() - 1];
    element.init(address, name, classId, last(), m_console, deviceId);
    m_path.push_back(&element);
}

void ConsolePath::addSVs(uint32_t deviceId, const LocalObjectAddress& address)
{
    m_svs.init(address, last(), m_console, deviceId);
    m_path.push_back(&m_svs);
}

void ConsolePath::addAllSVs(uint32_t deviceId, const LocalObjectAddress& address)
{
    m_allSvs.init(address, last(), m_console, deviceId);
    m_path.push_back(&m_allSvs);
}

void ConsolePath::addATs(uint32_t deviceId, const LocalObjectAddress& address)
{
    m_ats.init(address, last(), m_console, deviceId);
    m_path.push_back(&m_ats);
}

void ConsolePath::addAttribute(uint32_t deviceId, const LocalAttributeAddress& address)
{
    m_attribute.init(address, last(), m_console, deviceId);
    m_path.push_back(&m_attribute);
}

void ConsolePath::addAttribute(uint32_t deviceId, const LocalAttributeAddress& address, const PyxString& name)
{
    m_attribute.init(address, name, last(), m_console, deviceId);
    m_path.push_back(&m_attribute);
}

void ConsolePath::addSV(uint32_t deviceId, const LocalSVAddress& address, const PyxString& name)
{
    m_sv.init(address, name, last(), m_console, deviceId);
    m_path.push_back(&m_sv);
}

void ConsolePath::addSVValue(uint32_t deviceId, const LocalSVAddress& address, SvValueType type)
{
    m_svValue.init(address, type, last(), m_console, deviceId);
    m_path.push_back(&m_svValue);
}

void ConsolePath::addSVAttributes(uint32_t deviceId, const LocalSVAddress& address)
{
    m_svAttributes.init(address, last(), m_console, deviceId);
    m_path.push_back(&m_svAttributes);
}

void ConsolePath::addSVAttribute(uint32_t deviceId, const LocalSVAddress& address, const PyxString& attributeName)
{
    m_svAttribute.init(address, attributeName, last(), m_console, deviceId);
    m_path.push_back(&m_svAttribute);
}

void ConsolePath::addEnums(uint32_t deviceId, const LocalSVAddress& address)
{
    m_enums.init(address, last(), m_console, deviceId);
    m_path.push_back(&m_enums);
}

} // namespace OV2
