#ifndef ASYNCNET_MYACCEPTOR_H
#define ASYNCNET_MYACCEPTOR_H

#include "asyncnet/Acceptor.h"

// An acceptor that lets every accepted connection start and writes its
// failure ("[OnError] category:number") to standard output.
class MyAcceptor : public Acceptor {
public:
    explicit MyAcceptor(std::shared_ptr<Hive> owner) : Acceptor(std::move(owner)) {}

protected:
    bool OnAccept(std::shared_ptr<Connection> connection, const std::string& host, uint16_t port) override;
    void OnTimer(const boost::posix_time::time_duration& delta) override;
    void OnError(const boost::system::error_code& error) override;
};

#endif
