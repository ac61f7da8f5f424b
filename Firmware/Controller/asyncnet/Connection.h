#ifndef ASYNCNET_CONNECTION_H
#define ASYNCNET_CONNECTION_H

#include <atomic>
#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "asyncnet/Hive.h"

class Acceptor;

// One TCP connection, connected out or accepted, with a send queue, a
// receive queue and a periodic tick. Every completion runs on the
// connection's strand and reaches the subclass through the hooks; the first
// failure closes the connection and calls OnError once. Always owned through
// a shared pointer: every step in flight holds one.
class Connection : public std::enable_shared_from_this<Connection> {
    friend class Acceptor;

public:
    // Bytes queued for sending beyond which the connection fails (with
    // no_buffer_space), so a peer that stops reading cannot exhaust memory.
    static constexpr std::size_t kMaxPendingSendBytes = 4 * 1024 * 1024;

    explicit Connection(std::shared_ptr<Hive> hive);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    virtual ~Connection();

    std::shared_ptr<Hive> GetHive() { return hive; }
    boost::asio::ip::tcp::socket& GetSocket() { return socket; }
    boost::asio::io_context::strand& GetStrand() { return strand; }
    int GetReceiveBufferSize() const { return receiveBufferSize; }
    void SetReceiveBufferSize(int size) { receiveBufferSize = size; }
    int GetTimerInterval() const { return timerInterval; }
    void SetTimerInterval(int milliseconds) { timerInterval = milliseconds; }
    bool HasError();

    // Binds to a local numeric address ("open", "set_option", "bind" errors;
    // invalid_argument for text that is no address). On the caller's thread.
    void Bind(const std::string& ip, unsigned short port);
    // Resolves on the caller's thread ("resolve"), then connects
    // asynchronously and arms the tick.
    void Connect(const std::string& host, unsigned short port);
    // Queue a copy of the buffer; buffers go out whole, in call order.
    void Send(const std::vector<unsigned char>& buffer);
    // Count below 1: whatever arrives (up to the receive buffer size);
    // otherwise exactly count bytes.
    void Recv(int count = 0);
    // Fails the connection with connection_reset.
    void Disconnect();

protected:
    virtual void OnAccept(const std::string& host, uint16_t port) = 0;
    virtual void OnConnect(const std::string& host, uint16_t port) = 0;
    virtual void OnSend(const std::vector<unsigned char>& buffer) = 0;
    virtual void OnRecv(std::vector<unsigned char>& buffer) = 0;
    virtual void OnTimer(const boost::posix_time::time_duration& delta) = 0;
    virtual void OnError(const boost::system::error_code& error) = 0;

private:
    bool healthy(const boost::system::error_code& error);
    void HandleConnect(const boost::system::error_code& error);
    void DispatchSend(std::vector<unsigned char> buffer);
    void StartSend();
    void HandleSend(const boost::system::error_code& error);
    void DispatchRecv(int count);
    void StartRecv(int count);
    void HandleRecv(const boost::system::error_code& error, std::size_t bytes);
    void StartTimer();
    void DispatchTimer(const boost::system::error_code& error);
    void HandleTimer(const boost::system::error_code& error);
    void StartError(const boost::system::error_code& error);

    std::shared_ptr<Hive> hive;
    boost::asio::ip::tcp::socket socket;
    boost::asio::io_context::strand strand;
    boost::asio::deadline_timer timer;
    boost::posix_time::ptime lastTime;
    std::vector<unsigned char> receiveBuffer;
    std::list<int> pendingRecvs;
    std::list<std::vector<unsigned char>> pendingSends;
    std::size_t pendingSendBytes = 0;
    std::atomic<int> receiveBufferSize{4096};
    std::atomic<int> timerInterval{1000};
    std::atomic<uint32_t> errorState{0};
};

#endif
