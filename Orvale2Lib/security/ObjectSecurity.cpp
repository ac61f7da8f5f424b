#include "security/ObjectSecurity.h"

#include "exceptions/Exceptions.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"

namespace OV2 {

namespace {
// User ids are 16-bit, so a mask table never needs more entries than this.
constexpr uint32_t MAX_USER_MASKS = 0x10000;
// Stream sizes: a user mask is a ULong; an SV mask its SV, its user and the mask.
constexpr uint32_t USER_MASK_BYTES = 4;
constexpr uint32_t SV_MASK_BYTES = 8;
} // namespace

ObjectSecurity::ObjectSecurity() : m_userMasks{0u, 0xFFFFFFFFu} {}

uint32_t ObjectSecurity::objectMask(uint16_t user) const { return user < m_userMasks.size() ? m_userMasks[user] : 0u; }

void ObjectSecurity::growTo(uint16_t user)
{
    if (user >= m_userMasks.size())
        m_userMasks.resize(static_cast<size_t>(user) + 1, 0u);
}

uint32_t ObjectSecurity::getUserPermissions(uint16_t user, uint32_t wanted) const { return wanted & objectMask(user); }

uint32_t ObjectSecurity::getSVUserPermissions(uint16_t user, uint16_t sv, uint32_t wanted) const
{
    if (m_cacheValid && m_cacheUser == user && m_cacheSv == sv)
        return wanted & m_cacheMask;
    const uint32_t object = objectMask(user);
    if ((wanted & object) == wanted)
        return wanted;
    const auto it = m_svMasks.find(SVUser(sv, user));
    const uint32_t combined = object | (it != m_svMasks.end() ? it->second : 0u);
    m_cacheUser = user;
    m_cacheSv = sv;
    m_cacheMask = combined;
    m_cacheValid = true;
    return wanted & combined;
}

void ObjectSecurity::setUserPermissions(uint16_t user, uint32_t mask)
{
    growTo(user);
    m_userMasks[user] = mask;
    invalidateCache();
}

void ObjectSecurity::modifyUserPermissions(uint16_t user, uint32_t add, uint32_t remove)
{
    growTo(user);
    m_userMasks[user] = (m_userMasks[user] | add) & ~remove;
    invalidateCache();
}

void ObjectSecurity::setSVUserPermissions(uint16_t user, uint16_t sv, uint32_t mask)
{
    m_svMasks[SVUser(sv, user)] = mask;
    invalidateCache();
}

void ObjectSecurity::modifySVUserPermissions(uint16_t user, uint16_t sv, uint32_t add, uint32_t remove)
{
    uint32_t& mask = m_svMasks[SVUser(sv, user)];
    mask = (mask | add) & ~remove;
    invalidateCache();
}

void ObjectSecurity::deleteUser(uint16_t user)
{
    if (user < m_userMasks.size())
        m_userMasks[user] = 0u;
    for (auto it = m_svMasks.begin(); it != m_svMasks.end();) {
        if (it->first.userId == user)
            it = m_svMasks.erase(it);
        else
            ++it;
    }
    invalidateCache();
}

void ObjectSecurity::serialize(PyxStream& stream) const
{
    stream.writePyxULong(static_cast<uint32_t>(m_userMasks.size()));
    for (uint32_t mask : m_userMasks)
        stream.writePyxULong(mask);
    stream.writePyxULong(static_cast<uint32_t>(m_svMasks.size()));
    for (const auto& entry : m_svMasks) {
        entry.first.serialize(stream);
        stream.writePyxULong(entry.second);
    }
}

void ObjectSecurity::deserialize(PyxStream& stream)
{
    // Counts come from outside: each is held to the bytes that remain before
    // anything is read, the masks are read one at a time (nothing is reserved
    // from a count), and a mask table larger than the user id range is
    // refused.
    const uint32_t userCount = stream.readPyxULong();
    if (userCount > MAX_USER_MASKS)
        throw PyxStreamReadException();
    containers::checkCount(stream, userCount, USER_MASK_BYTES);
    std::vector<uint32_t> masks;
    for (uint32_t i = 0; i < userCount; ++i)
        masks.push_back(stream.readPyxULong());
    std::map<SVUser, uint32_t> svMasks;
    const uint32_t svCount = stream.readPyxULong();
    containers::checkCount(stream, svCount, SV_MASK_BYTES);
    for (uint32_t i = 0; i < svCount; ++i) {
        SVUser key;
        key.deserialize(stream);
        svMasks[key] = stream.readPyxULong();
    }
    m_userMasks.swap(masks);
    m_svMasks.swap(svMasks);
    invalidateCache();
}

} // namespace OV2
