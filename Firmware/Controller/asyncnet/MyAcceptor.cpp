#include "asyncnet/MyAcceptor.h"

#include <iostream>
#include <mutex>

#include "asyncnet/GlobalStreamLock.h"

bool MyAcceptor::OnAccept(std::shared_ptr<Connection>, const std::string&, uint16_t)
{
    std::lock_guard<std::mutex> guard(global_stream_lock);
    return true;
}

void MyAcceptor::OnTimer(const boost::posix_time::time_duration&)
{
    std::lock_guard<std::mutex> guard(global_stream_lock);
}

void MyAcceptor::OnError(const boost::system::error_code& error)
{
    std::lock_guard<std::mutex> guard(global_stream_lock);
    std::cout << "[" << "OnError" << "] " << error.category().name() << ":" << error.value() << std::endl;
}
