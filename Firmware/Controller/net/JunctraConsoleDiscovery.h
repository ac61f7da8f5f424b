#ifndef JUNCTRA_JUNCTRACONSOLEDISCOVERY_H
#define JUNCTRA_JUNCTRACONSOLEDISCOVERY_H

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/ControllerManager.h"
#include "net/ControllerManagerDiscovery.h"
#include "net/NetPath.h"

namespace Junctra {

// Finds model consoles over UDP: queries the console port of every address
// of the end-point list once per period, keeps one record per answering
// address, ages the records and reports new and vanished devices to the
// manager from process().
//
// stop() (and start(), and the destructor) wait for the discovery thread,
// which takes the manager's lock to report: never call them holding that
// lock or the discovery's own mutex.
class JunctraConsoleDiscovery : public ControllerManagerDiscovery {
public:
    static constexpr std::size_t RECEIVE_BUFFER_SIZE = 2000;

    struct Timings {
        std::chrono::milliseconds firstQuery{1000};
        std::chrono::milliseconds period{3000};
    };

    // Queries go to the console port of the host settings.
    explicit JunctraConsoleDiscovery(ControllerManager& manager);
    JunctraConsoleDiscovery(ControllerManager& manager, const Timings& timings);
    JunctraConsoleDiscovery(const JunctraConsoleDiscovery&) = delete;
    JunctraConsoleDiscovery& operator=(const JunctraConsoleDiscovery&) = delete;
    ~JunctraConsoleDiscovery() override;

    // Stops first, then opens a broadcast UDP socket (bound to localAddress
    // unless it is empty) and starts the discovery thread. The socket
    // library's error ("open", "bind", "set_option") when that fails.
    void start(const OV2::PyxString& localAddress) override;
    // Ends the thread, closes the socket and reports every known device gone.
    void stop() override;
    // Reports new records, then removes (and reports gone) the expired ones.
    void process() override;

    // The owner fills the end points while holding the mutex.
    std::recursive_mutex& getMutex() { return mutex; }
    std::vector<boost::asio::ip::address_v4>& getEndPoints() { return endPoints; }
    uint16_t getPort() const { return port; }

private:
    void discoveryThread();
    void startReceive();
    void startTimer(std::chrono::milliseconds delay);
    void handle_timer(const boost::system::error_code& error);
    void handle_udp_receive(const boost::system::error_code& error, std::size_t bytes);
    void sendQueries();
    void closeSocket();

    ControllerManager& manager;
    const Timings timings;
    boost::asio::io_context ioService;
    boost::asio::steady_timer timer;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::unique_ptr<boost::asio::ip::udp::socket> socket;
    uint16_t port;
    std::array<char, RECEIVE_BUFFER_SIZE> receiveBuffer{};
    boost::asio::ip::udp::endpoint sender;
    // A receive that failed waits for the next period before it is retried.
    bool receivePaused = false;
    std::recursive_mutex mutex;
    std::map<NetPath, DiscoveredDeviceInfo> newDevices;
    std::map<NetPath, DiscoveredDeviceInfo> knownDevices;
    std::vector<boost::asio::ip::address_v4> endPoints;
};

} // namespace Junctra

#endif
