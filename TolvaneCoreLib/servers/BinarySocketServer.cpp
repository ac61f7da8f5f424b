#include "servers/BinarySocketServer.h"

#include <stdexcept>
#include <utility>

#include "servers/GuardedThread.h"
#include "servers/SocketException.h"

using boost::asio::ip::tcp;

BinarySocketServer::BinarySocketServer(PortFactory factory, int32_t serverPort)
    : SocketServer(serverPort), portFactory(std::move(factory))
{
    if (!portFactory)
        throw std::invalid_argument("BinarySocketServer needs a port factory");
}

BinarySocketServer::~BinarySocketServer() { Stop(); }

SocketServer::ClientConnection* BinarySocketServer::CreateClientConnection(tcp::socket* socket)
{
    std::shared_ptr<IBinaryPort> clientPort = portFactory();
    if (!clientPort)
        return nullptr;
    return new BinaryClientConnection(this, std::move(clientPort), socket);
}

BinarySocketServer::BinaryClientConnection::BinaryClientConnection(BinarySocketServer* owner,
                                                                   std::shared_ptr<IBinaryPort> clientPort,
                                                                   tcp::socket* accepted)
    : ClientConnection(owner, accepted), port(std::move(clientPort))
{
    port->SetListener(this);
}

BinarySocketServer::BinaryClientConnection::~BinaryClientConnection()
{
    // A port that outlives its connection must never deliver to it.
    runGuarded("binary client release", [this] { port->SetListener(nullptr); });
}

void BinarySocketServer::BinaryClientConnection::OnDataReceived(const char* data, unsigned long count)
{
    if (count == 0)
        return;
    // stop() marks the connection dead under this lock before the socket goes.
    std::lock_guard<std::mutex> lock(mutex);
    if (dead)
        return;
    try {
        socket.blockingWrite(data, static_cast<uint32_t>(count));
    } catch (const SocketException&) {
        // The client has gone; its input thread ends the connection.
    }
}

void BinarySocketServer::BinaryClientConnection::inputThread()
{
    for (;;) {
        int count = 0;
        try {
            count = socket.blockingRead(buffer.data(), static_cast<uint32_t>(buffer.size()));
        } catch (const SocketException&) {
            count = 0; // end of stream or a failed receive
        }
        // A write of nothing tells the port its client has gone.
        port->Write(buffer.data(), static_cast<unsigned long>(count));
        if (count == 0)
            return;
    }
}
