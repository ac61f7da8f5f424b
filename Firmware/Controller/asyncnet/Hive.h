#ifndef ASYNCNET_HIVE_H
#define ASYNCNET_HIVE_H

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <memory>

// Owns the I/O service that runs every completion of the acceptors and
// connections made on it. Running from construction; Stop drains it, Reset
// makes it usable again.
class Hive : public std::enable_shared_from_this<Hive> {
public:
    Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;
    virtual ~Hive();

    boost::asio::io_context& GetService() { return service; }
    bool HasStopped();
    // Runs the service on the calling thread until it is out of work or
    // stopped. What a handler throws passes to the caller.
    void Run();
    // Runs the handlers that are ready now.
    void Poll();
    // Marks the hive stopped, then runs the service on the calling thread
    // until every acceptor and connection has noticed (at its next tick) and
    // closed. Returns at once when stopped already.
    void Stop();
    // Running again, with new work, after Stop.
    void Reset();

private:
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

    boost::asio::io_context service;
    std::unique_ptr<WorkGuard> work;
    std::atomic<uint32_t> stopped{0};
};

#endif
