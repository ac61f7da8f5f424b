#include "security/SecurityManager.h"

#include "addresses/Session.h"
#include "exceptions/Exceptions.h"

namespace OV2 {

const char* const SecurityManager::DEFAULT_ADMIN_NAME = "admin";
const char* const SecurityManager::DEFAULT_ADMIN_PASSWORD = "";

SecurityManager::SecurityManager() : SecurityManager(DEFAULT_ADMIN_NAME, DEFAULT_ADMIN_PASSWORD) {}

SecurityManager::SecurityManager(const PyxString& builtInUserName, const PyxString& builtInUserPassword)
{
    m_users[ADMIN_USER] = User(builtInUserName, builtInUserPassword, User::UNLIMITED_SESSIONS);
}

User& SecurityManager::findUser(uint16_t id)
{
    const auto it = m_users.find(id);
    if (it == m_users.end())
        throw UserNotFoundException();
    return it->second;
}

uint16_t SecurityManager::findUser(const PyxString& name) const
{
    for (const auto& entry : m_users) {
        if (entry.second.getName() == name)
            return entry.first;
    }
    throw UserNotFoundException(name);
}

Session SecurityManager::login(const PyxString& name, const PyxString& password)
{
    const uint16_t id = findUser(name);
    User& user = findUser(id);
    if (!user.login(password))
        return Session(0);
    return Session(id);
}

void SecurityManager::logout(const Session& session)
{
    const uint16_t id = session.getSessionNumber();
    if (id == 0 || id == ADMIN_USER)
        return;
    findUser(id).logout();
}

void SecurityManager::addUser(const User& user)
{
    if (m_highestIssued == 0xFFFF)
        throw OV2Exception("No free user id");
    ++m_highestIssued;
    m_users[m_highestIssued] = user;
}

void SecurityManager::deleteUser(uint16_t id)
{
    if (id == ADMIN_USER)
        return;
    m_users.erase(id);
}

} // namespace OV2
