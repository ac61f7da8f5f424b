#ifndef TOLVANE_BINARYSOCKETSERVER_H
#define TOLVANE_BINARYSOCKETSERVER_H

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ports/IPortListener.h"
#include "servers/IBinaryPort.h"
#include "servers/SocketServer.h"

// A socket server that bridges every client to a byte port of its own, made
// by a factory: what the client sends is written to the port, what the port
// delivers is sent to the client by the connection's output thread, so a
// port never waits for the network.
class BinarySocketServer : public SocketServer {
public:
    using PortFactory = std::function<std::shared_ptr<IBinaryPort>()>;

    // A client that lets more than this many bytes pile up unsent (64 frames
    // of the LCD mirror) is closed, so a client that stops reading neither
    // holds up its port nor exhausts memory.
    static constexpr std::size_t kMaxQueuedOutput = 64 * 1024;

    class BinaryClientConnection : public SocketServer::ClientConnection, public IPortListener {
    public:
        // Makes the connection the port's listener.
        BinaryClientConnection(BinarySocketServer* server, std::shared_ptr<IBinaryPort> port,
                               boost::asio::ip::tcp::socket* socket);
        // Takes itself out of the port before letting it go.
        ~BinaryClientConnection() override;

        // Called on the port's thread: queues a copy of the bytes for the
        // output thread and returns at once. Bytes for a client that has gone
        // are dropped; a client whose queue would pass kMaxQueuedOutput is
        // closed (marked dead, its socket shut down, the reaper woken).
        void OnDataReceived(const char* data, unsigned long count) override;

    protected:
        void inputThread() override;
        void outputThread() override;
        void OnStarted() override { port->Start(); }
        void OnStopping() override { port->Stop(); }

    private:
        std::shared_ptr<IBinaryPort> port;
        std::array<char, 128> buffer{};
        // Guarded by the connection mutex.
        std::deque<std::string> outputQueue;
        std::size_t queuedBytes = 0;
    };

    // The factory must not be empty; a null port refuses the client.
    BinarySocketServer(PortFactory portFactory, int32_t port);
    ~BinarySocketServer() override;

protected:
    ClientConnection* CreateClientConnection(boost::asio::ip::tcp::socket* socket) override;

private:
    PortFactory portFactory;
};

#endif
