#include "asyncnet/Connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

using boost::asio::ip::tcp;

Connection::Connection(std::shared_ptr<Hive> givenHive)
    : hive(std::move(givenHive)), socket(hive->GetService()), strand(hive->GetService()), timer(hive->GetService())
{
}

Connection::~Connection() = default;

bool Connection::HasError()
{
    uint32_t expected = 1;
    return errorState.compare_exchange_strong(expected, 1);
}

bool Connection::healthy(const boost::system::error_code& error)
{
    return !error && !HasError() && !hive->HasStopped();
}

void Connection::Bind(const std::string& ip, unsigned short port)
{
    boost::system::error_code error;
    const boost::asio::ip::address address = boost::asio::ip::make_address(ip, error);
    if (error)
        throw boost::system::system_error(boost::asio::error::invalid_argument, "address");
    const tcp::endpoint endpoint(address, port);
    socket.open(endpoint.protocol(), error);
    if (error)
        throw boost::system::system_error(error, "open");
    socket.set_option(tcp::acceptor::reuse_address(false), error);
    if (error)
        throw boost::system::system_error(error, "set_option");
    socket.bind(endpoint, error);
    if (error)
        throw boost::system::system_error(error, "bind");
}

void Connection::Connect(const std::string& host, unsigned short port)
{
    tcp::resolver resolver(hive->GetService());
    boost::system::error_code error;
    const auto results = resolver.resolve(host, std::to_string(port), error);
    if (error || results.empty())
        throw boost::system::system_error(error ? error : boost::asio::error::host_not_found, "resolve");
    auto self = shared_from_this();
    socket.async_connect(*results.begin(), boost::asio::bind_executor(strand, [self](const boost::system::error_code& e) {
                             self->HandleConnect(e);
                         }));
    StartTimer();
}

void Connection::HandleConnect(const boost::system::error_code& error)
{
    if (!healthy(error) || !socket.is_open()) {
        StartError(error);
        return;
    }
    boost::system::error_code optionError;
    socket.set_option(tcp::no_delay(true), optionError);
    if (optionError)
        throw boost::system::system_error(optionError, "set_option");
    boost::system::error_code endpointError;
    const tcp::endpoint peer = socket.remote_endpoint(endpointError);
    OnConnect(peer.address().to_string(), peer.port());
}

void Connection::Send(const std::vector<unsigned char>& buffer)
{
    auto self = shared_from_this();
    boost::asio::post(strand, [self, copy = buffer]() mutable { self->DispatchSend(std::move(copy)); });
}

void Connection::DispatchSend(std::vector<unsigned char> buffer)
{
    if (HasError())
        return; // a failed connection writes nothing more
    if (pendingSendBytes + buffer.size() > kMaxPendingSendBytes) {
        StartError(boost::asio::error::no_buffer_space);
        return;
    }
    const bool idle = pendingSends.empty();
    pendingSendBytes += buffer.size();
    pendingSends.push_back(std::move(buffer));
    if (idle)
        StartSend();
}

void Connection::StartSend()
{
    if (pendingSends.empty())
        return;
    auto self = shared_from_this();
    boost::asio::async_write(socket, boost::asio::buffer(pendingSends.front()),
                             boost::asio::bind_executor(strand, [self](const boost::system::error_code& error,
                                                                       std::size_t) { self->HandleSend(error); }));
}

void Connection::HandleSend(const boost::system::error_code& error)
{
    if (!healthy(error)) {
        StartError(error);
        return;
    }
    OnSend(pendingSends.front());
    pendingSendBytes -= pendingSends.front().size();
    pendingSends.pop_front();
    StartSend();
}

void Connection::Recv(int count)
{
    auto self = shared_from_this();
    boost::asio::post(strand, [self, count] { self->DispatchRecv(count); });
}

void Connection::DispatchRecv(int count)
{
    const bool idle = pendingRecvs.empty();
    pendingRecvs.push_back(count);
    if (idle)
        StartRecv(count);
}

void Connection::StartRecv(int count)
{
    auto self = shared_from_this();
    auto handler = boost::asio::bind_executor(
        strand, [self](const boost::system::error_code& error, std::size_t bytes) { self->HandleRecv(error, bytes); });
    if (count < 1) {
        receiveBuffer.resize(static_cast<std::size_t>(receiveBufferSize > 0 ? receiveBufferSize.load() : 1));
        socket.async_read_some(boost::asio::buffer(receiveBuffer), handler);
    } else {
        receiveBuffer.resize(static_cast<std::size_t>(count));
        boost::asio::async_read(socket, boost::asio::buffer(receiveBuffer), handler);
    }
}

void Connection::HandleRecv(const boost::system::error_code& error, std::size_t bytes)
{
    if (!healthy(error)) {
        StartError(error);
        return;
    }
    receiveBuffer.resize(bytes);
    OnRecv(receiveBuffer);
    pendingRecvs.pop_front();
    if (!pendingRecvs.empty())
        StartRecv(pendingRecvs.front());
}

void Connection::Disconnect()
{
    auto self = shared_from_this();
    boost::asio::post(strand, [self] { self->HandleTimer(boost::asio::error::connection_reset); });
}

void Connection::StartTimer()
{
    lastTime = boost::posix_time::microsec_clock::local_time();
    timer.expires_from_now(boost::posix_time::milliseconds(timerInterval.load()));
    auto self = shared_from_this();
    timer.async_wait(boost::asio::bind_executor(
        strand, [self](const boost::system::error_code& error) { self->DispatchTimer(error); }));
}

void Connection::DispatchTimer(const boost::system::error_code& error)
{
    auto self = shared_from_this();
    boost::asio::post(strand, [self, error] { self->HandleTimer(error); });
}

void Connection::HandleTimer(const boost::system::error_code& error)
{
    if (!healthy(error)) {
        StartError(error);
        return;
    }
    OnTimer(boost::posix_time::microsec_clock::local_time() - lastTime);
    StartTimer();
}

void Connection::StartError(const boost::system::error_code& error)
{
    uint32_t expected = 0;
    if (!errorState.compare_exchange_strong(expected, 1))
        return;
    boost::system::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    timer.cancel(ignored);
    OnError(error);
}
