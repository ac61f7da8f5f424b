#ifndef OV2_USER_H
#define OV2_USER_H

#include <cstdint>

#include "text/PyxString.h"

namespace OV2 {

// One entry of the security manager's user table: a name, a password and the
// number of sessions that may be logged in at once (0xFFFFFFFF: no limit).
class User {
public:
    static constexpr uint32_t UNLIMITED_SESSIONS = 0xFFFFFFFFu;

    User() = default;
    User(const PyxString& name, const PyxString& password, uint32_t sessionLimit);
    virtual ~User() = default;
    User(const User&) = default;
    User& operator=(const User&) = default;

    // True, and one more session in use, when the password matches exactly
    // and the limit is not reached; otherwise false and nothing changes.
    bool login(const PyxString& password);
    // One session less, never below 0.
    void logout();

    const PyxString& getName() const { return m_name; }
    const PyxString& getPassword() const { return m_password; }
    void setPassword(const PyxString& password) { m_password = password; }
    uint32_t getSessionLimit() const { return m_sessionLimit; }
    uint32_t getSessionsInUse() const { return m_sessionsInUse; }

private:
    PyxString m_name;
    PyxString m_password;
    uint32_t m_sessionLimit = UNLIMITED_SESSIONS;
    uint32_t m_sessionsInUse = 0;
};

} // namespace OV2

#endif
