#ifndef TOLVANE_SOCKETSERVER_H
#define TOLVANE_SOCKETSERVER_H

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "servers/QbBoostSocket.h"

// A TCP server with blocking I/O: a listen thread accepts clients and hands
// each socket to a connection that a subclass makes; every connection runs an
// input and an output thread; a reaper thread stops and deletes connections
// that have ended. All socket calls block; the I/O context is never run.
class SocketServer {
public:
    class ClientConnection {
    public:
        // Takes ownership of the accepted socket.
        ClientConnection(SocketServer* server, boost::asio::ip::tcp::socket* tcpSocket);
        ClientConnection(const ClientConnection&) = delete;
        ClientConnection& operator=(const ClientConnection&) = delete;
        virtual ~ClientConnection();

        // Starts the output thread, then the input thread, then OnStarted.
        void start();
        // OnStopping, then the socket is shut, the threads joined and the
        // socket deleted. Called once, by the reaper or by Stop.
        void stop();
        bool isDead() const { return dead; }

    protected:
        virtual void inputThread() = 0;
        virtual void outputThread() = 0;
        virtual void OnStarted() = 0;
        virtual void OnStopping() = 0;

        // Ends the connection from any thread, with mutex held: it is marked
        // dead and its socket shut, so blocked reads and sends fail. The
        // caller then signals condition and wakes the reaper.
        void abortLocked();
        void wakeReaper();

        QbBoostSocket socket;
        // Only ever goes from false to true.
        std::atomic<bool> dead{false};
        // For the subclass's output; stop() sets dead under it.
        std::mutex mutex;
        std::condition_variable condition;
        SocketServer* server;

    private:
        void shutdownSocket();

        boost::asio::ip::tcp::socket* tcpSocket;
        std::thread inputThreadHandle;
        std::thread outputThreadHandle;
    };

    // Port 0 lets the system pick a free port (GetPort tells which).
    explicit SocketServer(int32_t port);
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;
    // Calls Stop; a subclass calls Stop in its own destructor first, since
    // the listen thread calls back into it.
    virtual ~SocketServer();

    // Binds every local IPv4 address with address re-use, listens and starts
    // the threads. SocketException when the port cannot be opened or bound;
    // the server then stays stopped. Does nothing when already running.
    void Start();
    // Stops listening, then stops and deletes every connection. Does nothing
    // when the server is not running.
    void Stop();
    bool IsRunning() const { return running; }
    // What the server's threads are called, before a suffix that tells
    // which thread it is ("-listen", "-reaper", "-in", "-out"); set before
    // Start. "server" unless set.
    void SetThreadName(const std::string& stem) { threadStem = stem; }
    // The port given, or once started the port actually bound.
    int32_t GetPort() const { return port; }

protected:
    // Called on the listen thread with the clients lock held; returns a new
    // connection that owns the socket, or null to refuse the client.
    virtual ClientConnection* CreateClientConnection(boost::asio::ip::tcp::socket* socket) = 0;

private:
    void listenThread();
    bool acceptOne(bool& lastFailed);
    void deadConsoleThread();
    void reapDeadConnections();
    void wakeReaper();

    boost::asio::io_context ioService;
    std::atomic<bool> stopRequested{false};
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor;
    std::thread listenThreadHandle;
    std::thread reaperThreadHandle;
    // Guards clients; connection threads never take it, so the reaper may
    // join them while holding it.
    std::mutex clientsMutex;
    std::vector<ClientConnection*> clients;
    // The reaper's wake-up: a flag under a mutex of its own, so a connection
    // that ends while the reaper scans is reaped on the next pass.
    std::mutex deadMutex;
    std::condition_variable deadCondition;
    bool deadSignalled = false;
    bool running = false;
    std::string threadStem = "server";
    int32_t port;
};

#endif
