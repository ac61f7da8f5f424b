#include "net/DeviceInfo.h"

#include "net/ControllerManager.h"

namespace Junctra {

void DeviceInfo::setUserAndPassword(const OV2::PyxString& newUser, const OV2::PyxString& newPassword)
{
    std::lock_guard<std::recursive_mutex> guard(manager->getMutex());
    user = newUser;
    password = newPassword;
}

void DeviceInfo::getUserAndPassword(OV2::PyxString& userOut, OV2::PyxString& passwordOut)
{
    std::lock_guard<std::recursive_mutex> guard(manager->getMutex());
    userOut = user;
    passwordOut = password;
}

} // namespace Junctra
