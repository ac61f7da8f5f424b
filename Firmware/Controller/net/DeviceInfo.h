#ifndef JUNCTRA_DEVICEINFO_H
#define JUNCTRA_DEVICEINFO_H

#include <memory>

#include "net/GuiSV.h"
#include "net/NetPath.h"
#include "text/PyxString.h"
#include "values/PyxDataType.h"

namespace Junctra {

class ControllerManager;

// One device of the controller manager: a model host the client talks to.
class DeviceInfo {
public:
    explicit DeviceInfo(ControllerManager* owner) : manager(owner) {}
    DeviceInfo(const DeviceInfo&) = delete;
    DeviceInfo& operator=(const DeviceInfo&) = delete;
    virtual ~DeviceInfo() = default;

    virtual std::shared_ptr<GuiSV> getSV(std::shared_ptr<DeviceInfo>& self, const NetPath& path, unsigned flags,
                                         OV2::PyxDataType type) = 0;
    virtual void resubscribeAll() = 0;
    virtual void start() = 0;
    // Waits for the device's threads: never call it with the client's lock held.
    virtual void stop() = 0;
    virtual void process() = 0;
    virtual bool isConnected() = 0;
    virtual int getStatus() = 0;
    // Both copied under the manager's lock.
    virtual void setUserAndPassword(const OV2::PyxString& newUser, const OV2::PyxString& newPassword);
    virtual void getUserAndPassword(OV2::PyxString& userOut, OV2::PyxString& passwordOut);

    ControllerManager* getManager() const { return manager; }

protected:
    ControllerManager* manager;
    OV2::PyxString user;
    OV2::PyxString password;
};

} // namespace Junctra

#endif
