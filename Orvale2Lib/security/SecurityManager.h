#ifndef OV2_SECURITYMANAGER_H
#define OV2_SECURITYMANAGER_H

#include <cstdint>
#include <map>

#include "security/User.h"
#include "text/PyxString.h"

namespace OV2 {

class Session;

// The built-in user's id; its default object mask is all bits.
constexpr uint16_t ADMIN_USER = 1;

// The table of users: logs users in and out and hands out sessions (the id
// of the logged-in user; 0 for none). The built-in user is always present.
class SecurityManager {
public:
    // Default values of the built-in user's two settings, its name and its
    // password. The model's node replaces the password from its state
    // variable at start-up.
    static const char* const DEFAULT_ADMIN_NAME;
    static const char* const DEFAULT_ADMIN_PASSWORD;

    // The built-in user with the default settings.
    SecurityManager();
    // The built-in user with the name and password the configuration gives.
    SecurityManager(const PyxString& builtInUserName, const PyxString& builtInUserPassword);
    SecurityManager(const SecurityManager&) = delete;
    SecurityManager& operator=(const SecurityManager&) = delete;

    // The stored user itself; UserNotFoundException "User not found".
    User& findUser(uint16_t id);
    // First user, in id order, with exactly that name; UserNotFoundException
    // "User not found : " and the name.
    uint16_t findUser(const PyxString& name) const;

    Session login(const PyxString& name, const PyxString& password);
    void logout(const Session& session);

    // Stores a copy under a new id. Ids are never reused, so masks left in
    // object securities by a deleted user never pass to a new one.
    void addUser(const User& user);
    // Removes the user; the built-in user and unknown ids are left alone.
    void deleteUser(uint16_t id);

private:
    std::map<uint16_t, User> m_users;
    uint16_t m_highestIssued = ADMIN_USER;
};

} // namespace OV2

#endif
