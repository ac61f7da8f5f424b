#include "servers/BinarySocketServer.h"

#include <stdexcept>
#include <utility>

#include "objects/ObjectOutput.h"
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
    if (count == 0 || data == nullptr)
        return;
    bool overflow = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // stop() marks the connection dead under this lock before the socket goes.
        if (dead)
            return;
        if (count > kMaxQueuedOutput - queuedBytes) {
            // The reaper stops the connection; nothing here may stop it or
            // touch the server's list, since the port's caller may be walking
            // its own list of clients.
            overflow = true;
            abortLocked();
        } else {
            outputQueue.emplace_back(data, count);
            queuedBytes += count;
        }
    }
    condition.notify_all();
    if (overflow) {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0,
                                      "byte server: a client stopped reading its output; connection closed");
        wakeReaper();
    }
}

void BinarySocketServer::BinaryClientConnection::outputThread()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        condition.wait(lock, [this] { return dead || !outputQueue.empty(); });
        if (dead)
            return;
        const std::string entry = std::move(outputQueue.front());
        outputQueue.pop_front();
        queuedBytes -= entry.size();
        lock.unlock();
        bool failed = false;
        try {
            socket.blockingWrite(entry.data(), static_cast<uint32_t>(entry.size()));
        } catch (const SocketException&) {
            failed = true;
        }
        lock.lock();
        if (failed) {
            // The client has gone or reset the connection: end it; the
            // thread's end wakes the reaper.
            abortLocked();
            return;
        }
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
