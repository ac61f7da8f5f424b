#include "servers/SocketServer.h"

#include <chrono>
#include <csignal>
#include <exception>
#include <sys/socket.h>

#include "objects/ObjectOutput.h"
#include "servers/GuardedThread.h"
#include "servers/SocketException.h"
#include "threads/ThreadName.h"

using boost::asio::ip::tcp;

namespace {

// How long the listen thread rests after a failed accept (for instance when
// the process is out of descriptors) before it tries again.
constexpr std::chrono::milliseconds kAcceptRetryDelay(50);
constexpr int kListenBacklog = 128;

void report(const std::string& text) { OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, text); }

} // namespace

// ---- ClientConnection ----

SocketServer::ClientConnection::ClientConnection(SocketServer* owner, tcp::socket* accepted)
    : socket(accepted), server(owner), tcpSocket(accepted)
{
}

SocketServer::ClientConnection::~ClientConnection()
{
    // stop() has run for every started connection; this covers one that
    // never was.
    if (tcpSocket != nullptr) {
        boost::system::error_code ignored;
        tcpSocket->close(ignored);
        delete tcpSocket;
    }
}

void SocketServer::ClientConnection::start()
{
    // The greeting is queued before the input thread can queue a reply, so
    // it is the first text the client receives. A greeting that fails still
    // leaves the connection running, and its failure goes to the caller.
    std::exception_ptr greetingFailure;
    try {
        OnStarted();
    } catch (...) {
        greetingFailure = std::current_exception();
    }
    try {
        outputThreadHandle = std::thread([this] {
            Platform::nameThread((server->threadStem + "-out").c_str());
            runGuarded("client output", [this] { outputThread(); });
            wakeReaper();
        });
        inputThreadHandle = std::thread([this] {
            Platform::nameThread((server->threadStem + "-in").c_str());
            runGuarded("client input", [this] { inputThread(); });
            dead = true;
            wakeReaper();
        });
    } catch (...) {
        dead = true;
        wakeReaper();
        throw;
    }
    if (greetingFailure)
        std::rethrow_exception(greetingFailure);
}

void SocketServer::ClientConnection::stop()
{
    runGuarded("client stop", [this] { OnStopping(); });
    shutdownSocket();
    {
        std::lock_guard<std::mutex> lock(mutex);
        dead = true;
    }
    condition.notify_all();
    if (inputThreadHandle.joinable())
        inputThreadHandle.join();
    if (outputThreadHandle.joinable())
        outputThreadHandle.join();
    boost::system::error_code ignored;
    tcpSocket->close(ignored);
    delete tcpSocket;
    tcpSocket = nullptr;
}

void SocketServer::ClientConnection::abortLocked()
{
    if (dead)
        return;
    dead = true;
    shutdownSocket();
}

void SocketServer::ClientConnection::wakeReaper() { server->wakeReaper(); }

void SocketServer::ClientConnection::shutdownSocket()
{
    // A shutdown, unlike a close, wakes a read or send blocked on the socket
    // in another thread; the descriptor itself is closed once they are joined.
    ::shutdown(tcpSocket->native_handle(), SHUT_RDWR);
}

// ---- SocketServer ----

SocketServer::SocketServer(int32_t serverPort) : port(serverPort)
{
    // A send to a peer that has gone must fail, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
}

SocketServer::~SocketServer() { Stop(); }

void SocketServer::Start()
{
    if (running)
        return;
    if (port < 0 || port > 65535)
        throw SocketException();
    stopRequested = false;
    auto listener = std::make_unique<tcp::acceptor>(ioService);
    boost::system::error_code error;
    listener->open(tcp::v4(), error);
    if (!error)
        listener->set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        listener->bind(tcp::endpoint(boost::asio::ip::address_v4::any(), static_cast<uint16_t>(port)), error);
    // Listening starts here rather than on the listen thread, so a client may
    // connect as soon as Start returns.
    if (!error)
        listener->listen(kListenBacklog, error);
    if (error)
        throw SocketException();
    port = listener->local_endpoint().port();
    acceptor = std::move(listener);
    {
        std::lock_guard<std::mutex> lock(deadMutex);
        deadSignalled = false;
    }
    running = true;
    reaperThreadHandle = std::thread([this] {
        Platform::nameThread((threadStem + "-reaper").c_str());
        runGuarded("server reaper", [this] { deadConsoleThread(); });
    });
    listenThreadHandle = std::thread([this] {
        Platform::nameThread((threadStem + "-listen").c_str());
        listenThread();
    });
}

void SocketServer::Stop()
{
    if (!running)
        return;
    running = false;
    {
        std::lock_guard<std::mutex> lock(clientsMutex);
        stopRequested = true;
        // Wakes the blocked accept; the acceptor is closed once it has returned.
        ::shutdown(acceptor->native_handle(), SHUT_RDWR);
    }
    wakeReaper();
    if (reaperThreadHandle.joinable())
        reaperThreadHandle.join();
    if (listenThreadHandle.joinable())
        listenThreadHandle.join();
    {
        std::lock_guard<std::mutex> lock(clientsMutex);
        for (ClientConnection* connection : clients) {
            connection->stop();
            delete connection;
        }
        clients.clear();
    }
    boost::system::error_code ignored;
    acceptor->close(ignored);
    acceptor.reset();
}

void SocketServer::listenThread()
{
    // An accept that fails, or a client whose connection cannot be made, does
    // not end the thread: only Stop does.
    bool lastFailed = false;
    while (!stopRequested) {
        bool failed = false;
        if (!runGuarded("server listen", [&] { failed = !acceptOne(lastFailed); }))
            failed = true;
        if (failed && !stopRequested)
            std::this_thread::sleep_for(kAcceptRetryDelay);
    }
}

bool SocketServer::acceptOne(bool& lastFailed)
{
    auto client = std::make_unique<tcp::socket>(ioService);
    boost::system::error_code error;
    acceptor->accept(*client, error);
    if (error) {
        if (!stopRequested && !lastFailed)
            report("server listen: accept failed: " + error.message() + "; retrying");
        lastFailed = true;
        return false;
    }
    lastFailed = false;
    client->set_option(tcp::no_delay(true), error);

    std::lock_guard<std::mutex> lock(clientsMutex);
    if (stopRequested) {
        client->close(error);
        return true;
    }
    ClientConnection* connection = CreateClientConnection(client.get());
    if (connection == nullptr) {
        client->close(error);
        return true;
    }
    client.release();
    clients.push_back(connection);
    connection->start();
    return true;
}

void SocketServer::deadConsoleThread()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(deadMutex);
            deadCondition.wait(lock, [this] { return deadSignalled; });
            deadSignalled = false;
        }
        if (stopRequested)
            return;
        reapDeadConnections();
    }
}

void SocketServer::reapDeadConnections()
{
    std::lock_guard<std::mutex> lock(clientsMutex);
    for (auto it = clients.begin(); it != clients.end();) {
        ClientConnection* connection = *it;
        if (!connection->isDead()) {
            ++it;
            continue;
        }
        connection->stop();
        delete connection;
        it = clients.erase(it);
    }
}

void SocketServer::wakeReaper()
{
    {
        std::lock_guard<std::mutex> lock(deadMutex);
        deadSignalled = true;
    }
    deadCondition.notify_all();
}
