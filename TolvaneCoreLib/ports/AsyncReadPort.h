#ifndef TOLVANE_ASYNCREADPORT_H
#define TOLVANE_ASYNCREADPORT_H

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <csignal>
#include <cstddef>
#include <thread>

#include "ports/IPort.h"
#include "ports/IPortListener.h"
#include "servers/GuardedThread.h"
#include "threads/ThreadName.h"

// The receiving half shared by the ports over an asio stream (a TCP socket, a
// serial line): once the stream is open, a thread of the port's own runs a
// chain of reads of at most 128 bytes and hands every chunk, as it came, to
// the listener. A read of nothing (end of stream, an error, the stream
// closed) ends the chain and the thread.
template <class Stream> class AsyncReadPort : public IPort {
public:
    AsyncReadPort(const AsyncReadPort&) = delete;
    AsyncReadPort& operator=(const AsyncReadPort&) = delete;
    // Closes the stream and waits for the read thread, so the I/O context is
    // never released under it.
    ~AsyncReadPort() override
    {
        Close();
        if (asyncThread.joinable()) {
            if (onReadThread())
                asyncThread.detach();
            else
                asyncThread.join();
        }
    }

    // Set before Open; bytes that come while no listener is set are dropped.
    void SetListener(IPortListener* newListener) override { listener = newListener; }

    // Closes the stream; a pending read completes with nothing, which ends the
    // read thread. Does nothing on a closed port.
    void Close()
    {
        if (onReadThread()) {
            closeStream();
            return;
        }
        if (asyncThread.joinable()) {
            // The stream belongs to the read thread while it runs: close it there.
            boost::asio::post(ioService, [this] { closeStream(); });
            asyncThread.join();
        }
        // Runs a close left queued after the chain had already ended.
        ioService.restart();
        ioService.poll();
        closeStream();
    }

protected:
    explicit AsyncReadPort(const char* threadName) : stream(ioService), name(threadName)
    {
        // A write to a peer that has gone must fail, not end the process.
        std::signal(SIGPIPE, SIG_IGN);
    }

    // Starts the first read and the thread that runs the chain; the stream is open.
    void startReading()
    {
        if (asyncThread.joinable())
            asyncThread.join(); // the chain of an earlier opening has ended
        ioService.restart();
        StartRead();
        asyncThread = std::thread([this] { AsyncThread(); });
    }

    boost::asio::io_context ioService;
    Stream stream;

private:
    void StartRead()
    {
        stream.async_read_some(
            boost::asio::buffer(readBuffer),
            [this](const boost::system::error_code& error, std::size_t count) { OnDataRecieved(error ? 0 : count); });
    }

    void OnDataRecieved(std::size_t count)
    {
        if (count == 0)
            return;
        IPortListener* receiver = listener;
        if (receiver != nullptr)
            runGuarded(name, [&] { receiver->OnDataReceived(readBuffer.data(), count); });
        StartRead();
    }

    void AsyncThread()
    {
        Platform::nameThread(name);
        runGuarded(name, [this] { ioService.run(); });
    }

    void closeStream()
    {
        boost::system::error_code ignored;
        if (stream.is_open())
            stream.close(ignored);
    }

    bool onReadThread() const { return asyncThread.get_id() == std::this_thread::get_id(); }

    std::atomic<IPortListener*> listener{nullptr};
    std::array<char, 128> readBuffer{};
    std::thread asyncThread;
    const char* name;
};

#endif
