#include "net/ControllerManager.h"

#include <algorithm>
#include <csignal>

#include "exceptions/OV2Exception.h"
#include "net/JunctraConsoleDevice.h"
#include "settings/HostSettings.h"

namespace Junctra {

namespace {

NetPath nodeKey(const NetPath& path)
{
    NetPath key(NetPath::NP_CONSOLE);
    OV2::PyxString node;
    path.getNode(node);
    key.setNode(node);
    return key;
}

} // namespace

std::string ControllerManager::consoleService() { return std::to_string(Platform::consolePort()); }

ControllerManager::ControllerManager(std::recursive_mutex* givenMutex)
    : trace(&ControllerManager::defaultTrace), mutex(givenMutex != nullptr ? givenMutex : &ownMutex)
{
    // A write to a peer that has gone must fail as an error, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    processCallback = [this] { process(); };
}

ControllerManager::~ControllerManager()
{
    reset();
    discovered.clear();
    discoveries.clear();
}

void ControllerManager::defaultTrace(const std::string&) {}

std::shared_ptr<DeviceInfo>& ControllerManager::findOrCreate(const NetPath& key)
{
    std::shared_ptr<DeviceInfo>& device = devices[key];
    if (!device) {
        device = std::make_shared<JunctraConsoleDevice>(this, ioService, key, consoleService(), deviceTimings);
        device->start();
    }
    return device;
}

DeviceInfo* ControllerManager::find(const NetPath& key)
{
    const auto found = devices.find(key);
    return found == devices.end() ? nullptr : found->second.get();
}

std::shared_ptr<GuiSV> ControllerManager::getSV(const NetPath& path, unsigned flags, OV2::PyxDataType type)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    if (path.protocol() != NetPath::NP_CONSOLE)
        throw OV2::OV2Exception("Unknown protocol");
    std::shared_ptr<DeviceInfo>& device = findOrCreate(nodeKey(path));
    return device->getSV(device, path, flags, type);
}

void ControllerManager::connectDevice(const NetPath& path)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    if (path.protocol() == NetPath::NP_CONSOLE)
        findOrCreate(path);
}

bool ControllerManager::isConnected(const NetPath& path)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    DeviceInfo* device = find(path);
    return device != nullptr && device->isConnected();
}

int ControllerManager::getDeviceStatus(const NetPath& path)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    DeviceInfo* device = find(path);
    return device != nullptr ? device->getStatus() : JunctraConsoleDevice::STATUS_NOT_CONNECTED;
}

void ControllerManager::resubscribeAll(const NetPath& path)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    if (DeviceInfo* device = find(path))
        device->resubscribeAll();
}

void ControllerManager::setUserAndPassword(const NetPath& path, const OV2::PyxString& user,
                                           const OV2::PyxString& password)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    if (DeviceInfo* device = find(path))
        device->setUserAndPassword(user, password);
}

void ControllerManager::process()
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    // Copies, so a callback that creates a device or a discovery does not
    // invalidate the walk.
    for (const auto& device : deviceList())
        device->process();
    const auto services = discoveries;
    for (const auto& discovery : services)
        discovery->process();
}

std::vector<std::shared_ptr<DeviceInfo>> ControllerManager::deviceList()
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    std::vector<std::shared_ptr<DeviceInfo>> list;
    for (const auto& entry : devices)
        list.push_back(entry.second);
    return list;
}

std::vector<std::shared_ptr<ControllerManagerDiscovery>> ControllerManager::discoveryList()
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    return discoveries;
}

void ControllerManager::start(const OV2::PyxString& localAddress)
{
    // A discovery's start stops it first and waits for its thread, which
    // takes the lock to report: the list is copied under the lock, the
    // discoveries are started outside it.
    for (const auto& discovery : discoveryList())
        discovery->start(localAddress);
}

void ControllerManager::stop()
{
    // The device threads take the lock to deliver reports; the list is
    // copied under it, the waits happen outside it.
    for (const auto& device : deviceList())
        device->stop();
    for (const auto& discovery : discoveryList())
        discovery->stop();
}

void ControllerManager::reset()
{
    stop();
    std::map<NetPath, std::shared_ptr<DeviceInfo>> gone;
    {
        std::lock_guard<std::recursive_mutex> guard(*mutex);
        gone.swap(devices);
    }
}

void ControllerManager::addDiscovery(ControllerManagerDiscovery* discovery)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    const auto found = std::find_if(discoveries.begin(), discoveries.end(),
                                    [discovery](const auto& held) { return held.get() == discovery; });
    if (found != discoveries.end()) {
        std::shared_ptr<ControllerManagerDiscovery> held = *found;
        discoveries.erase(found);
        discoveries.push_back(held);
        return;
    }
    discoveries.emplace_back(discovery);
}

void ControllerManager::removeDiscovery(ControllerManagerDiscovery* discovery)
{
    // The last reference is dropped after the lock is released: freeing a
    // discovery waits for its thread, which may be waiting for the lock.
    std::shared_ptr<ControllerManagerDiscovery> removed;
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    const auto found = std::find_if(discoveries.begin(), discoveries.end(),
                                    [discovery](const auto& held) { return held.get() == discovery; });
    if (found != discoveries.end()) {
        removed = *found;
        discoveries.erase(found);
    }
}

void ControllerManager::deviceDiscoved(const NetPath& path, const DiscoveredDeviceInfo& info)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    discovered.emplace(path, info);
}

void ControllerManager::deviceHasGone(const NetPath& path)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    discovered.erase(path);
}

void ControllerManager::getDiscoveredDevices(std::map<NetPath, DiscoveredDeviceInfo>& out)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    out = discovered;
}

void ControllerManager::setDeviceTimings(const ConsoleDeviceTimings& timings)
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    deviceTimings = timings;
}

ConsoleDeviceTimings ControllerManager::getDeviceTimings()
{
    std::lock_guard<std::recursive_mutex> guard(*mutex);
    return deviceTimings;
}

} // namespace Junctra
