#ifndef JUNCTRA_CONTROLLERMANAGER_H
#define JUNCTRA_CONTROLLERMANAGER_H

#include <boost/asio/io_context.hpp>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/ConsoleDeviceTimings.h"
#include "net/ControllerManagerDiscovery.h"
#include "net/DeviceInfo.h"
#include "net/GuiSV.h"
#include "net/NetPath.h"

namespace Junctra {

// Root of the controller's console client: one device per model host (keyed
// by a node-only path), the lock the whole client shares, the trace hook and
// the discovery hooks.
//
// stop(), reset(), start() and removeDiscovery() wait for the devices' and
// discoveries' threads, and those threads take the client's lock to deliver
// reports: never call them with that lock (the state mutex) held.
class ControllerManager {
public:
    // The TCP service of the model console ("19272" on the unit).
    static std::string consoleService();

    // Ignores SIGPIPE for the process; uses the given mutex, or its own.
    explicit ControllerManager(std::recursive_mutex* mutex);
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;
    virtual ~ControllerManager();

    // OV2::OV2Exception "Unknown protocol" for a path of another protocol.
    std::shared_ptr<GuiSV> getSV(const NetPath& path, unsigned flags, OV2::PyxDataType type);
    void connectDevice(const NetPath& path);
    bool isConnected(const NetPath& path);
    int getDeviceStatus(const NetPath& path);
    void resubscribeAll(const NetPath& path);
    void setUserAndPassword(const NetPath& path, const OV2::PyxString& user, const OV2::PyxString& password);
    virtual void process();
    void start(const OV2::PyxString& localAddress);
    void stop();
    void reset();

    void addDiscovery(ControllerManagerDiscovery* discovery);
    void removeDiscovery(ControllerManagerDiscovery* discovery);
    // What a discovery reports (virtual, so an owner can watch the reports).
    virtual void deviceDiscoved(const NetPath& path, const DiscoveredDeviceInfo& info);
    virtual void deviceHasGone(const NetPath& path);
    void getDiscoveredDevices(std::map<NetPath, DiscoveredDeviceInfo>& out);

    std::recursive_mutex& getMutex() { return *mutex; }
    // Timings of the devices created from now on (tests shorten them).
    void setDeviceTimings(const ConsoleDeviceTimings& timings);
    ConsoleDeviceTimings getDeviceTimings();

    static void defaultTrace(const std::string& text);

    std::function<void(const std::string&)> trace;
    std::function<void()> processCallback;

private:
    std::shared_ptr<DeviceInfo>& findOrCreate(const NetPath& key);
    DeviceInfo* find(const NetPath& key);
    // The devices in key order, copied under the lock.
    std::vector<std::shared_ptr<DeviceInfo>> deviceList();
    std::vector<std::shared_ptr<ControllerManagerDiscovery>> discoveryList();

    boost::asio::io_context ioService;
    std::map<NetPath, std::shared_ptr<DeviceInfo>> devices;
    std::recursive_mutex* mutex;
    std::recursive_mutex ownMutex;
    std::vector<std::shared_ptr<ControllerManagerDiscovery>> discoveries;
    std::map<NetPath, DiscoveredDeviceInfo> discovered;
    ConsoleDeviceTimings deviceTimings;
};

} // namespace Junctra

#endif
