#include "asyncnet/MyConnection.h"

#include <iostream>

#include "asyncnet/GlobalStreamLock.h"

void MyConnection::setListener(Listener newListener)
{
    std::lock_guard<std::mutex> guard(listenerMutex);
    listener = std::move(newListener);
}

void MyConnection::OnAccept(const std::string&, uint16_t)
{
    {
        std::lock_guard<std::mutex> guard(global_stream_lock);
        std::cout << "Accepted Connection" << std::endl;
    }
    Recv(0);
}

void MyConnection::OnConnect(const std::string&, uint16_t)
{
    {
        std::lock_guard<std::mutex> guard(global_stream_lock);
        std::cout << "Connection Made" << std::endl;
    }
    Recv(0);
}

void MyConnection::OnSend(const std::vector<unsigned char>&) {}

void MyConnection::OnRecv(std::vector<unsigned char>& buffer)
{
    {
        Listener current;
        {
            std::lock_guard<std::mutex> guard(listenerMutex);
            current = listener;
        }
        std::lock_guard<std::mutex> guard(global_stream_lock);
        if (current)
            current(buffer);
    }
    Recv(0);
}

void MyConnection::OnTimer(const boost::posix_time::time_duration&)
{
    std::lock_guard<std::mutex> guard(global_stream_lock);
}

void MyConnection::OnError(const boost::system::error_code&)
{
    std::lock_guard<std::mutex> guard(global_stream_lock);
}
