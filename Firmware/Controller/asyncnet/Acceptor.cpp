#include "asyncnet/Acceptor.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

using boost::asio::ip::tcp;

Acceptor::Acceptor(std::shared_ptr<Hive> givenHive)
    : hive(std::move(givenHive)), acceptor(hive->GetService()), strand(hive->GetService()), timer(hive->GetService())
{
}

Acceptor::~Acceptor() = default;

bool Acceptor::HasError()
{
    uint32_t expected = 1;
    return errorState.compare_exchange_strong(expected, 1);
}

bool Acceptor::healthy(const boost::system::error_code& error)
{
    return !error && !HasError() && !hive->HasStopped();
}

void Acceptor::Listen(const std::string& host, const unsigned short& port)
{
    tcp::endpoint endpoint;
    boost::system::error_code error;
    if (host == "any") {
        endpoint = tcp::endpoint(tcp::v4(), port);
    } else {
        tcp::resolver resolver(hive->GetService());
        const auto results = resolver.resolve(host, std::to_string(port), error);
        if (error || results.empty())
            throw boost::system::system_error(error ? error : boost::asio::error::host_not_found, "resolve");
        endpoint = *results.begin();
    }
    {
        std::lock_guard<std::mutex> guard(acceptorLock);
        acceptor.open(endpoint.protocol(), error);
        if (error)
            throw boost::system::system_error(error, "open");
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        if (error)
            throw boost::system::system_error(error, "set_option");
        acceptor.bind(endpoint, error);
        if (error)
            throw boost::system::system_error(error, "bind");
        acceptor.listen(128, error);
        if (error)
            throw boost::system::system_error(error, "listen");
    }
    StartTimer();
}

void Acceptor::Accept(std::shared_ptr<Connection> connection)
{
    auto self = shared_from_this();
    boost::asio::post(strand, [self, connection] { self->DispatchAccept(connection); });
}

void Acceptor::DispatchAccept(std::shared_ptr<Connection> connection)
{
    auto self = shared_from_this();
    std::lock_guard<std::mutex> guard(acceptorLock);
    acceptor.async_accept(connection->GetSocket(),
                          boost::asio::bind_executor(connection->GetStrand(),
                                                     [self, connection](const boost::system::error_code& error) {
                                                         self->HandleAccept(error, connection);
                                                     }));
}

void Acceptor::HandleAccept(const boost::system::error_code& error, std::shared_ptr<Connection> connection)
{
    if (!healthy(error)) {
        connection->StartError(error);
        return;
    }
    if (!connection->GetSocket().is_open()) {
        StartError(error);
        return;
    }
    connection->StartTimer();
    boost::system::error_code ignored;
    const tcp::endpoint peer = connection->GetSocket().remote_endpoint(ignored);
    if (OnAccept(connection, peer.address().to_string(), peer.port())) {
        tcp::endpoint local;
        {
            std::lock_guard<std::mutex> guard(acceptorLock);
            local = acceptor.local_endpoint(ignored);
        }
        connection->OnAccept(local.address().to_string(), local.port());
    }
}

void Acceptor::Stop()
{
    auto self = shared_from_this();
    boost::asio::post(strand, [self] { self->HandleTimer(boost::asio::error::connection_reset); });
}

void Acceptor::StartTimer()
{
    std::lock_guard<std::mutex> guard(acceptorLock);
    lastTime = boost::posix_time::microsec_clock::local_time();
    timer.expires_from_now(boost::posix_time::milliseconds(timerInterval.load()));
    auto self = shared_from_this();
    timer.async_wait(
        boost::asio::bind_executor(strand, [self](const boost::system::error_code& error) { self->HandleTimer(error); }));
}

void Acceptor::HandleTimer(const boost::system::error_code& error)
{
    if (!healthy(error)) {
        StartError(error);
        return;
    }
    OnTimer(boost::posix_time::microsec_clock::local_time() - lastTime);
    StartTimer();
}

void Acceptor::StartError(const boost::system::error_code& error)
{
    uint32_t expected = 0;
    if (!errorState.compare_exchange_strong(expected, 1))
        return;
    boost::system::error_code ignored;
    {
        std::lock_guard<std::mutex> guard(acceptorLock);
        acceptor.cancel(ignored);
        acceptor.close(ignored);
        timer.cancel(ignored);
    }
    OnError(error);
}
