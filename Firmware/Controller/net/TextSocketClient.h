#ifndef JUNCTRA_TEXTSOCKETCLIENT_H
#define JUNCTRA_TEXTSOCKETCLIENT_H

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "net/ITextPortListener.h"
#include "servers/QbBoostSocket.h"

// The client side of the line protocol: connects to a numeric address, sends
// lines ended by CR LF and hands every received line to the listener from a
// receive thread of its own. A client is opened at most once: Close frees
// its socket for good.
class TextSocketClient {
public:
    // A received line longer than this (without its LF) ends the connection.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;

    TextSocketClient();
    TextSocketClient(const TextSocketClient&) = delete;
    TextSocketClient& operator=(const TextSocketClient&) = delete;
    virtual ~TextSocketClient();

    // Set before Open; a line that comes while none is set is dropped.
    virtual void SetListener(ITextPortListener* listener);
    // One blocking attempt. The networking library's error when the host is
    // no numeric address; false when the connection cannot be made, the
    // client is already connected or has been closed.
    bool Open(const char* host, unsigned int port);
    // Attempts until connected, each attempt taking timeout milliseconds (at
    // least 1) whether it fails early or not. A host that is no numeric
    // address raises the address error at once. False only on a closed client.
    bool Wait_Open(const char* host, unsigned int port, int timeout);
    // Sends one line ended by CR LF (an LF alone becomes CR LF). Nothing
    // without a socket; SocketException when the send fails.
    void Write(const std::string& text);
    // Shuts the connection down, waits for the receive thread and frees the
    // socket. Called from the listener, it only shuts down; the next Close
    // (or the destructor) frees.
    void Close();
    void OnDataReceived(const std::string& line);

private:
    static boost::asio::ip::tcp::endpoint endpointOf(const char* host, unsigned int port);
    bool connect(const boost::asio::ip::tcp::endpoint& endpoint, std::optional<std::chrono::milliseconds> limit);
    void AsyncThread();

    std::atomic<ITextPortListener*> listener{nullptr};
    boost::asio::io_context ioService;
    std::unique_ptr<boost::asio::ip::tcp::socket> tcpSocket;
    std::unique_ptr<QbBoostSocket> socket;
    std::thread receiveThread;
    std::atomic<bool> connected{false};
    // Orders Write against the socket's release in Close.
    std::mutex writeMutex;
};

#endif
