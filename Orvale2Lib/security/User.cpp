#include "security/User.h"

namespace OV2 {

User::User(const PyxString& name, const PyxString& password, uint32_t sessionLimit)
    : m_name(name), m_password(password), m_sessionLimit(sessionLimit)
{
}

bool User::login(const PyxString& password)
{
    if (password != m_password || m_sessionsInUse >= m_sessionLimit)
        return false;
    ++m_sessionsInUse;
    return true;
}

void User::logout()
{
    if (m_sessionsInUse > 0)
        --m_sessionsInUse;
}

} // namespace OV2
