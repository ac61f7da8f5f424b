#ifndef ASYNCNET_ACCEPTOR_H
#define ASYNCNET_ACCEPTOR_H

#include <atomic>
#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "asyncnet/Connection.h"
#include "asyncnet/Hive.h"

// Listens on a port and accepts one connection per Accept. Completions run
// on the acceptor's strand (an accept's on the connection's); the first
// failure closes the acceptor and calls OnError once. Always owned through a
// shared pointer. The socket and the timer are used under a lock of their
// own, as Listen runs on the caller's thread while the strand may start an
// accept, and an accept's completion uses them on the connection's strand.
class Acceptor : public std::enable_shared_from_this<Acceptor> {
public:
    explicit Acceptor(std::shared_ptr<Hive> hive);
    Acceptor(const Acceptor&) = delete;
    Acceptor& operator=(const Acceptor&) = delete;
    virtual ~Acceptor();

    std::shared_ptr<Hive> GetHive() { return hive; }
    boost::asio::ip::tcp::acceptor& GetAcceptor() { return acceptor; }
    int GetTimerInterval() const { return timerInterval; }
    void SetTimerInterval(int milliseconds) { timerInterval = milliseconds; }
    bool HasError();

    // "any" listens on every IPv4 interface; other hosts are resolved.
    // Synchronous, on the caller's thread; errors name the step ("resolve",
    // "open", "set_option", "bind", "listen"). Address re-use is on, which
    // still refuses a port another socket listens on.
    void Listen(const std::string& host, const unsigned short& port);
    void Accept(std::shared_ptr<Connection> connection);
    // Fails the acceptor with connection_reset.
    void Stop();

protected:
    // True lets the connection's own OnAccept run.
    virtual bool OnAccept(std::shared_ptr<Connection> connection, const std::string& host, uint16_t port) = 0;
    virtual void OnTimer(const boost::posix_time::time_duration& delta) = 0;
    virtual void OnError(const boost::system::error_code& error) = 0;

private:
    bool healthy(const boost::system::error_code& error);
    void DispatchAccept(std::shared_ptr<Connection> connection);
    void HandleAccept(const boost::system::error_code& error, std::shared_ptr<Connection> connection);
    void StartTimer();
    void HandleTimer(const boost::system::error_code& error);
    void StartError(const boost::system::error_code& error);

    std::shared_ptr<Hive> hive;
    std::mutex acceptorLock;
    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::io_context::strand strand;
    boost::asio::deadline_timer timer;
    boost::posix_time::ptime lastTime;
    std::atomic<int> timerInterval{1000};
    std::atomic<uint32_t> errorState{0};
};

#endif
