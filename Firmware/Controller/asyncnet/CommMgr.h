#ifndef ASYNCNET_COMMMGR_H
#define ASYNCNET_COMMMGR_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "asyncnet/Hive.h"
#include "asyncnet/MyAcceptor.h"
#include "asyncnet/MyConnection.h"

// One text conversation over TCP: as a client it connects to host and port;
// as a server it listens there and serves one peer at a time, taking the
// next when the current one goes. Messages go out ended by CR LF; every
// received chunk goes, as it came, to every subscriber (on the run thread,
// with global_stream_lock held).
//
// Subscribe before Start. Errors of the run thread (a failed connect,
// listen or subscriber) are reported on the diagnostic output.
class CommMgr {
public:
    using Handler = std::function<void(std::string)>;

    CommMgr(std::string host, unsigned int port, bool server);
    CommMgr(const CommMgr&) = delete;
    CommMgr& operator=(const CommMgr&) = delete;
    // Stops a started manager.
    ~CommMgr();

    // Starts the hive and the run thread, then waits until the connection's
    // socket is open: true then; false when the connection failed or the run
    // thread ended first. A server waits for its first peer.
    bool Start();
    // Has the run thread stop the hive (draining it there) and joins it.
    void Stop();
    void Run();
    // Sent when the connection is healthy, else dropped (also before Start).
    void SendMessage(std::string message);
    void Subscribe(Handler handler);
    void HandleMessage(std::vector<unsigned char>& data);

private:
    enum class StartState { Waiting, Open, Failed };

    void runLoop();
    std::shared_ptr<MyConnection> makeConnection();
    std::shared_ptr<MyConnection> currentConnection();
    void settleStart(StartState state);
    bool pollOnce();
    // Stops the hive and runs what is left, reporting what a handler throws.
    void drainHive();

    std::vector<Handler> subscribers;
    std::mutex connectionMutex;
    std::shared_ptr<MyConnection> connection;
    std::shared_ptr<Hive> hive;
    std::thread runThread;
    // Set by Stop: the run thread stops the hive, so that the connection's
    // socket is never closed on another thread while the run thread reads it.
    std::atomic<bool> stopRequested{false};
    std::shared_ptr<MyAcceptor> acceptor;
    std::string host;
    unsigned int port;
    bool server;

    std::mutex startMutex;
    std::condition_variable startCondition;
    StartState startState = StartState::Waiting;
};

#endif
