#ifndef ASYNCNET_MYCONNECTION_H
#define ASYNCNET_MYCONNECTION_H

#include <functional>
#include <mutex>
#include <vector>

#include "asyncnet/Connection.h"

// A connection that keeps one read pending once connected or accepted and
// hands every received chunk to its listener (under global_stream_lock);
// with no listener the chunks are read and dropped.
class MyConnection : public Connection {
public:
    using Listener = std::function<void(std::vector<unsigned char>)>;

    explicit MyConnection(std::shared_ptr<Hive> owner) : Connection(std::move(owner)) {}

    void setListener(Listener newListener);

protected:
    void OnAccept(const std::string& host, uint16_t port) override;
    void OnConnect(const std::string& host, uint16_t port) override;
    void OnSend(const std::vector<unsigned char>& buffer) override;
    void OnRecv(std::vector<unsigned char>& buffer) override;
    void OnTimer(const boost::posix_time::time_duration& delta) override;
    void OnError(const boost::system::error_code& error) override;

private:
    std::mutex listenerMutex;
    Listener listener;
};

#endif
