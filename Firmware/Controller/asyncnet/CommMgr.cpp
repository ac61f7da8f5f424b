#include "asyncnet/CommMgr.h"

#include <chrono>
#include <exception>
#include <iostream>

#include "objects/ObjectOutput.h"
#include "threads/ThreadName.h"

namespace {

void report(const std::string& text) noexcept
{
    try {
        OV2::ObjectOutput::handleText(OV2::ObjectOutputType::App, 0, "Message manager: " + text);
    } catch (...) {
        // Nothing is left to report with.
    }
}

constexpr std::chrono::milliseconds kPollPause(10);
constexpr std::chrono::milliseconds kStartPause(100);

} // namespace

CommMgr::CommMgr(std::string givenHost, unsigned int givenPort, bool isServer)
    : host(std::move(givenHost)), port(givenPort), server(isServer)
{
}

CommMgr::~CommMgr()
{
    try {
        Stop();
    } catch (const std::exception& error) {
        report(error.what());
    }
}

bool CommMgr::Start()
{
    if (runThread.joinable())
        Stop();
    std::cout << "Initiating" << std::endl;
    hive = std::make_shared<Hive>();
    std::this_thread::sleep_for(kStartPause);
    {
        std::lock_guard<std::mutex> guard(startMutex);
        startState = StartState::Waiting;
    }
    runThread = std::thread(&CommMgr::Run, this);
    std::unique_lock<std::mutex> lock(startMutex);
    startCondition.wait(lock, [this] { return startState != StartState::Waiting; });
    return startState == StartState::Open;
}

void CommMgr::settleStart(StartState state)
{
    std::lock_guard<std::mutex> guard(startMutex);
    if (startState != StartState::Waiting)
        return;
    startState = state;
    startCondition.notify_all();
}

void CommMgr::drainHive()
{
    try {
        hive->Stop();
    } catch (const std::exception& error) {
        // A handler failed while the hive drained: drain the rest.
        report(error.what());
        for (;;) {
            try {
                hive->GetService().run();
                break;
            } catch (const std::exception& again) {
                report(again.what());
            }
        }
        hive->GetService().stop();
    }
}

void CommMgr::Stop()
{
    if (!runThread.joinable())
        return;
    stopRequested.store(true);
    runThread.join();
    stopRequested.store(false);
    // A run thread that ended early (its loop failed) left the hive running.
    drainHive();
    // Steps posted after the hive drained (the run thread's last Disconnect)
    // hold their objects, which hold the hive: run them, then let the
    // objects go.
    hive->Reset();
    try {
        hive->Stop();
    } catch (const std::exception& error) {
        report(error.what());
    }
    {
        std::lock_guard<std::mutex> guard(connectionMutex);
        connection.reset();
    }
    acceptor.reset();
}

std::shared_ptr<MyConnection> CommMgr::makeConnection()
{
    auto made = std::make_shared<MyConnection>(hive);
    made->setListener([this](std::vector<unsigned char> data) { HandleMessage(data); });
    std::lock_guard<std::mutex> guard(connectionMutex);
    connection = made;
    return made;
}

std::shared_ptr<MyConnection> CommMgr::currentConnection()
{
    std::lock_guard<std::mutex> guard(connectionMutex);
    return connection;
}

void CommMgr::Run()
{
    Platform::nameThread("comm-manager");
    try {
        runLoop();
    } catch (const std::exception& error) {
        report(error.what());
    }
    settleStart(StartState::Failed);
}

bool CommMgr::pollOnce()
{
    try {
        hive->Poll();
    } catch (const std::exception& error) {
        report(error.what());
    }
    return hive->HasStopped() && hive->GetService().stopped();
}

void CommMgr::runLoop()
{
    hive->Reset();
    std::shared_ptr<MyConnection> current = makeConnection();
    const auto port16 = static_cast<unsigned short>(port & 0xFFFFu);
    bool acceptorFailed = false;
    if (!server) {
        try {
            current->Connect(host, port16);
            // The socket is open once the connect has started.
            if (current->GetSocket().is_open())
                settleStart(StartState::Open);
        } catch (const std::exception& error) {
            report(std::string("connect failed: ") + error.what());
            settleStart(StartState::Failed);
        }
    } else {
        acceptor = std::make_shared<MyAcceptor>(hive);
        acceptor->Accept(current);
        try {
            acceptor->Listen(host, port16);
        } catch (const std::exception& error) {
            report(std::string("listen failed: ") + error.what());
            acceptorFailed = true;
            settleStart(StartState::Failed);
        }
    }

    bool closedHandled = false;
    bool acceptorReported = false;
    for (;;) {
        if (stopRequested.load())
            drainHive();
        // The hive is finished once it is drained.
        const bool finished = pollOnce();
        if (current->HasError()) {
            settleStart(StartState::Failed);
            if (server && !closedHandled) {
                std::cout << "Connection Closed" << std::endl;
                current->Disconnect();
                closedHandled = true;
                acceptorFailed = acceptorFailed || acceptor->HasError();
                if (!hive->HasStopped() && !acceptorFailed) {
                    current = makeConnection();
                    acceptor->Accept(current);
                    closedHandled = false;
                } else if (acceptorFailed && !acceptorReported && !hive->HasStopped()) {
                    // Every new connection would fail at once.
                    report("the acceptor has failed: no new connection until Stop");
                    acceptorReported = true;
                }
            }
        } else if (current->GetSocket().is_open()) {
            settleStart(StartState::Open);
        }
        if (finished)
            return;
        std::this_thread::sleep_for(kPollPause);
    }
}

void CommMgr::SendMessage(std::string message)
{
    const std::size_t size = message.size();
    if (size < 2 || message[size - 2] != '\r' || message[size - 1] != '\n')
        message += "\r\n";
    const std::vector<unsigned char> bytes(message.begin(), message.end());
    std::shared_ptr<MyConnection> current = currentConnection();
    if (current && !current->HasError())
        current->Send(bytes);
}

void CommMgr::Subscribe(Handler handler) { subscribers.push_back(std::move(handler)); }

void CommMgr::HandleMessage(std::vector<unsigned char>& data)
{
    const std::string text(data.begin(), data.end());
    for (const Handler& handler : subscribers) {
        // A failing subscriber is reported; the others still get the chunk.
        try {
            handler(text);
        } catch (const std::exception& error) {
            report(std::string("subscriber failed: ") + error.what());
        }
    }
}
