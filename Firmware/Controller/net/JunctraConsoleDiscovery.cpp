#include "net/JunctraConsoleDiscovery.h"

#include <boost/asio/post.hpp>
#include <csignal>
#include <exception>
#include <string>

#include "net/DiscoveryAnswer.h"
#include "objects/ObjectOutput.h"
#include "settings/HostSettings.h"
#include "threads/ThreadName.h"

namespace Junctra {

using boost::asio::ip::udp;

namespace {

void report(const std::string& text) noexcept
{
    try {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, "Console discovery: " + text);
    } catch (...) {
        // Nothing is left to report with.
    }
}

} // namespace

JunctraConsoleDiscovery::JunctraConsoleDiscovery(ControllerManager& owner)
    : JunctraConsoleDiscovery(owner, Timings())
{
}

JunctraConsoleDiscovery::JunctraConsoleDiscovery(ControllerManager& owner, const Timings& givenTimings)
    : manager(owner), timings(givenTimings), timer(ioService),
      port(static_cast<uint16_t>(Platform::consolePort()))
{
    std::signal(SIGPIPE, SIG_IGN);
}

JunctraConsoleDiscovery::~JunctraConsoleDiscovery()
{
    try {
        stop();
    } catch (const std::exception& error) {
        report(error.what());
    }
}

void JunctraConsoleDiscovery::start(const OV2::PyxString& localAddress)
{
    stop();
    stopping = false;
    receivePaused = false;
    auto opened = std::make_unique<udp::socket>(ioService);
    opened->open(udp::v4());
    if (!localAddress.empty())
        opened->bind(udp::endpoint(boost::asio::ip::make_address(localAddress), 0));
    opened->set_option(boost::asio::socket_base::broadcast(true));
    socket = std::move(opened);
    ioService.restart();
    try {
        thread = std::thread(&JunctraConsoleDiscovery::discoveryThread, this);
    } catch (...) {
        closeSocket();
        socket.reset();
        throw;
    }
}

void JunctraConsoleDiscovery::discoveryThread()
{
    Platform::nameThread("node-discovery");
    startTimer(timings.firstQuery);
    startReceive();
    // A failing handler is reported and the service goes on: the next period
    // queries again.
    for (;;) {
        try {
            ioService.run();
            return;
        } catch (const std::exception& error) {
            report(error.what());
        } catch (...) {
            report("unknown exception");
        }
    }
}

void JunctraConsoleDiscovery::startTimer(std::chrono::milliseconds delay)
{
    timer.expires_after(delay);
    timer.async_wait([this](const boost::system::error_code& error) { handle_timer(error); });
}

void JunctraConsoleDiscovery::startReceive()
{
    socket->async_receive_from(
        boost::asio::buffer(receiveBuffer), sender,
        [this](const boost::system::error_code& error, std::size_t bytes) { handle_udp_receive(error, bytes); });
}

void JunctraConsoleDiscovery::handle_timer(const boost::system::error_code& error)
{
    if (stopping || error == boost::asio::error::operation_aborted)
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        for (auto& known : knownDevices)
            if (known.second.timeToLive != 0)
                --known.second.timeToLive;
    }
    sendQueries();
    if (receivePaused) {
        receivePaused = false;
        startReceive();
    }
    startTimer(timings.period);
}

void JunctraConsoleDiscovery::sendQueries()
{
    std::vector<boost::asio::ip::address_v4> targets;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        targets = endPoints;
    }
    const std::string& query = discoveryQueryText();
    for (const auto& address : targets) {
        boost::system::error_code error;
        socket->send_to(boost::asio::buffer(query), udp::endpoint(address, port), 0, error);
        if (error)
            report("query to " + address.to_string() + " failed: " + error.message());
    }
}

void JunctraConsoleDiscovery::handle_udp_receive(const boost::system::error_code& error, std::size_t bytes)
{
    if (stopping || error == boost::asio::error::operation_aborted)
        return;
    if (bytes != 0) {
        DiscoveredDeviceInfo record = parseDiscoveryAnswer(receiveBuffer.data(), bytes);
        NetPath key(NetPath::NP_CONSOLE);
        key.setNode(sender.address().to_string());
        {
            std::lock_guard<std::recursive_mutex> guard(mutex);
            const auto known = knownDevices.find(key);
            if (known != knownDevices.end() && known->second.className == record.className &&
                known->second.instanceName == record.instanceName &&
                known->second.softwareVersion == record.softwareVersion)
                known->second = record;
            else
                newDevices[key] = record;
        }
        // Outside the discovery's mutex: the callback takes the manager's.
        try {
            if (!stopping && manager.processCallback)
                manager.processCallback();
        } catch (const std::exception& failure) {
            report(failure.what());
        } catch (...) {
            report("unknown exception");
        }
    }
    if (error) {
        // A lasting error must not spin: the next period receives again.
        report("receive failed: " + error.message());
        receivePaused = true;
        return;
    }
    startReceive();
}

void JunctraConsoleDiscovery::process()
{
    // The manager's lock first, as on every other path.
    std::lock_guard<std::recursive_mutex> managerGuard(manager.getMutex());
    std::lock_guard<std::recursive_mutex> guard(mutex);
    for (const auto& fresh : newDevices) {
        knownDevices[fresh.first] = fresh.second;
        manager.deviceDiscoved(fresh.first, fresh.second);
    }
    newDevices.clear();
    for (auto known = knownDevices.begin(); known != knownDevices.end();) {
        if (known->second.timeToLive == 0) {
            manager.deviceHasGone(known->first);
            known = knownDevices.erase(known);
        } else {
            ++known;
        }
    }
}

void JunctraConsoleDiscovery::closeSocket()
{
    if (socket && socket->is_open()) {
        boost::system::error_code error;
        socket->close(error);
        if (error)
            report("close failed: " + error.message());
    }
}

void JunctraConsoleDiscovery::stop()
{
    stopping = true;
    if (thread.joinable()) {
        // The socket and timer belong to the discovery thread while it runs.
        boost::asio::post(ioService, [this] {
            timer.cancel();
            closeSocket();
        });
        thread.join();
    }
    // Handlers a thread left behind find the stopping mark and return.
    ioService.restart();
    try {
        ioService.poll();
    } catch (const std::exception& error) {
        report(error.what());
    }
    timer.cancel();
    closeSocket();
    socket.reset();
    ioService.restart();

    std::map<NetPath, DiscoveredDeviceInfo> gone;
    {
        std::lock_guard<std::recursive_mutex> managerGuard(manager.getMutex());
        std::lock_guard<std::recursive_mutex> guard(mutex);
        gone.swap(knownDevices);
        newDevices.clear();
    }
    for (const auto& device : gone)
        manager.deviceHasGone(device.first);
}

} // namespace Junctra
