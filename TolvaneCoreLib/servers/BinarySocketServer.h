#ifndef TOLVANE_BINARYSOCKETSERVER_H
#define TOLVANE_BINARYSOCKETSERVER_H

#include <array>
#include <functional>
#include <memory>

#include "ports/IPortListener.h"
#include "servers/IBinaryPort.h"
#include "servers/SocketServer.h"

// A socket server that bridges every client to a byte port of its own, made
// by a factory: what the client sends is written to the port, what the port
// delivers is sent to the client.
class BinarySocketServer : public SocketServer {
public:
    using PortFactory = std::function<std::shared_ptr<IBinaryPort>()>;

    class BinaryClientConnection : public SocketServer::ClientConnection, public IPortListener {
    public:
        // Makes the connection the port's listener.
        BinaryClientConnection(BinarySocketServer* server, std::shared_ptr<IBinaryPort> port,
                               boost::asio::ip::tcp::socket* socket);
        // Takes itself out of the port before letting it go.
        ~BinaryClientConnection() override;

        // Called on the port's thread: sends the bytes to the client. Bytes for
        // a client that has gone are dropped.
        void OnDataReceived(const char* data, unsigned long count) override;

    protected:
        void inputThread() override;
        void outputThread() override {}
        void OnStarted() override { port->Start(); }
        void OnStopping() override { port->Stop(); }

    private:
        std::shared_ptr<IBinaryPort> port;
        std::array<char, 128> buffer{};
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
